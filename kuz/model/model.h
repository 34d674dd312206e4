#pragma once
// The graphic editor's object model: one loaded catalogue as linked lists of points
// (which are also the vertices of lines, areas, arcs and circles), texts and info
// lines, with the ortho base list, the drawing in progress, the stored views and the
// picture table.
//
// Lists are intrusive over stable storage: records never move, so a record pointer is
// a handle that stays valid until the catalogue is closed. Deleting never unlinks a
// record; it stamps it with the delete step (`slettet`), so that undo restores the
// last step first. The model is used from the main thread only.

#include "kuz/model/code_lookup.h"
#include "kuz/model/page_memory.h"
#include "kuz/model/records.h"
#include "kuz/model/stable_pool.h"
#include "kuz/model/view_transform.h"
#include "platform/system_path.h"

#include <array>
#include <cstdint>
#include <string>

namespace zov::kuz {

class TerrainGrid;
struct SymbolVertices;

// Project settings the model reads (from kelu.par, kelu.adm and kuz.par).
struct ModelSettings {
    std::string axisOrder = "NW";     // "EN", "NE" or another order
    std::string task;                 // kelu.adm line 6
    std::string journalNumber;        // kelu.adm line 7
    std::string initials;             // kelu.adm line 8
    std::string requesterId;          // kelu.adm line 5
    std::string coordinateSystemName; // kelu.par entry 2
    bool saveViewExtents = true;      // "Gem vinduers udstrækning ved Gem"
    int originMode = 0;               // origin of new points (defaultOrigin)
    std::string specialOriginText;
    std::string zone; // UTM zone of the coordinate system
};

inline constexpr std::string_view untitledCatalogue = "uden_navn.pkt";
// At most this many points are taken from a catalogue.
inline constexpr std::int32_t maxLoadedPoints = 5000000;
inline constexpr int pictureSlots = 1024;

class Model {
public:
    Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // --- lists and counters ---
    punkttype* pointHead = nullptr;
    punkttype* pointTail = nullptr;
    punkttype* pointCursor = nullptr;
    std::int32_t pointCount = 0; // undeleted points
    txt_type* textHead = nullptr;
    txt_type* textTail = nullptr;
    txt_type* textCursor = nullptr;
    std::int32_t textCount = 0;
    infotype* infoHead = nullptr;
    infotype* infoTail = nullptr;
    std::int32_t infoCount = 0;
    infotype* infoBlockStart = nullptr;
    bool infoBlockOpen = false;
    orthoBaseNode* orthoBaseHead = nullptr;
    orthoBaseNode* orthoBaseTail = nullptr;
    std::int32_t orthoBaseCount = 0;
    punkttype* drawHead = nullptr;
    punkttype* drawTail = nullptr;
    std::int32_t drawCount = 0;

    std::int32_t selectedCount = 0;
    std::int32_t deleteGeneration = 0;
    bool dataChanged = false;
    bool codeTableChanged = false;
    // The loaded catalogue's name on disk; untitledCatalogue before one is loaded or saved.
    platform::SystemPath catalogueFile{std::string(untitledCatalogue)};
    bool blocksStale = false; // the next redraw recomputes block codes
    // Counts edits of point positions and of the list order. Commands that move points
    // or relink them call pointsEdited(), so that the pick index follows them.
    std::uint64_t pointEditCount = 0;
    void pointsEdited() { ++pointEditCount; }
    // The catalogue changed by an edit of its points: it asks to be saved, the pick index
    // follows, and a large catalogue's blocks are rebuilt at the next redraw.
    void markEdited() {
        dataChanged = true;
        pointsEdited();
        if (pointCount > 5000)
            blocksStale = true;
    }
    // Raised by clear(): a record pointer kept from before (a pick waiting for its next
    // click) belongs to a catalogue that is gone and must not be followed.
    std::uint32_t catalogueSerial = 0;

    // --- inputs of the next insertPoint / addText ---
    str13 newPointNr;
    str10 newPointCode;
    str10 newPointOrigin;
    double newXp = 0, newYp = 0, newZp = undefinedReal;
    std::int32_t activeRotation = 0;
    std::int32_t activeGroup = 0;
    txt_type textTemplate;

    std::int32_t pickedObjectNo = 0;
    // The code of points the builders create ("Aktiv kode") and "Snap &DTM".
    std::string activeCode = "0";
    bool snapToTerrain = false;

    // --- views, extents, pictures ---
    ViewState view;
    DataExtents dataExtents;
    DataBox dataBox;
    std::array<Picture_type, pictureSlots + 1> pictures{}; // used from 1
    int pictureCount = pictureSlots;
    int currentPicture = -1; // the slot the last picture was loaded into
    // The loaded terrain grid (owned by the terrain layer), and whether one is loaded.
    const TerrainGrid* terrainGrid = nullptr;
    bool terrainGridActive = false;
    // The symbol file's vector symbols while they are drawn (owned by the window), so that
    // a click on a drawn symbol picks its point.
    const SymbolVertices* vectorSymbols = nullptr;

    ModelSettings settings;

    // The views as the last load read them from the file, and as the load left them
    // (squared for the screen). A view the user has not moved since is written back as
    // it was read, so that loading and saving does not widen it.
    std::array<view_type, 5> viewsAsRead{};
    std::array<view_type, 5> viewsAfterLoad{};
    std::array<bool, 5> viewRead{};
    // The lines a load left unread (when the catalogue held more points than the model
    // takes, or a last point line broken off); a full save writes them back byte for byte
    // after the model's own lines, a missing last line end included.
    std::string unreadTail;
    // Lines of the loaded file that the load could not keep (no record, damaged): a save
    // over that file asks first, since they are not written back.
    std::size_t linesLeftOut = 0;
    // A dBase table beside the catalogue, of the same name.
    std::string linkedDbfFile;
    bool dbfLinked = false;
    double currentScale = 1000;
    bool scaleDependentDisplay = false;

    // The project's code table (not owned); a table-less code system until one is set.
    CodeLookup& codes() { return *m_codes; }
    const CodeLookup& codes() const { return *m_codes; }
    void setCodeLookup(CodeLookup* codes) { m_codes = codes ? codes : &m_noTable; }

    // --- making, deleting and restoring objects ---

    // Makes a point from the new-point inputs and links it behind `after` (both ways),
    // or as the only point of an empty list; `after` is set to the new point.
    // `after` == nullptr in a non-empty list inserts at the head.
    void insertPoint(punkttype*& after);
    // Appends a text made from textTemplate (callers set dataChanged).
    txt_type* addText();
    // Appends an info line; a text not beginning with the record number 8 or 80 to 90
    // gets "<recordNumber> " in front.
    infotype* addInfoLine(int recordNumber, std::string_view text);
    // Appends a catalogue line as it stands (the loader keeps lines verbatim).
    infotype* addInfoLineVerbatim(int recordNumber, std::string_view line);
    // Closes the pending info block: the next info line starts a new one.
    void closeInfoBlock() { infoBlockOpen = false; }
    // Adds a line (as addInfoLine forms it) at the end of the block that starts at `block`:
    // an imported object's attributes that its file gives after its geometry.
    infotype* appendToInfoBlock(infotype* block, int recordNumber, std::string_view text);

    // Stamps one point with a new delete step. Unless `suppressQuestion`, a line's end
    // vertex (digit 8 or 9) may hand its digit to the previous vertex ("Skal
    // Geomtrikode flyttes til før-punkt"). Counters change on the first delete only.
    void deletePoint(punkttype* p, bool suppressQuestion);
    void deleteText(txt_type* t);
    // Stamps with an explicit step (the deletion of the selection uses one step for all).
    void stampPoint(punkttype* p, std::int32_t generation);
    void stampText(txt_type* t, std::int32_t generation);
    // "Fortryd slet": restores the objects of the last delete step.
    void undoLastDelete();

    void addOrthoBase(std::string_view orthoNr, std::string_view base1Nr, std::string_view base2Nr);
    const orthoBaseNode* findOrthoBase(std::string_view orthoNr) const;
    void clearOrthoBases();
    void freeInfoLines();

    // --- the drawing in progress ---
    void addDrawVertex(std::string_view number, double x, double y, double z);
    void clearDrawVertices();
    // Copies object pickedObjectNo into the draw list; returns the copy of `hit`, and
    // `closed` true when the object is an area (a closing copy of its first vertex
    // is appended).
    punkttype* copyObjectToDrawList(const punkttype* hit, bool& closed);

    // Number of vertices of the area object starting at `first` (0: not an area).
    int areaVertexCount(const punkttype* first) const;

    // --- whole-model operations ---
    // Frees every list (points, texts, info lines, ortho bases, draw list); counters 0.
    // The memory of the points is kept for the next load until releaseSpareRecords().
    void clear();
    void releaseSpareRecords();
    // Room for `points` more points than the list holds (a replacing load counts the
    // records clear() hands back) made ready in the background, for a load that knows
    // the size of its file. releaseSpareRecords() ends the background work and returns
    // what the load did not use; `helpers` threads clear the memory.
    void preparePointStorage(std::size_t points, bool replacing, unsigned helpers = 1);
    // Appends a point record made by the loader (already filled) at the tail.
    punkttype* appendLoadedPoint(const punkttype& p);
    // Appends a copy of `like` with its own number and position, the data extents widened
    // to it: the bulk road of commands that make millions of points of a few codes.
    punkttype* appendCopyAt(const punkttype& like, std::string_view number, double x, double y,
                            double z);
    txt_type* appendLoadedText(const txt_type& t);

    // Sets a point's selection, keeping selectedCount in step.
    void setSelected(punkttype* p, bool on);
    void setSelected(txt_type* t, bool on);

    // Object number of every shown point within scale (the picking count): a new
    // object starts at the head and after every digit 0, 8 or 9.
    static bool endsObject(int gkod) { return gkod == 0 || gkod == 8 || gkod == 9; }

    std::size_t pointRecords() const { return m_points.size(); }
    std::size_t bytesReserved() const;

private:
    StablePool<punkttype> m_points;
    StablePool<punkttype, 256> m_drawPoints;
    StablePool<txt_type, 512> m_texts;
    StablePool<infotype, 1024> m_infos;
    StablePool<orthoBaseNode, 512> m_orthoBases;
    NoCodeTable m_noTable;
    CodeLookup* m_codes = &m_noTable;
    // Declared after the pools: it stops before their memory goes.
    PagePrefaulter m_pointPrefaulter;
};

} // namespace zov::kuz
