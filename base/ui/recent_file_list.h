#pragma once
// TRecentFileList: the most recently used files as numbered items at the end of a file
// menu, most recent first, kept in the user's settings under a key, section
// "RecentFiles": "Num" and "File1" .. "File<Num>".

#include <QObject>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;

namespace zov::base {

class TRecentFileList : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultMaximum = 5;

    explicit TRecentFileList(QObject* parent = nullptr);

    void setFileMenu(QMenu* menu) { m_menu = menu; }
    QMenu* fileMenu() const { return m_menu; }
    // The settings key ("\Software\zov\kuz\recentfiles"); empty keeps the list in memory only.
    void setIniFileName(std::string_view key);
    void setSection(std::string_view section) { m_section = section; }
    void setMaximum(int maximum) { m_maximum = maximum > 0 ? maximum : 1; }

    // Reads the list (empty entries skipped) and appends a separator and one item per file.
    void Loaded();
    // Puts `fileName` at the top (moving it when listed), drops the oldest beyond the
    // maximum, rebuilds the items and rewrites the section. Nothing without a menu.
    void AddFile(const QString& fileName);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    const QStringList& files() const { return m_files; }
    const std::vector<QAction*>& items() const { return m_items; }

    // The group of the section in the settings.
    std::string group() const;

signals:
    // OnClick: the item chosen and its file.
    void clicked(QAction* item, const QString& fileName);

private:
    void removeItems();
    void createItems();

    QMenu* m_menu = nullptr;
    std::string m_key;
    std::string m_section = "RecentFiles";
    int m_maximum = defaultMaximum;
    bool m_enabled = true;
    QStringList m_files;
    std::vector<QAction*> m_items;
    QAction* m_separator = nullptr;
};

} // namespace zov::base
