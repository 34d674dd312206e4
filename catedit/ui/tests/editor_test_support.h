#pragma once
// A fresh folder per test with the settings pointed at it, a scripted user-interface port,
// and the bytes of files: what the window tests share.

#include "base/core/project_settings.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace zov::catedit::test {

// The settings of this test program in a folder of its own: test programs run side by side
// and would otherwise share one settings file. Call before the first window is made.
inline void usePrivateSettings() {
    static QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
}

inline std::string readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

inline void writeBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct Workplace {
    Workplace() : previous(platform::setUi(&ui)) {
        saved = base::settings();
        base::settings().projectFolder = platform::pathFromQString(dir.path());
    }
    ~Workplace() {
        platform::setUi(previous);
        base::settings() = saved;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    std::vector<std::string> errors() const { return ui.texts(platform::UiCallKind::ShowError); }
    std::vector<std::string> infos() const { return ui.texts(platform::UiCallKind::ShowInfo); }

    QTemporaryDir dir;
    platform::FakeUiPort ui;
    platform::UiPort* previous;
    base::ProjectSettings saved;
};

} // namespace zov::catedit::test
