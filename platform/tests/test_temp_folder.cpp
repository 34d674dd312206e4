// The private temporary folder must be ours alone: created 0700, refused when anything
// else sits under its name (a link, a file, a folder others can enter or own), and files
// in it never opened through a link.
#include "platform/temp_folder.h"

#include "platform/cp1252.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov::platform;
using namespace zov::platform::literals;
using zov::platform::testing::ScratchFolder;

namespace {

// Points the folder's base at a scratch folder for one test.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("XDG_RUNTIME_DIR", m_base.path().c_str(), 1);
        ::unsetenv("TMPDIR");
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    std::string expectedFolder() const {
        return m_base.path() + "/zov-" + std::to_string(::geteuid());
    }

    ScratchFolder m_base;
    ScratchFolder m_other;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

} // namespace

TEST_F(TempFolderTest, CreatesPrivateFolderUnderRuntimeDir) {
    const mode_t oldMask = ::umask(0); // the folder must be 0700 whatever the umask
    const auto folder = privateTempFolder();
    ::umask(oldMask);
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, expectedFolder());
    EXPECT_TRUE(S_ISDIR(modeOf(*folder)));
    EXPECT_EQ(modeOf(*folder) & 07777, 0700u);
    EXPECT_EQ(privateTempFolder(), folder) << "a second call uses the same folder";
    EXPECT_EQ(tempFilePath("ZOV1.PAR"), *folder + "/ZOV1.PAR") << "the fixed names keep their case";
}

TEST_F(TempFolderTest, FallsBackToTmpdirWhenRuntimeDirIsMissing) {
    ::setenv("XDG_RUNTIME_DIR", (m_base.path() + "/missing").c_str(), 1);
    ::setenv("TMPDIR", m_other.path().c_str(), 1);
    EXPECT_EQ(privateTempFolder(), m_other.path() + "/zov-" + std::to_string(::geteuid()));
    ::setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    EXPECT_EQ(privateTempFolder(), m_other.path() + "/zov-" + std::to_string(::geteuid()));
}

TEST_F(TempFolderTest, RefusesAnythingButOurOwnPrivateFolder) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path, const std::string& elsewhere)> plant;
        bool rootOnly;
    };
    const Case cases[] = {
        {"a link to a folder of ours",
         [](const std::string& path, const std::string& elsewhere) {
             ::mkdir((elsewhere + "/target").c_str(), 0700);
             ASSERT_EQ(::symlink((elsewhere + "/target").c_str(), path.c_str()), 0);
         },
         false},
        {"a dangling link",
         [](const std::string& path, const std::string& elsewhere) {
             ASSERT_EQ(::symlink((elsewhere + "/nothing").c_str(), path.c_str()), 0);
         },
         false},
        {"a regular file",
         [](const std::string& path, const std::string&) {
             const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
             ASSERT_GE(fd, 0);
             ::close(fd);
         },
         false},
        {"a folder others can read",
         [](const std::string& path, const std::string&) {
             ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
         },
         false},
        {"a folder of the group",
         [](const std::string& path, const std::string&) {
             ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(path.c_str(), 0710), 0);
         },
         false},
        {"a folder owned by another user",
         [](const std::string& path, const std::string&) {
             ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
             ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && ::geteuid() != 0)
            continue; // only root can give a folder away
        const std::string path = expectedFolder();
        std::filesystem::remove_all(path);
        c.plant(path, m_other.path());

        std::string error;
        EXPECT_FALSE(privateTempFolder(&error));
        EXPECT_NE(error.find("kan ikke bruges"_cp), std::string::npos) << error;
        EXPECT_EQ(openInTempFolder("kuz_debug.txt", O_WRONLY | O_CREAT, 0600, &error), -1);
        EXPECT_FALSE(tempFilePath("ZOV1.PAR"));
        EXPECT_FALSE(std::filesystem::exists(m_other.path() + "/target/kuz_debug.txt"));
        std::filesystem::remove_all(path);
    }
}

TEST_F(TempFolderTest, OpensFilesWithoutFollowingLinks) {
    const auto folder = privateTempFolder();
    ASSERT_TRUE(folder);

    const int fd = openInTempFolder("kuzClp.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "8 x\r\n", 5), 5);
    ::close(fd);
    EXPECT_EQ(ScratchFolder::read(*folder + "/kuzClp.txt"), "8 x\r\n");
    EXPECT_TRUE(tempFileExists("kuzClp.txt"));
    EXPECT_FALSE(tempFileExists("kuz_debug.txt"));

    // A link planted under a fixed name is refused, and its target is left alone.
    const std::string victim = m_other.write("victim.txt", "keep");
    ASSERT_EQ(::symlink(victim.c_str(), (*folder + "/kuz_debug.txt").c_str()), 0);
    EXPECT_FALSE(tempFileExists("kuz_debug.txt"));
    std::string error;
    errno = 0;
    EXPECT_EQ(openInTempFolder("kuz_debug.txt", O_WRONLY | O_TRUNC, 0600, &error), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_NE(error.find("kan ikke åbnes"_cp), std::string::npos) << error;
    EXPECT_EQ(ScratchFolder::read(victim), "keep");

    for (const char* bad : {"", ".", "..", "../escape.txt", "sub/file", "sub\\file"}) {
        EXPECT_EQ(openInTempFolder(bad, O_WRONLY | O_CREAT, 0600, &error), -1) << bad;
        EXPECT_FALSE(tempFilePath(bad)) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(m_base.path() + "/escape.txt"));
}
