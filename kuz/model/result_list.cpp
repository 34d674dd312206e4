#include "kuz/model/result_list.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/model.h"
#include "platform/atomic_file.h"
#include "platform/ui_port.h"

namespace zov::kuz {

namespace {
const std::string rule(60, '-');
const std::string leftColumn(40, ' ');
} // namespace

void ResultList::store(std::string_view text) {
    m_lines.push_back("       " + base::trimTrailingBlanks(text));
    ++m_lineOnPage;
}

void ResultList::pageHeader() {
    store(rule);
    std::string title = base::padRight("ZOV Grafisk Editor, version: 2017.03.01", 80);
    title.insert(51, "Side: " + base::padLeft(std::to_string(m_page), 3));
    store(title);
    store(rule);
}

void ResultList::writeFileInfo(const Model& model) {
    m_lines.clear();
    m_lineOnPage = 1;
    m_page = 1;
    m_open = true;
    m_active = true;
    pageHeader();
    store(leftColumn + "Dato : " + base::currentDateText());
    store(leftColumn + "Tid  : " + base::currentTimeText());
    store(leftColumn + "Init.: ");
    store(leftColumn + "Jnr. : ");
    store("");
    store(rule);
    // The listing is Windows-1252: the name as the file can hold it, said when it cannot.
    store("Katalog          : " + base::nameForFile(model.catalogueFile));
    store("Antal punkter    : " + base::padLeft(std::to_string(model.pointCount), 6));
    store("Gradsystem       : " + settings.angleUnit);
    store("Koordinatsystem  : " + settings.coordinateSystem);
    store(rule);
    store(" ");
}

void ResultList::writeResultLine(std::string_view text, bool newPage) {
    if (!m_open || !m_active)
        return;
    if (pageMode() && (newPage || m_lineOnPage > settings.linesPerPage)) {
        ++m_page;
        m_lineOnPage = 0;
        pageHeader();
    }
    store(text);
}

void ResultList::writeResultPoint(const std::optional<std::string>& text, std::string_view number,
                                  double height, double first, double second,
                                  std::string_view axisOrder) {
    if (!m_open || !m_active)
        return;
    if (axisOrder == "NE" && !base::isUndefinedReal(second))
        second = -second;
    if (text)
        writeResultLine(base::trimTrailingBlanks(*text));
    std::string line = "# " + base::padRight(number, 12) + " ";
    for (const double c : {first, second})
        if (!base::isUndefinedReal(c))
            base::appendReal(line, c, 12, settings.coordinateDecimals);
    if (!base::isUndefinedReal(height))
        base::appendReal(line, height, 12, settings.heightDecimals);
    writeResultLine(line);
}

std::string ResultList::writeResultHeader(std::string_view name) {
    writeResultLine(" ");
    writeResultLine(" ");
    writeResultLine("Funktion: " + std::string(name));
    writeResultLine(" ");
    return std::string(name);
}

void ResultList::writeResultRule() {
    writeResultLine(rule);
}

bool ResultList::closeResultList(std::string_view task) {
    if (!m_open)
        return true;
    bool ok = true;
    platform::FileRequest request;
    request.caption = "Resultat fil";
    request.fileName = base::trimBlanks(task) + "." + settings.resultExtension;
    request.defaultExtension = settings.resultExtension;
    request.save = true;
    if (const auto chosen = platform::ui().selectFile(request)) {
        m_resultFile = *chosen;
        std::string bytes;
        for (const std::string& line : m_lines) {
            bytes += line;
            bytes += "\r\n";
        }
        std::string error;
        ok = platform::writeFileAtomically(*chosen, bytes, &error);
        if (!ok)
            platform::ui().showError(error);
    }
    m_open = false;
    m_active = false;
    m_lines.clear();
    return ok;
}

} // namespace zov::kuz
