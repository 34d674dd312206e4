#include "kuz/terrain/ui/object_view_window.h"

#include "base/ui/reg_form.h"
#include "kuz/model/model.h"
#include "kuz/terrain/object_view.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zov::kuz::ui {

namespace {

constexpr int pointRole = Qt::UserRole + 1;

punkttype* pointOf(const QTreeWidgetItem* item) {
    return item ? static_cast<punkttype*>(item->data(0, pointRole).value<void*>()) : nullptr;
}

} // namespace

TVisObjF::TVisObjF(Model& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName(QStringLiteral("TVisObjF"));
    setWindowTitle(QStringLiteral("Vis objekt"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* reg = new base::TRegForm(this);
    reg->setRegKey("\\Software\\zov\\winstate\\kuz\\visobj");
    auto* layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    layout->addWidget(m_tree);
    auto* buttons = new QHBoxLayout;
    auto* update = new QPushButton(QStringLiteral("&Opdatér"), this);
    update->setObjectName(QStringLiteral("Button1"));
    auto* close = new QPushButton(QStringLiteral("&Luk"), this);
    close->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(update);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(update, &QPushButton::clicked, this, [this] {
        if (redraw)
            redraw();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { itemChanged(item); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    resize(320, 420);
}

void TVisObjF::rebuild() {
    m_building = true;
    m_tree->clear();
    m_current = nullptr;
    const ObjectViewTree view = buildObjectView(m_model, m_model.pickedObjectNo);
    if (!view.points.empty()) {
        auto* root = new QTreeWidgetItem(m_tree, {platform::toQString(view.rootText)});
        for (std::size_t i = 0; i < view.points.size(); ++i) {
            punkttype* p = view.points[i];
            auto* vertex =
                new QTreeWidgetItem(root, {platform::toQString(std::string(p->pktnr.view()))});
            vertex->setData(0, pointRole, QVariant::fromValue(static_cast<void*>(p)));
            const VertexTexts& t = view.values[i];
            for (const std::string* text : {&t.code, &t.first, &t.second, &t.height, &t.origin}) {
                auto* value = new QTreeWidgetItem(vertex, {platform::toQString(*text)});
                value->setFlags(value->flags() | Qt::ItemIsEditable);
            }
        }
        root->setExpanded(true);
        m_tree->setCurrentItem(root);
        m_tree->scrollToItem(root);
    }
    m_building = false;
}

void TVisObjF::itemChanged(QTreeWidgetItem* item) {
    if (m_building || !item->parent() || !item->parent()->parent())
        return; // only the value nodes are taken
    QTreeWidgetItem* vertex = item->parent();
    punkttype* p = pointOf(vertex);
    if (!p || vertex->childCount() != 5)
        return;
    VertexTexts texts;
    std::string* fields[5] = {&texts.code, &texts.first, &texts.second, &texts.height,
                              &texts.origin};
    for (int i = 0; i < 5; ++i)
        *fields[i] = platform::fromQString(vertex->child(i)->text(0));
    std::string error;
    const bool applied = applyVertexTexts(m_model, *p, texts, error);
    if (!applied)
        platform::ui().showError(error);
    // The texts show the vertex as it now is: a refused edit is undone, an accepted one
    // shows the origin with its mark.
    m_building = true;
    const VertexTexts shown = vertexTexts(m_model, *p);
    const std::string* values[5] = {&shown.code, &shown.first, &shown.second, &shown.height,
                                    &shown.origin};
    for (int i = 0; i < 5; ++i)
        vertex->child(i)->setText(0, platform::toQString(*values[i]));
    m_building = false;
}

void TVisObjF::selectionChanged() {
    QTreeWidgetItem* item = m_tree->currentItem();
    const bool vertex = item && item->parent() && !item->parent()->parent();
    m_current = vertex ? pointOf(item) : nullptr;
    if (showMarker)
        showMarker(m_current);
}

void TVisObjF::showEvent(QShowEvent* event) {
    rebuild();
    QDialog::showEvent(event);
}

void TVisObjF::hideEvent(QHideEvent* event) {
    if (showMarker)
        showMarker(nullptr);
    QDialog::hideEvent(event);
}

} // namespace zov::kuz::ui
