#include "kuz/commands/exchange/exchange_ports_qt.h"

#include "base/core/admin_lines.h"
#include "base/core/editor_parameters.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/commands/options/option_commands.h"
#include "kuz/exchange/print_area.h"
#include "kuz/exchange/title_block.h"
#include "kuz/exchange/ui/conversion_dialogs.h"
#include "kuz/exchange/ui/geomedia_dialog.h"
#include "kuz/exchange/ui/kml_dialog.h"
#include "kuz/exchange/ui/picture_output.h"
#include "kuz/exchange/ui/picture_window.h"
#include "kuz/exchange/ui/plot_windows.h"
#include "kuz/exchange/ui/print_window.h"
#include "kuz/exchange/ui/rect_box.h"
#include "kuz/exchange/ui/transformation_dialog.h"
#include "kuz/model/render/bitmap_files.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/window/editor.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_look_qt.h"
#include "kuz/window/map_widget.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QUrl>

#include <cmath>
#include <filesystem>

namespace zov::kuz::window {

using namespace platform::literals;
using platform::fromQString;
using platform::toQString;

namespace {

std::string geoidFolder() {
    const std::string path = base::projectParameters().value(140);
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string taskFileName(const KuzEditor& e) {
    const std::string task = base::trimBlanks(e.model.settings.task);
    return task.empty() ? std::filesystem::path(e.model.catalogueFile.text()).stem().string()
                        : task;
}

} // namespace

QtExchangePort::QtExchangePort(TKuzMainForm& form, std::string converter)
    : QObject(&form), m_form(form), m_converter(std::move(converter)),
      m_printer(std::make_unique<QPrinter>()) {
    // RectBox1 over the map: handle size 7, red handles and active frame, no caption and
    // no read-outs; the picture commands place and show it.
    if (QWidget* map = form.map()) {
        m_rectBox = new ui::TRectBox(map);
        m_rectBox->setObjectName("RectBox1");
        m_rectBox->setBoxSize(7);
        m_rectBox->BoxColor = Qt::red;
        m_rectBox->ActiveFrameColor = Qt::red;
        m_rectBox->hide();
    }
}

QtExchangePort::~QtExchangePort() = default;

ui::TprintBitmapFrm1* QtExchangePort::pictureWindow() const {
    return m_picture;
}
ui::TprintFrm1* QtExchangePort::printWindow() const {
    return m_print;
}
ui::TDBaseMF* QtExchangePort::databaseList() const {
    return m_database;
}
ui::TRectBox* QtExchangePort::rectBox() const {
    return m_rectBox;
}

namespace {

// The mode of each request of the print, plot and print-to-picture windows.
ModePair modeOf(FrameRequest request) {
    switch (request) {
    case FrameRequest::PickArea:
        return mode::printArea;
    case FrameRequest::MoveFrame:
        return mode::movePrintFrame;
    case FrameRequest::PlaceFrame:
        return mode::placePrintFrame;
    case FrameRequest::PlaceNorthArrow:
        return mode::printNorthArrow;
    case FrameRequest::PlaceScaleBar:
        return mode::printScaleBar;
    case FrameRequest::Redraw:
        break;
    }
    return mode::redrawThenInfo;
}

} // namespace

void QtExchangePort::enterMode(FrameRequest request) {
    KuzEditor& e = m_form.editor();
    e.setState(modeOf(request));
    e.clickStep = 1;
    e.setCursor();
    e.wr_prompt("Udpeg 1. punkt");
}

std::optional<ShapeDialogAnswer> QtExchangePort::shapeConversion(const ShapeDialogStart& start) {
    ui::Tzov3shpF dialog(start, &m_form);
    // The same routine as "Tekst &Editor": zoveditor or the external editor.
    dialog.openInTextEditor = [](const QString& file) {
        openTextFileForEditing(file.toStdString());
    };
    dialog.exec();
    return dialog.answer();
}

std::optional<MifDialogAnswer> QtExchangePort::mifConversion(const MifDialogStart& start) {
    ui::Tzov3mifF dialog(start, &m_form);
    dialog.exec();
    return dialog.answer();
}

std::optional<KmlDialogValues> QtExchangePort::kmlOptions(KuzEditor& editor,
                                                          const KmlDialogValues& start) {
    ui::Tkml1Frm dialog(editor.model, start, &m_form);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

std::optional<GeoMediaAnswer> QtExchangePort::geoMediaImport() {
    ui::TgmwcF dialog(&m_form);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return GeoMediaAnswer{dialog.settings(), m_converter};
}

namespace {
std::string writtenNotOpenedText(const std::string& fileText) {
    return "Filen " + fileText +
           std::string(" er skrevet, men skrivebordet har intet program, der kan åbne den"_cp);
}
} // namespace

void QtExchangePort::openDocument(const std::string& fileOrUrl) {
    const QString text = toQString(fileOrUrl);
    const bool address = text.contains("://");
    if (QDesktopServices::openUrl(address ? QUrl(text) : QUrl::fromLocalFile(text)))
        return;
    // The file is written all the same: the user is told where it is.
    platform::ui().showError(
        address
            ? std::string("Skrivebordet har intet program, der kan åbne adressen "_cp) + fileOrUrl
            : writtenNotOpenedText(fileOrUrl));
}

void QtExchangePort::openFile(const platform::SystemPath& file) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(file))))
        return;
    platform::ui().showError(writtenNotOpenedText(file.text()));
}

bool QtExchangePort::pastePicture(KuzEditor& editor) {
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    platform::UiPort& ui = platform::ui();
    ui.showInfo("1. Gem billede\n2. Udpeg område"_cp);
    platform::FileRequest request;
    request.caption = "Gem Billede";
    request.folder = platform::pathFromText(base::settings().kindFolders[14]);
    request.fileName = std::filesystem::path(editor.model.catalogueFile.native())
                           .replace_extension(".bmp")
                           .filename()
                           .string();
    request.filter = "Billeder|*.bmp;*.png;*.jpg;*.tif";
    request.defaultExtension = "bmp";
    request.save = true;
    const std::optional<std::string> file = ui.selectFile(request);
    if (!file)
        return true;
    // The format follows the extension; the picture opens as a background picture (one
    // without a world file is placed by the picture commands).
    if (!render::saveBitmapFile(*file, image.convertToFormat(QImage::Format_RGB888)) ||
        !openPastedPicture(editor, *file))
        ui.showError("Fejl i data fra udklipsholder");
    return true;
}

std::optional<std::string> QtExchangePort::clipboardText() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return std::nullopt;
    return fromQString(text);
}

void QtExchangePort::setClipboardText(const std::string& cp1252) {
    QGuiApplication::clipboard()->setText(toQString(cp1252));
}

bool QtExchangePort::showDatabaseList(KuzEditor& editor) {
    if (!m_database)
        m_database = new ui::TDBaseMF(editor.ports.state<DbaseState>(), &m_form);
    m_database->show();
    m_database->raise();
    m_database->refresh();
    return true;
}

bool QtExchangePort::openPrintWindow(KuzEditor& editor) {
    if (m_print) {
        m_print->show();
        m_print->raise();
        return true;
    }
    ui::PrintJob job;
    job.model = &editor.model;
    job.area = &printArea();
    job.settings = mapLook(editor);
    job.texts = titleBlockTextsOf(base::projectAdminLines(), editor.model.settings.task,
                                  editor.model.catalogueFile.text(),
                                  base::settings().coordinateSystemName, base::currentDateText());
    m_print = new ui::TprintFrm1(job, *m_printer, &m_form);
    m_print->setAttribute(Qt::WA_DeleteOnClose);
    m_print->viewRotation = editor.model.view.current().rot;
    connect(m_print, &ui::TprintFrm1::frameRequested, this, &QtExchangePort::enterMode);
    m_print->openWindow(taskFileName(editor));
    m_print->show();
    return true;
}

bool QtExchangePort::openPictureWindow(KuzEditor& editor) {
    // One picture window at a time.
    if (m_picture)
        return true;
    m_picture = new ui::TprintBitmapFrm1(
        editor.model, printArea(), [&editor] { return mapLook(editor); }, &m_form);
    m_picture->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_picture, &ui::TprintBitmapFrm1::frameRequested, this, &QtExchangePort::enterMode);
    connect(m_picture, &ui::TprintBitmapFrm1::statusText, this,
            [&editor](const QString& text) { editor.wr_status(fromQString(text)); });
    connect(m_picture, &QObject::destroyed, this, [&editor] {
        editor.InfoState();
        editor.plotpunkter();
    });
    m_picture->show();
    return true;
}

bool QtExchangePort::openPlotWindow(KuzEditor& editor) {
    if (!m_plot) {
        m_plot = new ui::TplotFrm1(editor.model, printArea(), &m_form);
        connect(m_plot, &ui::TplotFrm1::frameRequested, this, &QtExchangePort::enterMode);
    }
    const base::ProjectSettings& s = base::settings();
    m_plot->input.projectFolder = s.projectFolder;
    m_plot->input.codeTable = s.codeTableFileName;
    m_plot->input.axisOrder = s.axisOrder;
    m_plot->programFolder = s.programFolder;
    m_plot->prepare(taskFileName(editor));
    m_plot->show();
    return true;
}

bool QtExchangePort::saveWindowAsPicture(KuzEditor& editor) {
    platform::FileRequest request;
    request.caption = "Gem Billede";
    request.folder = platform::pathFromText(base::settings().kindFolders[14]);
    request.fileName = std::filesystem::path(editor.model.catalogueFile.native()).stem().string();
    request.filter = "Billeder|*.png;*.jpg;*.bmp;*.tif";
    request.defaultExtension = "png";
    request.save = true;
    const std::optional<std::string> file = platform::ui().selectFile(request);
    if (!file)
        return false;
    if (!ui::saveWindowAsPicture(editor.model, m_form.map()->image(), *file))
        return false;
    m_form.setPanel(2, QString::fromStdString(*file) + QStringLiteral(" gemt..."));
    return true;
}

bool QtExchangePort::copyWindowPicture(KuzEditor&) {
    QGuiApplication::clipboard()->setImage(m_form.map()->image());
    return true;
}

bool QtExchangePort::transformSelection(KuzEditor& editor) {
    ui::TKMSTransF dialog(editor.model, ui::libraryBackend(), geoidFolder(), &m_form);
    dialog.fromBox->setCurrentText(
        toQString(fromLabelOfSystem(base::settings().coordinateSystemName)));
    return dialog.exec() == QDialog::Accepted;
}

bool QtExchangePort::editHeaderTexts(KuzEditor& editor) {
    ui::Thdrform1 dialog(headerTextsOf(base::projectAdminLines(), editor.model.settings.task),
                         &m_form);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    storeHeaderTexts(base::projectAdminLines(), dialog.texts());
    editor.model.settings.task = dialog.texts().task;
    // A failed write has said "Filen <navn> kan ikke gemmes !".
    return base::writeProjectAdmin();
}

void QtExchangePort::printAreaChanged(KuzEditor&) {
    const PrintArea& area = printArea();
    if (m_picture)
        m_picture->areaChanged();
    if (m_print) {
        m_print->widthField->setText(QString::number(std::lround(area.paperWidthMm)));
        m_print->heightField->setText(QString::number(std::lround(area.paperHeightMm)));
    }
    if (m_plot && m_plot->xSize && m_plot->ySize) {
        m_plot->xSize->setText(QString::number(std::lround(area.paperWidthMm)));
        m_plot->ySize->setText(QString::number(std::lround(area.paperHeightMm)));
    }
}

QtExchangePort* installExchangePorts(TKuzMainForm& form, const platform::Settings& settings) {
    auto* port = new QtExchangePort(form, settings.text("kuz", "geomediaConverter", ""));
    form.editor().ports.install<ExchangePort>(port);
    return port;
}

} // namespace zov::kuz::window
