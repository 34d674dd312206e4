#pragma once
// The record line dialogs: point (record 6), polar observation (3 and 4), station (2),
// text (10 and 12) and comment (8). Each shows one record of `lineRecord()` as labelled
// fields, filled when it is created, and reads every field back into it when it closes
// (by OK, cancel or the close box); callers use the record only after OK. Values that do
// not read become undefined; an empty origin becomes "-".

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zov::catedit {

class RecordField;

// The common frame of the point and the observation dialog: eight value fields, the
// "&Format" button and the field visibility they share.
class RecordValueDialog : public QDialog {
    Q_OBJECT
public:
    RecordField* field(int row) const { return m_fields[static_cast<std::size_t>(row - 1)]; }
    QLabel* label(int row) const { return m_labels[static_cast<std::size_t>(row - 1)]; }
    QPushButton* formatButton() const { return m_format; }
    // Each value field shown exactly when its flag of fieldVisible() is set.
    void applyFieldVisibility();

public slots:
    void done(int result) override;

protected:
    RecordValueDialog(QWidget* parent, const QString& caption, const QStringList& labels,
                      const QString& numberMessage, int firstTestedRow);
    virtual void fill() = 0;
    virtual void readBack() = 0;
    // The field-visibility dialog of this kind.
    virtual QDialog* newVisibilityDialog() = 0;
    void chooseFields();

    std::array<RecordField*, 8> m_fields{};
    std::array<QLabel*, 8> m_labels{};
    QPushButton* m_format = nullptr;
};

class TredigerPunkt : public RecordValueDialog {
    Q_OBJECT
public:
    explicit TredigerPunkt(QWidget* parent = nullptr);

protected:
    void fill() override;
    void readBack() override;
    QDialog* newVisibilityDialog() override;
};

class TredigerPoObs : public RecordValueDialog {
    Q_OBJECT
public:
    explicit TredigerPoObs(QWidget* parent = nullptr);

protected:
    void fill() override;
    void readBack() override;
    QDialog* newVisibilityDialog() override;
};

class TredigerSta : public QDialog {
    Q_OBJECT
public:
    explicit TredigerSta(QWidget* parent = nullptr);
    RecordField* field(int index) const { return m_fields[static_cast<std::size_t>(index - 1)]; }
    // "Hz", "Afs", "Zen", "Niv".
    QSpinBox* repetitions(int index) const { return m_spins[static_cast<std::size_t>(index)]; }

public slots:
    void done(int result) override;

private:
    std::array<RecordField*, 3> m_fields{};
    std::array<QSpinBox*, 4> m_spins{};
};

class TredigerTekst : public QDialog {
    Q_OBJECT
public:
    explicit TredigerTekst(QWidget* parent = nullptr);
    // Edit1 .. Edit7 of the window definition.
    RecordField* field(int index) const { return m_fields[static_cast<std::size_t>(index - 1)]; }
    QSpinBox* justification() const { return m_justification; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    std::array<RecordField*, 7> m_fields{};
    QSpinBox* m_justification = nullptr;
    QCheckBox* m_onArc = nullptr;
};

class TredigerKom : public QDialog {
    Q_OBJECT
public:
    explicit TredigerKom(QWidget* parent = nullptr);
    QPlainTextEdit* memo() const { return m_memo; }
    QCheckBox* insertBefore() const { return m_before; }
    // The memo's lines as Windows-1252 texts.
    std::vector<std::string> memoLines() const;
    void setMemoLine(const std::string& cp1252);

private:
    QPlainTextEdit* m_memo = nullptr;
    QCheckBox* m_before = nullptr;
};

// "Indaterings Format": eight boxes, all ticked when created; creation also sets every
// flag of fieldVisible(). After OK the boxes tell which fields to show.
class FieldVisibilityDialog : public QDialog {
    Q_OBJECT
public:
    QCheckBox* box(int row) const { return m_boxes[static_cast<std::size_t>(row - 1)]; }
    std::array<bool, 8> choice() const;

protected:
    FieldVisibilityDialog(QWidget* parent, const QString& objectName, const QStringList& captions);

private:
    std::array<QCheckBox*, 8> m_boxes{};
};

class TIndFormat : public FieldVisibilityDialog {
    Q_OBJECT
public:
    explicit TIndFormat(QWidget* parent = nullptr);
};

class TindObsFormat : public FieldVisibilityDialog {
    Q_OBJECT
public:
    explicit TindObsFormat(QWidget* parent = nullptr);
};

} // namespace zov::catedit
