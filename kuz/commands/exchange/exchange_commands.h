#pragma once
// The exchange and output commands of the editor: shapefile, TAB, MIF/MID, KML, GPX and GML
// in and out, Google Earth and Google Maps, the dBase table list, the clipboard, the
// transformation of the selection, and the print, picture and plot windows. Each command
// maps its dialog's answer onto a call of kuz/exchange; the dialogs and windows are reached
// through ExchangePort (the Qt side installs one, tests a fake). Without a port the
// commands that need a dialog do nothing but return to Info.

#include "kuz/exchange/exchange_dialogs.h"

#include <optional>
#include <string>

namespace zov::kuz {
class GeoTransform;
}

namespace zov::kuz::window {

class CommandTable;
class KuzEditor;
class ModeTable;

class ExchangePort {
public:
    virtual ~ExchangePort() = default;
    virtual std::optional<ShapeDialogAnswer> shapeConversion(const ShapeDialogStart& start) = 0;
    virtual std::optional<MifDialogAnswer> mifConversion(const MifDialogStart& start) = 0;
    virtual std::optional<KmlDialogValues> kmlOptions(KuzEditor& editor,
                                                      const KmlDialogValues& start) = 0;
    virtual std::optional<GeoMediaAnswer> geoMediaImport() = 0;
    // A document or address with the desktop's program (the browser, Google Earth); the
    // port says so when the desktop has no program that takes it. `openFile` takes a
    // written file by its name on disk.
    virtual void openDocument(const std::string& fileOrUrl) = 0;
    virtual void openFile(const platform::SystemPath& file) = 0;
    // "&Sæt ind" of a picture: false when the clipboard holds none (the text is taken
    // then); true when it held one, whether it was saved and opened or not.
    virtual bool pastePicture(KuzEditor& editor) {
        (void)editor;
        return false;
    }
    // The clipboard's text as Windows-1252; nothing when it holds none.
    virtual std::optional<std::string> clipboardText() = 0;
    virtual void setClipboardText(const std::string& cp1252) = 0;
    // The windows of the output commands; each returns false when it is not there.
    virtual bool showDatabaseList(KuzEditor& editor) = 0;
    virtual bool openPrintWindow(KuzEditor& editor) = 0;
    virtual bool openPictureWindow(KuzEditor& editor) = 0;
    virtual bool openPlotWindow(KuzEditor& editor) = 0;
    virtual bool saveWindowAsPicture(KuzEditor& editor) = 0;
    virtual bool copyWindowPicture(KuzEditor& editor) = 0;
    virtual bool transformSelection(KuzEditor& editor) = 0;
    virtual bool editHeaderTexts(KuzEditor& editor) = 0;
    // The print area was picked or moved on the map: the open window updates its fields.
    virtual void printAreaChanged(KuzEditor& editor) { (void)editor; }
};

// The Google Maps host (a setting; the paths and keys are fixed).
inline constexpr const char* googleMapsHost = "https://maps.google.com";

// The transformation library of the commands: an installed GeoTransform port (tests), else
// the bound libzovtrf.so.
GeoTransform& exchangeTransform(KuzEditor& editor);

// "&Sæt ind" of a picture once it is saved: the file opens as a background picture, and
// one without a world file waits for its two corners on the map (mode 12/12); the picture
// window's list follows. False when it could not be opened (nothing is left in the
// picture table then).
bool openPastedPicture(KuzEditor& editor, const std::string& file);

// The map modes of the print, picture and plot windows: 1/3 picks the area by two corners,
// 4/3 moves it, 4/4 places it, 12/14 and 12/21 place its north arrow and scale bar; 12/23
// places the pasted text.
void registerExchangeModes(ModeTable& modes);
void registerExchangeCommands(CommandTable& commands);

} // namespace zov::kuz::window
