#include "kuz/commands/maps/web_palette_qt.h"

#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/web_palette_commands.h"
#include "kuz/window/editor.h"
#include "kuz/window/palettes.h"
#include "platform/qt/settings.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <string>

namespace zov::kuz::window {

namespace {

const std::string& placeKey() {
    static const std::string key =
        platform::Settings::keyPath("\\Software\\zov\\winstate\\kuz\\menuw1");
    return key;
}

// The palette's slot among the palettes' visibility flags under "kuz/menus".
constexpr const char* menusGroup = "kuz/menus";
constexpr const char* visibleFlag = "menu12";

class WebPalettePorts : public QObject, public WebUpdatePort {
public:
    WebPalettePorts(KuzEditor& editor, QWidget* window, platform::Settings& settings)
        : QObject(window), m_editor(editor), m_window(window), m_settings(settings) {
        window->installEventFilter(this);
    }

    void soon(std::function<void()> work) override { QTimer::singleShot(0, this, std::move(work)); }

    void keep(QWidget* palette) {
        m_palette = palette;
        if (const auto geometry = m_settings.bytes(placeKey(), "geometry"))
            palette->restoreGeometry(QByteArray::fromStdString(*geometry));
        palette->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && m_window) {
            windowEvent(event->type());
            return false;
        }
        if (watched != m_palette)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            placeOnDesktop();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
            if (m_palette->isVisible() || event->type() == QEvent::Hide)
                m_settings.setBytes(placeKey(), "geometry",
                                    m_palette->saveGeometry().toStdString());
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The palette shows again at start when it showed when the editor was closed, as the
    // other palettes do.
    void windowEvent(QEvent::Type type) {
        if (type == QEvent::Show && !m_started) {
            m_started = true;
            const auto stored = m_settings.text(menusGroup, visibleFlag);
            if (stored && paletteFlagOn(*stored))
                QTimer::singleShot(0, this, [this] {
                    const WebMapPort* port = m_editor.ports.find<WebMapPort>();
                    if (port && !port->webPaletteShown())
                        m_editor.runCommand("Web1Click");
                });
        } else if (type == QEvent::Close) {
            const WebMapPort* port = m_editor.ports.find<WebMapPort>();
            m_settings.setText(menusGroup, visibleFlag,
                               port && port->webPaletteShown() ? "1" : "0");
        }
    }
    void placeOnDesktop() {
        QScreen* screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect desktop = screen->availableVirtualGeometry();
        const QRect frame = m_palette->frameGeometry();
        const PaletteRect now{frame.left(), frame.top(), frame.width(), frame.height()};
        const PaletteRect placed = paletteOnScreen(
            now, {desktop.left(), desktop.top(), desktop.width(), desktop.height()});
        if (!(placed == now))
            m_palette->move(placed.left, placed.top);
    }

    KuzEditor& m_editor;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_palette;
    platform::Settings& m_settings;
    bool m_started = false;
};

} // namespace

void installWebPalettePorts(KuzEditor& editor, QWidget* window, platform::Settings& settings) {
    auto* ports = new WebPalettePorts(editor, window, settings);
    editor.ports.install<WebUpdatePort>(ports);
}

void keepWebPalettePlace(KuzEditor& editor, QWidget* palette) {
    if (auto* ports = dynamic_cast<WebPalettePorts*>(editor.ports.find<WebUpdatePort>()))
        ports->keep(palette);
}

} // namespace zov::kuz::window
