#include "kuz/commands/selection/selection_polygon_ports_qt.h"

#include "kuz/commands/selection/selection_polygon_commands.h"
#include "kuz/selection/ui/project_selected_form.h"
#include "kuz/window/editor.h"

#include <QDialog>
#include <QObject>
#include <QWidget>

namespace zov::kuz::window {

namespace {

class QtSelectionPolygonPort : public QObject, public SelectionPolygonPort {
public:
    explicit QtSelectionPolygonPort(QWidget* parent) : QObject(parent), m_parent(parent) {}
    // No uninstall on destruction: the form's editor goes before the form's children.

    std::optional<selection::ProjectionFields>
    projectSelected(const selection::ProjectionFields& start) override {
        selection::TProjectSelectedForm dialog(start, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.fields();
    }

private:
    QWidget* m_parent;
};

} // namespace

void installSelectionPolygonPorts(KuzEditor& editor, QWidget* window) {
    editor.ports.install<SelectionPolygonPort>(new QtSelectionPolygonPort(window));
}

} // namespace zov::kuz::window
