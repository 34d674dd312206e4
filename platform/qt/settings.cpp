#include "platform/qt/settings.h"

#include "platform/qt/qt_text.h"

#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cctype>

namespace zov::platform {

struct Settings::Impl {
    explicit Impl(const QString& fileName) : settings(fileName, QSettings::IniFormat) {}
    QSettings settings;
};

namespace {

QString fullKey(std::string_view group, std::string_view name) {
    const std::string key = Settings::keyPath(group);
    return key.empty() ? toQString(name) : toQString(key) + QLatin1Char('/') + toQString(name);
}

std::vector<std::string> toTexts(const QStringList& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& item : list)
        out.push_back(fromQString(item));
    return out;
}

// Runs `body` inside the key `group` (the top level when the group is empty).
template <class Body> auto inGroup(QSettings& settings, std::string_view group, Body body) {
    const std::string key = Settings::keyPath(group);
    if (!key.empty())
        settings.beginGroup(toQString(key));
    auto result = body();
    if (!key.empty())
        settings.endGroup();
    return result;
}

} // namespace

Settings::Settings() : Settings(defaultFileName()) {}

Settings::Settings(const std::string& fileName)
    : m(std::make_unique<Impl>(QString::fromStdString(fileName))) {}

Settings::~Settings() = default;

std::string Settings::defaultFileName() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + QStringLiteral("/zov/zov.ini")).toStdString();
}

std::string Settings::fileName() const {
    return m->settings.fileName().toStdString();
}

std::string Settings::keyPath(std::string_view registryKey) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos <= registryKey.size()) {
        std::size_t end = registryKey.find_first_of("/\\", pos);
        if (end == std::string_view::npos)
            end = registryKey.size();
        if (end > pos)
            parts.push_back(registryKey.substr(pos, end - pos));
        pos = end + 1;
    }
    const auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    std::size_t first = 0;
    if (parts.size() >= 2 && equalsIgnoringCase(parts[0], "Software") &&
        equalsIgnoringCase(parts[1], "zov"))
        first = 2;
    std::string out;
    for (std::size_t i = first; i < parts.size(); ++i) {
        if (!out.empty())
            out += '/';
        out += parts[i];
    }
    return out;
}

bool Settings::isValidValueName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos;
}

std::optional<std::string> Settings::text(std::string_view group, std::string_view name) const {
    if (!isValidValueName(name))
        return std::nullopt;
    const QVariant value = m->settings.value(fullKey(group, name));
    if (!value.isValid())
        return std::nullopt;
    // A text that looks like a list to the INI reader ("a, b") comes back split.
    if (value.typeId() == QMetaType::QStringList)
        return fromQString(value.toStringList().join(QStringLiteral(", ")));
    return fromQString(value.toString());
}

std::string Settings::text(std::string_view group, std::string_view name,
                           std::string_view fallback) const {
    return text(group, name).value_or(std::string(fallback));
}

std::optional<std::string> Settings::path(std::string_view group, std::string_view name) const {
    if (!isValidValueName(name))
        return std::nullopt;
    const QVariant value = m->settings.value(fullKey(group, name));
    if (!value.isValid())
        return std::nullopt;
    // A folder with a comma in its name comes back split, like a text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    return value.toString().toStdString();
}

int Settings::integer(std::string_view group, std::string_view name, int fallback) const {
    if (!isValidValueName(name))
        return fallback;
    bool ok = false;
    const int value = m->settings.value(fullKey(group, name)).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool Settings::boolean(std::string_view group, std::string_view name, bool fallback) const {
    if (!isValidValueName(name))
        return fallback;
    const QString value = m->settings.value(fullKey(group, name)).toString().trimmed().toLower();
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return fallback;
}

std::vector<std::string> Settings::textList(std::string_view group, std::string_view name) const {
    if (!isValidValueName(name))
        return {};
    return toTexts(m->settings.value(fullKey(group, name)).toStringList());
}

std::optional<std::string> Settings::bytes(std::string_view group, std::string_view name) const {
    if (!isValidValueName(name))
        return std::nullopt;
    const QVariant value = m->settings.value(fullKey(group, name));
    if (!value.isValid())
        return std::nullopt;
    const QByteArray data = value.toByteArray();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

bool Settings::setText(std::string_view group, std::string_view name, std::string_view cp1252) {
    if (!isValidValueName(name))
        return false;
    m->settings.setValue(fullKey(group, name), toQString(cp1252));
    return true;
}

bool Settings::setPath(std::string_view group, std::string_view name, std::string_view path) {
    if (!isValidValueName(name))
        return false;
    m->settings.setValue(fullKey(group, name),
                         QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    return true;
}

bool Settings::setInteger(std::string_view group, std::string_view name, int value) {
    if (!isValidValueName(name))
        return false;
    m->settings.setValue(fullKey(group, name), value);
    return true;
}

bool Settings::setBoolean(std::string_view group, std::string_view name, bool value) {
    if (!isValidValueName(name))
        return false;
    m->settings.setValue(fullKey(group, name), value);
    return true;
}

bool Settings::setTextList(std::string_view group, std::string_view name,
                           const std::vector<std::string>& cp1252) {
    if (!isValidValueName(name))
        return false;
    QStringList list;
    list.reserve(static_cast<qsizetype>(cp1252.size()));
    for (const auto& item : cp1252)
        list.push_back(toQString(item));
    m->settings.setValue(fullKey(group, name), list);
    return true;
}

bool Settings::setBytes(std::string_view group, std::string_view name, std::string_view bytes) {
    if (!isValidValueName(name))
        return false;
    m->settings.setValue(fullKey(group, name),
                         QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return true;
}

bool Settings::contains(std::string_view group, std::string_view name) const {
    return isValidValueName(name) && m->settings.contains(fullKey(group, name));
}

std::vector<std::string> Settings::valueNames(std::string_view group) const {
    return inGroup(m->settings, group, [&] { return toTexts(m->settings.childKeys()); });
}

std::vector<std::string> Settings::childGroups(std::string_view group) const {
    return inGroup(m->settings, group, [&] { return toTexts(m->settings.childGroups()); });
}

void Settings::removeValue(std::string_view group, std::string_view name) {
    if (isValidValueName(name))
        m->settings.remove(fullKey(group, name));
}

void Settings::removeGroup(std::string_view group) {
    const std::string key = keyPath(group);
    if (!key.empty())
        m->settings.remove(toQString(key));
}

bool Settings::sync() {
    m->settings.sync();
    return m->settings.status() == QSettings::NoError;
}

} // namespace zov::platform
