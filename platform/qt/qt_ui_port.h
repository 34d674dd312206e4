#pragma once
// The user-interface port of the Qt programs: Qt dialogs with our own Danish texts and
// captions, Windows-1252 converted at this boundary. A program installs one at start-up
// (ScopedUiPort) after creating its QApplication.

#include "platform/ui_port.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QFileDialog;
class QFileInfo;
class QPlainTextEdit;
class QWidget;

namespace zov::platform {

// Button texts and captions, kept here so every dialog of the port uses the same words.
namespace uitext {
inline const QString ok = QStringLiteral("&OK");
inline const QString yes = QStringLiteral("&Ja");
inline const QString no = QStringLiteral("&Nej");
inline const QString abort = QStringLiteral("&Afbryd");
inline const QString errorCaption = QStringLiteral("ZOV Fejl !");
inline const QString acceptCaption = QStringLiteral("ZOV Accept");
inline const QString confirmCaption = QStringLiteral("Bekræft");
inline const QString infoCaption = QStringLiteral("KUZ INFO");
inline const QString chooseCaption = QStringLiteral("Valg");
inline const QString promptCaption = QStringLiteral("Indtast");
inline const QString silenceErrors = QStringLiteral("Vis ikke flere fejlmeddelelser for funktion");
inline const QString promptHint = QStringLiteral("Afslut indtastning med <ENTER>");
inline const QString numericError = QStringLiteral("Fejl i numerisk input !");
inline const QString lossyText =
    QStringLiteral("Tegn, som ikke findes i tegnsættet Windows-1252, er erstattet med ?");
} // namespace uitext

// Qt's file dialog as the suite shows it: the labels "Filnavn:", "Filtype:" and "Søg i:",
// the size, type and date columns in Danish
// whatever the locale, each wide enough for its texts at the dialog's default size (Qt's
// default cuts the date to "16.12.2…" and the size and type columns too).
void fitFileDialogColumns(QFileDialog& dialog);
// A file's size as the dialog shows it ("512 byte", "2,9 kB": units of 1024) and its type
// ("Mappe", "PKT-fil", "Fil").
QString danishFileSize(qint64 bytes);
QString danishFileType(const QFileInfo& info);

// The Windows programs moved the pointer onto the default button of their small dialogs:
// once the dialog is shown, the pointer goes onto the button's centre. Only X11 lets a
// program place the pointer; elsewhere the dialog stays as it is.
void pointAtWhenShown(QAbstractButton* button);

// Sizes a window around its read-only text: wide enough for the longest line and tall
// enough for the lines, within `largest` (beyond it the text scrolls), so a one-line
// message gets a small window instead of a large, mostly empty one.
void fitWindowToText(QWidget& window, QPlainTextEdit& memo, QSize largest);

// While set, error boxes show nothing: the error box's check box sets it at once when
// ticked (and clears it when unticked); a map redraw or the start of a command clears it,
// so a silence lasts for the rest of the current command.
bool errorMessagesSuppressed();
void setErrorMessagesSuppressed(bool suppressed);

// The base library derives its own port from this one (its prompt window with history).
class QtUiPort : public UiPort {
public:
    QtUiPort();
    ~QtUiPort() override;

    // Where setStatus goes (the main window's status panels); without it the texts are dropped.
    void setStatusSink(std::function<void(int panel, const QString& text)> sink) {
        m_statusSink = std::move(sink);
    }

    void showError(std::string_view text) override;
    bool showErrorOfferingSilence(std::string_view text) override;
    void showInfo(std::string_view text, std::string_view caption = {}) override;
    void showMessage(std::string_view text, std::string_view caption = {}) override;
    bool accept(std::string_view text) override;
    ConfirmAnswer confirm(std::string_view text) override;
    std::optional<std::string> promptText(std::string_view caption, std::string_view label,
                                          std::string_view initial) override;
    std::optional<int> promptInteger(std::string_view caption, std::string_view label,
                                     int initial) override;
    std::optional<double> promptReal(std::string_view caption, std::string_view label,
                                     double initial) override;
    std::optional<int> choose(std::string_view caption, const std::vector<std::string>& items,
                              int initial) override;
    std::optional<std::string> selectFile(const FileRequest& request) override;
    void beginWait(std::string_view text) override;
    void endWait() override;
    void processEvents() override;
    void setStatus(int panel, std::string_view text) override;

    // The file dialog's filter for the suite's "Caption|pat;pat|..." form:
    // "Caption (pat pat);;...", "*.*" as "*", and each pattern also in the other letter
    // case, since projects from Windows hold both.
    static QString fileDialogFilter(std::string_view filter);

private:
    std::optional<QString> promptLine(std::string_view caption, std::string_view label,
                                      const QString& initial, bool numeric,
                                      const std::function<bool(const QString&)>& valid);
    bool showErrorBox(std::string_view text, bool offerSilence);

    std::function<void(int, const QString&)> m_statusSink;
    std::unique_ptr<QWidget> m_waitWindow;
    int m_waitDepth = 0;
};

} // namespace zov::platform
