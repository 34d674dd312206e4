#pragma once
// The code tables of base::colourTables() in a grid: "Konvertér koder" and "Info for
// koder".

#include <QDialog>

class QTableWidget;

namespace zov::kuz::selection {

// "Konvertér koder" (TedtConCodesF) and "Info for koder" (TedtCodeInfoF): the pairs of
// base::colourTables() (code conversions, or codes and their info texts) as "&Åbn" loads
// them; the caller uses the loaded table after "&OK".
class TedtConCodesF : public QDialog {
    Q_OBJECT
public:
    explicit TedtConCodesF(QWidget* parent = nullptr) : TedtConCodesF(false, parent) {}
    void open();
    QTableWidget* grid = nullptr;

protected:
    TedtConCodesF(bool infoTable, QWidget* parent);

private:
    void fill();
    bool m_infoTable;
};

class TedtCodeInfoF : public TedtConCodesF {
    Q_OBJECT
public:
    explicit TedtCodeInfoF(QWidget* parent = nullptr) : TedtConCodesF(true, parent) {}
};

} // namespace zov::kuz::selection
