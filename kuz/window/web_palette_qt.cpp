#include "kuz/window/web_palette_qt.h"

#include "kuz/window/editor.h"
#include "kuz/window/web_palette_commands.h"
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

class WebPalettePorts : public QObject, public WebUpdatePort {
public:
    WebPalettePorts(QWidget* window, platform::Settings& settings)
        : QObject(window), m_window(window), m_settings(settings) {}

    void soon(std::function<void()> work) override { QTimer::singleShot(0, this, std::move(work)); }

    void keep(QWidget* palette) {
        m_palette = palette;
        if (const auto geometry = m_settings.bytes(placeKey(), "geometry"))
            palette->restoreGeometry(QByteArray::fromStdString(*geometry));
        palette->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_palette;
    platform::Settings& m_settings;
};

} // namespace

void installWebPalettePorts(KuzEditor& editor, QWidget* window, platform::Settings& settings) {
    auto* ports = new WebPalettePorts(window, settings);
    editor.ports.install<WebUpdatePort>(ports);
}

void keepWebPalettePlace(KuzEditor& editor, QWidget* palette) {
    if (auto* ports = dynamic_cast<WebPalettePorts*>(editor.ports.find<WebUpdatePort>()))
        ports->keep(palette);
}

} // namespace zov::kuz::window
