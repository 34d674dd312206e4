// Each computation library makes its own exports visible and nothing else: neither
// the other library's names nor the record library it links.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

std::filesystem::path libraryFolder() {
    if (const char* dir = std::getenv("ZOV_BUILD_DIR"))
        return std::filesystem::path(dir) / "lib";
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib";
}

TEST(CatutilExports, EachLibraryShowsItsOwnNamesOnly) {
    const std::vector<std::string> help = {"SORT",     "SAMMENLAEG", "DIFF",   "NYKODE",
                                           "PRINTPKT", "PRINTOBS",   "UDTRAEK"};
    const std::vector<std::string> kuz = {"zovnetplot", "zovdifplot"};
    struct Library {
        std::string file;
        const std::vector<std::string>& own;
        const std::vector<std::string>& other;
    };
    for (const Library& l :
         {Library{"libzovhelp.so", help, kuz}, Library{"libzovkuz.so", kuz, help}}) {
        void* handle = dlopen((libraryFolder() / l.file).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        for (const std::string& name : l.own)
            EXPECT_NE(dlsym(handle, name.c_str()), nullptr) << l.file << " " << name;
        for (const std::string& name : l.other)
            EXPECT_EQ(dlsym(handle, name.c_str()), nullptr) << l.file << " " << name;
        EXPECT_EQ(
            dlsym(handle, "_ZN3zov7complib8_getpar_ESt17basic_string_viewIcSt11char_traitsIcEE"),
            nullptr);
        dlclose(handle);
    }
}

} // namespace
