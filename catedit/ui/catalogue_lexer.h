#pragma once
// The line colours of a catalogue text: by record number while line colouring is on
// (comments and attribute lines green, stations red, observations blue), and purple for
// every line holding the highlighted text, also over a record colour.

#include <Qsci/qscilexercustom.h>

#include <QFont>
#include <optional>
#include <string>

namespace zov::catedit {

class CatalogueLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style { Plain = 0, Comment = 1, Station = 2, Observation = 3, Highlighted = 4 };

    explicit CatalogueLexer(QObject* parent = nullptr);
    const char* language() const override { return "ZOV katalog"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

    void setLineColouring(bool on);
    bool lineColouring() const { return m_colouring; }
    // The highlighted text (UTF-8 as the text control holds it), or none.
    void setHighlight(std::optional<std::string> text);
    const std::optional<std::string>& highlight() const { return m_highlight; }
    void setEditorFont(const QFont& font);

    // The style of one line (UTF-8).
    int styleOfLine(std::string_view line) const;

private:
    void restyleAll();
    bool m_colouring = false;
    std::optional<std::string> m_highlight;
    QFont m_font;
};

} // namespace zov::catedit
