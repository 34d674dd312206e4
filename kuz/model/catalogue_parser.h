#pragma once
// The record parser of a catalogue load: each line of the text into the model (points,
// orthogonal points, texts, view lines, info blocks, the lines kept as they stand), and
// the Danish messages on the lines it could not take.

#include "base/core/line_fields.h"
#include "kuz/model/point_read_ahead.h"
#include "kuz/model/records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::platform {
class UiPort;
}

namespace zov::kuz {

class Model;

class CatalogueParser {
public:
    // `textEnd` ends the text the parsed lines lie in; `ahead`, where given, has the
    // point lines of the text read already.
    CatalogueParser(Model& model, bool append, const char* textEnd,
                    PointReadAhead* ahead = nullptr);

    // The lines of `text`, the one that ends it without a line end included, up to where
    // the model holds `pointLimit` points; where the lines not read begin (the size of the
    // text when all were read). "<n> læst ..." on the status line every 10,000 lines.
    std::size_t parseLines(std::string_view text, std::int32_t pointLimit, platform::UiPort& ui);
    // `number` counts the file's lines from 1; `last` says that the line is the file's
    // last and has no line end; `hasNul` that it holds a NUL byte.
    void parse(std::string_view line, std::size_t number, bool last, bool hasNul);
    // "Filen <name>: ..." for each kind of line that was not read as it stood.
    void reportLines(platform::UiPort& ui, const std::string& name) const;

    bool viewsLoaded = false;
    // Point and text lines that could not become objects and are kept as they stand.
    std::vector<std::size_t> keptLines;
    // Lines that are not catalogue records: not read, and not written back.
    std::vector<std::size_t> notRecordLines;
    // Lines with a NUL byte: damaged, not read, not written back.
    std::vector<std::size_t> binaryLines;
    // The last point line, when the file ends inside it; kept as it stands.
    std::size_t cutLine = 0;

private:
    void parseRecord(std::string_view line, std::size_t number);
    bool parsePoint(std::string_view line, int record, int pos);
    bool parsePointFields(int record);
    void orthoPoint(punkttype& p, double station, double offset);
    void storePoint(punkttype& p, int record);
    bool parseText(std::string_view line);
    void parseComment(std::string_view line);
    void keep(int record, std::string_view line);
    bool split(std::string_view line) {
        return m_fields.split(line, static_cast<std::size_t>(m_textEnd - line.data()));
    }
    void keepUnread(int record, std::string_view line, std::size_t number) {
        keep(record, line);
        keptLines.push_back(number);
    }
    infotype* pendingInfo(infotype*& lastOfKind);

    Model& m_model;
    infotype* m_pointInfo = nullptr;   // the info block points read now carry
    infotype* m_textInfo = nullptr;    // and the one texts carry
    infotype* m_claimedInfo = nullptr; // the last block a record has taken
    bool m_append;
    const char* m_textEnd;
    Axis m_axis;
    PointReadAhead* m_ahead;
    // Fields of the last point line read: a last line with fewer was cut off.
    std::size_t m_pointFields = 0;
    std::string m_base1, m_base2;
    std::string m_token;
    base::LineFields m_fields;
};

} // namespace zov::kuz
