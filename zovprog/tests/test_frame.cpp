// The frame shared by the exports: the listing head, "-" for no listing, the "/OW"
// suffix, the host's stop answer, and a second call in the same process that starts
// from a clean state.

#include "project_fixture.h"

#include "host/zovdll.h"

#include <dlfcn.h>

namespace zovprog_test {
namespace {

const std::string kStation = " 2 S            ST          1.500\r\n"
                             " 3 A            P            0.0000  100.0000  1.600  100.000\r\n"
                             " 3 B            P           50.0002  100.0000  1.600  100.000\r\n"
                             " 3 B            P          250.0000  300.0000  1.600  100.000\r\n"
                             " 3 A            P          200.0000  300.0000  1.600  100.000\r\n";

class ProgramFrameTest : public ProjectTest {};

TEST_F(ProgramFrameTest, ListingHeadFollowsThePageHeader) {
    put("ind.obs", kStation);
    const HostResult r =
        host({"HORUD", "0", "0", "0", "0", project.string(), at("ind.obs").string(),
              at("ud.obs").string(), at("res.res").string()});
    ASSERT_EQ(r.out, "MSG: Slut ...\n");
    const std::vector<std::string> listing = lines(file("res.res"));
    std::size_t k = 0;
    while (k < listing.size() && listing[k].find(" Horisont udj\xe6vning") == std::string::npos)
        ++k;
    ASSERT_LT(k, listing.size()) << "page header";
    while (k < listing.size() && listing[k].rfind(" Koordinatsystem : ", 0) != 0)
        ++k;
    ASSERT_LT(k + 10, listing.size());
    const std::vector<std::string> head = {" Koordinatsystem : S34J",
                                           " Gradsystem      : 400 GON",
                                           " M\xe5l og koordinater i meter",
                                           " " + std::string(30, '-'),
                                           "",
                                           " Katalog oversigt:",
                                           " Observationskatalog : " + at("ind.obs").string(),
                                           " Observationskatalog : " + at("ud.obs").string(),
                                           " Resultatkatalog     : " + at("res.res").string(),
                                           " "};
    for (std::size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(listing[k + i], head[i]) << i;
}

TEST_F(ProgramFrameTest, DashListingWritesNoFileAndOverwriteSuffixIsCut) {
    put("ind.obs", kStation);
    const HostResult r = host({"HORUD", "0", "0", "0", "0", project.string(),
                               at("ind.obs").string(), at("ud.obs").string() + "/OW", "-"});
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_FALSE(fs::exists(at("-")));
    EXPECT_FALSE(fs::exists(at("ud.obs/OW")));
    EXPECT_EQ(lines(file("ud.obs")).size(), 5u);
    for (const auto& entry : fs::directory_iterator(project))
        EXPECT_NE(entry.path().extension(), ".res") << entry.path();
}

TEST_F(ProgramFrameTest, AnswerOneToTheEndMessageStopsAndKeepsTheOlderFile) {
    put("ind.obs", kStation);
    put("ud.obs", std::string(30000, 'x'));
    const HostResult r =
        host({"--answer-msg", "1", "HORUD", "0", "0", "0", "0", project.string(),
              at("ind.obs").string(), at("ud.obs").string(), at("res.res").string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    // A stopped run leaves the file from before as it was.
    EXPECT_EQ(file("ud.obs"), std::string(30000, 'x'));
}

// Two calls of the library in one process, through the same entry points the host uses.
struct Library {
    void* handle = nullptr;
    Library() {
        handle = dlopen((buildDir() / "lib" / "libzovprog.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~Library() {
        if (handle)
            dlclose(handle);
    }
};

using HorudFunction = void (*)(int32_t*, int32_t*, int32_t*, int32_t*, const char*, const char*,
                               const char*, const char*, int, int, int, int);
using PlantransFunction = void (*)(int32_t*, int32_t*, int32_t*, int32_t*, const char*, const char*,
                                   int, int);

int32_t quiet(const int32_t*, void*) {
    return 0;
}

TEST_F(ProgramFrameTest, SecondCallInTheSameProcessStartsClean) {
    Library library;
    ASSERT_NE(library.handle, nullptr) << dlerror();
    auto horud = reinterpret_cast<HorudFunction>(dlsym(library.handle, "HORUD"));
    auto plantrans = reinterpret_cast<PlantransFunction>(dlsym(library.handle, "PLANTRANS"));
    ASSERT_NE(horud, nullptr);
    ASSERT_NE(plantrans, nullptr);
    zovdll_set_handlers(&quiet, &quiet, nullptr);
    put("ind.obs", kStation);
    const std::string folder = project.string(), in = at("ind.obs").string(),
                      out = at("ud.obs").string();
    auto run = [&](const std::string& listing, int32_t setTables) {
        int32_t zero = 0;
        horud(&zero, &setTables, &zero, &zero, folder.data(), in.data(), out.data(), listing.data(),
              static_cast<int>(folder.size()), static_cast<int>(in.size()),
              static_cast<int>(out.size()), static_cast<int>(listing.size()));
    };
    const std::string first = at("en.res").string(), second = at("to.res").string();
    run(first, 1);
    // A different export in between leaves its catalogues and scale switch behind.
    put("styr.txt", in + "\r\n" + in + "\r\n-\r\n-\r\n");
    int32_t one = 1, zero = 0;
    const std::string control = at("styr.txt").string();
    plantrans(&one, &one, &zero, &one, folder.data(), control.data(),
              static_cast<int>(folder.size()), static_cast<int>(control.size()));
    run(second, 1);
    zovdll_set_handlers(nullptr, nullptr, nullptr);
    const std::string a = file("en.res"), b = file("to.res");
    EXPECT_EQ(masked(a).replace(masked(a).find("en.res"), 6, "xx.res"),
              masked(b).replace(masked(b).find("to.res"), 6, "xx.res"));
    EXPECT_NE(b.find("Side  1"), std::string::npos);
    EXPECT_EQ(b.find("Side  3"), std::string::npos);
}

} // namespace
} // namespace zovprog_test
