#pragma once
// The accept-point box (TacceptPForm, "Accepter Punkt") that appears beside a point
// picked on the map: "&Ja" accepts it, "&Nej" goes on to the next candidate, "&Afbryd"
// ends the pick (pickAborted).

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <functional>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zov::base {

// While on, the box is skipped and every point is accepted (the editor's option).
bool autoAccept();
void setAutoAccept(bool on);
// Set when the user left the box with "&Afbryd"; the pick clears it at its start.
bool pickAborted();
void setPickAborted(bool aborted);

// What the box needs of the main window: its frame position, the map image's top, and
// the point marker that shows the point on the map while the box is up.
struct AcceptPointHost {
    QWidget* mainWindow = nullptr;
    int mapTop = 0;
    std::function<void(QPoint)> showMarker;
    std::function<void()> hideMarker;
};
void setAcceptPointHost(AcceptPointHost host);

// Where the box goes: top = window top + y - box height + 30 (not above 0), left =
// x + window left + 20; on the first monitor it ends at that screen's right edge, on a
// second at the right edge of all monitors together, when it would cross it.
QPoint acceptPointPlacement(QPoint windowTopLeft, QPoint pointOnMap, QSize boxSize, int monitor,
                            const std::vector<QRect>& screens);

class TacceptPForm : public QDialog {
    Q_OBJECT

public:
    enum Answer { Yes, No, Abort };

    TacceptPForm(QWidget* parent, std::string_view header, std::string_view supplement,
                 std::string_view number, std::string_view code);
    Answer answer() const { return m_answer; }

    // Shows the box for a point (number and code as in the model, trimmed here) at
    // screen position (x, y) of the map; true when accepted.
    static bool acceptP_win(std::string_view number, std::string_view code, std::string_view header,
                            std::string_view supplement, int x, int y);

private:
    Answer m_answer = No;
};

} // namespace zov::base
