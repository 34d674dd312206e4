#include "base/ui/accept_point_form.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui_port.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zov::base {

namespace {
bool g_autoAccept = false;
bool g_pickAborted = false;
AcceptPointHost g_acceptPointHost;

QLineEdit* readOnlyField(QWidget* parent, const QString& text, const char* name) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}
} // namespace

bool autoAccept() {
    return g_autoAccept;
}
void setAutoAccept(bool on) {
    g_autoAccept = on;
}
bool pickAborted() {
    return g_pickAborted;
}
void setPickAborted(bool aborted) {
    g_pickAborted = aborted;
}
void setAcceptPointHost(AcceptPointHost host) {
    g_acceptPointHost = std::move(host);
}

QPoint acceptPointPlacement(QPoint windowTopLeft, QPoint pointOnMap, QSize boxSize, int monitor,
                            const std::vector<QRect>& screens) {
    int top = std::max(0, windowTopLeft.y() + pointOnMap.y() - boxSize.height() + 30);
    int left = pointOnMap.x() + windowTopLeft.x() + 20;
    if (!screens.empty()) {
        int rightEdge = screens.front().right() + 1;
        if (monitor == 1) {
            rightEdge = 0;
            for (const QRect& screen : screens)
                rightEdge = std::max(rightEdge, screen.right() + 1);
        }
        if ((monitor == 0 || monitor == 1) && left + boxSize.width() > rightEdge)
            left = rightEdge - boxSize.width();
    }
    return {left, top};
}

TacceptPForm::TacceptPForm(QWidget* parent, std::string_view header, std::string_view supplement,
                           std::string_view number, std::string_view code)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TacceptPForm"));
    setWindowTitle(QStringLiteral("Accepter Punkt"));
    auto* layout = new QVBoxLayout(this);
    auto* headerLabel = new QLabel(platform::toQString(header), this);
    headerLabel->setObjectName(QStringLiteral("header"));
    auto* supplementLabel = new QLabel(platform::toQString(supplement), this);
    supplementLabel->setObjectName(QStringLiteral("supplement"));
    for (QLabel* label : {headerLabel, supplementLabel}) {
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    // The captions of the point-number and code columns (kelu.par entries 37 and 38).
    auto* grid = new QGridLayout;
    grid->addWidget(
        new QLabel(platform::toQString(trimBlanks(settings().listingCaptions[0])), this), 0, 0);
    grid->addWidget(readOnlyField(this, platform::toQString(trimBlanks(number)), "number"), 0, 1);
    grid->addWidget(
        new QLabel(platform::toQString(trimBlanks(settings().listingCaptions[1])), this), 1, 0);
    grid->addWidget(readOnlyField(this, platform::toQString(trimBlanks(code)), "code"), 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("&Ja"), this);
    auto* no = new QPushButton(QStringLiteral("&Nej"), this);
    auto* abort = new QPushButton(QStringLiteral("&Afbryd"), this);
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, [this] {
        m_answer = Yes;
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        m_answer = No;
        reject();
    });
    connect(abort, &QPushButton::clicked, this, [this] {
        m_answer = Abort;
        reject();
    });
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addWidget(abort);
    layout->addLayout(buttons);
    yes->setFocus();
    // The pointer goes onto "&Ja".
    platform::pointAtWhenShown(yes);
}

bool TacceptPForm::acceptP_win(std::string_view number, std::string_view code,
                               std::string_view header, std::string_view supplement, int x, int y) {
    if (g_autoAccept)
        return true;
    if (g_acceptPointHost.showMarker)
        g_acceptPointHost.showMarker(QPoint(x, y - g_acceptPointHost.mapTop));
    // The marker goes again whatever happens to the box.
    struct HideMarker {
        ~HideMarker() {
            if (g_acceptPointHost.hideMarker)
                g_acceptPointHost.hideMarker();
        }
    } hideMarker;

    TacceptPForm form(g_acceptPointHost.mainWindow ? g_acceptPointHost.mainWindow
                                                   : QApplication::activeWindow(),
                      header, supplement, number, code);
    form.adjustSize();
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->geometry());
    int monitor = 0;
    if (const QScreen* at = QGuiApplication::screenAt(QCursor::pos()))
        monitor = static_cast<int>(QGuiApplication::screens().indexOf(const_cast<QScreen*>(at)));
    const QPoint windowTopLeft = g_acceptPointHost.mainWindow
                                     ? g_acceptPointHost.mainWindow->frameGeometry().topLeft()
                                     : QPoint();
    form.move(acceptPointPlacement(windowTopLeft, QPoint(x, y), form.frameGeometry().size(),
                                   monitor, screens));
    form.exec();
    if (form.answer() == Abort)
        g_pickAborted = true;
    return form.answer() == Yes;
}

} // namespace zov::base
