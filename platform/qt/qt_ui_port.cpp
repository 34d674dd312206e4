#include "platform/qt/qt_ui_port.h"

#include "platform/qt/qt_text.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace zov::platform {

namespace {

// The window paints while work runs; the user's clicks and keys wait until the work has
// finished, since a command run inside it would find its points half made, or free them
// under it. The window system keeps the input it was given meanwhile in its own queue and
// looks at that queue again only when woken: the wake-up left here brings the input in as
// soon as the work is over.
void paintHoldingInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

// The window a message belongs over: the active one, else the modal one, else the program's
// main window. Between two windows (a progress window just closed and the main window not
// active again yet) there is no active window, and a box without a parent opens loose
// somewhere on the screen.
QWidget* dialogParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    return nullptr;
}

void setUpBox(QMessageBox& box, const QString& caption, std::string_view text,
              QMessageBox::Icon icon) {
    box.setWindowTitle(caption);
    box.setIcon(icon);
    // Messages hold "<" and ">" ("KUZ <Punktkatalog>"); they are never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(toQString(text));
}

void showLossyWarning() {
    QMessageBox box(dialogParent());
    setUpBox(box, uitext::infoCaption, {}, QMessageBox::Warning);
    box.setText(uitext::lossyText);
    QPushButton* ok = box.addButton(uitext::ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.exec();
}

std::string numberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class T> std::optional<T> parseNumber(const QString& text) {
    const std::string s = fromQString(text.trimmed());
    if (s.empty())
        return std::nullopt;
    const char* first = s.data();
    if (*first == '+' && s.size() > 1)
        ++first;
    T value{};
    const auto result = std::from_chars(first, s.data() + s.size(), value);
    if (result.ec != std::errc() || result.ptr != s.data() + s.size())
        return std::nullopt;
    return value;
}

// The prompt window: a label, the answer field, the Enter hint and OK/Afbryd. A numeric
// answer turns a typed comma into a period and is checked before the window closes.
class PromptDialog final : public QDialog {
public:
    PromptDialog(QWidget* parent, const QString& caption, const QString& label,
                 const QString& initial, bool numeric, std::function<bool(const QString&)> valid)
        : QDialog(parent), m_valid(std::move(valid)) {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        auto* prompt = new QLabel(label, this);
        prompt->setTextFormat(Qt::PlainText);
        prompt->setWordWrap(label.size() > 20);
        layout->addWidget(prompt);
        m_edit = new QLineEdit(initial, this);
        m_edit->selectAll();
        if (numeric)
            connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
                if (!text.contains(QLatin1Char(',')))
                    return;
                const int cursor = m_edit->cursorPosition();
                m_edit->setText(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
                m_edit->setCursorPosition(cursor);
            });
        layout->addWidget(m_edit);
        auto* hint = new QLabel(uitext::promptHint, this);
        hint->setTextFormat(Qt::PlainText);
        layout->addWidget(hint);
        auto* buttons = new QDialogButtonBox(this);
        m_ok = buttons->addButton(uitext::ok, QDialogButtonBox::AcceptRole);
        buttons->addButton(uitext::abort, QDialogButtonBox::RejectRole);
        m_ok->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        m_edit->setFocus();
    }

    QString answer() const { return m_edit->text(); }
    QPushButton* okButton() const { return m_ok; }

    void done(int result) override {
        if (result == Accepted && m_valid && !m_valid(answer())) {
            QMessageBox box(this);
            setUpBox(box, uitext::errorCaption, {}, QMessageBox::Critical);
            box.setText(uitext::numericError);
            box.setDefaultButton(box.addButton(uitext::ok, QMessageBox::AcceptRole));
            box.exec();
            m_edit->selectAll();
            m_edit->setFocus();
            return;
        }
        QDialog::done(result);
    }

private:
    std::function<bool(const QString&)> m_valid;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace

void pointAtWhenShown(QAbstractButton* button) {
    if (!button || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QTimer::singleShot(0, button, [button] {
        if (button->isVisible())
            QCursor::setPos(button->mapToGlobal(button->rect().center()));
    });
}

void fitWindowToText(QWidget& window, QPlainTextEdit& memo, QSize largest) {
    const QFontMetrics metrics(memo.font());
    const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The frame and the document's margin on both sides, and a character's room at the end
    // of the longest line and half a line's below the last, as the text's layout takes.
    const int margins = 2 * (memo.frameWidth() + int(memo.document()->documentMargin()));
    const int scrollBar = memo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &memo);
    const QSize text(width + margins + metrics.averageCharWidth(),
                     int(lines.size()) * metrics.lineSpacing() + margins +
                         metrics.lineSpacing() / 2);
    // The memo at exactly the text's size gives the window's size around it; a short text
    // may take it below its usual least size.
    const QSize minimum = memo.minimumSize().expandedTo(text.boundedTo(memo.minimumSizeHint()));
    const QSize maximum = memo.maximumSize();
    memo.setFixedSize(text);
    QSize size = window.sizeHint();
    if (size.height() > largest.height()) // a vertical scroll bar takes width
        size.rwidth() += scrollBar;
    if (size.width() > largest.width()) // a horizontal one takes height
        size.rheight() += scrollBar;
    memo.setMinimumSize(minimum);
    memo.setMaximumSize(maximum);
    window.resize(size.boundedTo(largest));
    // The memo got its scroll bars when it was small, and each bar takes the room that
    // would make the other needless: off until the window is shown at its size, then as
    // the text needs them.
    memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTimer::singleShot(0, &memo, [&memo] {
        memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        memo.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    });
}

namespace {
bool g_errorMessagesSuppressed = false;
} // namespace

bool errorMessagesSuppressed() {
    return g_errorMessagesSuppressed;
}
void setErrorMessagesSuppressed(bool suppressed) {
    g_errorMessagesSuppressed = suppressed;
}

QtUiPort::QtUiPort() = default;
QtUiPort::~QtUiPort() = default;

bool QtUiPort::showErrorBox(std::string_view text, bool offerSilence) {
    if (g_errorMessagesSuppressed)
        return true;
    QMessageBox box(dialogParent());
    setUpBox(box, uitext::errorCaption, text, QMessageBox::Critical);
    QPushButton* ok = box.addButton(uitext::ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    QCheckBox* silence = nullptr;
    if (offerSilence) {
        silence = new QCheckBox(uitext::silenceErrors, &box);
        box.setCheckBox(silence);
        QObject::connect(silence, &QCheckBox::toggled,
                         [](bool on) { g_errorMessagesSuppressed = on; });
    }
    pointAtWhenShown(ok);
    box.exec();
    return silence && silence->isChecked();
}

void QtUiPort::showError(std::string_view text) {
    showErrorBox(text, false);
}

bool QtUiPort::showErrorOfferingSilence(std::string_view text) {
    return showErrorBox(text, true);
}

void QtUiPort::showInfo(std::string_view text, std::string_view caption) {
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(caption.empty() ? uitext::infoCaption : toQString(caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* memo = new QPlainTextEdit(toQString(text), &dialog);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    memo->setFont(font);
    layout->addWidget(memo);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(uitext::ok, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    fitWindowToText(dialog, *memo, {640, 420});
    pointAtWhenShown(ok);
    dialog.exec();
}

void QtUiPort::showMessage(std::string_view text, std::string_view caption) {
    QMessageBox box(dialogParent());
    setUpBox(box, caption.empty() ? QGuiApplication::applicationDisplayName() : toQString(caption),
             text, QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(uitext::ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    pointAtWhenShown(ok);
    box.exec();
}

bool QtUiPort::accept(std::string_view text) {
    QMessageBox box(dialogParent());
    setUpBox(box, uitext::acceptCaption, text, QMessageBox::Question);
    QPushButton* yes = box.addButton(uitext::yes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(uitext::no, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    pointAtWhenShown(yes);
    box.exec();
    return box.clickedButton() == yes;
}

ConfirmAnswer QtUiPort::confirm(std::string_view text) {
    QMessageBox box(dialogParent());
    setUpBox(box, uitext::confirmCaption, text, QMessageBox::Question);
    QPushButton* yes = box.addButton(uitext::yes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(uitext::no, QMessageBox::NoRole);
    QPushButton* abort = box.addButton(uitext::abort, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(abort);
    pointAtWhenShown(yes);
    box.exec();
    if (box.clickedButton() == yes)
        return ConfirmAnswer::Yes;
    if (box.clickedButton() == no)
        return ConfirmAnswer::No;
    return ConfirmAnswer::Cancel;
}

std::optional<QString> QtUiPort::promptLine(std::string_view caption, std::string_view label,
                                            const QString& initial, bool numeric,
                                            const std::function<bool(const QString&)>& valid) {
    PromptDialog dialog(dialogParent(),
                        caption.empty() ? uitext::promptCaption : toQString(caption),
                        toQString(label), initial, numeric, valid);
    pointAtWhenShown(dialog.okButton());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

std::optional<std::string> QtUiPort::promptText(std::string_view caption, std::string_view label,
                                                std::string_view initial) {
    const auto answer = promptLine(caption, label, toQString(initial), false, {});
    if (!answer)
        return std::nullopt;
    bool lossy = false;
    std::string text = fromQString(*answer, &lossy);
    if (lossy)
        showLossyWarning();
    return text;
}

std::optional<int> QtUiPort::promptInteger(std::string_view caption, std::string_view label,
                                           int initial) {
    const auto answer =
        promptLine(caption, label, QString::number(initial), true,
                   [](const QString& text) { return parseNumber<int>(text).has_value(); });
    if (!answer)
        return std::nullopt;
    return parseNumber<int>(*answer);
}

std::optional<double> QtUiPort::promptReal(std::string_view caption, std::string_view label,
                                           double initial) {
    const auto answer =
        promptLine(caption, label, QString::fromStdString(numberText(initial)), true,
                   [](const QString& text) { return parseNumber<double>(text).has_value(); });
    if (!answer)
        return std::nullopt;
    return parseNumber<double>(*answer);
}

std::optional<int> QtUiPort::choose(std::string_view caption, const std::vector<std::string>& items,
                                    int initial) {
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(caption.empty() ? uitext::chooseCaption : toQString(caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* group = new QGroupBox(uitext::chooseCaption, &dialog);
    auto* groupLayout = new QVBoxLayout(group);
    auto* buttonGroup = new QButtonGroup(&dialog);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(toQString(items[i]), group);
        buttonGroup->addButton(radio, static_cast<int>(i));
        groupLayout->addWidget(radio);
        if (static_cast<int>(i) == initial)
            radio->setChecked(true);
    }
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(uitext::ok, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    pointAtWhenShown(ok);
    if (dialog.exec() != QDialog::Accepted || buttonGroup->checkedId() < 0)
        return std::nullopt;
    return buttonGroup->checkedId();
}

QString QtUiPort::fileDialogFilter(std::string_view filter) {
    const QStringList parts = toQString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        // A caption that ends in its own "(...)" loses it: the dialog shows the patterns
        // (in both letter cases) after the caption once.
        QString caption = parts[i].trimmed();
        if (caption.endsWith(QLatin1Char(')')) && caption.contains(QLatin1Char('(')))
            caption = caption.left(caption.lastIndexOf(QLatin1Char('('))).trimmed();
        const QString patternText = i + 1 < parts.size() ? parts[i + 1] : QString();
        if (caption.isEmpty() && patternText.trimmed().isEmpty())
            continue;
        QStringList patterns;
        const auto add = [&patterns](const QString& p) {
            if (!p.isEmpty() && !patterns.contains(p))
                patterns.push_back(p);
        };
        for (QString pattern : patternText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            add(pattern);
            add(pattern.toLower());
            add(pattern.toUpper());
        }
        if (patterns.isEmpty())
            patterns.push_back(QStringLiteral("*"));
        entries.push_back(caption + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                          QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

namespace {

// The size, type and date columns of the file dialog in Danish whatever the locale: Qt
// writes the size with the locale's units ("bytes" even under da_DK), the type from the
// desktop's MIME names ("Folder", "unknown" under a C locale) and the date in the
// locale's form.
class DanishFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : danishFileSize(info.size());
        case 2:
            return danishFileType(info);
        default:
            return info.lastModified().toString(QStringLiteral("dd-MM-yyyy HH:mm"));
        }
    }
    // The column heads too ("Name", "Size" … under any locale without Qt's translations).
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const heads[] = {"Navn", "Størrelse", "Type", "Ændringsdato"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(heads[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

QString danishFileSize(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 byte").arg(bytes);
    static const char* const units[] = {"kB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString danishFileType(const QFileInfo& info) {
    if (info.isDir())
        return info.isRoot() ? QStringLiteral("Drev") : QStringLiteral("Mappe");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("Fil") : suffix.toUpper() + QStringLiteral("-fil");
}

void fitFileDialogColumns(QFileDialog& dialog) {
    // The dialog builds its views when its options are set; the non-native one is the
    // one whose columns can be fitted.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Filnavn:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Filtype:"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Søg i:"));
    dialog.setProxyModel(new DanishFileColumns(&dialog));
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column <= 3; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 420));
}

std::optional<std::string> QtUiPort::selectFile(const FileRequest& request) {
    QFileDialog dialog(
        dialogParent(), toQString(request.caption),
        QString::fromUtf8(request.folder.data(), static_cast<qsizetype>(request.folder.size())));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filter = fileDialogFilter(request.filter);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(toQString(request.defaultExtension));
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    dialog.setLabelText(QFileDialog::Accept,
                        request.save ? QStringLiteral("&Gem") : QStringLiteral("&Åbn"));
    dialog.setLabelText(QFileDialog::Reject, uitext::abort);
    fitFileDialogColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

void QtUiPort::beginWait(std::string_view text) {
    ++m_waitDepth;
    if (!m_waitWindow) {
        m_waitWindow = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                              Qt::WindowStaysOnTopHint);
        m_waitWindow->setWindowTitle(uitext::infoCaption);
        auto* layout = new QVBoxLayout(m_waitWindow.get());
        auto* label = new QLabel(m_waitWindow.get());
        label->setObjectName(QStringLiteral("waitText"));
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        auto* busy = new QProgressBar(m_waitWindow.get());
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        layout->addWidget(busy);
    }
    auto* label = m_waitWindow->findChild<QLabel*>(QStringLiteral("waitText"));
    label->setText(toQString(text));
    label->setVisible(!text.empty());
    m_waitWindow->adjustSize();
    const QWidget* over = QApplication::activeWindow();
    const QRect area = over ? over->frameGeometry()
                            : (QGuiApplication::primaryScreen()
                                   ? QGuiApplication::primaryScreen()->availableGeometry()
                                   : QRect());
    if (area.isValid())
        m_waitWindow->move(area.center() - m_waitWindow->rect().center());
    m_waitWindow->show();
    paintHoldingInput();
}

void QtUiPort::endWait() {
    if (m_waitDepth == 0)
        return;
    if (--m_waitDepth == 0 && m_waitWindow)
        m_waitWindow->hide();
}

void QtUiPort::processEvents() {
    // Long scans call this between their steps to repaint and show their status.
    paintHoldingInput();
}

void QtUiPort::setStatus(int panel, std::string_view text) {
    if (m_statusSink)
        m_statusSink(panel, toQString(text));
}

} // namespace zov::platform
