#pragma once
// The drawing files read once at start-up: the vector symbols of the symbol file (kelu.par
// entry 80), the stroke font kuz.fon of the program folder and the bitmap-symbol list
// (kuz.par entry 51). Each is read only while its setting is on; what was read goes to the
// drawing layer as it stands, and a file that is named but cannot be used is reported
// once here, never again on every redraw.
//
// The symbol file and the stroke font are catalogues whose vertex lines are record 6:
// "6 <point number> <code> <value 1> <value 2>". The last character of the point number is
// the pen digit of the vertex; the code names the symbol (upper-cased) or, by its last
// character, the font's character (case kept).

#include "platform/system_path.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zov::base {
struct ProjectSettings;
struct EditorSettings;
} // namespace zov::base

namespace zov::kuz {

// One vertex: its pen digit (blank when the point number is empty) and its offset from
// the symbol's point, or, in the font, its place in character heights (first along the
// text, second across it).
struct VectorVertex {
    char pen = ' ';
    double first = 0;
    double second = 0;
};
using VectorVertices = std::vector<VectorVertex>;

// The two sets keep the layout the drawing layer's symbol and font types have, with the
// flag it clears when a symbol or text is drawn while its setting is off.
struct SymbolVertices {
    bool loaded = false;
    std::unordered_map<std::string, VectorVertices> byName; // names upper-cased
    // The vertices of a symbol by its name (blanks around it ignored, any case).
    const VectorVertices* find(std::string_view name) const;
};

struct StrokeFontVertices {
    bool loaded = false;
    std::array<VectorVertices, 256> characters; // by Windows-1252 code
};

// The vertex lines: "6", a point number (13 characters kept), a code (10 characters kept)
// and two values of which at least one reads as a number (a missing one counts 0). False
// for every other line.
bool parseVectorVertexLine(std::string_view line, std::string& number, std::string& code,
                           double& value1, double& value2);

// One line of the symbol file into `symbols`: the values become model axes by the axis
// order ("EN": first -value1, second value2; "NE": -value2, value1; any other: value2,
// value1). False when the line is no vertex line.
bool addSymbolVertexLine(std::string_view line, std::string_view axisOrder,
                         SymbolVertices& symbols);
// One line of the stroke font: the values always exchanged (value2, value1).
bool addFontVertexLine(std::string_view line, StrokeFontVertices& font);

// What became of one file.
enum class StartupFileState {
    Off,        // its setting is off: not looked for
    NotNamed,   // the setting names no file
    Missing,    // named, but not there (skipped without a message, as for every optional file)
    Unreadable, // there, but it cannot be read, or it holds no vertex line at all: reported
    Loaded,
};

struct StartupFileReport {
    StartupFileState state = StartupFileState::Off;
    std::string path;      // file-system name where it was looked for (empty when not named)
    std::size_t count = 0; // vertex lines, or names of the bitmap-symbol list
};

// Where the files are looked for and which of them are wanted.
struct StartupFilesRequest {
    platform::SystemPath projectFolder; // names on disk, as the settings hold them
    platform::SystemPath programFolder;
    std::string symbolFile;     // kelu.par entry 80 as typed (Windows-1252 text)
    std::string symbolListFile; // kuz.par entry 51 as typed
    bool ownSymbols = true;     // kuz.par 27: symbols from the symbol file
    bool ownStrokeFont = true;  // kuz.par 28: texts in the stroke font
    std::string axisOrder = "NW";
};
// The request of the project's settings.
StartupFilesRequest startupFilesRequest(const base::ProjectSettings& project,
                                        const base::EditorSettings& editor);

struct StartupFiles {
    SymbolVertices symbols;
    StartupFileReport symbolFile;
    StrokeFontVertices font;
    StartupFileReport fontFile;
    // The bitmap symbols, numbered from 1 in the order of the list. A name whose file is
    // not there keeps its place, so the numbers of the code table still meet their
    // pictures; drawing such a symbol reports the file.
    std::vector<std::string> symbolPictures; // file-system names
    StartupFileReport symbolList;
    // "Fejl ved filen: <name>" for each file that could not be used, to be shown once.
    std::vector<std::string> messages;

    bool symbolsLoaded() const { return symbolFile.state == StartupFileState::Loaded; }
    bool fontLoaded() const { return fontFile.state == StartupFileState::Loaded; }
};

// Where a file named in a setting is: a name with a folder as it stands (a relative one
// inside the project folder); a bare name in the working folder of its kind (the symbol
// file's ".sym" is a code-table file), else in the project folder. Letter case on disk is
// ignored. Empty for a blank name.
// The result is a file-system name; the texts are Windows-1252.
std::string startupFilePath(std::string_view nameText, int fileKind,
                            const platform::SystemPath& projectFolder);

// Reads the files the request wants. Nothing is shown; see `messages`.
StartupFiles loadStartupFiles(const StartupFilesRequest& request);
// Shows the messages of a load through the user interface, each once.
void reportStartupFiles(const StartupFiles& files);

} // namespace zov::kuz
