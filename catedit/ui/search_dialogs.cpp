#include "catedit/ui/search_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::catedit {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Søg"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_find = new QLineEdit(this);
    form->addRow(QStringLiteral("Søg &efter:"), m_find);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addStretch();
    m_next = new QPushButton(QStringLiteral("&Find næste"), this);
    m_next->setDefault(true);
    row->addWidget(m_next);
    auto* close = new QPushButton(QStringLiteral("&Luk"), this);
    row->addWidget(close);
    connect(m_next, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::findText() const {
    return m_find->text();
}

void FindDialog::setFindText(const QString& text) {
    m_find->setText(text);
    m_find->selectAll();
}

ReplaceDialog::ReplaceDialog(QWidget* parent) : FindDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Søg og erstat"));
    auto* form = static_cast<QFormLayout*>(layout()->itemAt(0)->layout());
    m_replace = new QLineEdit(this);
    form->addRow(QStringLiteral("&Erstat med:"), m_replace);
    auto* row = static_cast<QHBoxLayout*>(layout()->itemAt(1)->layout());
    m_replaceOne = new QPushButton(QStringLiteral("E&rstat"), this);
    m_replaceAll = new QPushButton(QStringLiteral("Erstat &alle"), this);
    row->insertWidget(2, m_replaceOne);
    row->insertWidget(3, m_replaceAll);
    connect(m_replaceOne, &QPushButton::clicked, this, &ReplaceDialog::replace);
    connect(m_replaceAll, &QPushButton::clicked, this, &ReplaceDialog::replaceAll);
}

QString ReplaceDialog::replaceText() const {
    return m_replace->text();
}

void ReplaceDialog::setReplaceText(const QString& text) {
    m_replace->setText(text);
}

} // namespace zov::catedit
