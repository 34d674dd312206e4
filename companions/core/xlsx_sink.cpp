/*
 * Writes a one-sheet .xlsx workbook under a hidden temporary name in the target's folder and puts
 * it in place only when it is complete. Starting a workbook creates the temporary file and the
 * sheet, the put methods hand cells to libxlsxwriter, and closing has the library write the file,
 * syncs it and renames it over the target. The workbook, sheet, formats and temporary name belong
 * together: they are filled by a start and emptied by a close or a discard, so an old target
 * survives a failure before the rename.
 */
#include "companions/core/xlsx_sink.h"

#include "platform/cp1252.h"
#include "platform/system_error_text.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::companions {

using namespace platform::literals;

namespace {

// libxlsxwriter prints the numbers of the sheet's XML with printf, which follows the
// locale once the program has set it (Qt does, at start): under da_DK 12.5 became
// "12,5", a file no reader accepts. The XML is written with this thread in the C locale.
class ClassicNumbers {
public:
    // uselocale changes the calling thread only, so other threads keep their number format. If
    // newlocale fails, the locale is left as it was and the destructor does nothing.
    ClassicNumbers() : m_c(newlocale(LC_NUMERIC_MASK, "C", nullptr)) {
        if (m_c)
            m_previous = uselocale(m_c);
    }
    ~ClassicNumbers() {
        if (m_c) {
            // The old locale goes back first, because a locale still in use must not be freed.
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    // A copy would free the same locale twice.
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t m_c;
    locale_t m_previous = nullptr;
};

std::string nameText(const std::string& path) {
    return platform::utf8ToCp1252(path);
}

// The path is UTF-8 and is converted here; the reason is added unchanged, so callers pass it as
// Windows-1252.
SpreadsheetError writeError(const std::string& path, const std::string& reason) {
    return SpreadsheetError(std::string("Regnearket "_cp) + nameText(path) +
                            std::string(" kan ikke skrives ! ("_cp) + reason + ")");
}

// libxlsxwriter's texts of its failures are English.
std::string xlsxErrorText(lxw_error e) {
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return std::string("der er ikke hukommelse nok"_cp);
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return std::string("en midlertidig fil kan ikke skrives eller læses"_cp);
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return std::string("filen kan ikke pakkes"_cp);
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return std::string("teksten er for lang til en celle"_cp);
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return std::string("cellen ligger uden for regnearket"_cp);
    default:
        return std::string("fejl nr. "_cp) + std::to_string(static_cast<int>(e)) +
               " i regnearksbiblioteket";
    }
}

} // namespace

XlsxSink::XlsxSink() = default;

// A workbook that was never closed leaves no temporary file behind.
XlsxSink::~XlsxSink() {
    discard();
}

bool XlsxSink::connect() {
    m_connected = true;
    return true;
}

void XlsxSink::disconnect() {
    discard();
    m_connected = false;
}

void XlsxSink::startNewWorkbook() {
    // An earlier workbook that was not closed is dropped here, so there is one temporary file at
    // most.
    discard();
    if (m_target.empty())
        throw SpreadsheetError(std::string("Der er ikke valgt en fil til regnearket"_cp));
    const std::filesystem::path target(m_target);
    // The same folder keeps the later rename within one file system. For /data/a.xlsx the pattern
    // is /data/.a.xlsx.XXXXXX, and mkstemp replaces the X's in the string itself.
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw writeError(m_target, platform::systemErrorText(errno));
    ::close(fd);
    // Stored before the library is called, so that the discard below can remove the file if the
    // workbook or sheet cannot be made.
    m_temporary = pattern;
    lxw_workbook_options options{};
    m_workbook = workbook_new_opt(m_temporary.c_str(), &options);
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, "Ark1");
    if (!m_workbook || !m_sheet) {
        discard();
        throw writeError(m_target, std::string("ikke nok hukommelse"_cp));
    }
    resetActiveCell();
}

void XlsxSink::checkCell(int row, int column) const {
    if (!m_workbook)
        throw SpreadsheetError(std::string("Der er ikke startet et regneark"_cp));
    // The limits are counts and the rows and columns here start at 1, so the limit itself is still
    // a valid cell; the library counts from 0, hence the subtraction in the put methods.
    if (row < 1 || row > static_cast<int>(LXW_ROW_MAX) || column < 1 ||
        column > static_cast<int>(LXW_COL_MAX))
        throw SpreadsheetError(std::string("Cellen R"_cp) + std::to_string(row) + "C" +
                               std::to_string(column) +
                               std::string(" ligger uden for regnearket (højst 1048576 rækker "
                                           "og 16384 kolonner)"_cp));
}

void XlsxSink::putText(int row, int column, std::string_view text) {
    checkCell(row, column);
    // The library takes UTF-8.
    const std::string utf8 = platform::cp1252ToUtf8(text);
    const lxw_error e =
        worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row - 1),
                               static_cast<lxw_col_t>(column - 1), utf8.c_str(), nullptr);
    if (e != LXW_NO_ERROR)
        throw SpreadsheetError(std::string("Teksten i R"_cp) + std::to_string(row) + "C" +
                               std::to_string(column) + " kan ikke skrives (" + xlsxErrorText(e) +
                               ")");
}

lxw_format* XlsxSink::numberFormat() {
    // There is one format for each number of decimals, made on first use and shared by later
    // cells. The formats belong to the workbook, so the map must be emptied whenever the workbook
    // is freed.
    auto& format = m_formats[decimals()];
    if (!format) {
        format = workbook_add_format(m_workbook);
        // Two decimals give the pattern 0.00, none gives 0.
        const std::string pattern = decimals() == 0 ? "0" : "0." + std::string(decimals(), '0');
        format_set_num_format(format, pattern.c_str());
    }
    return format;
}

void XlsxSink::putNumber(int row, int column, double value) {
    checkCell(row, column);
    if (!std::isfinite(value))
        throw SpreadsheetError(std::string("Tallet i R"_cp) + std::to_string(row) + "C" +
                               std::to_string(column) + std::string(" er ikke et endeligt tal"_cp));
    // The value as the number text with its decimals would give it, as the spreadsheet
    // got it from the client.
    char buffer[400];
    // The buffer holds the longest case: a sign, 309 digits, the point and 15 decimals. With 3
    // decimals 12.3456 becomes the text 12.346, which is read back as the value to store.
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals());
    double rounded = value;
    if (r.ec == std::errc())
        std::from_chars(buffer, r.ptr, rounded);
    const lxw_error e =
        worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row - 1),
                               static_cast<lxw_col_t>(column - 1), rounded, numberFormat());
    if (e != LXW_NO_ERROR)
        throw SpreadsheetError(std::string("Tallet i R"_cp) + std::to_string(row) + "C" +
                               std::to_string(column) + " kan ikke skrives (" + xlsxErrorText(e) +
                               ")");
}

void XlsxSink::close() {
    if (!m_workbook)
        return;
    // workbook_close frees the workbook even when it fails, so the members are cleared first;
    // otherwise a later discard would free it again.
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    lxw_error e = LXW_NO_ERROR;
    {
        ClassicNumbers classic;
        e = workbook_close(workbook);
    }
    if (e != LXW_NO_ERROR) {
        // Saved before removeTemporary, whose unlink may change errno. It explains the failures to
        // create or write the file; the other codes get the library's reason in Danish.
        const int saved = errno;
        removeTemporary();
        throw writeError(m_target,
                         e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_ZIP_FILE_OPERATION
                             ? platform::systemErrorText(saved)
                             : xlsxErrorText(e));
    }
    // On the disk before the rename, so a crash never leaves a half file under the name.
    const int fd = ::open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open counts as a failed sync, and errno is saved before the descriptor is closed,
    // so the message gives the first cause.
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int syncErrno = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced) {
        removeTemporary();
        throw writeError(m_target, platform::systemErrorText(syncErrno));
    }
    // mkstemp made it private; a workbook gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(m_temporary.c_str(), 0666 & ~mask);
    // The rename replaces an existing target in one step, so a reader sees either the old workbook
    // or the new one.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int saved = errno;
        removeTemporary();
        throw writeError(m_target, platform::systemErrorText(saved));
    }
    // The temporary name no longer exists, so a later discard must have nothing to remove. The
    // opener runs last, when the target is complete.
    m_temporary.clear();
    if (m_opener)
        m_opener(m_target);
}

// Frees the workbook without writing it and removes its temporary file. With nothing started it
// does nothing, so it can be called at any time, also after a close.
void XlsxSink::discard() {
    if (m_workbook) {
        lxw_workbook_free(m_workbook);
        m_workbook = nullptr;
        m_sheet = nullptr;
        m_formats.clear();
    }
    removeTemporary();
}

void XlsxSink::removeTemporary() {
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

std::string workbookFileFor(const std::string& catalogue, bool keepExisting) {
    std::filesystem::path path(catalogue);
    const std::filesystem::path folder = path.parent_path();
    const std::string stem = path.stem().string();
    std::filesystem::path result = folder / (stem + ".xlsx");
    std::error_code ec;
    // With the error code exists does not throw but returns false on an error, which ends the
    // search with the current name.
    for (int n = 2; keepExisting && std::filesystem::exists(result, ec); ++n)
        result = folder / (stem + " (" + std::to_string(n) + ").xlsx");
    return result.string();
}

} // namespace zov::companions
