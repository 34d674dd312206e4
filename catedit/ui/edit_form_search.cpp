// Search, replace, highlight, go-to, macros, the shortcut list, page setup and printing of
// the text editor window.
#include "catedit/ui/edit_form.h"

#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/error_box.h"
#include "base/ui/info_form.h"
#include "catedit/core/search_rules.h"
#include "catedit/ui/catalogue_lexer.h"
#include "catedit/ui/editor_printer.h"
#include "catedit/ui/print_setup_dialog.h"
#include "catedit/ui/search_dialogs.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <Qsci/qscimacro.h>
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTemporaryDir>

namespace zov::catedit {

using namespace zov::platform::literals;
using platform::fromQString;
using platform::toQString;

namespace {

std::string selectedUtf8(QsciScintilla* editor) {
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (end <= start)
        return {};
    const auto data = reinterpret_cast<const char*>(
        editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start));
    return std::string(data, static_cast<std::size_t>(end - start));
}

} // namespace

void TEditForm::Sg1Click() {
    if (!m_find) {
        m_find = new FindDialog(this);
        connect(m_find, &FindDialog::findNext, this, &TEditForm::FindDialog1Find);
    }
    const std::string selected = selectedUtf8(m_editor);
    if (isFindTextCandidate(selected))
        m_find->setFindText(QString::fromStdString(selected));
    m_find->show();
    m_find->raise();
}

void TEditForm::FindDialog1Find() {
    const std::string what = m_find->findText().toStdString();
    const long start = m_editor->hasSelectedText()
                           ? m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)
                           : m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The text in place: a copy of a 100 MB catalogue would cost more than the search.
    const auto at = findWithCase(textView(), what, static_cast<std::size_t>(start));
    if (!at) {
        base::showMessageText("Ikke fundet !");
        return;
    }
    m_editor->setFocus();
    selectRange(static_cast<long>(*at), static_cast<long>(*at + what.size()));
}

void TEditForm::Sgogerstat1Click() {
    if (!m_replace) {
        m_replace = new ReplaceDialog(this);
        connect(m_replace, &ReplaceDialog::findNext, this, &TEditForm::ReplaceDialog1Find);
        connect(m_replace, &ReplaceDialog::replace, this, [this] { ReplaceDialog1Replace(false); });
        connect(m_replace, &ReplaceDialog::replaceAll, this,
                [this] { ReplaceDialog1Replace(true); });
    }
    const std::string selected = selectedUtf8(m_editor);
    if (isFindTextCandidate(selected))
        m_replace->setFindText(QString::fromStdString(selected));
    m_replace->show();
    m_replace->raise();
}

void TEditForm::ReplaceDialog1Find() {
    const std::string what = m_replace->findText().toStdString();
    const std::string_view text = textView();
    std::size_t start = 0;
    if (m_editor->hasSelectedText())
        start = nextCharacter(text, static_cast<std::size_t>(m_editor->SendScintilla(
                                        QsciScintillaBase::SCI_GETSELECTIONSTART)));
    else
        start =
            static_cast<std::size_t>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const auto at = findIgnoringCase(text, what, start);
    m_editor->setFocus();
    if (!at) {
        base::showMessageText("Ikke fundet");
        return;
    }
    selectRange(static_cast<long>(*at), static_cast<long>(*at + what.size()));
}

void TEditForm::ReplaceDialog1Replace(bool all) {
    const std::string what = m_replace->findText().toStdString();
    const std::string with = m_replace->replaceText().toStdString();
    if (what.empty())
        return;
    if (all) {
        // Every occurrence that is there now is replaced once, with case, line 1 included;
        // the single replace's own step would replace the selected one a second time.
        std::string replaced;
        if (replaceAllWithCase(textView(), what, with, replaced) > 0) {
            replaceDocument(replaced);
            setModified(true);
        }
        return;
    }
    const std::string selected = selectedUtf8(m_editor);
    if (!selected.empty() && equalIgnoringCase(selected, what)) {
        m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, with.c_str());
        setModified(true);
    }
    ReplaceDialog1Find();
}

void TEditForm::Fremhv1Click() {
    const std::string selected = selectedUtf8(m_editor);
    const std::string proposal =
        isFindTextCandidate(selected) ? platform::utf8ToCp1252(selected) : std::string(" ");
    const auto answer = platform::ui().promptText("Fremhæv"_cp, "Søg/vis tekst"_cp, proposal);
    if (!answer)
        return;
    std::optional<std::string> current;
    if (m_catalogueLexer->highlight())
        current = platform::utf8ToCp1252(*m_catalogueLexer->highlight());
    const auto next = nextHighlight(*answer, current);
    m_catalogueLexer->setHighlight(next ? std::optional<std::string>(platform::cp1252ToUtf8(*next))
                                        : std::nullopt);
    action(QStringLiteral("Fremhv1"))->setChecked(next.has_value());
}

void TEditForm::Gtil1Click() {
    for (;;) {
        const auto answer = platform::ui().promptInteger("Gå til"_cp, "Gå til linie"_cp, 1);
        if (!answer)
            return;
        if (isValidGoToLine(*answer, lineCount())) {
            setCaret(std::max(1, *answer), 1);
            m_editor->setFocus();
            return;
        }
    }
}

void TEditForm::Makrostart1Click() {
    if (m_recording) {
        m_macro->endRecording();
        m_recording = false;
        m_macroRecorded = true;
        setStatus(0, QStringLiteral("Makro afsluttet..."));
        action(QStringLiteral("Makroafspil1"))->setEnabled(true);
    } else {
        m_macro->startRecording();
        m_recording = true;
        setStatus(0, QStringLiteral("Makro optages..."));
        action(QStringLiteral("Makroafspil1"))->setEnabled(false);
    }
}

void TEditForm::Makroafspil1Click() {
    if (m_macroRecorded && !m_recording)
        m_macro->play();
}

void TEditForm::astaturgenveje1Click() {
    platform::ui().showInfo(shortcutListText());
}

void TEditForm::DefPrintHeader() {
    m_headerItems.clear();
    const auto items = printItems(base::currentDateText(), base::currentTimeText(),
                                  base::settings().currentTaskText);
    for (const auto& item : items)
        m_headerItems.emplace_back(item.header ? QStringLiteral("header")
                                               : QStringLiteral("footer"),
                                   toQString(item.text));
}

namespace {

std::vector<PrintItem> itemsFor(const PrintSettings& settings) {
    if (!settings.headerFooter)
        return {};
    return printItems(base::currentDateText(), base::currentTimeText(),
                      base::settings().currentTaskText);
}

} // namespace

void TEditForm::preparePrinter(EditorPrinter& printer) const {
    printer.setPageSize(m_pageSize);
    printer.setPageOrientation(m_orientation);
    printer.applyMargins();
    printer.fitLines(m_editor);
}

int TEditForm::countPages() const {
    QTemporaryDir scratch;
    EditorPrinter count(m_print, itemsFor(m_print), m_pathName);
    count.setOutputFormat(QPrinter::PdfFormat);
    count.setOutputFileName(scratch.filePath(QStringLiteral("pages.pdf")));
    preparePrinter(count);
    count.printRange(m_editor);
    return std::max(1, count.pagesFormatted());
}

bool TEditForm::printToPdf(const QString& pdfFile) {
    // The line-number margin is printed when it has a width; the page setup decides.
    const int marginWidth = m_editor->marginWidth(0);
    const bool numbers = m_editor->marginLineNumbers(0);
    m_editor->setMarginLineNumbers(0, m_print.lineNumbers);
    m_editor->setMarginWidth(0, m_print.lineNumbers ? QStringLiteral("0000000") : QString());

    // Printed into a private file and put in place whole: no partial PDF over a good one,
    // nothing planted beside it written through.
    const bool ok =
        platform::replaceFromPrivateFile(pdfFile.toStdString(), [this](const std::string& scratch) {
            EditorPrinter printer(m_print, itemsFor(m_print), m_pathName);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(scratch));
            preparePrinter(printer);
            printer.setPageCount(countPages());
            return printer.printRange(m_editor) > 0 || lineCount() == 0;
        });

    m_editor->setMarginLineNumbers(0, numbers);
    m_editor->setMarginWidth(0, marginWidth);
    return ok;
}

void TEditForm::FilePrint() {
    const int marginWidth = m_editor->marginWidth(0);
    const bool numbers = m_editor->marginLineNumbers(0);
    m_editor->setMarginLineNumbers(0, m_print.lineNumbers);
    m_editor->setMarginWidth(0, m_print.lineNumbers ? QStringLiteral("0000000") : QString());

    EditorPrinter printer(m_print, itemsFor(m_print), m_pathName);
    preparePrinter(printer);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        // The paper and orientation chosen in the dialog hold for the next print too.
        m_pageSize = printer.pageLayout().pageSize();
        m_orientation = printer.pageLayout().orientation();
        preparePrinter(printer);
        printer.setPageCount(countPages());
        printer.printRange(m_editor);
    }
    m_editor->setMarginLineNumbers(0, numbers);
    m_editor->setMarginWidth(0, marginWidth);
}

void TEditForm::Printeropstning1Click() {
    EditorPrinter printer(m_print, {}, m_pathName);
    preparePrinter(printer);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_pageSize = printer.pageLayout().pageSize();
    m_orientation = printer.pageLayout().orientation();
}

void TEditForm::Printersetup1Click() {
    TprnFrm1 dialog(this);
    dialog.CheckBox1->setChecked(m_print.headerFooter);
    dialog.EditLeft->setText(QString::number(m_print.left));
    dialog.EditRight->setText(QString::number(m_print.right));
    dialog.EditTop->setText(QString::number(m_print.top));
    dialog.EditBottom->setText(QString::number(m_print.bottom));
    dialog.EditHeader->setText(QString::number(m_print.header));
    dialog.EditFooter->setText(QString::number(m_print.footer));
    dialog.CBLineNumbers->setChecked(m_print.lineNumbers);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::pair<QLineEdit*, int*> margins[] = {
        {dialog.EditLeft, &m_print.left},     {dialog.EditRight, &m_print.right},
        {dialog.EditTop, &m_print.top},       {dialog.EditBottom, &m_print.bottom},
        {dialog.EditHeader, &m_print.header}, {dialog.EditFooter, &m_print.footer},
    };
    bool valid = true;
    for (const auto& [field, value] : margins) {
        const auto number = parseMarginText(fromQString(field->text()));
        if (!number) {
            base::showError("Indtast kun heltal");
            valid = false;
            break;
        }
        *value = *number;
    }
    if (valid) {
        m_print.lineNumbers = dialog.CBLineNumbers->isChecked();
        m_print.headerFooter = dialog.CheckBox1->isChecked();
        if (m_print.headerFooter)
            DefPrintHeader();
        else
            m_headerItems.clear();
    }
    writePrintSettings();
}

} // namespace zov::catedit
