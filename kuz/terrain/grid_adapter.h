#pragma once
// The loaded terrain grid as the model sees it: the model asks the abstract TerrainGrid
// for heights, the grid itself is the suite's TGrd.

#include "base/core/terrain_grid.h"
#include "kuz/model/terrain.h"

namespace zov::kuz {

class TerrainGridAdapter final : public TerrainGrid {
public:
    explicit TerrainGridAdapter(const base::TGrd& grid) : m_grid(grid) {}
    // gx is the easting (the negated model x), gy the northing.
    double getTerrainZ(double gx, double gy) const override { return m_grid.getTerrainZ(gx, gy); }
    const base::TGrd& grid() const { return m_grid; }

private:
    const base::TGrd& m_grid;
};

} // namespace zov::kuz
