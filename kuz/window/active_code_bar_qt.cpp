#include "kuz/window/active_code_bar_qt.h"

#include "base/core/editor_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/model/render/primitives.h"
#include "kuz/window/active_code.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QToolBar>

namespace zov::kuz::window {

using namespace platform::literals;
using platform::toQString;

namespace {

// The letters of the label kinds in the order of the box's items.
constexpr std::string_view labelLetters = "PKLZOI";

// The active-code box fills its list from the code table and the data each time it opens,
// so that it offers the codes a load, an import or a code-table edit brought.
class ActiveCodeBox : public QComboBox {
public:
    ActiveCodeBox(QWidget* parent, std::function<void()> beforeShow)
        : QComboBox(parent), m_beforeShow(std::move(beforeShow)) {}
    void showPopup() override {
        m_beforeShow();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforeShow;
};

std::string captionOfEntry(std::size_t index, const char* fallback) {
    const std::string text = base::trimBlanks(base::settings().listingCaptions[index]);
    return text.empty() ? std::string(fallback) : text;
}

} // namespace

ActiveCodeBar::ActiveCodeBar(QToolBar* bar, KuzEditor& editor,
                             std::function<void(const std::string&)> runCommand,
                             std::function<void()> focusMap)
    : QObject(bar), m_editor(editor), m_run(std::move(runCommand)),
      m_focusMap(std::move(focusMap)) {
    auto* caption = new QLabel(toQString(" Aktiv kode: "), bar);
    bar->addWidget(caption);
    m_codes = new ActiveCodeBox(bar, [this] { refillCodes(); });
    m_codes->setObjectName("ComboBoxEx1");
    m_codes->setAccessibleName(toQString("Aktiv kode"));
    m_codes->setMinimumContentsLength(14);
    m_codes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_codes->view()->setMinimumWidth(250);
    bar->addWidget(m_codes);
    connect(m_codes, &QComboBox::activated, this, &ActiveCodeBar::codeChosen);
    static constexpr const char* previewNames[] = {"Image2", "Image3", "Image4"};
    static constexpr const char* previewHints[] = {"Punkt", "Linie", "Flade"};
    for (std::size_t i = 0; i < m_previews.size(); ++i) {
        m_previews[i] = new QLabel(bar);
        m_previews[i]->setObjectName(previewNames[i]);
        m_previews[i]->setToolTip(previewHints[i]);
        m_previews[i]->setFixedSize(24, 24);
        m_previews[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        bar->addWidget(m_previews[i]);
    }
    bar->addSeparator();
    struct Snap {
        const char* name;
        const char* caption;
        const char* command;
    };
    static constexpr Snap snaps[] = {{"CheckBox1", "Snap til net", "Snaptilnet1Click"},
                                     {"CheckBox2", "Snap punkt", "Snappunkt1Click"},
                                     {"CheckBox3", "Snap linie", "Snaplinie1Click"}};
    for (std::size_t i = 0; i < m_snaps.size(); ++i) {
        m_snaps[i] = new QCheckBox(toQString(snaps[i].caption), bar);
        m_snaps[i]->setObjectName(snaps[i].name);
        m_snaps[i]->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(m_snaps[i]);
        const std::string command = snaps[i].command;
        connect(m_snaps[i], &QCheckBox::clicked, this, [this, command] {
            m_run(command);
            refresh();
        });
    }
    bar->addSeparator();
    bar->addWidget(new QLabel(toQString(" Punkt-tekster: "), bar));
    m_labels = new QComboBox(bar);
    m_labels->setObjectName("ComboBoxEx2");
    m_labels->setToolTip("Punkt-tekster");
    m_labels->addItem(toQString(captionOfEntry(0, "Punktnr")));
    m_labels->addItem(toQString(captionOfEntry(1, "Kode")));
    for (const char* item : {"Løbenr.", "Kote", "Oprindelse", "Ingen"})
        m_labels->addItem(QString::fromUtf8(item));
    bar->addWidget(m_labels);
    connect(m_labels, &QComboBox::activated, this, &ActiveCodeBar::labelKindChosen);
    refillCodes();
    refresh();
}

void ActiveCodeBar::refillCodes() {
    const std::string active = m_editor.model.activeCode;
    m_codes->blockSignals(true);
    m_codes->clear();
    for (const ActiveCodeItem& item : activeCodeItems(m_editor.model))
        m_codes->addItem(toQString(item.text), toQString(item.code));
    m_codes->setCurrentIndex(m_codes->findData(toQString(active)));
    m_codes->blockSignals(false);
    m_codes->setToolTip(toQString(activeCodeHint(m_editor.model)));
    showPreviews();
}

void ActiveCodeBar::refresh() {
    const QString active = toQString(m_editor.model.activeCode);
    if (m_codes->currentData().toString() != active) {
        if (m_codes->findData(active) < 0)
            refillCodes();
        else {
            m_codes->blockSignals(true);
            m_codes->setCurrentIndex(m_codes->findData(active));
            m_codes->blockSignals(false);
            m_codes->setToolTip(toQString(activeCodeHint(m_editor.model)));
        }
    }
    if (m_previewsOf != m_editor.model.activeCode)
        showPreviews();
    const bool on[] = {m_editor.model.view.gridSnap == "J", m_editor.snap.pointSnapOn,
                       m_editor.snap.lineSnapOn};
    for (std::size_t i = 0; i < m_snaps.size(); ++i)
        if (m_snaps[i]->isChecked() != on[i])
            m_snaps[i]->setChecked(on[i]);
    const std::string& kind = base::editorSettings().labelKind;
    const auto at = kind.size() == 1 ? labelLetters.find(kind[0]) : std::string_view::npos;
    if (at != std::string_view::npos && m_labels->currentIndex() != static_cast<int>(at)) {
        m_labels->blockSignals(true);
        m_labels->setCurrentIndex(static_cast<int>(at));
        m_labels->blockSignals(false);
    }
}

void ActiveCodeBar::applyLargeLayout() {
    m_codes->setMinimumWidth(240);
    QFont font = m_codes->font();
    font.setPointSize(9);
    m_codes->setFont(font);
    m_labels->setMinimumWidth(160);
    m_labels->setFont(font);
    for (QLabel* preview : m_previews)
        preview->setFixedSize(50, 50);
    for (QCheckBox* snap : m_snaps)
        snap->setMinimumHeight(50);
    showPreviews();
}

void ActiveCodeBar::codeChosen(int index) {
    if (index < 0)
        return;
    setActiveCode(m_editor.model, platform::fromQString(m_codes->itemData(index).toString()));
    m_codes->setToolTip(toQString(activeCodeHint(m_editor.model)));
    showPreviews();
    m_focusMap();
}

void ActiveCodeBar::labelKindChosen(int index) {
    if (index < 0 || index >= static_cast<int>(labelLetters.size()))
        return;
    base::editorSettings().labelKind =
        std::string(1, labelLetters[static_cast<std::size_t>(index)]);
    m_focusMap();
    m_editor.plotpunkter();
}

void ActiveCodeBar::showPreviews() {
    m_previewsOf = m_editor.model.activeCode;
    const CodeLookup& codes = m_editor.model.codes();
    const int index = codes.findCode(m_editor.model.activeCode);
    const CodeEntry entry = codes.entry(index);
    render::SymbologyLook look;
    look.symbColor = entry.symbColor;
    look.lineColor1 = entry.lineColor1;
    look.shapeLineColor = entry.shapeLineColor;
    look.shapeLineWidth = entry.shapeLineWidth;
    look.shapeFillColor = entry.shapeFillColor;
    look.shapeFillStyle = entry.shapeFillStyle;
    const QSize size = m_previews[0]->size() - QSize(2, 2);
    QImage point(size, QImage::Format_RGB32), line(size, QImage::Format_RGB32),
        area(size, QImage::Format_RGB32);
    render::updateSymbImg(look, {}, point, line, area);
    const QImage* images[] = {&point, &line, &area};
    for (std::size_t i = 0; i < m_previews.size(); ++i)
        m_previews[i]->setPixmap(QPixmap::fromImage(*images[i]));
}

} // namespace zov::kuz::window
