#include "base/ui/layout_tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace zov::base {

namespace {

// Part of a compound control (the edit field of a combo box or spin box, the buttons of
// a scroll bar) moves with its control and is left to it.
bool insideCompound(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p))
            return true;
    return false;
}

bool isInputControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

class LayoutTabOrder final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            // Qt's own dialogs (file, colour, font) are made in their own order already.
            if (dialog && !dialog->property(orderedProperty).toBool() &&
                !QByteArray(dialog->metaObject()->className()).startsWith('Q')) {
                dialog->setProperty(orderedProperty, true);
                orderTabsByLayout(dialog);
            }
        }
        return false;
    }

private:
    static constexpr const char* orderedProperty = "zovTabsOrdered";
};

} // namespace

void orderTabsByLayout(QWidget* window) {
    // The layout places the controls before they are shown.
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    struct Control {
        QWidget* widget;
        QRect place; // in the window
    };
    std::vector<Control> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !isInputControl(w) ||
            insideCompound(w, window))
            continue;
        controls.push_back({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    }
    // Rows: a control whose top lies above the middle of the row's first control belongs
    // to that row; within a row, from the left.
    std::stable_sort(controls.begin(), controls.end(), [](const Control& a, const Control& b) {
        return a.place.top() < b.place.top();
    });
    std::vector<Control> ordered;
    for (std::size_t i = 0; i < controls.size();) {
        const int rowMiddle = controls[i].place.center().y();
        std::size_t end = i + 1;
        while (end < controls.size() && controls[end].place.top() < rowMiddle)
            ++end;
        std::stable_sort(
            controls.begin() + static_cast<std::ptrdiff_t>(i),
            controls.begin() + static_cast<std::ptrdiff_t>(end),
            [](const Control& a, const Control& b) { return a.place.left() < b.place.left(); });
        ordered.insert(ordered.end(), controls.begin() + static_cast<std::ptrdiff_t>(i),
                       controls.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    for (std::size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1].widget, ordered[i].widget);
}

void installLayoutTabOrder() {
    static LayoutTabOrder* installed = nullptr;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new LayoutTabOrder(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

} // namespace zov::base
