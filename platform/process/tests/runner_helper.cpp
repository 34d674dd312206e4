// Started by the runner tests: writes its working folder and arguments, one a line, to the
// file named by its first argument, after sleeping the milliseconds of the second.
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    int sleepMs = 0;
    std::from_chars(argv[2], argv[2] + std::char_traits<char>::length(argv[2]), sleepMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    std::ofstream out(argv[1], std::ios::binary);
    out << std::filesystem::current_path().string() << '\n';
    for (int i = 3; i < argc; ++i)
        out << argv[i] << '\n';
    return 0;
}
