#pragma once
// The project search (Tprojfind, "Find projekt"): files of a chosen kind under a start
// folder (and its subfolders on request) that contain a text, listed as they are found.
// The search runs in small steps on the main thread, so the window stays responsive and
// "&Søg" stops it.

#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zov::base {

// Files whose name matches `pattern` (a wildcard, compared without case) and whose
// content holds `text` (Windows-1252, compared without case, Danish letters included).
class ProjectFileSearch : public QObject {
    Q_OBJECT

public:
    ProjectFileSearch(QObject* parent, const QString& startFolder, const QString& pattern,
                      const std::string& text, bool subfolders);
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // Whether the file holds the text (already upper-cased with danishUpperCase).
    static bool fileContains(const QString& path, const std::string& upperText);

signals:
    void found(const QString& path);
    void finished();

private:
    void step();

    std::unique_ptr<QDirIterator> m_files;
    QRegularExpression m_pattern;
    std::string m_text;
    QTimer m_timer;
};

class Tprojfind : public QDialog {
    Q_OBJECT

public:
    static const QString fileFilter;

    Tprojfind(QWidget* parent, const QString& startFolder);

    // The folder of the chosen result.
    QString chosenFolder() const;

    QLineEdit* textField() const { return m_text; }
    QLineEdit* startField() const { return m_start; }
    QComboBox* filterBox() const { return m_filter; }
    QCheckBox* subfolderBox() const { return m_subfolders; }
    QListWidget* results() const { return m_results; }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* goButton() const { return m_go; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startOrStop();
    void checkStartFolder();

    QLineEdit* m_text;
    QLineEdit* m_start;
    QComboBox* m_filter;
    QCheckBox* m_subfolders;
    QListWidget* m_results;
    QPushButton* m_search;
    QPushButton* m_go;
    QString m_lastValidFolder;
    ProjectFileSearch* m_running = nullptr;
};

} // namespace zov::base
