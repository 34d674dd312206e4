// Line-handshake uploads and downloads through a socat pty pair at 9600 and 115200 baud,
// against the fake instrument taking a real cable's time for every byte (10 bits a byte).
// Each run checks that no line was lost, doubled or changed, and reports its time beside
// the line rate's limit: every byte of both directions at baud / 10 bytes a second.
//
// ZOV_TERM_BENCH_LINES sets the number of lines (default 200, so the brief run of the test
// command stays short); the full measure is ZOV_TERM_BENCH_LINES=10000, which takes some
// ten minutes a direction at 9600 baud.

#include "terminal/core/line_transfer.h"
#include "terminal/port/serial_port_stream.h"
#include "terminal/tests/pty_pair.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zov::terminal;

namespace {

int lineCount() {
    const char* text = std::getenv("ZOV_TERM_BENCH_LINES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

// Catalogue lines, each different, so a doubled or lost line shows.
std::vector<std::string> catalogueLines(int n) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(n));
    char buffer[96];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(buffer, sizeof buffer, "6 P%05d K1  %10.3f  %11.3f  %7.3f", i,
                      612000.0 + i * 0.731, 6123000.0 + i * 1.117, 10.0 + (i % 977) * 0.013);
        lines.emplace_back(buffer);
    }
    return lines;
}

struct MemorySink : LineSink {
    bool append(std::string_view bytes) override {
        current.append(bytes);
        return true;
    }
    bool endLine() override {
        lines.push_back(current);
        current.clear();
        return true;
    }
    std::vector<std::string> lines;
    std::string current;
};

void report(benchmark::State& state, double seconds, std::size_t wireBytes, int baud,
            std::size_t lines) {
    const double limit = static_cast<double>(wireBytes) * 10.0 / baud;
    state.SetIterationTime(seconds);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["wire_bytes"] = static_cast<double>(wireBytes);
    state.counters["seconds"] = seconds;
    state.counters["limit_seconds"] = limit;
    state.counters["of_limit"] = limit > 0 ? seconds / limit : 0;
}

void BM_LineUpload(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const auto lines = catalogueLines(lineCount());
    for (auto _ : state) {
        QTemporaryDir dir;
        testing::PtyPair pty(dir.path());
        if (!pty.started() || !pty.startInstrument(QStringLiteral("receive-lines"), {}, baud)) {
            state.SkipWithError("socat or the fake instrument did not start");
            return;
        }
        SerialPortStream port;
        EventLoopClock clock;
        std::string message;
        PortSettings settings;
        settings.baud = baud;
        settings.dataBits = 8;
        settings.parity = Parity::None;
        port.open(pty.hostDevice().toStdString(), settings, {}, message);
        QElapsedTimer timer;
        timer.start();
        const auto result = uploadLines(port, clock, lines, {});
        std::string expected;
        for (const std::string& line : lines)
            expected += line + " \r\nw\r\n";
        pty.waitForReceived(static_cast<qsizetype>(expected.size()), 60000);
        const double seconds = timer.elapsed() / 1000.0;
        if (pty.received().toStdString() != expected || result.unacknowledged != 0) {
            state.SkipWithError("the instrument did not receive every line exactly once");
            return;
        }
        report(state, seconds, expected.size() + lines.size() + 1, baud, lines.size());
    }
}

void BM_LineDownload(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const auto lines = catalogueLines(lineCount());
    for (auto _ : state) {
        QTemporaryDir dir;
        std::string file;
        for (const std::string& line : lines)
            file += line + "\r\n";
        QFile out(dir.filePath(QStringLiteral("lines.txt")));
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(file.data(), static_cast<qint64>(file.size())) !=
                static_cast<qint64>(file.size())) {
            state.SkipWithError("cannot write the instrument's file");
            return;
        }
        out.close();
        testing::PtyPair pty(dir.path());
        SerialPortStream port;
        EventLoopClock clock;
        std::string message;
        PortSettings settings;
        settings.baud = baud;
        settings.dataBits = 8;
        settings.parity = Parity::None;
        if (!pty.started() ||
            port.open(pty.hostDevice().toStdString(), settings, {}, message) !=
                SerialPortStream::OpenError::None ||
            !pty.startInstrument(QStringLiteral("send-lines"), out.fileName(), baud)) {
            state.SkipWithError("socat or the fake instrument did not start");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        MemorySink sink;
        downloadLines(port, clock, sink, {});
        // The last 10 ticks are the silence that ends the transfer, not transfer time.
        const double seconds = (timer.elapsed() - ticksToMs(downloadSilenceTicks)) / 1000.0;
        if (sink.lines != lines) {
            state.SkipWithError("a line was lost, doubled or changed");
            return;
        }
        report(state, seconds, file.size() + 4 * lines.size(), baud, lines.size());
    }
}

BENCHMARK(BM_LineUpload)
    ->Arg(9600)
    ->Arg(115200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LineDownload)
    ->Arg(9600)
    ->Arg(115200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
