#pragma once
// The .xlsx backend of the spreadsheet sink (libxlsxwriter): a workbook of one sheet
// "Ark1" is built in memory and written on close to a temporary file beside the target,
// which is renamed into place only when the whole file was written; then the opener
// (the desktop's default program for the file, in the program) shows it. A failure at
// any step leaves an existing file of that name as it was.

#include "companions/core/spreadsheet_sink.h"

#include <map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace zov::companions {

class XlsxSink : public SpreadsheetSink {
public:
    // Called with the file-system name of each workbook written.
    using Opener = std::function<void(const std::string& path)>;

    XlsxSink();
    ~XlsxSink() override;
    XlsxSink(const XlsxSink&) = delete;
    XlsxSink& operator=(const XlsxSink&) = delete;

    // The file the next workbook is written to (file-system name).
    void setWorkbookFile(const std::string& path) { m_target = path; }
    const std::string& workbookFile() const { return m_target; }
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    bool connect() override;
    void disconnect() override;
    bool connected() const override { return m_connected; }
    void startNewWorkbook() override;
    void finishNewWorkbook() override {}
    void close() override;
    void discard() override;
    void putText(int row, int column, std::string_view text) override;
    void putNumber(int row, int column, double value) override;

    bool workbookOpen() const { return m_workbook != nullptr; }

private:
    void checkCell(int row, int column) const;
    lxw_format* numberFormat();
    void removeTemporary();

    bool m_connected = false;
    std::string m_target;
    std::string m_temporary;
    Opener m_opener;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::map<int, lxw_format*> m_formats;
};

// The file a new workbook for `catalogue` goes to: the catalogue's name with ".xlsx" in
// its folder; with `keepExisting`, the first of "<name> (2).xlsx", "<name> (3).xlsx" ...
// that does not exist yet when that one does.
std::string workbookFileFor(const std::string& catalogue, bool keepExisting);

} // namespace zov::companions
