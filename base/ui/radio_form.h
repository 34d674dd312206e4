#pragma once
// The choice window (TradioFrm, "Valg"): the caller fills the radio group's items, sets
// the item index, shows it modally and reads the chosen index.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QVBoxLayout;

namespace zov::base {

class TradioFrm : public QDialog {
    Q_OBJECT

public:
    explicit TradioFrm(QWidget* parent = nullptr);

    // RadioGroup1's items and item index (-1: none chosen).
    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    void setItemIndex(int index);
    int itemIndex() const;

private:
    QGroupBox* m_group = nullptr;
    QVBoxLayout* m_groupLayout = nullptr;
    QButtonGroup* m_buttons = nullptr;
    QStringList m_items;
};

} // namespace zov::base
