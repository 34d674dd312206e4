#include "kuz/commands/picks/pick_commands_ports_qt.h"

#include "kuz/commands/picks/pick_commands.h"
#include "kuz/construct/ui/find_point_dialog.h"
#include "kuz/selection/ui/choice_dialogs.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QWidget>

namespace zov::kuz::window {

namespace {

class QtEntryPort : public QObject, public EntryPort {
public:
    explicit QtEntryPort(QWidget* parent) : QObject(parent), m_parent(parent) {}
    // No uninstall on destruction: the form's editor goes before the form's children.

    std::optional<int> chooseObjectCode(const std::vector<std::string>& items, int activeIndex,
                                        std::string_view prompt) override {
        selection::TSelKodeFrm dialog(
            items, activeIndex, QString::fromStdString(platform::cp1252ToUtf8(prompt)), m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.itemIndex();
    }

    std::optional<std::string> findPointNumber(const Model& model) override {
        construct::TFindForm dialog(model, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.searchText();
    }

private:
    QWidget* m_parent;
};

} // namespace

void installEntryPorts(KuzEditor& editor, QWidget* window) {
    editor.ports.install<EntryPort>(new QtEntryPort(window));
}

} // namespace zov::kuz::window
