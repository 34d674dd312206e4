#include "kuz/commands/selection/selection_and_settings_ports_qt.h"

#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/file_win.h"
#include "base/ui/zov_param_form.h"
#include "kuz/commands/options/option_commands.h"
#include "kuz/commands/selection/dbase_record_window_qt.h"
#include "kuz/model/code_visibility.h"
#include "kuz/selection/ui/about_box.h"
#include "kuz/selection/ui/code_table_dialogs.h"
#include "kuz/selection/ui/display_option_dialogs.h"
#include "kuz/selection/ui/kuz_param_form.h"
#include "kuz/terrain/grid_tiles.h"
#include "kuz/terrain/ui/terrain_windows.h"
#include "kuz/window/editor.h"
#include "kuz/window/palettes.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// `TVolumenF` ("Volumen-beregning"): four code fields of at most 10 characters.
class TVolumenF : public QDialog {
public:
    explicit TVolumenF(QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("TVolumenF"));
        setWindowTitle(QStringLiteral("Volumen-beregning"));
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        static constexpr std::string_view labels[] = {
            "Kode for net 1", "Kode for net 2", "Kode for påfyldning "_cp, "Kode for afgravning "};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            fields[i] = new QLineEdit(this);
            fields[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
            fields[i]->setMaxLength(10);
            form->addRow(platform::toQString(labels[i]), fields[i]);
        }
        layout->addLayout(form);
        auto* row = new QHBoxLayout;
        base::addOkCancel(this, row);
        layout->addLayout(row);
    }
    std::array<QLineEdit*, 4> fields{};
};

} // namespace

std::optional<VolumeCodes> QtSelectionExtraPort::askVolumeCodes() {
    TVolumenF dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const auto text = [&](int i) { return platform::fromQString(dialog.fields[i]->text()); };
    return VolumeCodes{text(0), text(1), text(2), text(3)};
}

void QtSelectionExtraPort::showAbout(const selection::AboutStatistics& statistics) {
    selection::TAboutBox box(m_parent);
    box.setStatistics(statistics);
    box.exec();
}

bool QtSelectionExtraPort::editProjectSettings() {
    base::TZOVParamForm form(base::projectParameters(), m_parent);
    form.setFolderChooser([](const QString& caption,
                             const std::string& start) -> std::optional<std::string> {
        // The form gives the folder as text and takes a file-system name back.
        return base::selectFolder(platform::fromQString(caption), platform::pathFromText(start));
    });
    form.pages()->setCurrentIndex(0);
    form.setFileEditor([](const std::string& file) { openTextFileForEditing(file); });
    // kuz.par is this program's own: its folder is not changed while the program runs.
    for (QWidget* own : {form.control("Edit14"), form.findChild<QWidget*>("Edit14Folder")})
        if (own)
            own->setEnabled(false);
    return form.exec() == QDialog::Accepted;
}

std::string QtSelectionExtraPort::configuredAddress(HelpAddress which) {
    const char* name = which == HelpAddress::Website ? "Hjemmeside" : "SupportMail";
    return which == HelpAddress::Manual ? std::string() : m_settings.text("kuz", name, "");
}

bool QtSelectionExtraPort::openAddress(const std::string& address) {
    const QString text = platform::toQString(address);
    const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
    return QDesktopServices::openUrl(url);
}

} // namespace zov::kuz::window

namespace zov::kuz::window {

void QtSelectionExtraPort::showDbaseRecords(KuzEditor& editor, DbaseRecordState& state) {
    if (!m_records)
        m_records = new TdBaseNF(editor, state, m_parent);
    auto* window = static_cast<TdBaseNF*>(m_records);
    window->open();
    window->show();
    window->raise();
}

} // namespace zov::kuz::window

namespace zov::kuz::window {

std::optional<selection::ColourCursorValues>
QtSelectionExtraPort::askColourCursor(const selection::ColourCursorValues& start,
                                      std::function<void(bool)> crossHairChanged) {
    selection::TcolorFrm dialog(start, std::move(crossHairChanged), m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

std::optional<selection::PointTextValues>
QtSelectionExtraPort::askPointTexts(const selection::PointTextValues& start) {
    selection::TPkttextF dialog(start, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace zov::kuz::window

namespace zov::kuz::window {

void QtSelectionExtraPort::showFilterDialog() {
    selection::TFiltFrm dialog(m_parent);
    dialog.exec();
}

} // namespace zov::kuz::window

namespace zov::kuz::window {

void resetPalettePlacements(platform::Settings& settings) {
    for (const Palette& palette : palettes())
        settings.removeGroup(platform::Settings::keyPath(palette.stateKey));
    settings.sync();
}

std::optional<selection::EditorSettingsStored>
QtSelectionExtraPort::editEditorSettings(KuzEditor& editor,
                                         const selection::EditorRunSwitches& start) {
    selection::EditorSettingsActions actions;
    actions.editFile = [](const std::string& file) { openTextFileForEditing(file); };
    actions.chooseFolder = [](const QString& caption,
                              const std::string& folder) -> std::optional<std::string> {
        // File-system names both ways.
        return base::selectFolder(platform::fromQString(caption), folder);
    };
    actions.chooseFiles = [](const platform::FileRequest& request,
                             bool several) -> std::vector<std::string> {
        if (!several) {
            const auto file = platform::ui().selectFile(request);
            return file && !file->empty() ? std::vector<std::string>{*file}
                                          : std::vector<std::string>{};
        }
        base::SelectFileOptions options;
        options.multiSelect = true;
        platform::SystemPath chosen;
        if (!base::selectFile(chosen, platform::SystemPath(), request.caption, 17, options))
            return {};
        return base::selectedFileList();
    };
    actions.usedCodes = [&editor] {
        std::vector<std::string> codes;
        for (const CodeEntry& c : listUsedCodes(editor.model))
            codes.push_back(c.kode);
        return codes;
    };
    actions.resetMenus = [this] {
        if (resetMenus)
            resetMenus();
    };
    actions.dtmFiles = [this, &editor](const platform::SystemPath& folder) {
        std::vector<std::string> codes;
        for (const CodeEntry& c : listUsedCodes(editor.model))
            codes.push_back(c.kode);
        kuz::ui::TdtmFiles dialog(
            folder, codes, editor.model.activeCode,
            [&editor](const std::string& dtmPar, const std::string& code) {
                gridfilPlacering2(editor.model, dtmPar, code);
                editor.model.dataChanged = true;
                editor.plotpunkter();
            },
            m_parent);
        dialog.exec();
    };
    actions.showDtmTiles = [&editor](const platform::SystemPath& folder) {
        // The folder is that of the terrain files from now on.
        base::settings().kindFolders[19] = base::nameForFile(folder);
        const platform::SystemPath list = base::fileInFolder(folder, "dtm.par");
        if (!platform::fileExists(list.native())) {
            base::showCannotOpen(list.native());
            return;
        }
        gridfilPlacering2(editor.model, list.native(), editor.model.activeCode);
        editor.model.dataChanged = true;
        editor.plotpunkter();
    };
    selection::TKUZParamForm form(m_parent, std::move(actions), start);
    // Pictures fetched earlier in this run stay in the list, saved or not.
    if (m_symbolListKept)
        form.setSymbolList(m_symbolNames, m_symbolFiles);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    m_symbolListKept = true;
    m_symbolNames = form.symbolNames();
    m_symbolFiles = form.symbolFiles();
    if (symbolPicturesChanged)
        symbolPicturesChanged(form.stored().symbolPictureFiles);
    return form.stored();
}

} // namespace zov::kuz::window

namespace zov::kuz::window {

bool QtSelectionExtraPort::askConnectionCodes() {
    selection::TedtConCodesF dialog(m_parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zov::kuz::window

namespace zov::kuz::window {

std::string QtSelectionExtraPort::desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

} // namespace zov::kuz::window
