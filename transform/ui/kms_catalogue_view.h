#pragma once
// A catalogue shown read-only from zovkms's "Vis" buttons, in its Windows-1252 text as the
// project holds it. It stands in for the catalogue text editor window until that window is
// part of the suite.

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace zov::transform {

class TCatalogueView : public QDialog {
    Q_OBJECT

public:
    // `name` is the catalogue as the project names it (Windows-1252).
    TCatalogueView(QWidget* parent, const std::string& name);
    QPlainTextEdit* text() const { return m_text; }

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace zov::transform
