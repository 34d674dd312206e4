// The locked folder keeps every writer out, root too, and gives everything back afterwards;
// the file size limit makes a write fail without ending the process.
#include "tests/support/locked_folder.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using zov::test_support::FileSizeLimit;
using zov::test_support::LockedFile;
using zov::test_support::LockedFolder;
using zov::test_support::readFile;
using zov::test_support::writeFile;

fs::path freshFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("zov-locked-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(LockedFolder, NothingIsCreatedReplacedOrChangedWhileItLives) {
    const fs::path folder = freshFolder("a");
    writeFile(folder / "good.pkt", "god\r\n");
    {
        LockedFolder lock(folder, {folder / "good.pkt"});
        std::FILE* created = std::fopen((folder / "new.pkt").c_str(), "wb");
        EXPECT_EQ(created, nullptr);
        if (created)
            std::fclose(created);
        std::error_code error;
        writeFile(folder / "other.tmp", "x");
        fs::rename(folder / "other.tmp", folder / "good.pkt", error);
        EXPECT_TRUE(error);
        std::FILE* changed = std::fopen((folder / "good.pkt").c_str(), "wb");
        EXPECT_EQ(changed, nullptr);
        if (changed)
            std::fclose(changed);
        EXPECT_EQ(readFile(folder / "good.pkt"), "god\r\n");
    }
    writeFile(folder / "new.pkt", "ny");
    writeFile(folder / "good.pkt", "ændret");
    EXPECT_EQ(readFile(folder / "good.pkt"), "ændret");
    fs::remove_all(folder);
}

TEST(LockedFile, TheFileCannotBeWrittenButItsFolderCan) {
    const fs::path folder = freshFolder("c");
    writeFile(folder / "kelu.par", "1 400 GON\r\n");
    {
        LockedFile lock(folder / "kelu.par");
        EXPECT_NE(::access((folder / "kelu.par").c_str(), W_OK), 0);
        std::FILE* changed = std::fopen((folder / "kelu.par").c_str(), "ab");
        EXPECT_EQ(changed, nullptr);
        if (changed)
            std::fclose(changed);
        writeFile(folder / "ny.pkt", "ny");
        EXPECT_EQ(readFile(folder / "ny.pkt"), "ny");
        EXPECT_EQ(readFile(folder / "kelu.par"), "1 400 GON\r\n");
    }
    EXPECT_EQ(::access((folder / "kelu.par").c_str(), W_OK), 0);
    writeFile(folder / "kelu.par", "ændret");
    EXPECT_EQ(readFile(folder / "kelu.par"), "ændret");
    fs::remove_all(folder);
}

TEST(FileSizeLimit, AWritePastTheLimitFailsAndTheProcessGoesOn) {
    const fs::path folder = freshFolder("b");
    {
        FileSizeLimit limit(4096);
        std::FILE* out = std::fopen((folder / "big").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::string block(8192, 'x');
        const size_t written = std::fwrite(block.data(), 1, block.size(), out);
        const bool failed = written < block.size() || std::fflush(out) != 0;
        std::fclose(out);
        EXPECT_TRUE(failed);
    }
    EXPECT_LE(fs::file_size(folder / "big"), 4096u);
    writeFile(folder / "big", std::string(8192, 'y'));
    EXPECT_EQ(fs::file_size(folder / "big"), 8192u);
    fs::remove_all(folder);
}

} // namespace
