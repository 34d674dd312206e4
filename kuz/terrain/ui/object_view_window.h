#pragma once
// TVisObjF ("Vis objekt"): the vertices of one drawing object as a tree (object, vertex,
// five values) whose value texts are edited in place and read back into the vertex.
// Stays on top; its position is kept under "\Software\zov\winstate\kuz\visobj".

#include <QDialog>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace zov::kuz {
class Model;
struct punkttype;
} // namespace zov::kuz

namespace zov::kuz::ui {

class TVisObjF : public QDialog {
    Q_OBJECT

public:
    explicit TVisObjF(Model& model, QWidget* parent = nullptr);

    // The map marker of the main window: called with the selected vertex, or nullptr to
    // hide it (another node selected, the window closed).
    std::function<void(const punkttype* vertex)> showMarker;
    // "&Opdatér": the main window redraws the map.
    std::function<void()> redraw;

    // Rebuilds the tree for model.pickedObjectNo (on every show).
    void rebuild();
    QTreeWidget* tree() const { return m_tree; }
    // The vertex whose node is selected (objectViewPoint), or nullptr.
    const punkttype* objectViewPoint() const { return m_current; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void itemChanged(QTreeWidgetItem* item);
    void selectionChanged();

    Model& m_model;
    QTreeWidget* m_tree;
    const punkttype* m_current = nullptr;
    bool m_building = false;
};

} // namespace zov::kuz::ui
