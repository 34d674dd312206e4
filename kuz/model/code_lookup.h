#pragma once
// What the model needs of the project's code table: the code system's rules that cut
// a point code into its table key and geometry digits, and the entries' display
// attributes. The code table of the base library implements it; `NoCodeTable` stands
// in while no table is loaded (every code visible, colour 1, width 1).

#include <string>
#include <string_view>

namespace zov::kuz {

// The display attributes of one code-table entry that the model uses.
struct CodeEntry {
    std::string kode;
    std::string beskriv;
    bool vis = true;
    double minScale = 0;
    double maxScale = 10000000;
    int color = 1;
    int lineWidth = 1;
    int lineStyle = 0;
    int textFontNr = 0;
    int textboks = 0;
    int geomType = 0;
    int snapActive = 1;
    int antal = 0; // objects using the code (the list of used codes)
    // The look of the code's objects on the map.
    std::string symb;    // symbol name: a character, a picture number or a symbol-file key
    int symbType = 0;    // 0 none, 2 bitmap symbol, others a font character
    double symbSize = 0; // map units
    int symbFontNr = 0;  // 0: the symbol font setting
    int symbColor = 1;
    int lineColor1 = 1, lineWidth1 = 1, lineStyle1 = 0;
    int shapeLineColor = 1, shapeLineWidth = 1, shapeLineStyle = 0;
    int shapeFillColor = 1, shapeFillStyle = 0;
    int textColor = 1, textOutline = 0, textOutLineColor = 0;
    int priority = 0; // drawing pass of "Vis data kodeprioriteret"
};

// Geometry digit and second suffix digit of a point code, one character each.
struct CodeSuffix {
    char geometry = '0';
    char second = '0';
};

class CodeLookup {
public:
    virtual ~CodeLookup() = default;

    // The code system (1 to 4) and the key length of types 1 and 2.
    virtual int codeSystemType() const = 0;
    virtual void setCodeSystemType(int type) = 0;
    virtual std::string codeTableKey(std::string_view code) const = 0;
    virtual CodeSuffix splitCodeSuffix(std::string_view code) const = 0;

    // Entries 1 to codeCount(); entry 0 is the template for unknown codes.
    virtual int codeCount() const = 0;
    // Index of the entry with exactly this key, 0 when there is none.
    virtual int findCode(std::string_view key) const = 0;
    virtual CodeEntry entry(int index) const = 0;
    // The fields the drawing and snapping loops ask for, without copying an entry.
    virtual bool entryVisible(int index) const = 0;
    virtual void setEntryVisible(int index, bool visible) = 0;
    virtual int entrySnapActive(int index) const = 0;
    // The font of a text font number.
    virtual std::string fontNameByNumber(int number) const = 0;
};

// The code system without a table: key and suffix rules only.
class NoCodeTable : public CodeLookup {
public:
    explicit NoCodeTable(int type = 1, int codeLength = 3);

    int codeSystemType() const override { return m_type; }
    void setCodeSystemType(int type) override { m_type = type; }
    std::string codeTableKey(std::string_view code) const override;
    CodeSuffix splitCodeSuffix(std::string_view code) const override;
    int codeCount() const override { return 0; }
    int findCode(std::string_view) const override { return 0; }
    CodeEntry entry(int) const override { return m_template; }
    bool entryVisible(int) const override { return true; }
    void setEntryVisible(int, bool) override {}
    int entrySnapActive(int) const override { return 1; }
    std::string fontNameByNumber(int) const override { return "Arial"; }

    int codeLength() const { return m_codeLength; }

private:
    int m_type;
    int m_codeLength;
    CodeEntry m_template;
};

} // namespace zov::kuz
