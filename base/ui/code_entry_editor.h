#pragma once
// The editor of one code-table entry (TredKodfrm, "Ret symbologi"): tabs for the code,
// the point symbol, the line, the area, the text, the CAD and the DSFL settings, and a
// read-only view of the code's 3D material. It edits an entry buffer: the caller copies
// an entry in before and back after "&OK"; "&Afbryd" leaves the buffer untouched.
//
// Number fields are read as the file readers read them: a field that does not parse gets
// the undefined value (-999 or -999.999), which the caller's table then shows.

#include "base/core/code_table.h"

#include <QDialog>

#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace zov::base {

class BitmapSymbolStrip;
class CharacterMap;
class FillPatternPreview;
class LineWidthPreview;
class SymbolPreview;
class TextPreview;

// The program-wide buffer of the code-table entry editor.
table_type& codeEntryBuffer();

// The code table file keeps a code in 6 columns: a longer code would be cut on saving and
// could then merge with another code.
inline constexpr std::size_t storedCodeLength = 6;
// The refusal of a new code the table cannot keep: empty, or longer than it stores. Empty
// when the code is fine.
std::string codeRefusal(const std::string& code);

class TredKodfrm : public QDialog {
    Q_OBJECT

public:
    enum Tab { KodeTab, PunktTab, LinieTab, FladeTab, TekstTab, CadTab, DsflTab, Tab3D };

    explicit TredKodfrm(QWidget* parent = nullptr, table_type& entry = codeEntryBuffer());

    // The tab shown when the editor opens.
    void setStartTab(Tab tab);
    // The font table file the symbol font chooser saves (a file-system name).
    void setFontTableFile(const std::string& path) { m_fontTableFile = path; }
    // The 3D code table file; its entry for the code fills the read-only "3D" tab.
    void setMaterialTableFile(const std::string& path);

    // The field of a control by its caption ("Kode", "Størrelse", "Farve" of a tab ...).
    QLineEdit* field(const QString& name) const;
    QComboBox* list(const QString& name) const;
    QCheckBox* check(const QString& name) const;
    QTabWidget* tabs() const { return m_tabs; }
    QLabel* symbolFontName() const { return m_symbolFontName; }
    QLabel* textFontName() const { return m_textFontName; }
    LineWidthPreview* linePreview() const { return m_linePreview; }
    LineWidthPreview* edgePreview() const { return m_edgePreview; }
    FillPatternPreview* fillPreview() const { return m_fillPreview; }
    BitmapSymbolStrip* symbolStrip() const { return m_symbolStrip; }
    CharacterMap* characterMap() const { return m_characterMap; }
    SymbolPreview* symbolPreview() const { return m_symbolPreview; }
    TextPreview* textPreview() const { return m_textPreview; }

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addField(QWidget* page, class QFormLayout* form, const QString& key,
                        const QString& caption, const QString& text, const QString& hint = {});
    QLineEdit* addColour(QWidget* page, QFormLayout* form, const QString& key, int colour);
    QComboBox* addList(QWidget* page, QFormLayout* form, const QString& key, const QString& caption,
                       const QStringList& items, int index, bool editable = false);
    QCheckBox* addCheck(QWidget* page, QFormLayout* form, const QString& key,
                        const QString& caption, bool on, const QString& hint = {});
    LineWidthPreview* addWidthPreview(QWidget* page, QFormLayout* form, QLineEdit* widthField);
    QLineEdit* addFontNumber(QWidget* page, QFormLayout* form, const QString& key, int number,
                             QLabel*& name);
    void applyBitmapState();
    void bitmapClicked();
    void symbolTypeChosen();
    void applySymbolType();
    void showFontNames();
    void chooseFont(QLineEdit* target);
    void markSymbolSize();
    void refreshPreviews();

    table_type& m_entry;
    std::string m_openedCode;
    QTabWidget* m_tabs;
    QWidget* m_page3D = nullptr;
    QFormLayout* m_punktForm = nullptr;
    QLayout* m_symbolFontRow = nullptr;
    QLabel* m_symbolFontName = nullptr;
    QLabel* m_textFontName = nullptr;
    bool m_syncingSymbolType = false;
    std::map<QString, QLineEdit*> m_fields;
    std::map<QString, QComboBox*> m_lists;
    std::map<QString, QCheckBox*> m_checks;
    std::string m_fontTableFile;
    LineWidthPreview* m_linePreview = nullptr;
    LineWidthPreview* m_edgePreview = nullptr;
    FillPatternPreview* m_fillPreview = nullptr;
    BitmapSymbolStrip* m_symbolStrip = nullptr;
    CharacterMap* m_characterMap = nullptr;
    SymbolPreview* m_symbolPreview = nullptr;
    TextPreview* m_textPreview = nullptr;
};

} // namespace zov::base
