// The commands of the text editor window on a 100 MB catalogue (1 million lines), through
// the window's own code and the text control's own work (its line index, its undo store):
// open and save beside reading and writing the bytes, a search that finds nothing beside
// grep, replace-all and the three sorts. Off screen; nothing is painted.
#include "base/core/record_lines.h"
#include "catedit/core/held_text.h"
#include "catedit/ui/edit_form.h"
#include "catedit/ui/search_dialogs.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui_port.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string makeCatalogue(std::size_t bytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(1, 999999);
    zov::base::PointRecord p;
    p.code = "3";
    p.origin = "GPS";
    std::string text;
    text.reserve(bytes + 200);
    int codeCounter = 0;
    while (text.size() < bytes) {
        p.number = std::to_string(number(random));
        // Codes in runs, as a survey gives them: a few hundred codes, a suffix on some.
        static const char* const suffixes[] = {"", ".1", ".2", ".3"};
        p.code = std::to_string(1 + (codeCounter / 7) % 300) + suffixes[(codeCounter / 3) % 4];
        ++codeCounter;
        p.first = 6100000 + number(random) / 1000.0;
        p.second = 500000 + number(random) / 1000.0;
        text += zov::base::formatPointRecord(p).line + "\r\n";
    }
    return text;
}

// 100 MB; ZOV_BENCH_CATALOGUE_MB makes it smaller, for counting instructions under
// valgrind --tool=callgrind, which would take most of an hour on the whole catalogue.
std::size_t catalogueBytes() {
    const char* megabytes = std::getenv("ZOV_BENCH_CATALOGUE_MB");
    const long value = megabytes != nullptr ? std::atol(megabytes) : 0;
    return std::size_t(value > 0 ? value : 100) << 20;
}

struct Scratch {
    Scratch()
        : folder(std::filesystem::temp_directory_path() /
                 ("zov-bench-window-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        file = (folder / "stor.pkt").string();
        zov::platform::writeFileAtomically(file, makeCatalogue(catalogueBytes()));
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::string file;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

void BM_ReadBytes100MB(benchmark::State& state) {
    (void)scratch();
    for (auto _ : state)
        benchmark::DoNotOptimize(zov::catedit::readFileBytes(scratch().file));
}

// Writing the bytes as a save must: to a new file, flushed to the disk.
void BM_WriteBytes100MB(benchmark::State& state) {
    const std::string bytes = zov::catedit::readFileBytes(scratch().file).value_or("");
    const std::string target = (scratch().folder / "kopi.pkt").string();
    for (auto _ : state) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (fd >= 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (fd < 0 || done != bytes.size() || ::fsync(fd) != 0)
            state.SkipWithError("the write failed");
        if (fd >= 0)
            ::close(fd);
    }
}

// grep itself, on the same file, for a text it does not hold.
void BM_GrepNothing100MB(benchmark::State& state) {
    const std::string command = "grep -c XQZ_INGEN '" + scratch().file + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) == -1)
            state.SkipWithError("grep did not run");
}

// sed itself, replacing the same "GPS" of every line into a new file.
void BM_SedReplaceAll100MB(benchmark::State& state) {
    const std::string command = "sed s/GPS/GNS/g '" + scratch().file + "' > '" +
                                (scratch().folder / "sed.pkt").string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sed did not run");
}

QString fileName() {
    return QFile::decodeName(QByteArray::fromStdString(scratch().file));
}

void BM_WindowFindNothing100MB(benchmark::State& state) {
    zov::catedit::TEditForm form;
    form.Open(fileName());
    form.Sg1Click();
    form.findDialog()->setFindText(QStringLiteral("XQZ_INGEN"));
    for (auto _ : state)
        form.FindDialog1Find();
}

void BM_WindowReplaceFindNothing100MB(benchmark::State& state) {
    zov::catedit::TEditForm form;
    form.Open(fileName());
    form.Sgogerstat1Click();
    form.replaceDialog()->setFindText(QStringLiteral("XQZ_INGEN"));
    for (auto _ : state)
        form.ReplaceDialog1Find();
}

// Every "GPS" of the catalogue (one a line) becomes "GNS", then back.
void BM_WindowReplaceAll100MB(benchmark::State& state) {
    zov::catedit::TEditForm form;
    form.Open(fileName());
    form.Sgogerstat1Click();
    bool forth = true;
    for (auto _ : state) {
        form.replaceDialog()->setFindText(forth ? QStringLiteral("GPS") : QStringLiteral("GNS"));
        form.replaceDialog()->setReplaceText(forth ? QStringLiteral("GNS") : QStringLiteral("GPS"));
        form.ReplaceDialog1Replace(true);
        forth = !forth;
    }
}

template <void (zov::catedit::TEditForm::*sort)()>
void BM_WindowSort100MB(benchmark::State& state) {
    zov::catedit::TEditForm form;
    for (auto _ : state) {
        state.PauseTiming();
        form.Open(fileName());
        state.ResumeTiming();
        (form.*sort)();
    }
}

void BM_WindowOpen100MB(benchmark::State& state) {
    zov::catedit::TEditForm form;
    const QString name = QFile::decodeName(QByteArray::fromStdString(scratch().file));
    for (auto _ : state) {
        form.Open(name);
        benchmark::DoNotOptimize(form.lineCount());
    }
}

void BM_WindowSave100MB(benchmark::State& state) {
    zov::catedit::TEditForm form;
    form.Open(QFile::decodeName(QByteArray::fromStdString(scratch().file)));
    for (auto _ : state)
        if (!form.Save1Click())
            state.SkipWithError("the save failed");
}

} // namespace

BENCHMARK(BM_ReadBytes100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpen100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSave100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytes100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepNothing100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFindNothing100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowReplaceFindNothing100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowReplaceAll100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SedReplaceAll100MB)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WindowSort100MB, &zov::catedit::TEditForm::Punktnr1Click)
    ->Name("BM_WindowSortPointNumber100MB")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_TEMPLATE(BM_WindowSort100MB, &zov::catedit::TEditForm::Kode1Click)
    ->Name("BM_WindowSortCode100MB")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_TEMPLATE(BM_WindowSort100MB, &zov::catedit::TEditForm::Kode21Click)
    ->Name("BM_WindowSortCodeSuffix100MB")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
