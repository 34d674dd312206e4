// The text editor's work on large catalogues, each beside its floor on the same data:
// - open (read the file, decode Windows-1252 into the text the control holds) and save
//   (encode back, write atomically) of a 100 MB catalogue against reading and writing its
//   bytes; the target is within three times the floor;
// - the three sorts of a million lines and replace-all of a common string in a million
//   lines against splitting the text into lines and joining them again.
#include "base/core/record_lines.h"
#include "catedit/core/held_text.h"
#include "catedit/core/line_sorts.h"
#include "catedit/core/search_rules.h"
#include "catedit/core/text_lines.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using namespace zov::catedit;

namespace {

// Appends records until the text reaches `bytes`, so the result ends on a whole line and may run
// slightly past the request; the 200 spare bytes reserved leave room for that overshoot. The fixed
// seed makes repeated runs of the same build work on the same text.
std::string makeCatalogue(std::size_t bytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(1, 999999);
    std::uniform_int_distribution<int> code(1, 60);
    std::string text;
    text.reserve(bytes + 200);
    zov::base::PointRecord p;
    // The three bytes after the blank are Windows-1252 letters outside ASCII. Each takes two bytes
    // in UTF-8, so decoding cannot be a plain copy of the file.
    p.origin = "GPS \xC6\xD8\xC5";
    while (text.size() < bytes) {
        p.number = std::to_string(number(random));
        p.code = std::to_string(code(random)) + "." + std::to_string(code(random) % 10);
        // Dividing by 1000.0 keeps the decimals: a draw of 123456 gives 6100123.456, and the
        // values stay between 6100000.001 and 6100999.999.
        p.first = 6100000 + number(random) / 1000.0;
        p.second = 500000 + number(random) / 1000.0;
        p.height = number(random) / 10000.0;
        text += zov::base::formatPointRecord(p).line;
        text += "\r\n";
        // The running length decides where a comment line goes in, which scatters lines that are
        // not point records through the text without another random draw.
        if (text.size() % 17 == 0)
            text += " 8 kommentar med \xE6\xF8\xE5\r\n";
    }
    return text;
}

// Only the number and code change from line to line. A million lines drawn from 999999 possible
// numbers must repeat some, and 60 codes with 4 suffixes make 240 keys, about 4167 lines each, so
// the sorts meet many equal keys.
std::string makeLines(std::size_t count) {
    std::string text;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> number(1, 999999);
    std::uniform_int_distribution<int> code(1, 60);
    zov::base::PointRecord p;
    p.first = 1;
    p.second = 2;
    for (std::size_t i = 0; i < count; ++i) {
        p.number = std::to_string(number(random));
        p.code = std::to_string(code(random)) + "." + std::to_string(code(random) % 4);
        text += zov::base::formatPointRecord(p).line + "\r\n";
    }
    return text;
}

// Built on the first call and kept until the program ends: 100u << 20 asks for 104857600 bytes.
// Benchmarks share it by const reference, so none can change another's input.
const std::string& catalogue100() {
    static const std::string text = makeCatalogue(100u << 20);
    return text;
}

const std::string& lines1M() {
    static const std::string text = makeLines(1'000'000);
    return text;
}

// The process id in the folder name keeps simultaneous runs apart. Within one process every object
// names the same folder and its destructor removes it, so only one may live at a time.
class ScratchFile {
public:
    ScratchFile()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("zov-bench-catedit-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
    }
    ~ScratchFile() {
        // With an error code, remove_all reports a file system failure there instead of throwing
        // out of the destructor, which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string path() const { return (m_folder / "stor.pkt").string(); }

private:
    std::filesystem::path m_folder;
};

// The floor of reading: the file's bytes into memory in one read.
std::string readAll(const std::string& path) {
    return readFileBytes(path).value_or(std::string());
}

void BM_ReadBytes100MB(benchmark::State& state) {
    ScratchFile file;
    zov::platform::writeFileAtomically(file.path(), catalogue100());
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(file.path()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * catalogue100().size()));
}

void BM_OpenCatalogue100MB(benchmark::State& state) {
    ScratchFile file;
    zov::platform::writeFileAtomically(file.path(), catalogue100());
    for (auto _ : state) {
        // Reading is inside the loop with the decoding, so this time compares directly with the
        // plain read.
        HeldText held = decodeFileBytes(readFileBytes(file.path()).value_or(std::string()), false);
        benchmark::DoNotOptimize(held.utf8.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * catalogue100().size()));
}

void BM_WriteBytes100MB(benchmark::State& state) {
    ScratchFile file;
    // The bytes written and flushed to the disk, as the atomic save flushes them.
    for (auto _ : state) {
        const int fd = ::open(file.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string& bytes = catalogue100();
        std::size_t done = 0;
        // write may accept fewer bytes than asked, so the loop continues from `done`: after
        // 60000000 bytes, the next call starts at that offset and asks for the remainder.
        while (fd >= 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * catalogue100().size()));
}

void BM_SaveCatalogue100MB(benchmark::State& state) {
    ScratchFile file;
    // The UTF-8 text is prepared before the loop; only encoding it back and writing it are timed.
    const std::string held = zov::platform::cp1252ToUtf8(catalogue100());
    for (auto _ : state) {
        const EncodedText encoded = encodeForSave(held, TextEncoding::Ansi);
        if (!zov::platform::writeFileAtomically(file.path(), encoded.bytes))
            state.SkipWithError("the save failed");
    }
    // The rate counts the catalogue's Windows-1252 bytes, not the longer UTF-8 text, so it can be
    // set beside the floor's rate.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * catalogue100().size()));
}

void BM_SplitAndJoin1M(benchmark::State& state) {
    for (auto _ : state) {
        TextLines lines = splitLines(lines1M());
        benchmark::DoNotOptimize(joinLines(lines, "\r\n"));
    }
}

void BM_SortByPointNumber1M(benchmark::State& state) {
    for (auto _ : state) {
        // Split anew each time, since sorting reorders the lines and a second pass would otherwise
        // get sorted input. Splitting and joining are timed here as in BM_SplitAndJoin1M, so the
        // difference is the sort.
        TextLines lines = splitLines(lines1M());
        // A result that tests true is reported as an error; the generated numbers are all plain
        // digits from 1 to 999999.
        if (sortByPointNumber(lines))
            state.SkipWithError("a point number did not read");
        benchmark::DoNotOptimize(joinLines(lines, "\r\n"));
    }
}

void BM_SortByCode1M(benchmark::State& state) {
    for (auto _ : state) {
        TextLines lines = splitLines(lines1M());
        sortByCode(lines);
        benchmark::DoNotOptimize(joinLines(lines, "\r\n"));
    }
}

void BM_SortByCodeSuffix1M(benchmark::State& state) {
    for (auto _ : state) {
        TextLines lines = splitLines(lines1M());
        benchmark::DoNotOptimize(sortByCodeSuffix(lines));
        benchmark::DoNotOptimize(joinLines(lines, "\r\n"));
    }
}

void BM_ReplaceAll1M(benchmark::State& state) {
    const std::string held = zov::platform::cp1252ToUtf8(lines1M());
    for (auto _ : state) {
        // A fresh copy still holds the dashes for every iteration, and making it is part of the
        // time. Each replacement puts 5 characters in place of 12.
        std::string text = held;
        // Every line holds the dashes of its undefined height.
        benchmark::DoNotOptimize(replaceAllWithCase(text, "------------", "0.000"));
    }
}

} // namespace

// Each floor is registered just ahead of the work measured against it, so their results stand
// together in the listing.
BENCHMARK(BM_ReadBytes100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCatalogue100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytes100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCatalogue100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAndJoin1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByPointNumber1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByCode1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByCodeSuffix1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll1M)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
