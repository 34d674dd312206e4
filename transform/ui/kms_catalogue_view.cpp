#include "transform/ui/kms_catalogue_view.h"

#include "base/core/text_file.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::transform {

TCatalogueView::TCatalogueView(QWidget* parent, const std::string& name) : QDialog(parent) {
    setObjectName(QStringLiteral("CatalogueView"));
    setWindowTitle(platform::toQString(name));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_text);
    const auto lines = base::readTextLines(platform::pathFromText(name));
    if (lines) {
        QStringList text;
        for (const std::string& line : *lines)
            text << platform::toQString(line);
        m_text->setPlainText(text.join(QLatin1Char('\n')));
    } else {
        m_text->setPlainText(platform::toQString(base::cannotOpenText(name)));
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&Luk"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace zov::transform
