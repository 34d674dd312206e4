#pragma once
// The Qt side of the exchange and output commands: their dialogs and windows over the
// classes of kuz/exchange/ui, the clipboard, the desktop's programs, and the rectangle box
// over the map. Installed by the main form after the families are registered.

#include "kuz/commands/exchange/exchange_commands.h"
#include "kuz/exchange/print_area.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QPrinter;

namespace zov::platform {
class Settings;
}

namespace zov::kuz::ui {
class TDBaseMF;
class TRectBox;
class TplotFrm1;
class TprintBitmapFrm1;
class TprintFrm1;
} // namespace zov::kuz::ui

namespace zov::kuz::window {

class TKuzMainForm;

class QtExchangePort : public QObject, public ExchangePort {
    Q_OBJECT
public:
    // `converter`: the GeoMedia converter command ("kuz/geomediaConverter" of the settings).
    QtExchangePort(TKuzMainForm& form, std::string converter);
    ~QtExchangePort() override;

    std::optional<ShapeDialogAnswer> shapeConversion(const ShapeDialogStart& start) override;
    std::optional<MifDialogAnswer> mifConversion(const MifDialogStart& start) override;
    std::optional<KmlDialogValues> kmlOptions(KuzEditor& editor,
                                              const KmlDialogValues& start) override;
    std::optional<GeoMediaAnswer> geoMediaImport() override;
    void openDocument(const std::string& fileOrUrl) override;
    void openFile(const platform::SystemPath& file) override;
    bool pastePicture(KuzEditor& editor) override;
    std::optional<std::string> clipboardText() override;
    void setClipboardText(const std::string& cp1252) override;
    bool showDatabaseList(KuzEditor& editor) override;
    bool openPrintWindow(KuzEditor& editor) override;
    bool openPictureWindow(KuzEditor& editor) override;
    bool openPlotWindow(KuzEditor& editor) override;
    bool saveWindowAsPicture(KuzEditor& editor) override;
    bool copyWindowPicture(KuzEditor& editor) override;
    bool transformSelection(KuzEditor& editor) override;
    bool editHeaderTexts(KuzEditor& editor) override;
    void printAreaChanged(KuzEditor& editor) override;

    // The open windows (none when closed), for the main form's tests.
    ui::TprintBitmapFrm1* pictureWindow() const;
    ui::TprintFrm1* printWindow() const;
    ui::TDBaseMF* databaseList() const;
    ui::TRectBox* rectBox() const;

private:
    // A window's request for a map mode: the pair, the first click and its prompt.
    void enterMode(FrameRequest request);

    TKuzMainForm& m_form;
    std::string m_converter;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<ui::TprintBitmapFrm1> m_picture;
    QPointer<ui::TprintFrm1> m_print;
    QPointer<ui::TplotFrm1> m_plot;
    QPointer<ui::TDBaseMF> m_database;
    QPointer<ui::TRectBox> m_rectBox;
};

// Creates the port (owned by the form) and installs it with the editor.
QtExchangePort* installExchangePorts(TKuzMainForm& form, const platform::Settings& settings);

} // namespace zov::kuz::window
