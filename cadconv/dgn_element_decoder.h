#pragma once
// Turns design-file elements into the vertices and texts of a point catalogue:
// lines, line strings, shapes, curves, complex chains and shapes, ellipses,
// arcs, cells and texts each become a run of vertices with a vertex kind
// (single point, line vertex, curve point, arc point, direction point, last
// vertex of a closed or an open figure, cell origin), which the catalogue side
// turns into point records with code suffixes.
//
// Rotations (3D quaternions, cell matrices) are taken with atan2, so quarter
// and half turns survive a round trip. Every element is checked against the
// words it holds before it is decoded: a corrupt element gives a listing line
// and is skipped, never a read past its end.

#include "cadconv/dgn_element.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zov::cadconv {

namespace vertexkind {
inline constexpr int Single = 0;
inline constexpr int LineVertex = 1;
inline constexpr int CurvePoint = 2;
inline constexpr int ArcPoint = 3;
inline constexpr int Direction = 7;
inline constexpr int ClosedEnd = 8;
inline constexpr int OpenEnd = 9;
inline constexpr int CellOrigin = 10;    // code from the cell name; becomes 0
inline constexpr int CellDirection = 17; // code from the cell name; becomes 7
} // namespace vertexkind

struct DgnPointOut {
    double x = 0, y = 0, z = 0; // UOR; z only in 3D files
    int kind = 0;
    // The name the code is looked up by: the cell name for cell origins and
    // their direction points, the character of a symbol, else blank.
    std::string cellName;
    int font = 0; // the font of a symbol, else 0
};

struct DgnTextOut {
    double x = 0, y = 0, z = 0; // lower-left origin, UOR
    std::string text;           // at most 80 characters, as stored
    double rotation = 0;        // radians, the catalogue text's direction
    int widthCm = 0;
    int heightCm = 0;
    int justification = 0;
    int font = 0;
};

class DgnElementSink {
public:
    virtual ~DgnElementSink() = default;
    virtual void point(const DgnElement& element, const DgnPointOut& point) = 0;
    virtual void text(const DgnElement& element, const DgnTextOut& text) = 0;
    // One line of the result listing (Windows-1252).
    virtual void listing(const std::string& line) = 0;
};

struct DgnDecoderSettings {
    bool is3d = false;
    double uorPerMetre = 1000.0;
    bool convertTexts = true;    // kelu.par entry 94
    bool directionPoints = true; // entry 95
    bool symbolAtCentre = false; // entry 125 is "1"
    int axisOrientation = 2;     // entry 116
    bool cellsAsOrigins = true;  // cell switch 0
};

class DgnElementDecoder {
public:
    // `isSymbol(font, character)`: whether the code table draws that character
    // of that font as a point symbol.
    DgnElementDecoder(const DgnDecoderSettings& settings, DgnElementSink& sink,
                      std::function<bool(int font, char character)> isSymbol);

    // Decodes one element read from the design file (in file order).
    void decode(const DgnElement& element);
    // Hands on what the last element left waiting (an arc whose second half
    // could follow); call it after the last element.
    void finish();

private:
    int wordsPerVertex() const { return m_settings.is3d ? 6 : 4; }
    bool vertexAt(const DgnElement& e, std::size_t word, double& x, double& y, double& z) const;
    void hand(const DgnElement& e, double x, double y, double z, int kind,
              const std::string& cellName = {}, int font = 0);
    // The member rule for the final vertex of a complex member: true when it is
    // to be handed on.
    bool finalVertexOfMember(const DgnElement& e);
    void corrupt(const DgnElement& e);

    void line(const DgnElement& e);
    void string(const DgnElement& e);
    void curve(const DgnElement& e);
    void ellipse(const DgnElement& e);
    void arc(const DgnElement& e);
    void cell(const DgnElement& e);

    struct PendingArc {
        DgnElement element;
        double xc = 0, yc = 0, zc = 0, r = 0;
        double x1 = 0, y1 = 0, xm = 0, ym = 0, x2 = 0, y2 = 0;
    };
    static bool continues(const PendingArc& first, const PendingArc& second);
    void handArc(const PendingArc& a);
    // The last point of a run of joined arcs, not yet handed on: the next arc may
    // start there. `xm`, `ym`: where the last arc's two halves met.
    struct OpenArcEnd {
        DgnElement element;
        double x = 0, y = 0, z = 0, xm = 0, ym = 0;
    };
    static bool startsAtEnd(const OpenArcEnd& end, const PendingArc& arc);
    // Hands on the start of a joined pair: the open end it goes on from, or its own.
    void startRun(const PendingArc& a);
    // Hands on the arc waiting for a second half that did not come.
    void resolvePending();
    void closeOpenEnd();
    void text(const DgnElement& e);

    DgnDecoderSettings m_settings;
    DgnElementSink& m_sink;
    std::function<bool(int, char)> m_isSymbol;
    int m_mainType = 0;
    int m_remainingMembers = 0;
    bool m_closed = false;
    std::optional<PendingArc> m_pending;
    std::optional<OpenArcEnd> m_open;
};

// The cell rotation (radians, [0, 2 pi)) of a cell header's transformation
// matrix t11, t12 (first row): atan2 of the first row, so that a quarter or a
// half turn is exact.
double cellRotation(double t11, double t12);

} // namespace zov::cadconv
