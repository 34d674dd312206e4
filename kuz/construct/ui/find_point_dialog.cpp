#include "kuz/construct/ui/find_point_dialog.h"

#include "base/ui/dialog_buttons.h"
#include "kuz/model/snapping.h"
#include "platform/qt/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::kuz::construct {

TFindForm::TFindForm(const Model& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(QStringLiteral("Find Punkt"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Punktnr"), this));
    Edit1 = new QLineEdit(this);
    layout->addWidget(Edit1);
    ListBox1 = new QListWidget(this);
    layout->addWidget(ListBox1);
    auto* row = new QHBoxLayout;
    const auto buttons = base::addOkCancel(this, row);
    OKButton = buttons.ok;
    CancelButton = buttons.cancel;
    layout->addLayout(row);
    OKButton->setEnabled(false);
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typed letters appear as capitals.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = Edit1->cursorPosition();
            Edit1->setText(upper);
            Edit1->setCursorPosition(at);
        }
        OKButton->setEnabled(true);
        const auto hits = ListBox1->findItems(upper, Qt::MatchExactly);
        if (hits.size() == 1)
            ListBox1->setCurrentItem(hits.front());
    });
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Edit1->setText(item->text());
        OKButton->setEnabled(true);
    });
}

void TFindForm::showEvent(QShowEvent* event) {
    ListBox1->clear();
    for (const std::string& nr : findListNumbers(m_model))
        ListBox1->addItem(platform::toQString(nr));
    QDialog::showEvent(event);
}

std::string TFindForm::searchText() const {
    return platform::fromQString(Edit1->text());
}

} // namespace zov::kuz::construct
