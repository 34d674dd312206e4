// The record-aware commands of the text editor window: editing the caret line in the
// dialog of its record, new point, station, observation and comment lines, re-formatting,
// and the three sorts.
#include "catedit/ui/edit_form.h"

#include "base/core/code_table.h"
#include "base/core/material_line.h"
#include "base/core/text_file.h"
#include "base/ui/code_entry_editor.h"
#include "base/ui/error_box.h"
#include "base/ui/material_editor.h"
#include "catedit/core/line_sorts.h"
#include "catedit/ui/record_dialogs.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QDomDocument>
#include <QFileInfo>
#include <QPushButton>

namespace zov::catedit {

using namespace zov::platform::literals;
using platform::fromQString;
using platform::toQString;

namespace {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

std::string caretLineCp1252(const TEditForm& form) {
    return platform::utf8ToCp1252(form.lineUtf8(form.caretLine()));
}

// The message for lines a formatter could not fit.
void reportTooLong(const std::vector<std::size_t>& lines) {
    if (lines.empty())
        return;
    base::showError(std::string("Koden bliver længere end 10 tegn i "_cp) +
                    base::lineNumbersText(lines) +
                    std::string(lines.size() == 1 ? "; den linie er uændret."_cp
                                                  : "; de linier er uændrede."_cp));
}

} // namespace

void TEditForm::Redigr1Click() {
    const int line = caretLine();
    if (line > lineCount())
        return;
    const std::string text = caretLineCp1252(*this);
    const QString ext = QFileInfo(m_pathName).suffix().toUpper();
    LineRecord& record = lineRecord();
    if (ext == QLatin1String("KOD")) {
        if (codeTableKind() == CodeTableKind::TwoD) {
            base::table_type& entry = base::codeEntryBuffer();
            (void)base::parseCodeTableLine(text, entry);
            fillMissingCodeAttributes(entry);
            base::TredKodfrm dialog(this, entry);
            dialog.setWindowTitle(QStringLiteral("Redigér kodelinie"));
            if (dialog.exec() == QDialog::Accepted) {
                replaceLine(line, base::formatCodeTableLine(entry));
                setModified(true);
            }
        } else if (codeTableKind() == CodeTableKind::ThreeD) {
            base::table_data_3d& entry = base::materialEntryBuffer();
            (void)base::parseMaterialLine(text, entry);
            base::Tred3DKodfrm dialog(this, entry);
            if (dialog.exec() == QDialog::Accepted) {
                replaceLine(line, base::formatMaterialLine(entry));
                setModified(true);
            }
        }
        return;
    }
    switch (lineEditKind(text)) {
    case LineEditKind::Station: {
        record.station = base::StationRecord{};
        (void)base::parseStationRecord(text, record.station);
        TredigerSta dialog(this);
        dialog.setWindowTitle(QStringLiteral("Redigér opstilling"));
        if (dialog.exec() == QDialog::Accepted) {
            replaceLine(line, base::formatStationRecord(record.station).line);
            setModified(true);
        }
        break;
    }
    case LineEditKind::Observation: {
        record.observation = base::ObservationRecord{};
        (void)base::parseObservationRecord(text, record.observation);
        TredigerPoObs dialog(this);
        dialog.formatButton()->setVisible(false);
        showAllFields();
        dialog.setWindowTitle(QStringLiteral("Redigér observation"));
        if (dialog.exec() == QDialog::Accepted) {
            replaceLine(line, base::formatObservationRecord(record.observation).line);
            setModified(true);
        }
        break;
    }
    case LineEditKind::Point: {
        record.point = base::PointRecord{};
        (void)base::parsePointRecord(text, record.point);
        TredigerPunkt dialog(this);
        dialog.formatButton()->setVisible(false);
        showAllFields();
        dialog.setWindowTitle(QStringLiteral("Redigér punkt"));
        if (dialog.exec() == QDialog::Accepted) {
            replaceLine(line, base::formatPointRecord(record.point).line);
            setModified(true);
        }
        break;
    }
    case LineEditKind::Comment: {
        std::string comment;
        (void)base::parseCommentRecord(text, comment);
        TredigerKom dialog(this);
        dialog.setWindowTitle(QStringLiteral("Redigér kommentar"));
        dialog.setMemoLine(comment);
        if (dialog.exec() == QDialog::Accepted) {
            const auto lines = commentLines(dialog.memoLines(), true);
            m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
            replaceLine(line, lines.front());
            insertLines(static_cast<std::size_t>(line),
                        std::vector<std::string>(lines.begin() + 1, lines.end()));
            m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
            setModified(true);
        }
        break;
    }
    case LineEditKind::Text: {
        record.text = base::TextRecord{};
        (void)base::parseTextRecord(text, record.text);
        TredigerTekst dialog(this);
        dialog.setWindowTitle(QStringLiteral("Redigér Tekst"));
        if (dialog.exec() == QDialog::Accepted) {
            replaceLine(line, base::formatTextRecord(record.text).line);
            setModified(true);
        }
        break;
    }
    case LineEditKind::None:
        break;
    }
}

void TEditForm::Nytpunkt1Click() {
    const std::size_t caret = static_cast<std::size_t>(caretLine());
    const std::string text = caretLineCp1252(*this);
    lineRecord().point = newPointStart(text);
    std::size_t index = newPointInsertion(text, caret);
    for (;;) {
        TredigerPunkt dialog(this);
        dialog.setWindowTitle(QStringLiteral("Nyt punkt"));
        dialog.formatButton()->setVisible(true);
        if (dialog.exec() != QDialog::Accepted)
            break;
        insertLines(index, {base::formatPointRecord(lineRecord().point).line});
        setCaret(static_cast<int>(
                     std::min<std::size_t>(index, static_cast<std::size_t>(lineCount()) - 1)) +
                     1,
                 1);
        setModified(true);
        ++index;
    }
    updateLineCountStatus();
}

void TEditForm::Opstilling1Click() {
    lineRecord().station = newStationStart();
    std::size_t index = newStationInsertion(static_cast<std::size_t>(caretLine()));
    for (;;) {
        TredigerSta dialog(this);
        dialog.setWindowTitle(QStringLiteral("Ny opstilling"));
        if (dialog.exec() != QDialog::Accepted)
            break;
        insertLines(index, {base::formatStationRecord(lineRecord().station).line});
        setModified(true);
        ++index;
    }
    updateLineCountStatus();
}

void TEditForm::Polrobs1Click() {
    lineRecord().observation = newObservationStart();
    std::size_t index = newStationInsertion(static_cast<std::size_t>(caretLine()));
    for (;;) {
        TredigerPoObs dialog(this);
        dialog.setWindowTitle(QStringLiteral("Ny observation"));
        dialog.formatButton()->setVisible(true);
        if (dialog.exec() != QDialog::Accepted)
            break;
        insertLines(index, {base::formatObservationRecord(lineRecord().observation).line});
        setModified(true);
        ++index;
    }
    updateLineCountStatus();
}

void TEditForm::Indstkommentar1Click() {
    TredigerKom dialog(this);
    dialog.setWindowTitle(QStringLiteral("Ny kommentar"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::size_t index = newCommentInsertion(static_cast<std::size_t>(caretLine()),
                                                  dialog.insertBefore()->isChecked());
    const auto lines = commentLines(dialog.memoLines(), false);
    insertLines(index, lines);
    setCaret(static_cast<int>(index + lines.size()) + 1, 1);
    setModified(true);
    updateLineCountStatus();
}

void TEditForm::Formatering1Click() {
    setStatus(0, QStringLiteral("Vent ..."));
    QApplication::processEvents();
    if (isXmlKind(fromQString(m_pathName))) {
        QDomDocument document;
        QString message;
        int errorLine = 0;
        int errorColumn = 0;
        const std::string held = textUtf8();
        if (!document.setContent(
                QString::fromUtf8(held.data(), static_cast<qsizetype>(held.size())), &message,
                &errorLine, &errorColumn)) {
            base::showError(fromQString(QStringLiteral("XML-fejl i linie %1, kolonne %2: %3")
                                            .arg(errorLine)
                                            .arg(errorColumn)
                                            .arg(message)));
            setStatus(0, QStringLiteral("OK ..."));
            return;
        }
        QString pretty = document.toString(2);
        if (m_lineEnd != "\n")
            pretty.replace(QLatin1Char('\n'), QString::fromStdString(m_lineEnd));
        replaceDocument(pretty.toStdString());
    } else {
        auto lines = documentLines();
        if (!lines) {
            setStatus(0, QStringLiteral("OK ..."));
            return;
        }
        const ReformatOutcome outcome = reformatLines(*lines);
        replaceDocumentLines(*lines);
        if (!outcome.keptLines.empty())
            base::showError(
                std::string("Formatering: "_cp) + base::lineNumbersText(outcome.keptLines) +
                std::string(outcome.keptLines.size() == 1 ? " kan ikke læses og er uændret"_cp
                                                          : " kan ikke læses og er uændrede"_cp) +
                base::linesInAllText(outcome.keptLines) + ".");
    }
    setModified(true);
    setStatus(0, QStringLiteral("OK ..."));
}

// The sorts read the text in place and build the sorted text once; the status texts and
// their event processing come first, as the views into the text must not see an edit.
void TEditForm::Punktnr1Click() {
    setStatus(0, QStringLiteral("Sorterer ..."));
    QApplication::processEvents();
    HeldLines held;
    if (!documentLineViews(held))
        return;
    std::vector<std::size_t> order;
    if (const auto error = pointNumberOrder(held.lines, order)) {
        base::showError(*error);
        return;
    }
    replaceDocumentInOrder(held, order);
    setStatus(0, QStringLiteral("Data Sorteret ..."));
    setModified(true);
}

void TEditForm::Kode1Click() {
    if (lineCount() <= 1)
        return;
    BusyCursor busy;
    for (const char* dots : {"Forbereder .", "Forbereder ..", "Forbereder ..."}) {
        setStatus(0, QLatin1String(dots));
        QApplication::processEvents();
    }
    setStatus(0, QStringLiteral("Sorterer ..."));
    QApplication::processEvents();
    HeldLines held;
    if (!documentLineViews(held))
        return;
    const std::vector<std::size_t> order = codeOrder(held.lines);
    setStatus(0, QStringLiteral("Sortering afsluttes ."));
    replaceDocumentInOrder(held, order);
    setStatus(0, QStringLiteral("Data Sorteret ..."));
    setModified(true);
}

void TEditForm::Kode21Click() {
    BusyCursor busy;
    for (const char* dots : {"Forbereder .", "Forbereder .."}) {
        setStatus(0, QLatin1String(dots));
        QApplication::processEvents();
    }
    setStatus(0, QStringLiteral("Sorterer ..."));
    HeldLines held;
    if (!documentLineViews(held))
        return;
    std::deque<std::string> rewritten;
    std::vector<std::size_t> order;
    const auto tooLong = codeSuffixOrder(held.lines, rewritten, order);
    setStatus(0, QStringLiteral("Sortering afsluttes ."));
    replaceDocumentInOrder(held, order);
    setStatus(0, QStringLiteral("Data Sorteret ..."));
    setModified(true);
    reportTooLong(tooLong);
}

} // namespace zov::catedit
