#pragma once
// TRegComboBox: a combo box whose drop-down list is the history of the values typed into
// it, kept under a key of the user's settings so it survives a restart, with completion
// of the typed text from the history.
//
// The history is stored as one list value ("History") under the key, most recent first:
// the Windows programs kept the entries as value names, but folder paths hold "/", which
// a settings key cannot carry in a name.

#include "base/ui/reg_location.h"

#include <QComboBox>
#include <QStringList>
#include <QTimer>

#include <string>
#include <string_view>

namespace zov::base {

class TRegComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TRegComboBox(QWidget* parent = nullptr);
    ~TRegComboBox() override;

    bool RegAutoFindValue = true;
    int RegAutoFindDelay = 500; // milliseconds after a key before completing
    bool RegAutoFindCaseSensitive = false;
    bool RegEnabled = true;
    int RegMaxCount = 20;
    bool RegSaveOnExit = false;

    RegLocation regLocation() const { return m_location; }
    // Moves the stored history: the key is removed and written again under the new root.
    void setRegLocation(RegLocation location);
    // "\Software\zov\kuz\input1" or "kuz/input1"; a trailing "\" is removed.
    void setRegKey(std::string_view key);
    const std::string& regKey() const { return m_key; }

    // Reads the history from the settings into the list (when RegEnabled); failures are
    // ignored. The owner calls it once the key is set.
    void Loaded();
    // Puts the current text at the top of the history and writes it (nothing for an
    // empty text): equal and empty entries leave the list, the first RegMaxCount
    // non-blank entries are written.
    void Save();

    QStringList items() const;

    // The entry that completes `typed`: the shortest of those beginning with it, the first
    // of equal length winning; -1 when none does or `typed` is empty.
    static int completionIndex(const QStringList& entries, const QString& typed,
                               bool caseSensitive);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void complete();
    void writeHistory();

    RegLocation m_location = RegLocation::CurrentUser;
    std::string m_key = "Default";
    QTimer m_findTimer;
    bool m_lastKeyErased = false;
};

} // namespace zov::base
