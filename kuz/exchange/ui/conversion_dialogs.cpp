#include "kuz/exchange/ui/conversion_dialogs.h"

#include "base/core/code_table.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/file_win.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/tab_files.h"
#include "kuz/exchange/ui/window_texts.h"
#include "platform/number_text.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zov::kuz::ui {

using platform::fromQString;
using platform::toQString;

namespace {

// The grid holds 99 files, a run takes at most 256.
constexpr int gridFileRows = 99;

using window_texts::u;

QPushButton* button(const char* caption) {
    return new QPushButton(u(caption));
}

// The suite's file dialog over a folder (a file-system name) with one filter: the chosen
// files as file-system names, none on cancel.
QStringList chosenConversionFiles(const QString& caption, const std::string& folder,
                                  const char* filter, bool several, bool save = false,
                                  const QString& fileName = {}) {
    platform::FileRequest request;
    request.caption = fromQString(caption);
    request.folder = folder;
    request.fileName = fileName.toStdString();
    request.filter = fromQString(u(filter));
    request.save = save;
    QStringList files;
    for (const std::string& file : base::selectFiles(request, several))
        files << QString::fromStdString(file);
    return files;
}

QHBoxLayout* startCloseRow(QDialog* dialog, const std::function<void()>& start) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* go = button("&Start");
    go->setDefault(true);
    QObject::connect(go, &QPushButton::clicked, dialog, start);
    QPushButton* close = button("&Luk");
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(go);
    row->addWidget(close);
    return row;
}

// A real of an area field; nothing (with the message) for what is no number.
std::optional<double> fieldReal(const QLineEdit* field) {
    const std::string text = fromQString(field->text().trimmed());
    // Never through the locale: a Danish one would take "," and refuse ".".
    const std::optional<double> value = platform::parseRealText(text);
    if (!value)
        platform::ui().showError("Ugyldigt tal: " + text);
    return value;
}

// The coordinate-system line of the project's system: UTM on ETRS89 (GRS 80, datum 33)
// for zones 32 and 33, System 34 and 45 and the KP2000 zones; the first line otherwise.
int mifCoordSysIndexFor(const std::string& system, const std::string& zone) {
    const std::string s = base::danishUpperCase(base::trimBlanks(system));
    if (s == "UTM")
        return base::trimBlanks(zone) == "33" ? 9 : 8;
    if (s == "S34S")
        return 2;
    if (s == "S45B")
        return 4;
    if (s == "KP2000J")
        return 5;
    if (s == "KP2000S")
        return 6;
    if (s == "KP2000B")
        return 7;
    return 0;
}

QString listingName(int index) {
    const std::string& name = base::settings().listingCaptions[static_cast<std::size_t>(index)];
    const QString text = toQString(name).trimmed();
    return text.isEmpty() ? (index == 2 ? u("1. koord.") : u("2. koord.")) : text;
}

} // namespace

Tzov3shpF::Tzov3shpF(const ShapeDialogStart& start, QWidget* parent)
    : QDialog(parent), m_mode(start.mode) {
    setObjectName("Tzov3shpF");
    setWindowTitle(m_mode == 1   ? u("Shape --> ZOV")
                   : m_mode == 2 ? u("ZOV --> Shape")
                                 : u("MapInfo TAB --> ZOV"));
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget;
    layout->addWidget(pages);

    // "Filer"
    auto* files = new QWidget;
    auto* filesLayout = new QVBoxLayout(files);
    if (m_mode == 2)
        buildOutputFileRow(filesLayout, start);
    else
        buildFileGrid(filesLayout);
    pages->addTab(files, u("Filer"));

    if (m_mode != 2)
        buildImportParameters();
    else
        buildExportParameters();

    if (m_mode == 1)
        buildAreaPage(start);
    layout->addLayout(startCloseRow(this, [this] { StartClick(); }));
}

// The export's shapefile field with its browse button.
void Tzov3shpF::buildOutputFileRow(QVBoxLayout* filesLayout, const ShapeDialogStart& start) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u("Shape-fil")));
    outputField = new QLineEdit(toQString(start.outputFile));
    outputField->setMinimumWidth(360);
    row->addWidget(outputField, 1);
    QPushButton* browse = button("...");
    browse->setObjectName("nyzovfil");
    connect(browse, &QPushButton::clicked, this, [this] {
        const QFileInfo typed(outputField->text());
        const QStringList file =
            chosenConversionFiles(u("Åbn Shape-fil"), typed.absolutePath().toStdString(),
                                  "Shape-filer|*.shp", false, true, outputField->text());
        if (!file.isEmpty())
            outputField->setText(file.front());
    });
    row->addWidget(browse);
    // The export shows no editor button (the output is a binary shapefile).
    QPushButton* editOut = button("Redigér");
    editOut->setObjectName("editOutfile");
    editOut->setToolTip(u("Åbn filen i tekst-editor"));
    editOut->hide();
    connect(editOut, &QPushButton::clicked, this, &Tzov3shpF::editOutFileClick);
    row->addWidget(editOut);
    filesLayout->addLayout(row);
    filesLayout->addStretch();
}

// The import's grid of files with its buttons.
void Tzov3shpF::buildFileGrid(QVBoxLayout* filesLayout) {
    filesLayout->addWidget(new QLabel(m_mode == 1 ? u("Shape-filer") : u("TAB-filer")));
    grid = new QTableWidget(gridFileRows + 1, m_mode == 1 ? 4 : 2);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    const QStringList titles =
        m_mode == 1 ? QStringList{u("Kode"), u("Shape-fil"), u("Geom-type"), u("Antal")}
                    : QStringList{u("Kode"), u("TAB-fil")};
    for (int c = 0; c < titles.size(); ++c) {
        auto* item = new QTableWidgetItem(titles[c]);
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(0, c, item);
    }
    grid->setColumnWidth(0, 70);
    grid->setColumnWidth(1, 330);
    if (m_mode == 1) {
        grid->setColumnWidth(2, 90);
        grid->setColumnWidth(3, 60);
    }
    grid->setMinimumSize(580, 220);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 0 && row > 0 && grid->item(row, 1))
            editRowCode(row);
    });
    filesLayout->addWidget(grid);
    auto* row = new QHBoxLayout;
    QPushButton* add = button(m_mode == 1 ? "Tilføj Shape-fil(er)..." : "Tilføj TAB-fil(er)...");
    add->setObjectName("nyRaaFil");
    connect(add, &QPushButton::clicked, this, [this] {
        const QStringList chosen =
            chooseFiles
                ? chooseFiles()
                : chosenConversionFiles(m_mode == 1 ? u("Åbn Shape-fil(er)") : u("Åbn Tab-fil(er)"),
                                        base::kindFolder(10).native(),
                                        m_mode == 1 ? "Shape-filer|*.shp" : "TAB-filer|*.tab",
                                        true);
        addFiles(chosen);
    });
    QPushButton* clear = button("Tøm liste");
    clear->setObjectName("SpeedButton2");
    connect(clear, &QPushButton::clicked, this, [this] {
        m_usedRows = 0;
        for (int r = 1; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                delete grid->takeItem(r, c);
    });
    QPushButton* editIn = button("Redigér");
    editIn->setObjectName("editInfile");
    editIn->setToolTip(u("Åbn den valgte fil i tekst-editor"));
    connect(editIn, &QPushButton::clicked, this, &Tzov3shpF::editInFileClick);
    row->addWidget(add);
    row->addWidget(clear);
    row->addWidget(editIn);
    row->addStretch();
    filesLayout->addLayout(row);
}

// "Parametre" of the import.
void Tzov3shpF::buildImportParameters() {
    auto* page = new QWidget;
    auto* form = new QVBoxLayout(page);
    swap = new QCheckBox(u("Ombyt 1. && 2. koord."));
    swap->setChecked(true);
    negateFirst = new QCheckBox(u("Skift fortegn på 1. koord."));
    negateSecond = new QCheckBox(u("Skift fortegn på 2. koord."));
    loadAttributes = new QCheckBox(u("Indlæs attribut-data"));
    fieldNames = new QCheckBox(u("Inkl. felt-navne"));
    fieldNames->setEnabled(false);
    connect(loadAttributes, &QCheckBox::toggled, fieldNames, &QWidget::setEnabled);
    for (QWidget* w : {static_cast<QWidget*>(swap), static_cast<QWidget*>(negateFirst),
                       static_cast<QWidget*>(negateSecond), static_cast<QWidget*>(loadAttributes),
                       static_cast<QWidget*>(fieldNames)})
        form->addWidget(w);
    auto* fields = new QFormLayout;
    originAttribute = new QCheckBox(u("Attribut til OPR"));
    originField = new QComboBox;
    originField->setEnabled(false);
    connect(originAttribute, &QCheckBox::toggled, originField, &QWidget::setEnabled);
    fields->addRow(originAttribute, originField);
    heightAttribute = new QCheckBox(u("Attribut til Z"));
    heightField = new QComboBox;
    heightField->setEnabled(false);
    connect(heightAttribute, &QCheckBox::toggled, heightField, &QWidget::setEnabled);
    fields->addRow(heightAttribute, heightField);
    pointCode = new QComboBox;
    pointCode->setEditable(true);
    fields->addRow(u("PunktKode"), pointCode);
    form->addLayout(fields);
    codeFromTable = new QCheckBox(u("Punktkode fra kodetabel"));
    form->addWidget(codeFromTable);
    form->addStretch();
    // The chosen text becomes the current row's code; with "Punktkode fra kodetabel"
    // the code of the entry named like the file wins.
    connect(pointCode, &QComboBox::textActivated, this, [this](const QString& text) {
        const int r = currentRow();
        if (r < 1 || !grid->item(r, 1))
            return;
        QString code = text;
        if (codeFromTable->isChecked()) {
            bool found = false;
            const int i = base::findCodeByFeature(
                fromQString(QFileInfo(grid->item(r, 1)->text()).completeBaseName()), found);
            if (found)
                code = toQString(base::codeTable().at(i).kode);
        }
        grid->setItem(r, 0, new QTableWidgetItem(code));
    });
    pages->addTab(page, u("Parametre"));
    connect(pages, &QTabWidget::currentChanged, this, [this, page](int index) {
        if (pages->widget(index) == page)
            parametersShown();
    });
}

// "Parametre" of the export.
void Tzov3shpF::buildExportParameters() {
    auto* page = new QWidget;
    auto* form = new QVBoxLayout(page);
    auto* typeRow = new QFormLayout;
    typeBox = new QComboBox;
    typeBox->addItems({u("Point (Punkter)"), u("PointZ (Punkter, 3D)"), u("Arc (Linier)"),
                       u("ArcZ (Linier, 3D)"), u("Polygon (Flader)"), u("PolygonZ (Flader, 3D)"),
                       u("Tekst")});
    typeRow->addRow(u("Type"), typeBox);
    form->addLayout(typeRow);
    exportSwap = new QCheckBox(u("Ombyt 1. && 2. koord."));
    exportSwap->setChecked(true);
    exportNegateFirst = new QCheckBox(u("Skift fortegn på 1. koord."));
    exportNegateSecond = new QCheckBox(u("Skift fortegn på 2. koord."));
    makeTable = new QCheckBox(u("Dan dBase-fil"));
    for (QWidget* w : {static_cast<QWidget*>(exportSwap), static_cast<QWidget*>(exportNegateFirst),
                       static_cast<QWidget*>(exportNegateSecond), static_cast<QWidget*>(makeTable)})
        form->addWidget(w);
    auto* fieldGrid = new QFormLayout;
    const char* const boxCaptions[] = {"Oprindelse (OPR)", "Kote (Z)", "Kode (KODE)",
                                       "Kodetekst (KTEXT)", "Info (INFO)"};
    const char* const names[] = {"OPR", "Z", "KODE", "KTEXT", "INFO"};
    for (std::size_t i = 0; i < fieldBoxes.size(); ++i) {
        fieldBoxes[i] = new QCheckBox(u(boxCaptions[i]));
        fieldNamesEdits[i] = new QLineEdit(u(names[i]));
        fieldGrid->addRow(fieldBoxes[i], fieldNamesEdits[i]);
    }
    form->addLayout(fieldGrid);
    form->addStretch();
    // The four field boxes follow "Dan dBase-fil"; "Oprindelse (OPR)" stays off.
    connect(makeTable, &QCheckBox::toggled, this, [this](bool on) {
        for (std::size_t i = 1; i < 4; ++i)
            fieldBoxes[i]->setEnabled(on);
    });
    makeTable->setChecked(true);
    fieldBoxes[0]->setEnabled(false);
    pages->addTab(page, u("Parametre"));
}

// "Område": the area filter of the shapefile import.
void Tzov3shpF::buildAreaPage(const ShapeDialogStart& start) {
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    useArea = new QCheckBox(u("Benyt område-filter"));
    form->addWidget(useArea, 0, 0, 1, 3);
    // The fields are the file's X and Y: X is the easting, which a project whose
    // first coordinate is the northing names second.
    const bool firstIsNorthing =
        !base::settings().axisOrder.empty() &&
        (base::settings().axisOrder[0] == 'N' || base::settings().axisOrder[0] == 'S');
    form->addWidget(new QLabel(listingName(firstIsNorthing ? 3 : 2)), 1, 1);
    form->addWidget(new QLabel(listingName(firstIsNorthing ? 2 : 3)), 1, 2);
    form->addWidget(new QLabel(u("Min")), 2, 0);
    form->addWidget(new QLabel(u("Max")), 3, 0);
    for (std::size_t i = 0; i < areaFields.size(); ++i) {
        areaFields[i] = new QLineEdit(toQString(start.area[i]).trimmed());
        form->addWidget(areaFields[i], 2 + static_cast<int>(i) / 2, 1 + static_cast<int>(i) % 2);
    }
    form->setRowStretch(4, 1);
    pages->addTab(page, u("Område"));
}

void Tzov3shpF::editInFileClick() {
    const int r = currentRow();
    if (!openInTextEditor || r < 1 || !grid->item(r, 1) || grid->item(r, 1)->text().isEmpty())
        return;
    openInTextEditor(grid->item(r, 1)->text());
}

void Tzov3shpF::editOutFileClick() {
    if (openInTextEditor && outputField && !outputField->text().trimmed().isEmpty())
        openInTextEditor(outputField->text().trimmed());
}

int Tzov3shpF::currentRow() const {
    return grid ? std::max(grid->currentRow(), 1) : 0;
}

void Tzov3shpF::addFiles(const QStringList& files) {
    if (!grid || files.isEmpty())
        return;
    const int first = m_mode == 1 ? m_usedRows : 0;
    if (first + files.size() > gridFileRows) {
        platform::ui().showError("For mange filer: listen har plads til " +
                                 std::to_string(gridFileRows) + " filer");
        return;
    }
    if (m_mode == 3)
        for (int r = 1; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                delete grid->takeItem(r, c);
    for (int i = 0; i < files.size(); ++i) {
        const int row = first + i + 1;
        QString code = QString::number(first + i + 100);
        if (m_mode == 1) {
            bool found = false;
            const int entry =
                base::findCodeByFeature(fromQString(QFileInfo(files[i]).completeBaseName()), found);
            if (found)
                code = toQString(base::codeTable().at(entry).kode);
        }
        grid->setItem(row, 0, new QTableWidgetItem(code));
        grid->setItem(row, 1, new QTableWidgetItem(files[i]));
        if (m_mode == 1) {
            const std::optional<ShapeFileInfo> info = shapeFileInfo(fromQString(files[i]));
            grid->setItem(row, 2, new QTableWidgetItem(info ? toQString(info->typeName) : ""));
            grid->setItem(row, 3, new QTableWidgetItem(info ? QString::number(info->count) : ""));
        }
    }
    m_usedRows = first + static_cast<int>(files.size());
}

void Tzov3shpF::editRowCode(int row) {
    QDialog dialog(this);
    dialog.setObjectName("TdefCodeF");
    dialog.setWindowTitle(u("Kode"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* codes = new QComboBox;
    codes->setEditable(true);
    codes->setMinimumWidth(260);
    const base::CodeTable& table = base::codeTable();
    if (m_mode == 1)
        for (int i = 1; i <= table.codeCount; ++i)
            codes->addItem(toQString(base::trimBlanks(table.at(i).kode) + "|" +
                                     base::trimBlanks(table.at(i).beskriv)));
    codes->setEditText(grid->item(row, 0) ? grid->item(row, 0)->text() : QString());
    layout->addWidget(codes);
    bool found = false;
    const int entry = base::findCodeByFeature(
        fromQString(QFileInfo(grid->item(row, 1)->text()).completeBaseName()), found);
    const QString featureCode = found ? toQString(base::trimBlanks(table.at(entry).kode)) : "";
    auto* fromTable = new QCheckBox(u("Punktkode fra kodetabel (") +
                                    (found ? featureCode : u("Ikke fundet")) + u(")"));
    fromTable->setEnabled(found);
    layout->addWidget(fromTable);
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(&dialog, buttons);
    layout->addLayout(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = codes->currentText();
    const QString code = fromTable->isChecked() && fromTable->isEnabled()
                             ? featureCode
                             : text.section(QLatin1Char('|'), 0, 0).trimmed();
    grid->setItem(row, 0, new QTableWidgetItem(code));
}

void Tzov3shpF::parametersShown() {
    const int r = currentRow();
    if (r < 1 || !grid->item(r, 1))
        return;
    const std::string file = fromQString(grid->item(r, 1)->text());
    if (!QFileInfo::exists(grid->item(r, 1)->text()))
        return;
    std::vector<std::string> names;
    if (m_mode == 1)
        names = dbfFieldNames(file);
    else if (auto tab = tabFieldNames(file))
        names = *tab;
    for (QComboBox* box : {pointCode, originField, heightField}) {
        box->clear();
        for (const std::string& n : names)
            box->addItem(toQString(n));
    }
    if (m_mode == 1 && grid->item(r, 0))
        pointCode->setEditText(grid->item(r, 0)->text());
}

void Tzov3shpF::StartClick() {
    ShapeDialogAnswer a;
    if (m_mode == 2) {
        a.outputFile = fromQString(outputField->text().trimmed());
        if (a.outputFile.empty()) {
            platform::ui().showError("Der er ikke angivet en Shape-fil");
            return;
        }
        static constexpr int kinds[] = {1, 2, 7, 8, 10, 11, 20};
        ShapeExportOptions& x = a.exportOptions;
        x.kind = kinds[std::max(typeBox->currentIndex(), 0)];
        x.swap = exportSwap->isChecked();
        x.negateFirst = exportNegateFirst->isChecked();
        x.negateSecond = exportNegateSecond->isChecked();
        x.table = makeTable->isChecked();
        x.originField = fieldBoxes[0]->isChecked() && fieldBoxes[0]->isEnabled();
        x.heightField = fieldBoxes[1]->isChecked();
        x.codeField = fieldBoxes[2]->isChecked();
        x.codeTextField = fieldBoxes[3]->isChecked();
        x.infoField = fieldBoxes[4]->isChecked();
        x.originName = fromQString(fieldNamesEdits[0]->text());
        x.heightName = fromQString(fieldNamesEdits[1]->text());
        x.codeName = fromQString(fieldNamesEdits[2]->text());
        x.codeTextName = fromQString(fieldNamesEdits[3]->text());
        x.infoName = fromQString(fieldNamesEdits[4]->text());
    } else {
        for (int r = 1; r < grid->rowCount(); ++r) {
            if (!grid->item(r, 1) || grid->item(r, 1)->text().trimmed().isEmpty())
                continue;
            a.rows.push_back({grid->item(r, 0) ? fromQString(grid->item(r, 0)->text()) : "100",
                              fromQString(grid->item(r, 1)->text().trimmed())});
        }
        ShapeImportOptions& o = a.import;
        o.swap = swap->isChecked();
        o.negateFirst = negateFirst->isChecked();
        o.negateSecond = negateSecond->isChecked();
        o.loadAttributes = loadAttributes->isChecked();
        o.includeFieldNames = fieldNames->isChecked() && o.loadAttributes;
        o.originFromAttribute = originAttribute->isChecked();
        o.originField = fromQString(originField->currentText());
        o.heightFromAttribute = heightAttribute->isChecked();
        o.heightField = fromQString(heightField->currentText());
        if (useArea && useArea->isChecked()) {
            std::array<double, 4> v{};
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::optional<double> value = fieldReal(areaFields[i]);
                if (!value)
                    return;
                v[i] = *value;
            }
            o.areaFilter = true;
            o.minX = v[0], o.minY = v[1], o.maxX = v[2], o.maxY = v[3];
        }
    }
    m_answer = std::move(a);
    accept();
}

const QStringList& mifCoordinateSystems() {
    static const QStringList lines = [] {
        const QString utm32 = u("CoordSys Earth Projection 21,28,\"m\",9,0,0.9996,500000,0 Bounds "
                                "(-688662.009683,-1193504.42234) (42993.6256615,466993.370036)");
        return QStringList{
            utm32,
            u("CoordSys NonEarth Units \"m\" Bounds (-10000000,-10000000) (10000000,10000000)"),
            u("COORDSYS Earth Projection 22,28,\"m\",9,0,0.9996,500000,0 Bounds "
              "(-9027930.64542,-16337714.9372) (7548713.36842,3970886.7384)"),
            utm32,
            u("CoordSys Earth Projection 23,28,\"m\",15,0,0.9996,500000,0 Bounds "
              "(-142680.459281,-57483.8396629) (56778.2298793,142611.243106)"),
            u("CoordSys Earth Projection 8,33,\"m\",9.5,0,0.99995,200000,0 Bounds "
              "(-8048731.49643,-10001465.6312) (8448731.49643,10001465.6312)"),
            u("CoordSys Earth Projection 8,33,\"m\",12,0,0.99995,500000,0 Bounds "
              "(-7748731.49643,-10001465.6312) (8748731.49643,10001465.6312)"),
            u("CoordSys Earth Projection 8,33,\"m\",15,0,1,900000,0 Bounds "
              "(-7349143.95363,-10001965.7294) (9149143.95363,10001965.7294)"),
            u("CoordSys Earth Projection 8,33,\"m\",9,0,0.9996,500000,0 Bounds "
              "(-7745844.29605,-9997964.94315) (8745844.29605,9997964.94315)"),
            u("CoordSys Earth Projection 8,33,\"m\",15,0,0.9996,500000,0 Bounds "
              "(-7745844.29605,-9997964.94315) (8745844.29605,9997964.94315)"),
            u("CoordSys Earth Projection 8,28,\"m\",9,0,0.9996,500000,0 Bounds "
              "(-7746230.6469,-9998287.38389) (8746230.6469,9998287.38389)"),
            u("CoordSys Earth Projection 8,28,\"m\",15,0,0.9996,500000,0 Bounds "
              "(-7746230.6469,-9998287.38389) (8746230.6469,9998287.38389)"),
        };
    }();
    return lines;
}

Tzov3mifF::Tzov3mifF(const MifDialogStart& start, QWidget* parent)
    : QDialog(parent), m_mode(start.mode) {
    setObjectName("Tzov3mifF");
    setWindowTitle(m_mode == 2 ? u("ZOV --> MapInfo MIF/MID") : u("MapInfo MIF/MID --> ZOV"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget;
    layout->addWidget(pages);
    auto* files = new QWidget;
    auto* filesLayout = new QVBoxLayout(files);
    if (m_mode == 2) {
        filesLayout->addWidget(new QLabel(u("MIF-fil-mappe")));
        auto* row = new QHBoxLayout;
        folderField = new QLineEdit(toQString(start.folder));
        folderField->setMinimumWidth(360);
        row->addWidget(folderField, 1);
        QPushButton* browse = button("...");
        browse->setObjectName("nyzovfil");
        connect(browse, &QPushButton::clicked, this, [this] {
            // The folder as chosen: upper case would name another folder here.
            const QString folder =
                chooseFolder ? chooseFolder()
                             : QString::fromStdString(
                                   base::selectFolder(fromQString(u("Vælg mappe for MIF-filer")),
                                                      folderField->text().toStdString())
                                       .value_or(std::string()));
            if (!folder.isEmpty())
                folderField->setText(folder);
        });
        row->addWidget(browse);
        filesLayout->addLayout(row);
        filesLayout->addStretch();
        pages->addTab(files, u("Filer"));
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        coordSys = new QComboBox;
        coordSys->setEditable(true);
        coordSys->addItems(mifCoordinateSystems());
        coordSys->setCurrentIndex(
            mifCoordSysIndexFor(base::settings().coordinateSystemName, base::settings().utmZone));
        // The lines are long: the box shows the whole of the longest, as its list does.
        coordSys->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        coordSys->setToolTip(coordSys->currentText());
        form->addRow(u("Koordinatsystem"), coordSys);
        swapXY = new QCheckBox(u("Ombyt X && Y"));
        swapXY->setChecked(false);
        form->addRow(swapXY);
        pages->addTab(page, u("Parametre"));
    } else {
        filesLayout->addWidget(new QLabel(u("MIF-fil(er)")));
        fileList = new QListWidget;
        fileList->setMinimumSize(420, 160);
        filesLayout->addWidget(fileList);
        QPushButton* add = button("Vælg MIF-fil(er)...");
        add->setObjectName("nyRaaFil");
        connect(add, &QPushButton::clicked, this, [this] {
            const QStringList chosen =
                chooseFiles
                    ? chooseFiles()
                    : chosenConversionFiles(u("Åbn Mif-fil(er)"), base::kindFolder(10).native(),
                                            "MIF-filer|*.mif", true);
            if (chosen.isEmpty())
                return;
            fileList->clear();
            fileList->addItems(chosen);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(add);
        row->addStretch();
        filesLayout->addLayout(row);
        pages->addTab(files, u("Filer"));
        auto* page = new QWidget;
        auto* form = new QVBoxLayout(page);
        auto* codeRow = new QFormLayout;
        startCode = new QLineEdit(u("100"));
        startCode->setToolTip(u("Numerisk"));
        codeRow->addRow(u("Start Kode"), startCode);
        form->addLayout(codeRow);
        auto* group = new QGroupBox(u("Ombytning af koord"));
        auto* items = new QVBoxLayout(group);
        const char* const captions[] = {"(-X , Y) => (Y , X)", "( X , Y) => (Y , X)",
                                        "( X , Y) => (X , Y)"};
        for (std::size_t i = 0; i < axisItems.size(); ++i) {
            axisItems[i] = new QRadioButton(u(captions[i]));
            items->addWidget(axisItems[i]);
        }
        // Preselected so that the file's map coordinates come in right in this project.
        const int proposed = mifAxisModeFor(base::settings().axisOrder);
        axisItems[static_cast<std::size_t>(proposed >= 1 ? proposed - 1 : 2)]->setChecked(true);
        form->addWidget(group);
        form->addStretch();
        pages->addTab(page, u("Parametre"));
    }
    layout->addLayout(startCloseRow(this, [this] { StartClick(); }));
}

void Tzov3mifF::StartClick() {
    MifDialogAnswer a;
    if (m_mode == 2) {
        a.folder = fromQString(folderField->text().trimmed());
        a.coordSysLine = fromQString(coordSys->currentText());
        a.swapAxes = swapXY->isChecked();
        if (a.folder.empty() || !QFileInfo(folderField->text().trimmed()).isDir()) {
            platform::ui().showError("Mappen findes ikke: " + a.folder);
            return;
        }
    } else {
        for (int i = 0; i < fileList->count(); ++i)
            a.files.push_back(fromQString(fileList->item(i)->text()));
        for (std::size_t i = 0; i < axisItems.size(); ++i)
            if (axisItems[i]->isChecked())
                a.axisMode = static_cast<int>(i) + 1;
    }
    m_answer = std::move(a);
    accept();
}

TDBaseMF::TDBaseMF(DbaseState& state, QWidget* parent) : QDialog(parent), m_state(state) {
    setObjectName("TDBaseMF");
    setWindowTitle(u("Database"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(u("&Filer"));
    // "&Ny" starts an empty list; "&Luk" closes the window.
    file->addAction(u("&Ny"), this, [this] {
        m_state.tables.clear();
        refresh();
    });
    QAction* open = file->addAction(u("Å&bn ..."), this, &TDBaseMF::OpenClick);
    open->setShortcut(QKeySequence(u("Ctrl+O")));
    file->addAction(u("&Luk"), this, &QDialog::close);
    file->addSeparator();
    file->addAction(u("&Gem liste"))->setEnabled(false);
    file->addAction(u("&Hent liste"))->setEnabled(false);
    layout->setMenuBar(bar);
    list = new QListWidget;
    list->setFont(QFont(u("Monospace")));
    list->setMinimumSize(420, 180);
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(m_state.tables.size()))
            return;
        m_state.activeDbfFile = m_state.tables[static_cast<std::size_t>(row)];
        m_state.databaseLinked = true;
    });
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* close = button("&Luk");
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);
    layout->addLayout(row);
}

void TDBaseMF::OpenClick() {
    const QString file =
        chooseFile ? chooseFile()
                   : chosenConversionFiles(u("Åbn dBase-fil"), base::kindFolder(15).native(),
                                           "dBase-filer|*.dbf", false)
                         .value(0);
    if (file.isEmpty())
        return;
    addDbaseTable(m_state, fromQString(file));
    refresh();
}

void TDBaseMF::refresh() {
    dbaseListShown(m_state);
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& t : m_state.tables)
        list->addItem(toQString(t));
    for (std::size_t i = 0; i < m_state.tables.size(); ++i)
        if (m_state.tables[i] == m_state.activeDbfFile)
            list->setCurrentRow(static_cast<int>(i));
}

void TDBaseMF::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
}

} // namespace zov::kuz::ui
