#pragma once
// The work of zovkms's "&Start": a whole point catalogue into a new catalogue, or one typed
// point, each point one call of the library's KMSTR_Transform. The first coordinate of a
// record goes to the library as y and the second as x; DKTM catalogues hold them the other
// way round, and the check boxes "Ombyt X/Y-koordinater" exchange them once more.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::transform {

// KMSTR_Transform's signature: labels, x, y, z in; x, y, z out; status 0 on success.
using PointTransform =
    std::function<std::int32_t(const char* from, const char* to, double x, double y, double z,
                               double* xOut, double* yOut, double* zOut)>;

struct KmsSides {
    std::string fromSystem, toSystem; // the list items ("utm32", "geo", "dktm2" ...)
    std::string fromLabel, toLabel;   // the library labels built from the three boxes
    std::string angleFormat;          // "GMS", "GM" or "G"
};

struct KmsFileRun {
    KmsSides sides;
    std::string inputPath, outputPath; // file-system names
    std::string geoidFolder;           // as written in the header (Windows-1252)
    bool exchangeInput = false;        // "Ombyt X/Y-koordinater" of the input
    bool exchangeOutput = false;       // and of the output
};

// A line the run could not read, by its number in the input (from 1), and why (Danish).
struct KmsLineProblem {
    std::size_t line = 0;
    std::string text;
};

struct KmsFileResult {
    enum class Outcome {
        Done,
        NoSystems,       // a from- or to-system not chosen: nothing is read or written
        PairNotServed,   // the library cannot serve the two labels at all (`pairStatus`)
        SameFile,        // the output is the input: nothing is written
        InputUnreadable, // the input cannot be opened or read
        InputNotText,    // the input holds bytes no catalogue holds (a NUL, control bytes)
        OutputFailed,    // the output cannot be written; an earlier one is left as it was
        Stopped,         // stopped by the user; an earlier output is left as it was
    } outcome = Outcome::Done;
    int points = 0, texts = 0, views = 0, failed = 0;
    // The lines that could not be read, the first kmsProblemsKept of them, and how many.
    std::vector<KmsLineProblem> problems;
    std::size_t problemCount = 0;
    std::size_t notTextLine = 0; // InputNotText: the first line with such a byte
    std::int32_t pairStatus = 0; // PairNotServed: the library's status for the pair
    std::string error;           // OutputFailed: the writer's message naming the file
};

inline constexpr std::size_t kmsProblemsKept = 200;

// Reports how far the run is (bytes of the input read, of all); false stops the run. Called
// every few thousand lines from the thread that runs the file.
using KmsProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The header lines of the output catalogue.
std::vector<std::string> kmsFileHeader(const KmsSides& sides, const std::string& geoidFolder);

// One input line into the output: points (6), texts (10, 12) and the view lines
// (" 8 V1==>" ... "V4") transformed, every other line copied unchanged. A record that cannot
// be transformed (non-zero status, or a field that does not read, given status 5 without a
// call) is preceded by " 8  Transformationsfejl: <status>" and written with undefined
// coordinates: its other fields stay, its input coordinates are never written as if
// transformed. A field that does not read is also named in `result.problems`.
void kmsTransformLine(std::string_view line, std::size_t lineNumber, const KmsFileRun& run,
                      const PointTransform& transform, KmsFileResult& result, std::string& out);

// The same over lines in memory (without line ends), one output line per element.
std::vector<std::string> kmsTransformLines(const std::vector<std::string>& input,
                                           const KmsFileRun& run, const PointTransform& transform,
                                           KmsFileResult& result);

// The whole file run: reads the input a piece at a time and writes header and lines to a
// temporary file that replaces the output only once it is complete, so an existing output
// is left as it was by any failure or a stop.
KmsFileResult kmsRunFile(const KmsFileRun& run, const PointTransform& transform,
                         const KmsProgress& progress = {});

// The Danish lines that tell the user how the run went ("367 punkter og 12 tekster
// transformeret", the lines not read ...).
std::vector<std::string> kmsFileResultText(const KmsFileRun& run, const KmsFileResult& result);

// The library's statuses that concern a pair of labels, not a point: definitions not found,
// a label outside the syntax, a combination that cannot be served.
inline bool kmsPairNotServed(std::int32_t status) {
    return status >= 1 && status <= 3;
}

// The status a point gets when its input coordinates cannot be read.
inline constexpr std::int32_t kmsUnreadableCoordinates = 5;

// One typed point; coordinates as typed (packed angles for "geo").
struct KmsPointInput {
    std::string number, code;
    double first = 0, second = 0, height = 0;
};

struct KmsPointResult {
    std::int32_t status = 0;
    std::string number, code;
    double inputHeight = 0;
    double first = 0, second = 0, height = 0; // radians for "geo"
};

KmsPointResult kmsTransformPoint(const KmsSides& sides, const KmsPointInput& input,
                                 const PointTransform& transform);

// The texts of the output group of the to-side: plain (first, second, height, difference),
// degrees and minutes (degrees, minutes of each, height, difference) or degrees, minutes and
// seconds.
struct KmsPointFields {
    std::string number;
    std::vector<std::string> first, second; // one, two or three parts
    std::string height, heightDifference;
};
KmsPointFields kmsPointFields(const KmsSides& sides, const KmsPointResult& result);

// The two lines a single point adds to the result file.
std::vector<std::string> kmsResultFileLines(const KmsSides& sides, const KmsPointResult& result);

// The clipboard: a record 6 line read into the plain input fields (number, first, second,
// height), or false; and the line the ">" button puts there.
struct KmsClipboardPoint {
    std::string number, first, second, height;
};
bool kmsPointFromClipboard(const std::string& text, KmsClipboardPoint& point);
std::string kmsClipboardLine(const std::string& number, const std::string& first,
                             const std::string& second, const std::string& height);

// A number field's check: empty becomes "0"; otherwise the text must be one real (or one
// integer) and nothing after it. The message is empty when the text is fine.
struct KmsFieldCheck {
    std::string text;    // what the field holds afterwards
    std::string message; // "Fejl i input, Indtast tal", "Fejl i input" or empty
};
KmsFieldCheck kmsCheckNumericField(const std::string& text, bool integer);

} // namespace zov::transform
