#include "base/ui/zov_init_par_form.h"

#include "base/ui/dialog_buttons.h"
#include "platform/qt/qt_text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace zov::base {

TzovInitParF::TzovInitParF(QWidget* parent, const QString& targetFolder,
                           const std::vector<initline>& lines)
    : QDialog(parent), m_lines(lines) {
    setObjectName(QStringLiteral("TzovInitParF"));
    setWindowTitle(QStringLiteral("Initialisér ZOV-mappe"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("tasks"));
    for (const initline& line : m_lines)
        m_list->addItem(platform::toQString(line.kort));
    m_target = new QLineEdit(targetFolder, this);
    m_target->setObjectName(QStringLiteral("target"));
    m_target->setReadOnly(true);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setReadOnly(true);
    m_source = new QLineEdit(this);
    m_source->setObjectName(QStringLiteral("source"));
    form->addRow(QStringLiteral("Opgave-type:"), m_list);
    form->addRow(QString(), m_description);
    form->addRow(QStringLiteral("Par. kopieres til:"), m_target);
    form->addRow(QStringLiteral("Par. kopieres fra: "), m_source);
    layout->addLayout(form);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(m_lines.size()))
            return;
        m_description->setText(platform::toQString(m_lines[row].lang));
        m_source->setText(platform::toQString(m_lines[row].sti));
    });
    if (!m_lines.empty())
        m_list->setCurrentRow(0);
    auto* buttons = new QHBoxLayout;
    addOkCancel(this, buttons);
    layout->addLayout(buttons);
    resize(520, 360);
}

std::string TzovInitParF::sourceFolder() const {
    return platform::fromQString(m_source->text().trimmed());
}

} // namespace zov::base
