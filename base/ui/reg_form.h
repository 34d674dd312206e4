#pragma once
// TRegForm: keeps its owner window's state, position, size and z-order under a key of
// the user's settings, so a window comes back where the user left it. Values "RCLeft",
// "RCTop", "RCWidth", "RCHeight", "ZOrder" (integers) and "RCWindowState" (one byte: 0
// normal, 1 minimised, 2 maximised).

#include "base/ui/reg_location.h"

#include <QObject>

#include <string>
#include <string_view>

class QWidget;

namespace zov::base {

class TRegForm : public QObject {
    Q_OBJECT

public:
    enum class ZOrderKind { zoNormal, zoTopmost };

    // The owner must be a window; the state is saved whenever it closes (after its own
    // close handler, when the close is allowed) and restored when it is first shown.
    explicit TRegForm(QWidget* owner);

    bool RegEnabled = true;

    RegLocation regLocation() const { return m_location; }
    // Moves the stored state: the key is removed and written again under the new root.
    void setRegLocation(RegLocation location);
    // "\Software\zov\kuz\accPnt"; a trailing "\" is removed.
    void setRegKey(std::string_view key);
    const std::string& regKey() const { return m_key; }

    ZOrderKind zOrder() const { return m_zOrder; }
    // zoTopmost keeps the window above the others; position and size do not change.
    void setZOrder(ZOrderKind order);

    // Applies the stored state; a missing key or value stops silently, leaving the design
    // values. Runs by itself when the owner is first shown.
    void Loaded();
    // Writes the values now.
    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_owner;
    RegLocation m_location = RegLocation::CurrentUser;
    std::string m_key;
    ZOrderKind m_zOrder = ZOrderKind::zoNormal;
    bool m_loaded = false;
};

} // namespace zov::base
