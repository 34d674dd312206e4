// Saving must never leave a truncated or half-written file: whatever fails, the old
// file stays byte for byte, no temporary file is left behind, and the failure is
// reported with the file's name and the system's reason.
#include "platform/atomic_file.h"

#include "platform/cp1252.h"
#include "scratch_folder.h"
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov::platform;
using namespace zov::platform::literals;
using zov::platform::testing::ScratchFolder;
using zov::test_support::asOrdinaryUser;

namespace {

std::set<std::string> names(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        out.insert(entry.path().filename().string());
    return out;
}

mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

const std::string kOld = " 6 1001 K1 100.000 200.000\r\n";

} // namespace

TEST(AtomicFile, WritesNewFileAndReplacesOldOne) {
    ScratchFolder dir;
    const std::string target = dir.file("punkter.kat");
    const mode_t oldMask = ::umask(027);
    std::string error;
    EXPECT_TRUE(writeFileAtomically(target, kOld, &error)) << error;
    ::umask(oldMask);
    EXPECT_EQ(ScratchFolder::read(target), kOld);
    EXPECT_EQ(permissionsOf(target), 0640u) << "a new file gets 0666 less the umask";

    ::chmod(target.c_str(), 0604);
    const std::string bigger(100000, 'x');
    EXPECT_TRUE(writeFileAtomically(target, bigger, &error)) << error;
    EXPECT_EQ(ScratchFolder::read(target), bigger);
    EXPECT_EQ(permissionsOf(target), 0604u) << "the old file's permissions are kept";
    EXPECT_TRUE(writeFileAtomically(target, "", &error));
    EXPECT_EQ(ScratchFolder::read(target), "");
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"punkter.kat"})
        << "no temporary file is left";
}

TEST(AtomicFile, WritesThroughALinkAndKeepsIt) {
    ScratchFolder dir;
    const std::string real = dir.write("real/kelu.par", kOld);
    const std::string link = dir.file("kelu.par");
    std::filesystem::create_symlink(real, link);
    EXPECT_TRUE(writeFileAtomically(link, "new\r\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ScratchFolder::read(real), "new\r\n");
    EXPECT_EQ(names(dir.file("real")), std::set<std::string>{"kelu.par"});
}

TEST(AtomicFile, ReportsFailureWhereNothingCanBeWritten) {
    ScratchFolder dir;
    const std::string plainFile = dir.write("plain.txt", kOld);
    std::filesystem::create_directory(dir.file("folder.kat"));
    const std::string cases[] = {
        dir.file("missing/punkter.kat"), // no such folder
        plainFile + "/punkter.kat",      // the parent is a file
        dir.file("folder.kat"),          // the target is a folder
        "",
    };
    for (const auto& target : cases) {
        std::string error;
        EXPECT_FALSE(writeFileAtomically(target, "x", &error)) << target;
        EXPECT_NE(error.find(" kan ikke gemmes ! ("_cp), std::string::npos) << error;
        EXPECT_NE(error.find(target), std::string::npos) << error;
    }
    EXPECT_EQ(ScratchFolder::read(plainFile), kOld);
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"folder.kat", "plain.txt"}));
}

TEST(AtomicFile, ReadOnlyFolderOrFileKeepsTheOldFile) {
    ScratchFolder dir;
    const std::string target = dir.write("ro/punkter.kat", kOld);
    const std::string readOnlyFile = dir.write("rw/kelu.par", kOld);
    const bool held = asOrdinaryUser(dir.path(), [&] {
        ::chmod(dir.file("ro").c_str(), 0500);
        ::chmod(readOnlyFile.c_str(), 0444);
        std::string error;
        const bool folderRefused = !writeFileAtomically(target, "new", &error) &&
                                   error.find(" kan ikke gemmes ! ("_cp) != std::string::npos;
        // A file the user made read-only is not replaced behind his back either.
        const bool fileRefused = !writeFileAtomically(readOnlyFile, "new", &error);
        ::chmod(dir.file("ro").c_str(), 0700);
        return folderRefused && fileRefused;
    });
    EXPECT_TRUE(held);
    EXPECT_EQ(ScratchFolder::read(target), kOld);
    EXPECT_EQ(ScratchFolder::read(readOnlyFile), kOld);
    EXPECT_EQ(names(dir.file("ro")), std::set<std::string>{"punkter.kat"});
    EXPECT_EQ(names(dir.file("rw")), std::set<std::string>{"kelu.par"});
}

// A write that fails half way (here: the file size limit; on a user's machine a full
// disk) must leave the old file complete.
TEST(AtomicFile, FailedWriteNeverTruncatesTheOldFile) {
    ScratchFolder dir;
    const std::string target = dir.write("punkter.kat", kOld);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string error;
    const bool wholeOk = writeFileAtomically(target, std::string(10000, 'y'), &error);
    AtomicFileWriter writer(target);
    const bool opened = writer.open();
    const bool firstChunk = writer.append(std::string(3000, 'z'));
    const bool secondChunk = writer.append(std::string(3000, 'z'));
    const bool laterChunk = writer.append("z");
    const bool committed = writer.commit();

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(wholeOk);
    EXPECT_NE(error.find(" kan ikke gemmes ! ("_cp), std::string::npos) << error;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(firstChunk);
    EXPECT_FALSE(secondChunk);
    EXPECT_FALSE(laterChunk) << "a failure sticks";
    EXPECT_FALSE(committed);
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(writer.errorCode(), EFBIG);
    EXPECT_EQ(ScratchFolder::read(target), kOld);
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"punkter.kat"});
}

TEST(AtomicFile, StreamedWriterCommitsOrDiscards) {
    ScratchFolder dir;
    const std::string target = dir.write("stor.kat", kOld);
    {
        AtomicFileWriter writer(target);
        ASSERT_TRUE(writer.open()) << writer.error();
        EXPECT_TRUE(writer.append("half"));
        EXPECT_EQ(ScratchFolder::read(target), kOld) << "nothing reaches the target before commit";
        EXPECT_EQ(names(dir.path()).size(), 2u);
    } // destroyed without commit
    EXPECT_EQ(ScratchFolder::read(target), kOld);
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"stor.kat"});

    AtomicFileWriter discarded(target);
    ASSERT_TRUE(discarded.open());
    discarded.append("x");
    discarded.discard();
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"stor.kat"});

    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.open());
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string line = " 6 " + std::to_string(i) + " K1 1.000 2.000\r\n";
        expected += line;
        ASSERT_TRUE(writer.append(line));
    }
    EXPECT_TRUE(writer.commit()) << writer.error();
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(ScratchFolder::read(target), expected);
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"stor.kat"});

    AtomicFileWriter unopened(target);
    EXPECT_FALSE(unopened.append("x"));
    EXPECT_FALSE(unopened.commit());
    EXPECT_EQ(ScratchFolder::read(target), expected);
}
