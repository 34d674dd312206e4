#pragma once
// The find and replace dialogs of the text editor. They stay open beside the window and
// only collect the texts; the window does the matching by its own rules
// (catedit/core/search_rules.h).

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zov::catedit {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);
    QString findText() const;
    void setFindText(const QString& text);
    QLineEdit* findField() const { return m_find; }
    QPushButton* findNextButton() const { return m_next; }

signals:
    void findNext();

protected:
    QLineEdit* m_find = nullptr;
    QPushButton* m_next = nullptr;
};

class ReplaceDialog : public FindDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget* parent = nullptr);
    QString replaceText() const;
    void setReplaceText(const QString& text);
    QLineEdit* replaceField() const { return m_replace; }
    QPushButton* replaceButton() const { return m_replaceOne; }
    QPushButton* replaceAllButton() const { return m_replaceAll; }

signals:
    void replace();
    void replaceAll();

private:
    QLineEdit* m_replace = nullptr;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
};

} // namespace zov::catedit
