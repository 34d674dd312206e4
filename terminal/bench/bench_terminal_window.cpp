// The line-handshake upload as the user starts it: the shown window's "Send" with a file of
// catalogue lines, through a socat pty pair to the fake instrument taking a real cable's
// time for every byte. The window echoes every line into its terminal and counts them in
// the status line meanwhile. Reports the time beside the line rate's limit (every byte of
// both directions, the command included, at baud / 10 bytes a second) and checks that the
// instrument received every line once and unchanged.
//
// ZOV_TERM_BENCH_LINES sets the number of lines (default 2000). Run with
// --benchmark_repetitions=5 for the median of five.

#include "terminal/tests/terminal_fixture.h"
#include "terminal/ui/main_form.h"
#include "tests/support/program_run.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace zov;
using namespace zov::terminal;

namespace {

// Every byte of both directions at the line rate: what the host sends, the instrument's
// blank first and a "?" a line.
double lineRateSeconds(const std::string& sent, std::size_t lines, int baud) {
    return static_cast<double>(sent.size() + lines + 1) * 10.0 / baud;
}

void report(benchmark::State& state, double seconds, double limit, std::size_t lines) {
    state.SetIterationTime(seconds);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["seconds"] = seconds;
    state.counters["limit_seconds"] = limit;
    state.counters["of_limit"] = seconds / limit;
}

int lineCount() {
    const char* text = std::getenv("ZOV_TERM_BENCH_LINES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 2000;
}

// Catalogue lines, each different, so a doubled or lost line shows.
std::string catalogueFile(int n) {
    std::string file;
    char buffer[96];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(buffer, sizeof buffer, "6 P%05d K1  %10.3f  %11.3f  %7.3f\r\n", i,
                      612000.0 + i * 0.731, 6123000.0 + i * 1.117, 10.0 + (i % 977) * 0.013);
        file += buffer;
    }
    return file;
}

void BM_WindowLineUpload(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const std::string file = catalogueFile(lineCount());
    const std::string command = "rcvJOB";
    std::string expected = command + "\r\n";
    std::size_t lines = 0;
    for (std::size_t at = 0; at < file.size(); ++lines) {
        const std::size_t end = file.find("\r\n", at);
        expected += file.substr(at, end - at) + " \r\nw\r\n";
        at = end + 2;
    }
    for (auto _ : state) {
        testing::TerminalProject p;
        p.table.rows[1].baud = std::to_string(baud);
        p.table.rows[1].databit = "8";
        p.table.rows[1].parity = "N";
        p.writeTable();
        if (!p.startPty()) {
            state.SkipWithError("socat did not start");
            return;
        }
        TMainForm window(p.settings);
        if (!window.FormCreate({p.project}, false) ||
            !p.pty->startInstrument(QStringLiteral("receive-lines"), {}, baud,
                                    {QStringLiteral("--wait-command")})) {
            state.SkipWithError("the window or the fake instrument did not start");
            return;
        }
        window.show();
        QApplication::processEvents();
        const std::string job = p.file("job.geo");
        test_support::writeFile(job, file);
        p.ui.answerFile(job);
        window.sendCommandDialog = [&] {
            SendCommandRequest r;
            r.command = command;
            r.lineMode = true;
            return std::optional<SendCommandRequest>(r);
        };
        QElapsedTimer timer;
        timer.start();
        window.UploadBtnClick();
        const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
        if (p.pty->received().toStdString() != expected ||
            p.ui.texts(platform::UiCallKind::ShowInfo) !=
                std::vector<std::string>{" Data overf\xF8rt !"}) {
            state.SkipWithError("the instrument did not receive every line exactly once");
            return;
        }
        report(state, seconds, lineRateSeconds(expected, lines, baud), lines);
    }
}

// Reads from `fd` until `byte` has come; false after a second of silence.
bool readUntil(int fd, char byte) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            return false;
        char c = 0;
        while (::read(fd, &c, 1) == 1)
            if (c == byte)
                return true;
    }
}

// The floor of the same road: the handshake by a bare loop of blocking system calls on the
// same pty pair, instrument and cable, with no window and no event loop. What the window
// takes beyond this is its own.
void BM_BareLoopLineUpload(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const std::string file = catalogueFile(lineCount());
    std::vector<std::string> sends;
    std::string expected = "rcvJOB\r\n";
    for (std::size_t at = 0; at < file.size();) {
        const std::size_t end = file.find("\r\n", at);
        sends.push_back(file.substr(at, end - at) + " \r\nw\r\n");
        expected += sends.back();
        at = end + 2;
    }
    for (auto _ : state) {
        testing::TerminalProject p;
        if (!p.startPty() || !p.pty->startInstrument(QStringLiteral("receive-lines"), {}, baud,
                                                     {QStringLiteral("--wait-command")})) {
            state.SkipWithError("socat or the fake instrument did not start");
            return;
        }
        const int fd =
            ::open(p.pty->hostDevice().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios t{};
        if (fd < 0 || ::tcgetattr(fd, &t) != 0) {
            state.SkipWithError("the pty did not open");
            return;
        }
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
        QElapsedTimer timer;
        timer.start();
        bool ok = ::write(fd, "rcvJOB\r\n", 8) == 8 && readUntil(fd, ' ');
        for (std::size_t i = 0; ok && i < sends.size(); ++i)
            ok = ::write(fd, sends[i].data(), sends[i].size()) ==
                     static_cast<ssize_t>(sends[i].size()) &&
                 readUntil(fd, '?');
        const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
        ::close(fd);
        if (!ok || p.pty->received().toStdString() != expected) {
            state.SkipWithError("the instrument did not receive every line exactly once");
            return;
        }
        report(state, seconds, lineRateSeconds(expected, sends.size(), baud), sends.size());
    }
}

BENCHMARK(BM_BareLoopLineUpload)
    ->Arg(9600)
    ->Arg(115200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_WindowLineUpload)
    ->Arg(9600)
    ->Arg(115200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // The test command runs every benchmark, on machines without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
