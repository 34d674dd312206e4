#pragma once
// Tkuz3dF: the start dialog of the viewer when it is started without files: the terrain
// grid, the drape picture, the point catalogue and the 3D code table, each a history
// field with a file button. A named file that does not exist is reported when the field
// changes; OK saves the four histories.

#include <QDialog>

#include <string>

namespace zov::base {
class TRegComboBox;
}

namespace zov::viewer3d {

class Tkuz3dF : public QDialog {
    Q_OBJECT
public:
    explicit Tkuz3dF(QWidget* parent = nullptr);

    void setCodeTable(const QString& name);
    // Windows-1252 names; a blank field gives "-", the code table is taken as it stands.
    std::string gridFile() const;
    std::string pictureFile() const;
    std::string catalogueFile() const;
    std::string codeTableFile() const;

private:
    zov::base::TRegComboBox* field(int row, const QString& label, const char* key,
                                   const QString& title, int kind, bool keepOnCancel);
    zov::base::TRegComboBox* m_grid = nullptr;
    zov::base::TRegComboBox* m_picture = nullptr;
    zov::base::TRegComboBox* m_catalogue = nullptr;
    zov::base::TRegComboBox* m_codeTable = nullptr;
    class QGridLayout* m_layout = nullptr;
};

} // namespace zov::viewer3d
