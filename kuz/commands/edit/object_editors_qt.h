#pragma once
// The record editors "Punkt Info" and "Rediger tekst", the info-line dialog "Info
// linier", and the small dialogs of the selection commands ("Aktiv Gruppe", "Kode", the
// selection method) as Qt dialogs over the forms of object_editors.h. The main form
// installs them into the editor's ports after the families are registered.

#include "kuz/commands/edit/object_editors.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;
class QPushButton;
class QWidget;

namespace zov::kuz::window {

class KuzEditor;
class PointInfoSession;

// "Info linier": a memo and, for the selection, "Gem eksisterende info".
class TpktInfoFrm : public QDialog {
public:
    TpktInfoFrm(QWidget* parent, const QString& caption, const std::vector<std::string>& lines,
                bool showKeep);
    std::vector<std::string> lines() const;
    bool keepExisting() const;

private:
    QPlainTextEdit* m_memo;
    QCheckBox* m_keep;
};

// "Punkt Info" over a copy of one point record. With a session (the Info click) "&<"
// and "&>" step through the points and "&DB" shows the point's attribute record;
// without one (a caller that edits one point) they are disabled.
class TredPunkt : public QDialog {
public:
    TredPunkt(QWidget* parent, Model& model, const punkttype& buffer, int runningNumber,
              int objectNumber, PointInfoSession* session = nullptr);
    // The edited copy after OK, when something was changed.
    std::optional<punkttype> result() const;
    // The copy as the dialog holds it now (its info lines included).
    const punkttype& current() const { return m_buffer; }
    // "&<" (-1) and "&>" (+1).
    void stepRecord(int direction);

private:
    void accept() override;
    bool checkField(QLineEdit* field);
    QLineEdit* edit(const std::string& text, int maxLength = 0);
    void readFields();
    void fillFields();

    Model& m_model;
    PointInfoSession* m_session;
    punkttype m_buffer;
    PointForm m_form;
    bool m_changed = false;
    bool m_accepted = false;
    QLineEdit *m_number, *m_code, *m_c1, *m_c2, *m_height, *m_origin, *m_rotation, *m_group;
    QLineEdit *m_running, *m_object;
    QLabel *m_description, *m_block, *m_frame;
    QCheckBox *m_selected, *m_deleted;
    QTableWidget* m_grid;
};

// "Rediger tekst" over a copy of one text record.
class TredigerText : public QDialog {
public:
    TredigerText(QWidget* parent, Model& model, const txt_type& buffer);
    std::optional<txt_type> result() const;

private:
    void accept() override;
    QLineEdit* edit(const std::string& text);

    Model& m_model;
    txt_type m_buffer;
    bool m_changed = false;
    bool m_accepted = false;
    QLineEdit *m_text, *m_code, *m_c1, *m_c2, *m_height, *m_size;
    QSpinBox *m_angle, *m_just;
    QCheckBox* m_selected;
};

// Installs the Qt ports of the edit and selection families into the editor; they live
// as long as `parent`.
void installEditPorts(KuzEditor& editor, QWidget* parent);

} // namespace zov::kuz::window
