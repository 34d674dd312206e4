#include "base/ui/about_box_editor.h"

#include "base/ui/dialog_buttons.h"
#include "base/ui/program_version.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace zov::base {

TAboutBoxEditor::TAboutBoxEditor(QWidget* parent) : MinimumShownDialog(parent) {
    setObjectName(QStringLiteral("TAboutBoxEditor"));
    setWindowTitle(QStringLiteral("Om KUZ..."));
    auto* layout = new QVBoxLayout(this);

    auto* programPanel = new QFrame(this);
    programPanel->setObjectName(QStringLiteral("programPanel"));
    programPanel->setFrameShape(QFrame::StyledPanel);
    auto* programLayout = new QHBoxLayout(programPanel);
    auto* picture = new QLabel(programPanel);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48));
    programLayout->addWidget(picture);
    auto* names = new QVBoxLayout;
    auto* product = new QLabel(QStringLiteral("ZOV  Editor"), programPanel);
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    product->setFont(bold);
    names->addWidget(product);
    m_title = new QLabel(programPanel);
    m_title->setObjectName(QStringLiteral("title"));
    names->addWidget(m_title);
    m_link = new QLabel(programPanel);
    m_link->setObjectName(QStringLiteral("link"));
    m_link->setTextFormat(Qt::RichText);
    m_link->setVisible(false);
    connect(m_link, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    names->addWidget(m_link);
    programLayout->addLayout(names, 1);
    layout->addWidget(programPanel);

    auto* fieldPanel = new QFrame(this);
    fieldPanel->setObjectName(QStringLiteral("fieldPanel"));
    fieldPanel->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(fieldPanel);
    const auto field = [fieldPanel, form](const QString& caption, const char* name) {
        auto* edit = new QLineEdit(fieldPanel);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(320);
        form->addRow(caption, edit);
        return edit;
    };
    m_folder = field(QStringLiteral("Projekt-Mappe"), "projectFolder");
    m_catalogue = field(QStringLiteral("Punktkatalog"), "catalogue");
    m_lines = field(QStringLiteral("Antal linjer"), "lineCount");
    m_task = field(QStringLiteral("Opgave"), "task");
    layout->addWidget(fieldPanel);

    layout->addWidget(newOkButton(this), 0, Qt::AlignRight);

    programPanel->installEventFilter(this);
    fieldPanel->installEventFilter(this);
}

void TAboutBoxEditor::setFields(const QString& projectFolder, const QString& catalogue,
                                const QString& lineCount, const QString& task) {
    m_folder->setText(projectFolder);
    m_catalogue->setText(catalogue);
    m_lines->setText(lineCount);
    m_task->setText(task);
}

void TAboutBoxEditor::setWebPage(const QString& url) {
    m_link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
    m_link->setVisible(!url.isEmpty());
}

void TAboutBoxEditor::showEvent(QShowEvent* event) {
    m_title->setText(programVersionText);
    MinimumShownDialog::showEvent(event);
}

} // namespace zov::base
