#pragma once
// TDragFilesTrg: lets a window accept files dropped from the desktop's file manager and
// hands their names to the owner (OnDrop), in the order the file manager gives them.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace zov::base {

class TDragFilesTrg : public QObject {
    Q_OBJECT

public:
    explicit TDragFilesTrg(QObject* parent = nullptr);
    ~TDragFilesTrg() override;

    // The window that accepts drops; the previous one stops accepting them. A target that
    // goes away is forgotten.
    void setTarget(QWidget* target);
    QWidget* target() const { return m_target; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The names of the last drop (whole, however long), their count and where the drop
    // landed in the target's client coordinates.
    const QStringList& fileList() const { return m_files; }
    int fileCount() const { return static_cast<int>(m_files.size()); }
    QPoint dropPoint() const { return m_dropPoint; }

signals:
    // OnDrop.
    void dropped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void detach();

    QPointer<QWidget> m_target;
    bool m_enabled = true;
    QStringList m_files;
    QPoint m_dropPoint;
};

} // namespace zov::base
