#include "kuz/selection/ui/kuz_param_form.h"

#include "base/core/colour_tables.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/windows_colour.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <map>

namespace zov::kuz::selection {

namespace {

using K = EditorSettingKind;

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

bool tableFileExists(const std::string& name) {
    if (base::trimBlanks(name).empty())
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::pathFromText(base::qualifyFileName(name, 2)),
                                            ec);
}

TKUZParamForm::TKUZParamForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TKUZParamForm"));
    setWindowTitle(QStringLiteral("KUZ Indstillinger"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    std::map<std::string, QFormLayout*> forms;
    for (const char* caption : editorSettingsPages()) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(utf8(caption));
        auto* pageLayout = new QVBoxLayout(page);
        auto* form = new QFormLayout;
        pageLayout->addLayout(form);
        pageLayout->addStretch(1);
        forms[caption] = form;
        m_pages->addTab(page, utf8(caption));
    }
    std::map<std::string, QFormLayout*> groups;
    for (const EditorSettingControl& c : editorSettingsControls()) {
        QFormLayout* form = forms[c.page];
        QWidget* owner = form->parentWidget();
        if (*c.group) {
            const std::string key = std::string(c.page) + "/" + c.group;
            if (!groups.count(key)) {
                auto* box = new QGroupBox(utf8(c.group), owner);
                groups[key] = new QFormLayout(box);
                form->addRow(box);
            }
            form = groups[key];
            owner = form->parentWidget();
        }
        QWidget* w = nullptr;
        switch (c.kind) {
        case K::Check:
        case K::YesNo: {
            auto* box = new QCheckBox(utf8(c.caption), owner);
            form->addRow(box);
            w = box;
            break;
        }
        case K::Spin: {
            auto* spin = new QSpinBox(owner);
            spin->setRange(0, 100);
            auto* row = new QHBoxLayout;
            row->addWidget(spin, 1);
            // Colour indexes show their colour beside them (not the snap distance).
            if (c.entry != 21) {
                auto* sample = new QFrame(owner);
                sample->setFixedSize(22, 22);
                sample->setAutoFillBackground(true);
                const auto paint = [sample](int index) {
                    QPalette palette = sample->palette();
                    palette.setColor(QPalette::Window, base::toQColor(base::indexToColor(
                                                           base::mapColorIndex(index))));
                    sample->setPalette(palette);
                };
                connect(spin, &QSpinBox::valueChanged, sample, paint);
                paint(0);
                row->addWidget(sample);
            }
            form->addRow(utf8(c.caption), row);
            w = spin;
            break;
        }
        case K::Choice: {
            auto* box = new QGroupBox(utf8(c.caption), owner);
            auto* row = new QHBoxLayout(box);
            auto* group = new QButtonGroup(box);
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                auto* radio = new QRadioButton(utf8(c.items[i]), box);
                group->addButton(radio, static_cast<int>(i));
                row->addWidget(radio);
            }
            form->addRow(box);
            w = box;
            break;
        }
        case K::Spacing: {
            auto* combo = new QComboBox(owner);
            combo->setEditable(true);
            for (const char* item : c.items)
                combo->addItem(utf8(item));
            form->addRow(utf8(c.caption), combo);
            w = combo;
            break;
        }
        case K::Integer:
        case K::Real:
        case K::Text: {
            auto* edit = new QLineEdit(owner);
            if (c.entry == 18 && !c.projectEntry)
                edit->setMaxLength(10);
            form->addRow(utf8(c.caption), edit);
            w = edit;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        m_controls.push_back(w);
    }
    layout->addWidget(m_pages);
    auto* row = new QHBoxLayout;
    base::addOkCancel(this, row);
    layout->addLayout(row);
    fill(loadEditorSettings(base::editorSettings(), base::projectParameters()));
    m_pages->setCurrentIndex(0);
    // Wide enough for all ten page tabs.
    resize(std::max(sizeHint().width(), m_pages->tabBar()->sizeHint().width() + 40), 440);
}

void TKUZParamForm::fill(const EditorSettingValues& values) {
    const auto& controls = editorSettingsControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = m_controls[i];
        const QString v = platform::toQString(values[i]);
        switch (controls[i].kind) {
        case K::Check:
        case K::YesNo:
            static_cast<QCheckBox*>(w)->setChecked(v == "1");
            break;
        case K::Spin:
            static_cast<QSpinBox*>(w)->setValue(v.toInt());
            break;
        case K::Choice:
            if (auto* b = w->findChild<QButtonGroup*>()->button(v.toInt()))
                b->setChecked(true);
            break;
        case K::Spacing: {
            auto* combo = static_cast<QComboBox*>(w);
            const auto spacing = platform::parseRealText(values[i]);
            const int item = spacing ? spacingItem(*spacing) : -1;
            if (item >= 0)
                combo->setCurrentIndex(item);
            else
                combo->setEditText(v);
            break;
        }
        case K::Integer:
        case K::Real:
        case K::Text:
            static_cast<QLineEdit*>(w)->setText(v);
            break;
        }
    }
}

EditorSettingValues TKUZParamForm::values() const {
    EditorSettingValues out;
    const auto& controls = editorSettingsControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = m_controls[i];
        switch (controls[i].kind) {
        case K::Check:
        case K::YesNo:
            out.push_back(static_cast<QCheckBox*>(w)->isChecked() ? "1" : "0");
            break;
        case K::Spin:
            out.push_back(std::to_string(static_cast<QSpinBox*>(w)->value()));
            break;
        case K::Choice:
            out.push_back(std::to_string(w->findChild<QButtonGroup*>()->checkedId()));
            break;
        case K::Spacing:
            out.push_back(platform::fromQString(static_cast<QComboBox*>(w)->currentText()));
            break;
        case K::Integer:
        case K::Real:
        case K::Text:
            out.push_back(platform::fromQString(static_cast<QLineEdit*>(w)->text()));
            break;
        }
    }
    return out;
}

QWidget* TKUZParamForm::control(const char* name) const {
    for (QWidget* w : m_controls)
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

void TKUZParamForm::accept() {
    const EditorSettingValues typed = values();
    if (const auto error = checkEditorSettings(typed)) {
        platform::ui().showError(*error);
        return;
    }
    m_stored = storeEditorSettingValues(typed, base::editorParameters(), base::editorSettings(),
                                        base::projectParameters(), tableFileExists);
    for (const std::string& message : m_stored.messages)
        platform::ui().showError(message);
    base::applyProjectParameters();
    base::writeProjectParameters();
    QDialog::accept();
}

} // namespace zov::kuz::selection
