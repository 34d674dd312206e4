// Open and save of a 100 MB catalogue through the text editor window, the text control's
// own work included (its line index, its undo store), beside reading and writing the
// bytes. Off screen; nothing is painted.
#include "base/core/record_lines.h"
#include "catedit/core/held_text.h"
#include "catedit/ui/edit_form.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui_port.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <random>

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
    while (text.size() < bytes) {
        p.number = std::to_string(number(random));
        p.first = 6100000 + number(random) / 1000.0;
        p.second = 500000 + number(random) / 1000.0;
        text += zov::base::formatPointRecord(p).line + "\r\n";
    }
    return text;
}

struct Scratch {
    Scratch()
        : folder(std::filesystem::temp_directory_path() /
                 ("zov-bench-window-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        file = (folder / "stor.pkt").string();
        zov::platform::writeFileAtomically(file, makeCatalogue(100u << 20));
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
