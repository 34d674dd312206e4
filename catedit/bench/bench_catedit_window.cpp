// The text editor window on a 100 MB catalogue, driven as a user drives it: the window
// shown and painted after every step, keys through the window's key handling at the start,
// the middle and the end of the text, the commands from their menu items and dialog
// buttons, and the program started on a file until its window has painted the text. Beside
// them, in the same run, the floors: reading the file's bytes, cat, grep and sed.
//
// Run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true for the
// median of five interleaved runs. The commands, the program's start and the peers also
// give their CPU time (cpu_ms, child_cpu_ms: all threads, user and system), which a busy
// machine moves far less than their time. ZOV_BENCH_CATALOGUE_MB sets a smaller catalogue (for
// callgrind). `bench_catedit_window --open-and-quit <folder> <file>` is the program's own
// start-up that says "painted" at its first paint and "whole" once the whole text is in and
// painted: the child the open benchmarks time (a large file paints its first page first).
#include "base/core/program_services.h"
#include "base/core/record_lines.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/recent_file_list.h"
#include "base/ui/settings_project_registry.h"
#include "catedit/core/held_text.h"
#include "catedit/ui/edit_form.h"
#include "catedit/ui/search_dialogs.h"
#include "catedit/zoveditor/editor_startup.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui_port.h"
#include "tests/support/program_run.h"

#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using zov::test_support::runProgram;

std::string makeCatalogue(std::size_t bytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(1, 999999);
    zov::base::PointRecord p;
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

std::size_t catalogueBytes() {
    const char* megabytes = std::getenv("ZOV_BENCH_CATALOGUE_MB");
    const long value = megabytes != nullptr ? std::atol(megabytes) : 0;
    return std::size_t(value > 0 ? value : 100) << 20;
}

// A project folder with the demo project's parameter files, the big catalogue and a small
// one (4 KB, the size of a day's points).
struct Scratch {
    Scratch()
        : folder(std::filesystem::temp_directory_path() /
                 ("zov-bench-window-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        for (const char* name : {"kelu.par", "kelu.adm"})
            std::filesystem::copy_file(std::filesystem::path(ZOV_DEMO_DIR) / name, folder / name);
        const std::string text = makeCatalogue(catalogueBytes());
        file = (folder / "stor.pkt").string();
        zov::platform::writeFileAtomically(file, text);
        small = (folder / "lille.pkt").string();
        zov::platform::writeFileAtomically(small, text.substr(0, text.rfind("\r\n", 4096) + 2));
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::string file;
    std::string small;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

QString qName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Lets the window work until the text control has painted (the key, the command and its
// repaint are what the user waits for).
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* viewport) : m_viewport(viewport) {
        viewport->installEventFilter(this);
    }
    void waitForPaint() {
        QElapsedTimer limit;
        limit.start();
        while (!m_painted && limit.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        m_painted = false;
    }
    bool painted() const { return m_painted; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_viewport && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget* m_viewport;
    bool m_painted = false;
};

// The shown window on the big catalogue, opened once for the key and command benchmarks.
struct ShownWindow {
    ShownWindow() : watch(nullptr) {
        form.resize(900, 700);
        form.show();
        form.Open(qName(scratch().file));
        watch = std::make_unique<PaintWatch>(form.editor()->viewport());
        form.editor()->update();
        watch->waitForPaint();
    }
    // The text as it was opened, so every benchmark starts from the same text.
    void reopen() {
        form.setModified(false);
        form.Open(qName(scratch().file));
        form.editor()->update();
        watch->waitForPaint();
    }
    zov::catedit::TEditForm form;
    std::unique_ptr<PaintWatch> watch;
};

// Held until main closes it: a window must go before the application object does.
std::unique_ptr<ShownWindow>& shownWindow() {
    static std::unique_ptr<ShownWindow> w;
    return w;
}

ShownWindow& shown() {
    if (!shownWindow())
        shownWindow() = std::make_unique<ShownWindow>();
    return *shownWindow();
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// CPU seconds (user and system) of this process, all its threads, or of its children that
// have ended: what a command costs whatever the other load on the machine does to its time.
double cpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

// The CPU milliseconds of the timed parts, averaged over the iterations.
struct CpuCounter {
    explicit CpuCounter(int who_) : who(who_) {}
    void start() { began = cpuSeconds(who); }
    void stop() { total += cpuSeconds(who) - began; }
    void report(benchmark::State& state, const char* name) const {
        state.counters[name] = benchmark::Counter(total * 1000 / double(state.iterations()));
    }
    int who;
    double began = 0, total = 0;
};

// ---- Keys -----------------------------------------------------------------------------

enum class Place { Start, Middle, End };

void caretTo(ShownWindow& w, Place place) {
    const int lines = w.form.lineCount();
    const int line = place == Place::Start ? 1 : place == Place::Middle ? lines / 2 : lines;
    w.form.setCaret(line, 1);
    if (place == Place::End)
        QTest::keyClick(w.form.editor(), Qt::Key_End);
    w.watch->waitForPaint();
}

// Typing a point's start at the caret and taking it back: "x", Return, BackSpace twice,
// Ctrl+Z twice and Ctrl+Shift+Z twice leave the text as it was.
void BM_WindowKeys100MB(benchmark::State& state) {
    const auto place = static_cast<Place>(state.range(0));
    ShownWindow& w = shown();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {{Qt::Key_X, Qt::NoModifier},
                        {Qt::Key_Return, Qt::NoModifier},
                        {Qt::Key_Backspace, Qt::NoModifier},
                        {Qt::Key_Backspace, Qt::NoModifier},
                        {Qt::Key_Z, Qt::ControlModifier},
                        {Qt::Key_Z, Qt::ControlModifier},
                        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
    double slowest = 0;
    for (auto _ : state) {
        caretTo(w, place);
        double total = 0;
        for (const Key& k : keys) {
            const auto start = std::chrono::steady_clock::now();
            QTest::keyClick(w.form.editor(), k.key, k.modifiers);
            w.watch->waitForPaint();
            const double s = seconds(start);
            total += s;
            slowest = std::max(slowest, s);
        }
        state.SetIterationTime(total / std::size(keys));
    }
    state.counters["slowest_key_ms"] = slowest * 1000;
}

// Ctrl+End from the start and Ctrl+Home back, each a key the user waits for.
void BM_WindowCtrlEndHome100MB(benchmark::State& state) {
    ShownWindow& w = shown();
    caretTo(w, Place::Start);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(w.form.editor(), Qt::Key_End, Qt::ControlModifier);
        w.watch->waitForPaint();
        QTest::keyClick(w.form.editor(), Qt::Key_Home, Qt::ControlModifier);
        w.watch->waitForPaint();
        state.SetIterationTime(seconds(start) / 2);
    }
}

// ---- Commands from their menu items and buttons ----------------------------------------

// Every "GPS" of the catalogue (one a line) becomes "GNS": "Søg og erstat" from its menu
// item, the two texts typed, "Erstat alle" clicked.
void BM_WindowReplaceAll100MB(benchmark::State& state) {
    ShownWindow& w = shown();
    CpuCounter cpu(RUSAGE_SELF);
    for (auto _ : state) {
        w.reopen();
        w.form.action(QStringLiteral("Sgogerstat1"))->trigger();
        zov::catedit::ReplaceDialog* dialog = w.form.replaceDialog();
        dialog->findField()->setText(QStringLiteral("GPS"));
        dialog->replaceField()->setText(QStringLiteral("GNS"));
        const auto start = std::chrono::steady_clock::now();
        cpu.start();
        QTest::mouseClick(dialog->replaceAllButton(), Qt::LeftButton);
        w.watch->waitForPaint();
        cpu.stop();
        state.SetIterationTime(seconds(start));
        dialog->close();
    }
    cpu.report(state, "cpu_ms");
}

void BM_WindowSort100MB(benchmark::State& state, const char* item) {
    ShownWindow& w = shown();
    CpuCounter cpu(RUSAGE_SELF);
    for (auto _ : state) {
        w.reopen();
        const auto start = std::chrono::steady_clock::now();
        cpu.start();
        w.form.action(QLatin1String(item))->trigger();
        w.watch->waitForPaint();
        cpu.stop();
        state.SetIterationTime(seconds(start));
    }
    cpu.report(state, "cpu_ms");
}

// "Sø&g" for a text the catalogue does not hold: the menu item, the text, "Find næste".
void BM_WindowFindNothing100MB(benchmark::State& state) {
    ShownWindow& w = shown();
    w.form.action(QStringLiteral("Sg1"))->trigger();
    w.form.findDialog()->findField()->setText(QStringLiteral("XQZ_INGEN"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(w.form.findDialog()->findNextButton(), Qt::LeftButton);
        QApplication::processEvents();
        state.SetIterationTime(seconds(start));
    }
    w.form.findDialog()->close();
}

// "&Gem" of the changed text from its menu item.
void BM_WindowSave100MB(benchmark::State& state) {
    ShownWindow& w = shown();
    for (auto _ : state) {
        w.form.setModified(true);
        const auto start = std::chrono::steady_clock::now();
        w.form.action(QStringLiteral("Save1"))->trigger();
        QApplication::processEvents();
        state.SetIterationTime(seconds(start));
    }
}

// The catalogue chosen again from the recent files of "&Filer" (the first item is the file
// the window shows), until the text is painted.
void BM_WindowOpen100MB(benchmark::State& state) {
    ShownWindow& w = shown();
    for (auto _ : state) {
        w.form.setModified(false);
        QAction* recent = w.form.recentFiles()->items().front();
        const auto start = std::chrono::steady_clock::now();
        recent->trigger();
        w.form.editor()->update();
        w.watch->waitForPaint();
        state.SetIterationTime(seconds(start));
    }
}

// ---- The program started on a file ------------------------------------------------------

// Seconds from starting the child until its window has painted the text's first page, and
// until the text is whole and painted (the same for a file that goes in before a paint).
struct ProgramOpenTimes {
    double painted = -1, whole = -1;
};

ProgramOpenTimes timeProgramOpen(const std::string& file) {
    ProgramOpenTimes times;
    int out[2];
    if (::pipe(out) != 0)
        return times;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string folder = scratch().folder.string();
    std::string name = std::filesystem::path(file).filename().string();
    std::string flag = "--open-and-quit";
    char* argv[] = {self.data(), flag.data(), folder.data(), name.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The child says "painted" at its first paint and "whole" when the text is in.
    std::string said;
    char piece[16];
    while (spawned == 0 && said.find("whole") == std::string::npos) {
        const ssize_t n = ::read(out[0], piece, sizeof piece);
        if (n <= 0)
            break;
        said.append(piece, static_cast<std::size_t>(n));
        if (times.painted < 0 && said.find("painted") != std::string::npos)
            times.painted = seconds(start);
    }
    if (said.find("whole") != std::string::npos)
        times.whole = seconds(start);
    ::close(out[0]);
    int status = 0;
    if (spawned == 0)
        ::waitpid(child, &status, 0);
    return times;
}

void BM_ProgramOpen(benchmark::State& state, bool big) {
    const std::string& file = big ? scratch().file : scratch().small;
    CpuCounter cpu(RUSAGE_CHILDREN);
    double whole = 0;
    for (auto _ : state) {
        cpu.start();
        const ProgramOpenTimes times = timeProgramOpen(file);
        cpu.stop();
        if (times.painted < 0 || times.whole < 0) {
            state.SkipWithError("the program did not show its window");
            return;
        }
        state.SetIterationTime(times.painted);
        whole += times.whole;
    }
    cpu.report(state, "child_cpu_ms");
    state.counters["whole_ms"] = benchmark::Counter(whole * 1000 / double(state.iterations()));
}

// ---- Floors -------------------------------------------------------------------------

void BM_ReadBytes100MB(benchmark::State& state) {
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

// A program itself on the same file, started without a shell, so the scratch folder's
// name is passed as it is (quoted into a command line, an apostrophe in it broke the run).
void BM_Program(benchmark::State& state, const std::vector<std::string>& arguments,
                const std::filesystem::path& out) {
    zov::test_support::ProgramFiles files;
    files.out = out;
    CpuCounter cpu(RUSAGE_CHILDREN);
    for (auto _ : state) {
        cpu.start();
        if (!runProgram(arguments, files).started)
            state.SkipWithError("the program did not run");
        cpu.stop();
    }
    cpu.report(state, "child_cpu_ms");
}

void registerBenchmarks() {
    const std::string file = scratch().file;
    const std::filesystem::path sedOut = scratch().folder / "sed.pkt";
    auto ms = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseManualTime();
    };
    ms(benchmark::RegisterBenchmark("BM_WindowKeys100MB/start", BM_WindowKeys100MB)->Arg(0));
    ms(benchmark::RegisterBenchmark("BM_WindowKeys100MB/middle", BM_WindowKeys100MB)->Arg(1));
    ms(benchmark::RegisterBenchmark("BM_WindowKeys100MB/end", BM_WindowKeys100MB)->Arg(2));
    ms(benchmark::RegisterBenchmark("BM_WindowCtrlEndHome100MB", BM_WindowCtrlEndHome100MB));
    ms(benchmark::RegisterBenchmark("BM_WindowReplaceAll100MB", BM_WindowReplaceAll100MB)
           ->Iterations(1));
    for (const auto& [name, item] : {std::pair{"BM_WindowSortPointNumber100MB", "Punktnr1"},
                                     std::pair{"BM_WindowSortCode100MB", "Kode1"},
                                     std::pair{"BM_WindowSortCodeSuffix100MB", "Kode21"}})
        ms(benchmark::RegisterBenchmark(name, BM_WindowSort100MB, item)->Iterations(1));
    ms(benchmark::RegisterBenchmark("BM_WindowOpen100MB", BM_WindowOpen100MB));
    ms(benchmark::RegisterBenchmark("BM_WindowFindNothing100MB", BM_WindowFindNothing100MB));
    ms(benchmark::RegisterBenchmark("BM_WindowSave100MB", BM_WindowSave100MB));
    ms(benchmark::RegisterBenchmark("BM_ProgramOpen100MB", BM_ProgramOpen, true)->Iterations(1));
    ms(benchmark::RegisterBenchmark("BM_ProgramOpenSmall", BM_ProgramOpen, false)->Iterations(1));
    benchmark::RegisterBenchmark("BM_ReadBytes100MB", BM_ReadBytes100MB)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WriteBytes100MB", BM_WriteBytes100MB)
        ->Unit(benchmark::kMillisecond);
    const std::vector<std::string> grep = {"grep", "-c", "XQZ_INGEN", file};
    benchmark::RegisterBenchmark("BM_GrepNothing100MB", BM_Program, grep, "/dev/null")
        ->Unit(benchmark::kMillisecond);
    const std::vector<std::string> cat = {"cat", file};
    benchmark::RegisterBenchmark("BM_Cat100MB", BM_Program, cat, "/dev/null")
        ->Unit(benchmark::kMillisecond);
    const std::vector<std::string> sed = {"sed", "s/GPS/GNS/g", file};
    benchmark::RegisterBenchmark("BM_SedReplaceAll100MB", BM_Program, sed, sedOut)
        ->Unit(benchmark::kMillisecond);
    const std::vector<std::string> sort = {"env", "LC_ALL=C", "sort", "-k2,2", file};
    benchmark::RegisterBenchmark("BM_SortPointNumber100MB", BM_Program, sort, sedOut)
        ->Unit(benchmark::kMillisecond);
}

// Says "painted" on stdout at the first paint of the text control.
class FirstPaintSay : public QObject {
public:
    explicit FirstPaintSay(QWidget* viewport) { viewport->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_said && event->type() == QEvent::Paint) {
            m_said = true;
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
        }
        return false;
    }

private:
    bool m_said = false;
};

// The child: zoveditor's own start-up on the file, "painted" at its first paint and
// "whole" once the whole text is in and painted.
int openAndQuit(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZOV Editor"));
    zov::base::BaseUiPort port;
    zov::platform::ScopedUiPort scopedPort(port);
    zov::base::SettingsProjectRegistry registry;
    zov::catedit::TEditForm form;
    FirstPaintSay say(form.editor()->viewport());
    PaintWatch watch(form.editor()->viewport());
    if (!zov::catedit::startEditor(
            form, {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])}))
        return 1;
    // A first page painted before the text was whole: the whole text's own paint.
    if (watch.painted()) {
        watch.waitForPaint();
        form.editor()->viewport()->update();
    }
    watch.waitForPaint();
    std::fputs("whole\n", stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 4 && std::string_view(argv[1]) == "--open-and-quit")
        return openAndQuit(argc, argv);
    QApplication app(argc, argv);
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shownWindow().reset();
    return 0;
}
