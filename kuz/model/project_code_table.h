#pragma once
// The model's view of the project's code table (the base library's table and the code
// system of the project settings).

#include "kuz/model/code_lookup.h"

namespace zov::base {
struct CodeTable;
struct ProjectSettings;
} // namespace zov::base

namespace zov::kuz {

class ProjectCodeTable : public CodeLookup {
public:
    // The program-wide table and settings unless others are given (not owned).
    ProjectCodeTable();
    ProjectCodeTable(base::CodeTable& table, base::ProjectSettings& settings);

    int codeSystemType() const override;
    void setCodeSystemType(int type) override;
    std::string codeTableKey(std::string_view code) const override;
    CodeSuffix splitCodeSuffix(std::string_view code) const override;
    int codeCount() const override;
    int findCode(std::string_view key) const override;
    CodeEntry entry(int index) const override;
    bool entryVisible(int index) const override;
    void setEntryVisible(int index, bool visible) override;
    int entrySnapActive(int index) const override;
    std::string fontNameByNumber(int number) const override;

private:
    bool valid(int index) const;
    base::CodeTable& m_table;
    base::ProjectSettings& m_settings;
};

} // namespace zov::kuz
