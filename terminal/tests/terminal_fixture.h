#pragma once
// A project folder for the terminal's window tests: kelu.par, kelu.adm and kelu2.par in a
// temporary folder, the user's settings in a file of their own there, a scripted
// user-interface port, and a pty pair whose host end COM1 stands for.

#include "base/core/admin_lines.h"
#include "base/core/instrument_table.h"
#include "base/core/project_parameters.h"
#include "base/core/text_file.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"
#include "terminal/tests/pty_pair.h"
#include "terminal/ui/terminal_options.h"

#include <QTemporaryDir>

#include <memory>

namespace zov::terminal::testing {

struct TerminalProject {
    TerminalProject() : settings(dir.filePath(QStringLiteral("zov.ini")).toStdString()) {
        project = dir.filePath(QStringLiteral("projekt"));
        QDir().mkpath(project);
        base::ProjectParameters parameters;
        base::defaultProjectParameters(parameters);
        parameters.setValue(51, "");
        base::writeProjectParametersTo(file("kelu.par"), parameters);
        base::ProjectAdminLines admin;
        base::writeProjectAdminTo(file("kelu.adm"), admin);
        base::defaultInstrumentTable(table);
        table.rows[2].besk = "Geodimeter 600";
        table.rows[2].baud = "9600";
        table.rows[2].databit = "8";
        table.rows[2].parity = "N";
        table.rows[3].besk = "Leica TC1700";
        writeTable();
    }

    std::string file(const char* name) const {
        return (project + QLatin1Char('/') + QLatin1String(name)).toStdString();
    }
    void writeTable() const {
        base::writeTextLines(file("kelu2.par"), base::formatInstrumentLines(table));
    }

    // Starts the pty pair and lets COM1 (or `com`) stand for its host end.
    bool startPty(int com = 1) {
        pty = std::make_unique<PtyPair>(dir.path());
        if (!pty->started())
            return false;
        setDeviceForCom(settings, com, pty->hostDevice().toStdString());
        return true;
    }

    QTemporaryDir dir;
    QString project;
    platform::Settings settings;
    base::InstrumentTable table;
    std::unique_ptr<PtyPair> pty;
    platform::FakeUiPort ui;
    platform::ScopedUiPort scopedUi{ui};
};

} // namespace zov::terminal::testing
