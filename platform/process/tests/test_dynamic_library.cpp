#include "platform/process/dynamic_library.h"

#include <gtest/gtest.h>

using zov::platform::DynamicLibrary;

TEST(DynamicLibrary, LoadsFromTheGivenFolderAndBindsByName) {
    DynamicLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(ZOV_TEST_LOADABLE_NAME, {"/nonexistent-folder", ZOV_TEST_LOADABLE_DIR},
                             &error))
        << error;
    auto* answer = library.function<int()>("zov_loadable_answer", &error);
    ASSERT_NE(answer, nullptr) << error;
    EXPECT_EQ(answer(), 42);
}

TEST(DynamicLibrary, MissingEntryPointIsAnErrorNotANullFunction) {
    DynamicLibrary library;
    ASSERT_TRUE(library.open(ZOV_TEST_LOADABLE_NAME, {ZOV_TEST_LOADABLE_DIR}));
    std::string error;
    EXPECT_EQ(library.function<int()>("zov_no_such_entry", &error), nullptr);
    EXPECT_NE(error.find("zov_no_such_entry"), std::string::npos);
}

TEST(DynamicLibrary, MissingLibraryFailsCleanly) {
    DynamicLibrary library;
    std::string error;
    EXPECT_FALSE(library.open("libzov_surely_not_installed.so", {ZOV_TEST_LOADABLE_DIR}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.symbol("anything"), nullptr);
}

TEST(DynamicLibrary, MovesOwnership) {
    DynamicLibrary first;
    ASSERT_TRUE(first.open(ZOV_TEST_LOADABLE_NAME, {ZOV_TEST_LOADABLE_DIR}));
    DynamicLibrary second = std::move(first);
    EXPECT_FALSE(first.isLoaded());
    ASSERT_TRUE(second.isLoaded());
    EXPECT_NE(second.symbol("zov_loadable_answer"), nullptr);
}
