#include "base/core/transform_binding.h"

#include "base/core/project_settings.h"

#include <gtest/gtest.h>

using namespace zov::base;

TEST(TransformBinding, BindsAllSevenEntryPoints) {
    int status = -1;
    std::string error;
    bindTransformLibrary(status, &error, {ZOV_FAKE_TRF_DIR});
    ASSERT_EQ(status, 0) << error;
    TransformLibrary& trf = transformLibrary();
    ASSERT_TRUE(trf.isBound());
    EXPECT_EQ(trf.initLibrary2("/geoids/"), 0);
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(trf.transform("utm32Eetrs89", "s34j", 10, 20, 30, &x, &y, &z), 0);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(z, 33);
    char version[255] = {};
    trf.getVersionID(version, sizeof version);
    EXPECT_STREQ(version, "fake 1.0");
    trf.terminateLibrary();
    trf.release();
    EXPECT_FALSE(trf.isBound());
}

TEST(TransformBinding, MissingLibraryGivesStatusOne) {
    int status = -1;
    bindTransformLibrary(status, nullptr, {"/nonexistent"});
    // Only a library installed on the system could be found; the build machine has none.
    if (status == 0)
        GTEST_SKIP() << "a libzovtrf.so is installed on this system";
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(transformLibrary().isBound());
    EXPECT_EQ(transformLibraryMissingText(), "KMSTrans er ikke installeret!");
}

TEST(TransformBinding, LibraryMissingAnEntryPointIsRefused) {
    int status = -1;
    std::string error;
    bindTransformLibrary(status, &error, {ZOV_FAKE_TRF_INCOMPLETE_DIR});
    EXPECT_EQ(status, 1);
    EXPECT_NE(error.find("KMSTR_GetLocalGeometry"), std::string::npos) << error;
    const TransformLibrary& trf = transformLibrary();
    EXPECT_FALSE(trf.isBound());
    EXPECT_EQ(trf.transform, nullptr);
    EXPECT_EQ(trf.getLocalGeometry, nullptr);
}

TEST(TransformBinding, ProgramFolderComesFirst) {
    const zov::platform::SystemPath saved = settings().programFolder;
    settings().programFolder = zov::platform::SystemPath(ZOV_FAKE_TRF_INCOMPLETE_DIR);
    int status = -1;
    bindTransformLibrary(status, nullptr, {ZOV_FAKE_TRF_DIR});
    settings().programFolder = saved;
    EXPECT_EQ(status, 1); // the incomplete one in the program folder was taken, and refused
}
