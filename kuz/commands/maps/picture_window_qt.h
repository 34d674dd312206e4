#pragma once
// The picture window "Billeder": the pictures of the table in place order with their
// visibility, the current picture selected, and the commands on it. The maps family's
// port (maps_ports_qt.h) opens it.

#include "kuz/model/records.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QListWidget;
class QMenu;
class QMenuBar;
class QShowEvent;
class QVBoxLayout;

namespace zov::kuz {
class Model;
}

namespace zov::kuz::window {

class KuzEditor;

class PictureWindow : public QWidget {
public:
    PictureWindow(KuzEditor& editor, QWidget* parent);
    // The list read again from the picture table.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFileMenu(QMenu* file);
    void buildEditMenu(QMenu* edit);
    void buildViewMenus(QMenuBar* bar);
    void buildList(QVBoxLayout* layout);

    Model& model();
    template <class F> void add(QMenu* menu, const char* caption, F run);
    void changed();
    // A command of the window's own (picture_window_commands.h), then the list.
    void run(const char* id);
    // A command on the selected picture: nothing without one, else the work, the list
    // and the map.
    template <class F> void onCurrent(F work, bool redraw = true);
    void needing(const char* command);
    void flip(bool Picture_type::*field);
    void number(const char* prompt, std::int32_t Picture_type::*field);

    KuzEditor& m_editor;
    QListWidget* m_list = nullptr;
    std::vector<int> m_places;
    bool m_refreshing = false;
};

} // namespace zov::kuz::window
