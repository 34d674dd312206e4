#pragma once
// Loading a point catalogue into the model, replacing the loaded one or appending to
// it. The file is read whole before anything in the model changes: a file that cannot
// be read (or is not a text file) leaves the loaded catalogue as it was.

#include "platform/system_path.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz {

class Model;
struct punkttype;

struct LoadOptions {
    bool append = false;   // merge, paste, converter results
    bool takeViews = true; // the file's view lines set views 1 to 4
    bool showWait = true;  // wait window while reading
    // The most points the model takes; the rest of the file is kept unread and is
    // written back unchanged by a full save.
    std::int32_t pointLimit = 5000000;
    // Threads that read the point lines of a large text (a megabyte or more) ahead of the
    // main thread: -1 one a core the process may use, up to four; 0 none.
    int readAheadHelpers = -1;
};

// Reads `openFileName` into the model. False, with "Filen <name> kan ikke åbnes !",
// when the file cannot be read or holds binary data; the model is then untouched.
bool loadCatalogue(Model& model, const std::string& openFileName, const LoadOptions& options);

// Makes the point storage ready, in the background, for the points a catalogue file of
// `fileBytes` bytes may hold, before its text is loaded. A load that fails gives the spare
// storage back (Model::releaseSpareRecords).
void preparePointStorageForFile(Model& model, std::uintmax_t fileBytes, const LoadOptions& options);

// The bytes of a catalogue file, read whole.
class CatalogueText {
public:
    CatalogueText() = default;
    explicit CatalogueText(std::string text);
    ~CatalogueText();
    CatalogueText(CatalogueText&& other) noexcept;
    CatalogueText& operator=(CatalogueText&& other) noexcept;
    CatalogueText(const CatalogueText&) = delete;
    CatalogueText& operator=(const CatalogueText&) = delete;

    std::string_view view() const;
    // Room for `bytes` without clearing it; data() and setSize() fill it.
    void reserve(std::size_t bytes);
    char* data() { return m_data; }
    void setSize(std::size_t size) { m_size = size; }
    void append(std::string_view bytes);

private:
    void release();
    char* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::string m_text;
};

// The whole catalogue file as Windows-1252 text (a byte-order mark honoured); nothing,
// after "Filen <name> kan ikke åbnes !", when it cannot be read or holds binary data.
std::optional<CatalogueText> readCatalogueFile(const std::string& path);

// The same from catalogue text already in memory (the clipboard); `name` becomes the
// catalogue file on a replacing load.
bool loadCatalogueText(Model& model, std::string_view bytes, const platform::SystemPath& name,
                       const LoadOptions& options);

// Plane position of an orthogonal point from its base line: false when a base point is
// missing (or deleted). A station of -1000 or below is a percentage of the base length
// (-1050 is 50 %).
bool computeOrthoPoint(const Model& model, const punkttype& point, double& x, double& y);
// The placement itself, from the two base points.
void placeOnBaseLine(const punkttype& p1, const punkttype& p2, const punkttype& point, double& x,
                     double& y);

// The model position of the plane values c1, c2 of a catalogue line, and back.
void catalogueToModel(std::string_view axisOrder, double c1, double c2, double& xp, double& yp);
void modelToCatalogue(std::string_view axisOrder, double xp, double yp, double& c1, double& c2);

} // namespace zov::kuz
