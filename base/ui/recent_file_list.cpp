#include "base/ui/recent_file_list.h"

#include "platform/qt/settings.h"

#include <QAction>
#include <QMenu>

namespace zov::base {

namespace {
std::string fileValue(int n) {
    return "File" + std::to_string(n);
}
} // namespace

TRecentFileList::TRecentFileList(QObject* parent) : QObject(parent) {}

void TRecentFileList::setIniFileName(std::string_view key) {
    m_key = key.empty() ? std::string() : platform::Settings::keyPath(key);
}

std::string TRecentFileList::group() const {
    return m_key + "/" + m_section;
}

void TRecentFileList::Loaded() {
    if (m_key.empty())
        return;
    const platform::Settings settings;
    const int count = settings.integer(group(), "Num", 0);
    m_files.clear();
    for (int n = 1; n <= count; ++n) {
        const auto file = settings.path(group(), fileValue(n));
        if (file && !file->empty())
            m_files << QString::fromStdString(*file);
    }
    removeItems();
    if (m_menu && !m_files.isEmpty()) {
        m_separator = m_menu->addSeparator();
        createItems();
    }
}

void TRecentFileList::removeItems() {
    for (QAction* item : m_items) {
        if (m_menu)
            m_menu->removeAction(item);
        delete item;
    }
    m_items.clear();
}

void TRecentFileList::createItems() {
    for (int i = 0; i < m_files.size(); ++i) {
        QString shown = m_files[i];
        // A "&" in a file name is a letter, not a mnemonic.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), m_menu);
        item->setData(m_files[i]);
        item->setEnabled(m_enabled);
        connect(item, &QAction::triggered, this,
                [this, item] { emit clicked(item, item->data().toString()); });
        m_menu->addAction(item);
        m_items.push_back(item);
    }
}

void TRecentFileList::AddFile(const QString& fileName) {
    if (!m_menu)
        return;
    if (m_items.empty() && !m_separator)
        m_separator = m_menu->addSeparator();
    removeItems();
    m_files.removeAll(fileName);
    m_files.prepend(fileName);
    while (m_files.size() > m_maximum)
        m_files.removeLast();
    createItems();
    if (m_key.empty())
        return;
    platform::Settings settings;
    settings.removeGroup(group());
    settings.setInteger(group(), "Num", static_cast<int>(m_files.size()));
    for (int i = 0; i < m_files.size(); ++i)
        settings.setPath(group(), fileValue(i + 1), m_files[i].toStdString());
}

void TRecentFileList::setEnabled(bool enabled) {
    m_enabled = enabled;
    for (QAction* item : m_items)
        item->setEnabled(enabled);
}

} // namespace zov::base
