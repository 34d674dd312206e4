// The web maps' speeds, each beside its floor in the same run. Reported, never judged.
//   - BM_NineTiles: a view of 3 x 3 tiles of 1024 x 1024 pixels (4 MiB each, the size of
//     an uncompressed tile) downloaded from a loopback server by the editor's transport,
//     one request after another as one source's task does; BM_NineTilesCurl: the program
//     curl fetching the same nine addresses in one run.
//   - BM_Draw1024Pictures: a 1200 x 850 redraw of a map whose picture table is full
//     (1024 pictures of 256 x 256 pixels, spread over the view); BM_DrawNoPictures: the
//     same redraw with the pictures switched off.

#include "kuz/maps/http_download.h"
#include "kuz/model/model.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/render/picture_slots.h"
#include "tests/support/loopback_socket.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace zov::kuz;

constexpr std::size_t tileBytes = 1024u * 1024u * 4u;

// Answers every request with the same body until it is destroyed.
class TileServer {
public:
    std::string url(int k, int l) const {
        return m_loop.url("/wms?REQUEST=GetMap&tile=" + std::to_string(k) + std::to_string(l));
    }

private:
    static std::string answer() {
        std::string body(tileBytes, '\0');
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>((i * 2654435761u) >> 13);
        return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    void serve(int client) {
        zov::test_support::readRequestHead(client);
        zov::test_support::writeAll(client, m_answer);
    }
    std::string m_answer = answer();
    // Last: its thread serves while the answer lives.
    zov::test_support::LoopbackSocketLoop m_loop{16, [this](int client) { serve(client); }};
};

struct Scratch {
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zov-bench-maps-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void BM_NineTiles(benchmark::State& state) {
    TileServer server;
    Scratch dir;
    for (auto _ : state) {
        for (int k = 1; k <= 3; ++k)
            for (int l = 1; l <= 3; ++l) {
                HttpRequest r;
                r.address = server.url(k, l);
                r.contentType = "image/png";
                const std::string file =
                    (dir.path / ("wms_" + std::to_string(k) + std::to_string(l) + ".png")).string();
                if (!httpGetData(r, file).ok)
                    state.SkipWithError("download failed");
            }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 9 * tileBytes);
}
BENCHMARK(BM_NineTiles)->Unit(benchmark::kMillisecond);

void BM_NineTilesCurl(benchmark::State& state) {
    TileServer server;
    Scratch dir;
    std::vector<std::string> args = {"curl", "-s", "-f"};
    for (int k = 1; k <= 3; ++k)
        for (int l = 1; l <= 3; ++l) {
            args.push_back(server.url(k, l));
            args.push_back("-o");
            args.push_back((dir.path / ("c" + std::to_string(k) + std::to_string(l))).string());
        }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("curl is not installed");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 9 * tileBytes);
}
BENCHMARK(BM_NineTilesCurl)->Unit(benchmark::kMillisecond);

// A model whose 1024 picture places hold a 256 x 256 picture each, over a 32 x 32 grid.
Model& fullTable() {
    static Model model;
    static bool made = false;
    if (!made) {
        QImage tile(256, 256, QImage::Format_ARGB32);
        for (int i = 1; i <= pictureSlots; ++i) {
            tile.fill(QColor::fromHsv((i * 7) % 360, 160, 220));
            Picture_type& p = model.pictures[static_cast<std::size_t>(i)];
            p.Used = p.Vis = p.located = true;
            p.FileName = p.PictName = "p" + std::to_string(i) + ".png";
            const int c = (i - 1) % 32, r = (i - 1) / 32;
            p.Rect = {-(c + 1) * 100.0, r * 100.0, -c * 100.0, (r + 1) * 100.0, 0};
            render::setPictureBitmap(p, tile.copy());
        }
        model.view.current() = {-3200, 0, 0, 3200, 0};
        made = true;
    }
    return model;
}

void draw(benchmark::State& state, bool pictures) {
    Model& model = fullTable();
    QImage image(1200, 850, QImage::Format_RGB32);
    render::RedrawSettings s;
    s.showPictures = pictures;
    for (auto _ : state) {
        model.view.current() = {-3200, 0, 0, 3200, 0};
        render::plotpunkter(model, image, s);
        benchmark::DoNotOptimize(image.constBits());
    }
}
void BM_Draw1024Pictures(benchmark::State& state) {
    draw(state, true);
}
BENCHMARK(BM_Draw1024Pictures)->Unit(benchmark::kMillisecond);
void BM_DrawNoPictures(benchmark::State& state) {
    draw(state, false);
}
BENCHMARK(BM_DrawNoPictures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
