#pragma once
// The result list: a page-formatted text that measuring and construction commands
// write their results into while it is open, offered for saving when it is closed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;

// The kelu.par settings of the list.
struct ResultListSettings {
    int linesPerPage = 60;               // entry 10
    std::string pageMode = "N";          // entry 35: "J" or "S1" break pages
    int coordinateDecimals = 3;          // entry 7
    int heightDecimals = 3;              // entry 123
    std::string resultExtension = "res"; // entry 153
    std::string angleUnit;               // entry 1
    std::string coordinateSystem;        // entry 2
};

class ResultList {
public:
    ResultListSettings settings;

    bool resultListOpen() const { return m_open; }
    bool resultListActive() const { return m_active; }
    // "&Aktiv" of the result menu switches taking lines off and on while open.
    void setActive(bool active) { m_active = m_open && active; }
    const std::vector<std::string>& resultLines() const { return m_lines; }
    const std::string& resultFile() const { return m_resultFile; }
    int resultPage() const { return m_page; }

    // Opens the list and writes the file-info report of the model's catalogue.
    void writeFileInfo(const Model& model);
    // A line; in page mode a new page starts first when `newPage` or the page is full.
    void writeResultLine(std::string_view text, bool newPage = false);
    // A point: the optional text on a line of its own, then "# " + number and the
    // coordinates and height (the second negated for the axis order "NE").
    void writeResultPoint(const std::optional<std::string>& text, std::string_view number,
                          double height, double first, double second, std::string_view axisOrder);
    // The block header of a command; returns the function name.
    std::string writeResultHeader(std::string_view name);
    void writeResultRule();
    // Offers the lines for saving ("Resultat fil", proposing <task>.<extension>), then
    // closes the list and discards its lines. False when a chosen file could not be written.
    bool closeResultList(std::string_view task);

private:
    void store(std::string_view text);
    void pageHeader();
    bool pageMode() const { return settings.pageMode == "J" || settings.pageMode == "S1"; }

    std::vector<std::string> m_lines;
    bool m_open = false;
    bool m_active = false;
    std::string m_resultFile;
    int m_lineOnPage = 1;
    int m_page = 1;
};

} // namespace zov::kuz
