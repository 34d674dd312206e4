// A whole file comes back byte for byte, however it is sized and whatever it holds; what is
// no regular file, or cannot be read, gives nothing, and a pipe is refused unopened.
#include "platform/whole_file.h"

#include "scratch_folder.h"
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

using namespace zov::platform;
using zov::platform::testing::ScratchFolder;
using zov::test_support::asOrdinaryUser;

namespace {

// Every byte value, NUL and the high half included, over `size` bytes.
std::string everyByte(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// What the sink was told, in order.
struct Recorder final : WholeFileSink {
    std::vector<std::string> calls;
    std::string room_;
    char* room(std::size_t size) override {
        calls.push_back("room " + std::to_string(size));
        room_.assign(size, '?');
        return room_.data();
    }
    void filled(std::size_t count) override {
        calls.push_back("filled " + std::to_string(count));
        room_.resize(count);
    }
    void append(std::string_view bytes) override { room_.append(bytes); }
};

} // namespace

TEST(WholeFile, BytesComeBackAsTheFileHoldsThem) {
    ScratchFolder folder;
    // Empty, small, one buffer of the read-on loop exactly, and several buffers.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{255},
                                   std::size_t{1} << 16, (std::size_t{3} << 16) + 5}) {
        const std::string bytes = everyByte(size);
        const std::string path = folder.write("f" + std::to_string(size) + ".pkt", bytes);
        const auto read = readWholeFile(path);
        ASSERT_TRUE(read) << size;
        EXPECT_TRUE(*read == bytes) << size;
        Recorder sink;
        ASSERT_TRUE(readWholeFile(path, sink));
        EXPECT_TRUE(sink.room_ == bytes) << size;
        const std::vector<std::string> told =
            size == 0 ? std::vector<std::string>{}
                      : std::vector<std::string>{"room " + std::to_string(size),
                                                 "filled " + std::to_string(size)};
        EXPECT_EQ(sink.calls, told);
    }
}

TEST(WholeFile, AFileThatGivesNoSizeIsReadToItsEnd) {
    // /proc's files are regular files of size 0 that hold text.
    Recorder sink;
    ASSERT_TRUE(readWholeFile("/proc/self/status", sink));
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_NE(sink.room_.find("Name:"), std::string::npos);
}

TEST(WholeFile, WhatIsNoReadableRegularFileGivesNothing) {
    ScratchFolder folder;
    EXPECT_FALSE(readWholeFile(folder.file("missing.pkt")));
    EXPECT_FALSE(readWholeFile(folder.path())); // a folder
    EXPECT_FALSE(readWholeFile(""));
    // A pipe with no writer: opened, it would wait for one for ever.
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(readWholeFile(pipe));
    const std::string locked = folder.write("locked.pkt", "1 2 3\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    EXPECT_TRUE(asOrdinaryUser(folder.path(), [&] { return !readWholeFile(locked); }));
}
