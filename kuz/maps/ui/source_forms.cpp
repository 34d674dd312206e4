#include "kuz/maps/ui/source_forms.h"

#include "base/ui/dialog_buttons.h"
#include "kuz/maps/http_download.h"
#include "kuz/maps/ui/background_tasks.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>

namespace zov::kuz::maps {

namespace {

QString fromText(const std::string& cp1252) {
    return QString::fromStdString(platform::cp1252ToUtf8(cp1252));
}
std::string toText(const QString& s) {
    return platform::utf8ToCp1252(s.toStdString());
}

// One control of a form, bound to a field of the working record.
struct Field {
    QString label;
    enum Kind { Text, Password, Combo, Check } kind = Text;
    std::string* text = nullptr;
    bool* flag = nullptr;
    QStringList choices;
    QString hint;
    int capability = 0; // the "..." button's request kind, 0 for none
    QWidget* widget = nullptr;
};

Field text(const char* label, std::string& f, const char* hint = "") {
    Field x;
    x.label = QString::fromUtf8(label);
    x.text = &f;
    x.hint = QString::fromUtf8(hint);
    return x;
}
Field combo(const char* label, std::string& f, QStringList choices, int capability = 0,
            const char* hint = "") {
    Field x = text(label, f, hint);
    x.kind = Field::Combo;
    x.choices = std::move(choices);
    x.capability = capability;
    return x;
}
Field check(const char* label, bool& f) {
    Field x;
    x.label = QString::fromUtf8(label);
    x.kind = Field::Check;
    x.flag = &f;
    return x;
}

QString valueOf(const Field& f) {
    if (auto* c = qobject_cast<QComboBox*>(f.widget))
        return c->currentText();
    return static_cast<QLineEdit*>(f.widget)->text();
}

// "Vælg Temaer": the theme lines with check marks; the checked ones on "&OK".
std::optional<std::vector<ThemeLine>> chooseThemes(QWidget* parent, std::vector<ThemeLine> lines) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8("Vælg Temaer"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    auto fill = [&] {
        list->clear();
        for (const ThemeLine& l : lines) {
            auto* item = new QListWidgetItem(fromText(l.text), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(l.checked ? Qt::Checked : Qt::Unchecked);
        }
    };
    auto take = [&] {
        for (int i = 0; i < list->count(); ++i)
            lines[static_cast<std::size_t>(i)].checked = list->item(i)->checkState() == Qt::Checked;
    };
    fill();
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    auto button = [&](const char* caption, const char* hint, auto run) {
        auto* b = new QPushButton(QString::fromUtf8(caption), &dialog);
        b->setToolTip(QString::fromUtf8(hint));
        QObject::connect(b, &QPushButton::clicked, &dialog, run);
        row->addWidget(b);
    };
    button("<+>", "Vælg alle", [&] {
        for (ThemeLine& l : lines)
            l.checked = true;
        fill();
    });
    button("<->", "Fravælg alle", [&] {
        for (ThemeLine& l : lines)
            l.checked = false;
        fill();
    });
    button("Sortér", "", [&] {
        take();
        std::stable_sort(lines.begin(), lines.end(),
                         [](const ThemeLine& a, const ThemeLine& b) { return a.text < b.text; });
        fill();
    });
    base::addOkCancel(&dialog, row);
    layout->addLayout(row);
    dialog.resize(480, 420);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    take();
    return lines;
}

// A source form over a field table. The "..." buttons fetch the capabilities document of
// the record as it stands (the address fields are written into it as they are left).
class SourceForm : public QDialog {
public:
    SourceForm(QWidget* parent, const QString& caption, ServiceKind service,
               std::vector<Field> fields, std::function<std::string(int)> requestOf,
               std::function<CapabilitiesFetch(std::string)> fetchOf,
               const CapabilitiesFetcher& fetch, std::string* themeField,
               std::function<std::string()> browserAddress,
               std::function<std::string()> describeAddress = {})
        : QDialog(parent), m_service(service), m_fields(std::move(fields)),
          m_requestOf(std::move(requestOf)), m_fetchOf(std::move(fetchOf)), m_fetch(fetch),
          m_themeField(themeField) {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        for (Field& f : m_fields) {
            if (f.kind == Field::Check) {
                auto* c = new QCheckBox(f.label, this);
                c->setChecked(*f.flag);
                f.widget = c;
                form->addRow(c);
                continue;
            }
            QWidget* editor = nullptr;
            if (f.kind == Field::Combo) {
                auto* c = new QComboBox(this);
                c->setEditable(true);
                c->addItems(f.choices);
                c->setCurrentText(fromText(*f.text));
                editor = c;
            } else {
                auto* e = new QLineEdit(fromText(*f.text), this);
                if (f.kind == Field::Password)
                    e->setEchoMode(QLineEdit::Password);
                // The address and service name reach the record as they are left.
                connect(e, &QLineEdit::editingFinished, this,
                        [this, &f, e] { *f.text = toText(e->text()); });
                editor = e;
            }
            editor->setToolTip(f.hint);
            f.widget = editor;
            if (f.capability == 0 && f.text != m_themeField) {
                form->addRow(f.label, editor);
                continue;
            }
            auto* row = new QHBoxLayout;
            row->addWidget(editor, 1);
            auto* more = new QToolButton(this);
            more->setText("...");
            more->setToolTip(m_service == ServiceKind::Wfs ? "Hent liste fra WFS"
                                                           : "Hent liste fra WMS");
            const int kind = f.text == m_themeField ? 1 : f.capability;
            connect(more, &QToolButton::clicked, this, [this, kind, &f] { request(kind, f); });
            m_more.push_back(more);
            row->addWidget(more);
            form->addRow(f.label, row);
        }
        layout->addLayout(form);
        auto* buttons = new QHBoxLayout;
        auto* properties = new QPushButton("Egenskaber", this);
        connect(properties, &QPushButton::clicked, this, [this, browserAddress] {
            storeTexts();
            QDesktopServices::openUrl(
                QUrl(QString::fromStdString(encodeAddress(browserAddress()))));
        });
        buttons->addWidget(properties);
        if (describeAddress) {
            auto* info = new QToolButton(this);
            info->setText("...");
            info->setToolTip("Info om WFS-lag");
            connect(info, &QToolButton::clicked, this, [this, describeAddress] {
                storeTexts();
                QDesktopServices::openUrl(
                    QUrl(QString::fromStdString(encodeAddress(describeAddress()))));
            });
            buttons->addWidget(info);
        }
        base::addOkCancel(this, buttons, [this] {
            storeAll();
            accept();
        });
        layout->addLayout(buttons);
        resize(560, sizeHint().height());
    }

    std::vector<SourceBox> boxes;

private:
    void storeTexts() {
        for (Field& f : m_fields)
            if (f.text)
                *f.text = toText(valueOf(f));
    }
    void storeAll() {
        storeTexts();
        for (Field& f : m_fields)
            if (f.flag)
                *f.flag = static_cast<QCheckBox*>(f.widget)->isChecked();
    }

    // The buttons are disabled while the request runs; the form keeps turning.
    void request(int kind, Field& field) {
        storeTexts();
        for (QToolButton* b : m_more)
            b->setEnabled(false);
        const auto body = m_fetch(m_fetchOf(m_requestOf(kind)));
        for (QToolButton* b : m_more)
            b->setEnabled(true);
        if (!body || body->empty())
            return;
        const Capabilities caps =
            readCapabilities(m_service, static_cast<CapabilityKind>(kind), *body);
        if (!caps.read)
            return;
        if (kind == 1) {
            auto lines = chooseThemes(this, themeLines(m_service, caps.themes, *m_themeField));
            if (lines)
                static_cast<QLineEdit*>(field.widget)
                    ->setText(fromText(chosenThemes(m_service, *lines)));
            return;
        }
        if (kind == 2)
            boxes = caps.boxes;
        auto* box = qobject_cast<QComboBox*>(field.widget);
        if (!box)
            return;
        for (const std::string& t : kind == 2 ? caps.referenceSystems : caps.formats)
            if (box->findText(fromText(t)) < 0)
                box->addItem(fromText(t));
    }

    ServiceKind m_service;
    std::vector<Field> m_fields;
    std::function<std::string(int)> m_requestOf;
    std::function<CapabilitiesFetch(std::string)> m_fetchOf;
    const CapabilitiesFetcher& m_fetch;
    std::string* m_themeField;
    std::vector<QToolButton*> m_more;
};

CapabilitiesFetch fetchFor(std::string address, const std::string& login,
                           const std::string& password, long connect, long read) {
    CapabilitiesFetch f;
    f.address = std::move(address);
    f.login = login;
    f.password = password;
    f.basicAuthentication = !login.empty() && login.find('=') == std::string::npos;
    f.connectTimeoutMs = connect;
    f.readTimeoutMs = read;
    return f;
}

} // namespace

CapabilitiesFetcher backgroundFetcher() {
    return [](const CapabilitiesFetch& f) -> std::optional<std::string> {
        TaskRunner runner;
        QEventLoop wait;
        std::optional<std::string> body;
        std::string failure;
        QObject::connect(&runner, &TaskRunner::taskEnded, &wait,
                         [&](int, const QString&, const TaskResult& r) {
                             if (r.ok)
                                 body = r.body;
                             else if (!r.cancelled)
                                 failure = r.error;
                             wait.quit();
                         });
        runner.start("GetCapability", [f](const std::atomic<bool>& cancel) {
            HttpRequest h;
            h.address = f.address;
            h.basicAuthentication = f.basicAuthentication;
            h.login = f.login;
            h.password = f.password;
            h.contentType = "text/xml";
            h.connectTimeoutMs = f.connectTimeoutMs;
            h.readTimeoutMs = f.readTimeoutMs;
            h.cancel = &cancel;
            const HttpResult got = httpGetToMemory(h);
            TaskResult t;
            t.ok = got.ok;
            t.body = got.body;
            t.cancelled = got.cancelled;
            // Why it failed, the server's own words when it answered with an error.
            t.error = got.error;
            if (got.answer && !got.answer->text.empty())
                t.error += ":\r\n" + got.answer->text;
            return t;
        });
        wait.exec();
        if (!failure.empty())
            platform::ui().showError("Serverens oplysninger kunne ikke hentes: " + failure);
        return body;
    };
}

base::WMS_Type defaultWmsSource() {
    base::WMS_Type s;
    s.Navn = platform::utf8ToCp1252("GST Skærmkort");
    s.URL = "https://api.dataforsyningen.dk/topo_skaermkort_DAF?service=WMS&exceptions=application/"
            "vnd.ogc.se_inimage";
    s.ServiceName = "topo_skaermkort";
    s.Layers = "dtk_skaermkort";
    s.RefSys = "EPSG:25832";
    s.Wmtver = "VERSION=1.1.1";
    s.maxWidth = s.maxHeight = s.minScale = s.maxScale = "0";
    s.imageType = "image/png";
    s.loginString = "login=xxx";
    s.passwordString = "password=xxx";
    return s;
}

base::WCS_Type defaultWcsSource() {
    base::WCS_Type s;
    s.Navn = "GST DHM";
    s.URL = "https://api.dataforsyningen.dk/dhm_wcs_DAF?service=WCS";
    s.ServiceName = "dhm";
    s.Layers = "dhm_terraen";
    s.RefSys = "EPSG:25832";
    s.Wmtver = "VERSION=1.0.0";
    s.maxWidth = s.maxHeight = s.minScale = s.maxScale = "0";
    s.imageType = "GeoTiff";
    s.CellSize = "0.40";
    s.loginString = "login=xxx";
    s.passwordString = "password=xxx";
    return s;
}

base::WFS_Type defaultWfsSource() {
    base::WFS_Type s;
    s.Navn = "WFS 1";
    s.URL = "https://api.dataforsyningen.dk/geodanmark60_DAF?service=WFS";
    s.Layers = "VEJE";
    s.RefSys = "EPSG:25832";
    s.Wmtver = "version=1.0.0";
    s.minScale = s.maxScale = "0";
    s.GeomFields = "GEOMETRI";
    s.maxFeatures = "10";
    s.kode = "100";
    return s;
}

FormResult editWmsSource(QWidget* parent, base::WMS_Type& r, const CapabilitiesFetcher& fetch) {
    std::vector<Field> fields = {
        text("Navn", r.Navn),
        text("Adresse - URL", r.URL),
        text("Servicename", r.ServiceName),
        text("Temaer ", r.Layers),
        combo("Reference System", r.RefSys, {"EPSG:25832"}, 2),
        combo("Versions-tekst", r.Wmtver,
              {"WMTVER=1.0.0", "VERSION=1.1.0", "VERSION=1.1.1", "VERSION=1.3.0"}),
        text("Max bredde", r.maxWidth, "0 = ubegrænset"),
        text("Max højde", r.maxHeight, "0 = ubegrænset"),
        text("Min Skala", r.minScale),
        text("Max Skala", r.maxScale),
        combo("Format", r.imageType, {"PNG", "image/png", "JPEG", "image/jpeg", "GIF", "image/gif"},
              3),
        text("Login", r.loginString, "Ex: Login=brugerid"),
        text("Password", r.passwordString),
        check("Transparent", r.Transparent),
        check("Tiles", r.useTiles),
        check("Separat billede for hvert tema.", r.sepLayers),
    };
    fields[12].kind = Field::Password;
    base::WMS_Type* record = &r;
    SourceForm form(
        parent, "WMS Parametre", ServiceKind::Wms, std::move(fields),
        [record](int) { return wmsCapabilitiesRequest(*record); },
        [record](std::string a) {
            return fetchFor(std::move(a), record->loginString, record->passwordString, 100000,
                            300000);
        },
        fetch, &r.Layers,
        [record] {
            return capabilitiesBrowserAddress(ServiceKind::Wms, record->URL, record->Wmtver,
                                              record->ServiceName);
        });
    FormResult result;
    result.accepted = form.exec() == QDialog::Accepted;
    result.boxes = form.boxes;
    return result;
}

FormResult editWcsSource(QWidget* parent, base::WCS_Type& r, const CapabilitiesFetcher& fetch) {
    std::vector<Field> fields = {
        text("Navn", r.Navn),
        text("Adresse - URL", r.URL),
        text("Servicename", r.ServiceName),
        text("Temaer ", r.Layers),
        combo("Reference System", r.RefSys, {"EPSG:25832"}, 2),
        combo("Versions-tekst", r.Wmtver, {"VERSION=1.0.0", "VERSION=1.1.0"}),
        text("Max bredde", r.maxWidth, "0 = ubegrænset"),
        text("Max højde", r.maxHeight, "0 = ubegrænset"),
        text("Min Skala", r.minScale),
        text("Max Skala", r.maxScale),
        combo("Format", r.imageType, {"GeoTiff", "image/tiff"}, 3, "Kun GeoTiff"),
        text("Grid str. (m)", r.CellSize, "DTM grid størrelse i meter"),
        text("Login", r.loginString, "Ex: Login=brugerid"),
        text("Password", r.passwordString),
    };
    fields[13].kind = Field::Password;
    base::WCS_Type* record = &r;
    SourceForm form(
        parent, "WCS Parametre", ServiceKind::Wcs, std::move(fields),
        [record](int) { return wcsCapabilitiesRequest(*record); },
        [record](std::string a) {
            return fetchFor(std::move(a), record->loginString, record->passwordString, 20000,
                            60000);
        },
        fetch, &r.Layers,
        [record] {
            return capabilitiesBrowserAddress(ServiceKind::Wcs, record->URL, record->Wmtver,
                                              record->ServiceName);
        });
    FormResult result;
    result.accepted = form.exec() == QDialog::Accepted;
    result.boxes = form.boxes;
    return result;
}

FormResult editWfsSource(QWidget* parent, base::WFS_Type& r, const CapabilitiesFetcher& fetch,
                         const std::vector<std::string>& codeItems) {
    QStringList codes;
    for (const std::string& c : codeItems)
        codes << fromText(c);
    std::vector<Field> fields = {
        text("Navn", r.Navn),
        text("Adresse - URL", r.URL),
        text("Servicename", r.ServiceName),
        text("Tema", r.Layers),
        combo("Reference System", r.RefSys, {"EPSG:25832"}, 2),
        combo("Versions-tekst", r.Wmtver, {"WMTVER=1.0.0", "VERSION=1.1.0", "VERSION=1.1.1"}),
        text("Min Skala", r.minScale),
        text("Max Skala", r.maxScale),
        text("Geometri feltnavn", r.GeomFields),
        text("Max. features", r.maxFeatures),
        check("Simpelt BBOX-filter", r.simpleFilter),
        check("3D-data", r.d3),
        check("Featurenavn -> kode", r.FnameToCode),
        combo("Kode", r.kode, codes),
    };
    base::WFS_Type* record = &r;
    SourceForm form(
        parent, "WFS Parametre", ServiceKind::Wfs, std::move(fields),
        [record](int) { return wfsCapabilitiesRequest(*record); },
        [](std::string a) { return fetchFor(std::move(a), {}, {}, 100000, 300000); }, fetch,
        &r.Layers,
        [record] {
            return capabilitiesBrowserAddress(ServiceKind::Wfs, record->URL, record->Wmtver,
                                              record->ServiceName);
        },
        [record] { return wfsDescribeFeatureTypeAddress(*record); });
    FormResult result;
    result.accepted = form.exec() == QDialog::Accepted;
    if (result.accepted) {
        // The code part of a "code | description" item.
        const std::size_t bar = r.kode.find('|');
        if (bar != std::string::npos) {
            std::string code = r.kode.substr(0, bar);
            code.erase(code.find_last_not_of(' ') + 1);
            code.erase(0, code.find_first_not_of(' '));
            if (!code.empty())
                r.kode = code;
        }
    }
    return result;
}

namespace {

template <typename T> class SourceListWindow : public QWidget {
public:
    SourceListWindow(int kind, QWidget* parent, base::WebServiceList<T>& list,
                     PasswordStore& passwords, SourceListActions actions, CapabilitiesFetcher fetch)
        : QWidget(parent, Qt::Tool), m_kind(kind), m_list(list), m_passwords(passwords),
          m_actions(std::move(actions)), m_fetch(std::move(fetch)) {
        static const char* captions[] = {"WEB Map Server (WMS)", "Web Feature Service (WFS)",
                                         "WEB Coverage Server (DHM)"};
        setWindowTitle(captions[kind]);
        setObjectName(QString("SourceList%1").arg(kind));
        auto* layout = new QHBoxLayout(this);
        m_lines = new QListWidget(this);
        layout->addWidget(m_lines, 1);
        auto* buttons = new QVBoxLayout;
        auto button = [&](const char* caption, const char* hint, auto run) {
            auto* b = new QPushButton(QString::fromUtf8(caption), this);
            b->setToolTip(QString::fromUtf8(hint));
            connect(b, &QPushButton::clicked, this, run);
            buttons->addWidget(b);
        };
        button("&Ny", "Angiv ny WMS-kilde", [this] { newEntry(); });
        button("&Ret ...", "Ret indstillinger for WMS-kilde", [this] { editEntry(); });
        button("&Kopiér", "Kopiér WMS-kilde", [this] {
            copySource(m_list);
            rebuild();
        });
        button("&Slet", "Slet WMS-kilde fra listen", [this] {
            removeSource(m_list);
            rebuild();
        });
        button("&Egenskaber", "Vis Capability-dokument for WMS-kilde", [this] {
            if (!selected())
                return;
            const T& s = *selected();
            const ServiceKind service = m_kind == 0   ? ServiceKind::Wms
                                        : m_kind == 1 ? ServiceKind::Wfs
                                                      : ServiceKind::Wcs;
            QDesktopServices::openUrl(QUrl(QString::fromStdString(encodeAddress(
                capabilitiesBrowserAddress(service, s.URL, s.Wmtver, s.ServiceName)))));
        });
        button("Ryk aktiv op i liste", "", [this] {
            moveSourceUp(m_list);
            rebuild();
        });
        button("Ryk aktiv ned i liste", "", [this] {
            moveSourceDown(m_list);
            rebuild();
        });
        if (kind == 0) {
            button("&Fravælg alle", "Fravælg visning fra alle WMS-kilder", [this] {
                for (int i = 0; i <= m_list.lastIndex; ++i)
                    switchedOff(i);
                deselectAllSources(m_list);
                rebuild();
            });
            button("&Tilpas", "", [this] { fitEntry(); });
            button("&Udvid WMS", "Hent data i buffer", [this] { run(m_actions.extendWms); });
            button("Opdater WMS-kort", "", [this] { run(m_actions.updateView); });
            button("Opdater WMS-kort (område)", "", [this] { run(m_actions.updateArea); });
            button("WMS Feature Info", "", [this] { run(m_actions.featureInfo); });
        }
        if (kind == 1) {
            button("Opdater WFS", "", [this] { run(m_actions.updateView); });
            button("Opdater WFS-data (område)", "", [this] { run(m_actions.updateArea); });
        }
        if (kind == 2) {
            button("Opdater WCS", "", [this] { run(m_actions.updateView); });
            button("Opdater WCS-kort (område)", "", [this] {
                if (selected())
                    run(m_actions.updateArea);
            });
        }
        auto check = [&](const char* caption, bool* flag) {
            if (!flag)
                return;
            auto* box = new QCheckBox(QString::fromUtf8(caption), this);
            box->setChecked(*flag);
            connect(box, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
            buttons->addWidget(box);
        };
        check("Vis Request", m_actions.showRequest);
        if (kind == 0)
            check("Auto opdatering", m_actions.autoUpdate);
        if (kind == 1)
            check("Slet før opdat.", m_actions.deleteBeforeUpdate);
        buttons->addStretch();
        button("&Luk", "", [this] { close(); });
        layout->addLayout(buttons);
        connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!m_rebuilding && row >= 0)
                m_list.currentIndex = row;
        });
        connect(m_lines, &QListWidget::itemDoubleClicked, this, [this] { editEntry(); });
        connect(m_lines, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            if (m_rebuilding)
                return;
            const int row = m_lines->row(item);
            T& s = m_list.services[static_cast<std::size_t>(row)];
            const bool on = item->checkState() == Qt::Checked;
            if (s.Aktiv && !on)
                switchedOff(row);
            s.Aktiv = on;
        });
        rebuild();
        resize(560, 420);
    }

protected:
    void showEvent(QShowEvent* e) override {
        rebuild();
        QWidget::showEvent(e);
    }
    // The list goes back to its file whenever the window closes.
    void closeEvent(QCloseEvent* e) override {
        if (m_actions.listFile) {
            const std::string file = m_actions.listFile();
            if constexpr (std::is_same_v<T, base::WMS_Type>)
                writeWmsServers(file, m_list, &m_passwords);
            else if constexpr (std::is_same_v<T, base::WCS_Type>)
                writeWcsServers(file, m_list, &m_passwords);
            else
                writeWfsServers(file, m_list);
        }
        QWidget::closeEvent(e);
    }

private:
    T* selected() {
        const int i = m_list.currentIndex;
        return i >= 0 && i <= m_list.lastIndex ? &m_list.services[static_cast<std::size_t>(i)]
                                               : nullptr;
    }
    void run(const std::function<void()>& f) {
        if (f)
            f();
    }
    void switchedOff(int index) {
        const T& s = m_list.services[static_cast<std::size_t>(index)];
        if (m_kind == 0 && s.Aktiv && m_actions.sourceOff)
            m_actions.sourceOff(s.Navn);
    }
    void rebuild() {
        m_rebuilding = true;
        m_lines->clear();
        for (int i = 0; i <= m_list.lastIndex; ++i) {
            const T& s = m_list.services[static_cast<std::size_t>(i)];
            auto* item = new QListWidgetItem(fromText(s.Navn), m_lines);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(s.Aktiv ? Qt::Checked : Qt::Unchecked);
        }
        if (m_list.currentIndex >= 0 && m_list.currentIndex < m_lines->count())
            m_lines->setCurrentRow(m_list.currentIndex);
        m_rebuilding = false;
        m_list.loaded = true;
    }
    FormResult edit(T& record) {
        if constexpr (std::is_same_v<T, base::WMS_Type>)
            return editWmsSource(this, record, m_fetch);
        else if constexpr (std::is_same_v<T, base::WCS_Type>)
            return editWcsSource(this, record, m_fetch);
        else
            return editWfsSource(this, record, m_fetch, m_actions.codeItems);
    }
    T defaults() {
        if constexpr (std::is_same_v<T, base::WMS_Type>)
            return defaultWmsSource();
        else if constexpr (std::is_same_v<T, base::WCS_Type>)
            return defaultWcsSource();
        else
            return defaultWfsSource();
    }
    // "&Tilpas": the box of the source's reference system from its capabilities, then the
    // view fitted to it and the source's map fetched.
    void fitEntry() {
        if constexpr (std::is_same_v<T, base::WMS_Type>) {
            base::WMS_Type* s = selected();
            if (!s || !m_actions.fit)
                return;
            const bool basic =
                !s->loginString.empty() && s->loginString.find('=') == std::string::npos;
            CapabilitiesFetch f;
            f.address = wmsCapabilitiesRequest(*s);
            f.basicAuthentication = basic;
            f.login = s->loginString;
            f.password = s->passwordString;
            const auto body = m_fetch(f);
            if (body) {
                const Capabilities caps =
                    readCapabilities(ServiceKind::Wms, CapabilityKind::ReferenceSystems, *body);
                for (const SourceBox& b : caps.boxes)
                    if (b.refSys == s->RefSys) {
                        s->minx = b.minx, s->miny = b.miny, s->maxx = b.maxx, s->maxy = b.maxy;
                        break;
                    }
            }
            m_actions.fit(m_list.currentIndex);
        }
    }
    void newEntry() {
        T record = defaults();
        if (!edit(record).accepted)
            return;
        record.Aktiv = false;
        appendSource(m_list, record);
        rebuild();
    }
    void editEntry() {
        T* s = selected();
        if (!s)
            return;
        T record = *s;
        const FormResult r = edit(record);
        if (!r.accepted)
            return;
        record.Aktiv = s->Aktiv;
        if constexpr (!std::is_same_v<T, base::WFS_Type>) {
            // The box of the record's reference system, as the last request listed it.
            for (const SourceBox& b : r.boxes)
                if (b.refSys == record.RefSys) {
                    record.minx = b.minx, record.miny = b.miny, record.maxx = b.maxx,
                    record.maxy = b.maxy;
                    break;
                }
        }
        *s = record;
        rebuild();
        if (m_actions.changed)
            m_actions.changed();
    }

    int m_kind;
    base::WebServiceList<T>& m_list;
    PasswordStore& m_passwords;
    SourceListActions m_actions;
    CapabilitiesFetcher m_fetch;
    QListWidget* m_lines = nullptr;
    bool m_rebuilding = false;
};

} // namespace

QWidget* newSourceListWindow(int kind, QWidget* parent, PasswordStore& passwords,
                             SourceListActions actions, CapabilitiesFetcher fetch) {
    if (kind == 0)
        return new SourceListWindow<base::WMS_Type>(kind, parent, base::wmsServices(), passwords,
                                                    std::move(actions), std::move(fetch));
    if (kind == 1)
        return new SourceListWindow<base::WFS_Type>(kind, parent, base::wfsServices(), passwords,
                                                    std::move(actions), std::move(fetch));
    return new SourceListWindow<base::WCS_Type>(kind, parent, base::wcsServices(), passwords,
                                                std::move(actions), std::move(fetch));
}

} // namespace zov::kuz::maps
