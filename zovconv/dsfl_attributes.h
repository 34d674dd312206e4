#pragma once
// The attribute database link of the DSFL import: the control database zovctrl.dbf
// names, for each attribute database, its entity number and up to three key fields
// with the DSFL data fields that give their values; each keyed text then appends an
// attribute record (keys, MSLINK, position) to the attribute database.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv::dsfl {

class AttributeLink {
public:
    // Looks the database up in (or registers it with) the control database and opens
    // it. `name` is completed with ".DBF" in place when that fits its `length`.
    void setUp(char* name, int length);
    bool inUse() const { return m_inUse; }
    // A %D record: its name and pending text give the key values.
    void keyValues(std::string_view fieldName, std::string_view pendingText);
    void clearKeys();
    // A %T record after the data field of the last key: appends the attribute record.
    // Returns true with the origin text of the link point ("<entity>+<link>").
    bool attributeStep(std::string_view lastFieldName, double slot1, double slot2,
                       std::int32_t& linkCount, std::string& originText);
    void close();

private:
    bool m_inUse = false;
    std::string m_entity = std::string(8, ' ');
    int m_keys = 0;
    std::array<std::string, 3> m_keyFields, m_dsflNames, m_values;
};

} // namespace zov::zovconv::dsfl
