#include "zovconv/dsfl_attributes.h"

#include "complib/control_database.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/dsfl_texts.h"

#include <algorithm>

namespace zov::zovconv::dsfl {

using namespace complib;

namespace {

std::string readField(std::string_view field, std::int32_t record, std::size_t width) {
    std::string value(width, ' ');
    _read_db_(field, record, value);
    return value;
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ')
            out.push_back(c);
    return out;
}

std::size_t findDbf(std::string_view text) {
    for (std::size_t i = 0; i + 4 <= text.size(); ++i)
        if (text[i] == '.' && upperDanish(text[i + 1]) == 'D' && upperDanish(text[i + 2]) == 'B' &&
            upperDanish(text[i + 3]) == 'F')
            return i;
    return std::string_view::npos;
}

} // namespace

void AttributeLink::setUp(char* name, int length) {
    m_inUse = false;
    m_keys = 0;
    for (auto* list : {&m_keyFields, &m_dsflNames, &m_values})
        list->fill(std::string(10, ' '));
    const std::string_view given =
        name && length > 0 ? std::string_view(name, static_cast<std::size_t>(length)) : "";
    const std::string_view trimmedName = trimRight(given);
    // The databases are looked for in the folder of the name the host gives.
    const auto slash = trimmedName.find_last_of("\\/");
    const std::string folder(slash == std::string_view::npos ? std::string_view()
                                                             : trimmedName.substr(0, slash + 1));
    const std::string_view base =
        slash == std::string_view::npos ? trimmedName : trimmedName.substr(slash + 1);

    std::int32_t status = 0;
    _open_db_(folder + "zovctrl.dbf", status);
    if (status != 0) {
        _wrerr_(texts::kControlMissing);
        return;
    }
    std::string key = fixedText(base, 8);
    if (const auto dot = findDbf(key); dot != std::string::npos)
        std::fill(key.begin() + static_cast<std::ptrdiff_t>(dot), key.end(), ' ');
    std::string path(trimmedName);
    if (findDbf(base) == std::string_view::npos) {
        path += ".DBF";
        if (path.size() <= given.size())
            std::copy(path.begin(), path.end(), name);
    }

    std::int32_t found = 0;
    _seek_db_("DBFILE", key, 1, found);
    const std::int32_t from =
        found != 0 ? found : static_cast<std::int32_t>(controlDatabase().recordCount);
    std::string entity = readField("ENTITY", from, 8);
    const std::string type = readField("DBTYPE", from, 3);
    const std::string keyCount = readField("NUMKEYS", from, 8);
    for (int j = 0; j < 3; ++j) {
        m_keyFields[static_cast<std::size_t>(j)] =
            readField("KEY" + std::to_string(j + 1), from, 10);
        m_dsflNames[static_cast<std::size_t>(j)] =
            readField("DSFL" + std::to_string(j + 1), from, 10);
    }
    if (found == 0) {
        // A new database gets the next entity number and the key layout of the last
        // one registered (none: entity 1 and no keys).
        std::int32_t last = 0;
        int cursor = 1, tokenStatus = 0;
        _rditas_(entity, last, cursor, tokenStatus);
        if (from == 0 || last == kMissingInteger)
            last = 0;
        entity = formatI(static_cast<std::int64_t>(last) + 1, 8);
        _append_db_();
        const auto record = static_cast<std::int32_t>(controlDatabase().recordCount);
        _write_db_("ENTITY", record, entity);
        _write_db_("DBTYPE", record, type);
        _write_db_("DBFILE", record, key);
        _write_db_("DBIDX", record, key);
        _write_db_("NUMKEYS", record, keyCount);
        for (int j = 0; j < 3; ++j) {
            _write_db_("KEY" + std::to_string(j + 1), record,
                       m_keyFields[static_cast<std::size_t>(j)]);
            _write_db_("DSFL" + std::to_string(j + 1), record,
                       m_dsflNames[static_cast<std::size_t>(j)]);
        }
    }
    std::int32_t keys = 0;
    int cursor = 1, tokenStatus = 0;
    _rditas_(keyCount, keys, cursor, tokenStatus);
    // A record has three key pairs.
    m_keys = std::clamp<std::int32_t>(keys == kMissingInteger ? 0 : keys, 0, 3);
    m_entity = entity;
    _close_db_();

    _open_db_(path, status);
    if (status != 0) {
        _wrerr_(texts::kDatabaseMissing);
        return;
    }
    m_inUse = true;
}

void AttributeLink::keyValues(std::string_view fieldName, std::string_view pendingText) {
    for (int j = 0; j < m_keys; ++j)
        if (textEquals(fieldName, m_dsflNames[static_cast<std::size_t>(j)]))
            m_values[static_cast<std::size_t>(j)] = fixedText(pendingText, 10);
}

void AttributeLink::clearKeys() {
    m_values.fill(std::string(10, ' '));
}

bool AttributeLink::attributeStep(std::string_view lastFieldName, double slot1, double slot2,
                                  std::int32_t& linkCount, std::string& originText) {
    if (!m_inUse || m_keys == 0 ||
        !textEquals(lastFieldName, m_dsflNames[static_cast<std::size_t>(m_keys - 1)]))
        return false;
    _append_db_();
    const auto record = static_cast<std::int32_t>(controlDatabase().recordCount);
    for (int j = 0; j < m_keys; ++j)
        _write_db_(trimRight(m_keyFields[static_cast<std::size_t>(j)]), record,
                   m_values[static_cast<std::size_t>(j)]);
    ++linkCount;
    _write_db_("MSLINK", record, formatI(linkCount, 8));
    const int decimals = runState().parameters.digit(49);
    const bool northFirst = runState().northFirst;
    _write_db_("C1", record, formatF(northFirst ? slot2 : slot1, 12, decimals));
    _write_db_("C2", record, formatF(northFirst ? slot1 : slot2, 12, decimals));
    originText = fixedText(withoutBlanks(m_entity) + "+" + std::to_string(linkCount), 12);
    return true;
}

void AttributeLink::close() {
    if (m_inUse)
        _close_db_();
    m_inUse = false;
}

} // namespace zov::zovconv::dsfl
