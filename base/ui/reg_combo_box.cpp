#include "base/ui/reg_combo_box.h"

#include "base/core/text.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zov::base {

namespace {
const char* const historyValue = "History";
}

TRegComboBox::TRegComboBox(QWidget* parent) : QComboBox(parent) {
    setRegKey("\\Software\\Default");
    setEditable(true);
    // Our own completion replaces Qt's; Enter must not add items behind the owner's back.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    m_findTimer.setSingleShot(true);
    connect(&m_findTimer, &QTimer::timeout, this, &TRegComboBox::complete);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!RegAutoFindValue || m_lastKeyErased)
            return;
        if (RegAutoFindDelay <= 0)
            complete();
        else
            m_findTimer.start(RegAutoFindDelay);
    });
}

TRegComboBox::~TRegComboBox() = default;

void TRegComboBox::setRegKey(std::string_view key) {
    std::string k(key);
    while (!k.empty() && (k.back() == '\\' || k.back() == '/'))
        k.pop_back();
    m_key = platform::Settings::keyPath(k);
}

void TRegComboBox::setRegLocation(RegLocation location) {
    if (location == m_location)
        return;
    platform::Settings settings;
    settings.removeGroup(m_key);
    m_location = location;
    writeHistory();
}

QStringList TRegComboBox::items() const {
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

void TRegComboBox::Loaded() {
    if (!RegEnabled || m_location != RegLocation::CurrentUser)
        return;
    const platform::Settings settings;
    const QString text = currentText();
    clear();
    for (const std::string& entry : settings.textList(m_key, historyValue))
        addItem(platform::toQString(entry));
    setEditText(text);
}

void TRegComboBox::writeHistory() {
    if (m_location != RegLocation::CurrentUser)
        return;
    std::vector<std::string> entries;
    for (int i = 0; i < count() && static_cast<int>(entries.size()) < RegMaxCount; ++i) {
        const QString entry = itemText(i);
        if (!entry.trimmed().isEmpty())
            entries.push_back(platform::fromQString(entry));
    }
    platform::Settings settings;
    settings.removeGroup(m_key);
    settings.setTextList(m_key, historyValue, entries);
}

void TRegComboBox::Save() {
    const QString text = currentText();
    if (text.isEmpty())
        return;
    for (int i = count() - 1; i >= 0; --i)
        if (itemText(i) == text || itemText(i).isEmpty())
            removeItem(i);
    insertItem(0, text);
    setCurrentIndex(0);
    writeHistory();
}

int TRegComboBox::completionIndex(const QStringList& entries, const QString& typed,
                                  bool caseSensitive) {
    if (typed.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int best = -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(typed, cs) &&
            (best < 0 || entries[i].size() < entries[best].size()))
            best = i;
    return best;
}

void TRegComboBox::complete() {
    m_findTimer.stop();
    const QString typed = lineEdit()->text();
    const int index = completionIndex(items(), typed, RegAutoFindCaseSensitive);
    if (index < 0)
        return;
    const QString entry = itemText(index);
    const QString completed = RegAutoFindCaseSensitive ? entry : typed + entry.mid(typed.size());
    lineEdit()->setText(completed);
    // The completed part is selected, so that further typing replaces it.
    lineEdit()->setSelection(static_cast<int>(completed.size()),
                             -static_cast<int>(completed.size() - typed.size()));
}

bool TRegComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_lastKeyErased = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        if (m_lastKeyErased)
            m_findTimer.stop();
    }
    return QComboBox::eventFilter(watched, event);
}

void TRegComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (RegSaveOnExit)
        Save();
}

} // namespace zov::base
