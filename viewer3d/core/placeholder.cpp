namespace zov::viewer3d {}
