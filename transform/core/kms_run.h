#pragma once
// The work of zovkms's "&Start": a whole point catalogue into a new catalogue, or one typed
// point, each point one call of the library's KMSTR_Transform. The first coordinate of a
// record goes to the library as y and the second as x; DKTM catalogues hold them the other
// way round, and the check boxes "Ombyt X/Y-koordinater" exchange them once more.

#include <cstdint>
#include <functional>
#include <string>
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

struct KmsFileResult {
    enum class Outcome { Done, InputUnreadable, OutputFailed } outcome = Outcome::Done;
    int points = 0, texts = 0, failed = 0;
};

// The header lines of the output catalogue.
std::vector<std::string> kmsFileHeader(const KmsSides& sides, const std::string& geoidFolder);

// Transforms the lines of an input catalogue: points (6) and texts (10) transformed, every
// other line copied unchanged. A point or text that cannot be transformed (non-zero status,
// or an unreadable coordinate, given status 5 without a call) is preceded by
// " 8  Transformationsfejl: <status>" and written with undefined coordinates: its number,
// code and origin stay, its input coordinates are never written as if transformed.
std::vector<std::string> kmsTransformLines(const std::vector<std::string>& input,
                                           const KmsFileRun& run, const PointTransform& transform,
                                           KmsFileResult& result);

// The whole file run: reads the input, writes header and lines atomically (an existing
// output is replaced only once the new one is complete).
KmsFileResult kmsRunFile(const KmsFileRun& run, const PointTransform& transform);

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
