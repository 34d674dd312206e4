#pragma once
// The colour table editor (TedtcolF, "Redigér farver"): nine tabs of 30 coloured squares
// for the indexes 0 to 255. In choose mode a click picks an index (selCol) and closes the
// editor; in edit mode a click on a square of the tabs from 30 on opens the colour dialog,
// and "&OK" stores the colours into the conversion table and writes its file.

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QPushButton;
class QTabWidget;
class QToolButton;

namespace zov::base {

class TedtcolF : public QDialog {
    Q_OBJECT

public:
    static constexpr int tabCount = 9;
    static constexpr int squaresPerTab = 30;
    static constexpr int lastIndex = 255;
    using ColourChooser =
        std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

    explicit TedtcolF(QWidget* parent = nullptr);

    // The mode, chosen before the editor is shown: false chooses, true edits.
    bool edt = false;
    // The index chosen in choose mode (-1 until one is).
    int selCol = -1;

    // The conversion table file "&OK" writes (a file-system name).
    void setTableFile(const std::string& path) { m_tableFile = path; }
    void setColourChooser(ColourChooser chooser) { m_chooser = std::move(chooser); }

    QTabWidget* tabs() const { return m_tabs; }
    // The square of an index.
    QToolButton* square(int index) const;
    QColor squareColour(int index) const;

    void clickSquare(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadTab(int tab);
    void storeTab(int tab);
    void paintSquare(int index, const QColor& colour);

    QTabWidget* m_tabs;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::array<QToolButton*, lastIndex + 1> m_squares{};
    std::array<QColor, lastIndex + 1> m_colours{};
    int m_shownTab = 0;
    std::string m_tableFile;
    ColourChooser m_chooser;
};

} // namespace zov::base
