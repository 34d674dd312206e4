#include "platform/system_path.h"

#include "platform/paths.h"

namespace zov::platform {

SystemPath SystemPath::fromText(std::string_view cp1252) {
    return SystemPath(pathFromText(cp1252));
}

std::string SystemPath::text(bool* lossy) const {
    return pathToText(m_name, lossy);
}

SystemPath SystemPath::operator/(const SystemPath& name) const {
    return SystemPath(joinPath(m_name, name.m_name));
}

SystemPath SystemPath::withoutTrailingSeparator() const {
    std::string name = m_name;
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\'))
        name.pop_back();
    return SystemPath(std::move(name));
}

} // namespace zov::platform
