#pragma once
// zovkms's about box TAboutBox: the program's title and versions and the project folder.

#include <QDialog>

namespace zov::transform {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace zov::transform
