#pragma once
// The font table editor (TedtFntF, "Redigér skrift-typer"): a grid of the numbered fonts,
// "Nr." and "Font", with "&Ny", "&Ret" and "&Fjern"; an italic font is marked by
// " Italic" after its name. The caller fills the rows and reads them back.

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPushButton;
class QTableWidget;

namespace zov::base {

class TedtFntF : public QDialog {
    Q_OBJECT

public:
    // One row a font of the table (1 to 20).
    static constexpr int fontRows = 20;
    using FontChooser = std::function<std::optional<QFont>(const QFont& current, QWidget* parent)>;

    explicit TedtFntF(QWidget* parent = nullptr);

    // Rows of (number, name) texts, Windows-1252.
    void setRows(const std::vector<std::pair<std::string, std::string>>& rows);
    std::vector<std::pair<std::string, std::string>> rows() const;
    // The font table (colourTables()) in and out.
    void loadFontTable();
    void storeFontTable() const;

    // Hides "&Ny", "&Ret" and "&Fjern" (choosing a font without editing the table).
    void setEditButtonsVisible(bool visible);
    int currentRow() const;
    void setCurrentRow(int row);

    // The font dialog; tests put their own in its place.
    void setFontChooser(FontChooser chooser) { m_chooser = std::move(chooser); }

    // The font of a name with an optional " Italic", and the name of a chosen font.
    static QFont fontOfName(const QString& name);
    static QString nameOfFont(const QFont& font);
    // The installed font that draws `font` (its family as the system matched it: "ARIAL"
    // itself when installed in any letter case, else the nearest); the font dialog opens
    // on it, since Qt's dialog only finds a family spelt as installed.
    static QFont installedFontNearest(const QFont& font);

    QTableWidget* grid() const { return m_grid; }

    void newFont();
    void changeFont();
    void removeFont();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* m_grid;
    QPushButton* m_new;
    QPushButton* m_change;
    QPushButton* m_remove;
    FontChooser m_chooser;
};

} // namespace zov::base
