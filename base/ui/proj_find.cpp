#include "base/ui/proj_find.h"

#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "base/ui/warning_box.h"
#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::base {

const QString Tprojfind::fileFilter =
    QStringLiteral("Hovedoplysninger (kelu.adm)|kelu.adm|Punktkataloger "
                   "(*.pkt)|*.pkt|Observationskataloger (*.obs)|*.obs|"
                   "Resultatfiler (*.res)|*.res");

ProjectFileSearch::ProjectFileSearch(QObject* parent, const QString& startFolder,
                                     const QString& pattern, const std::string& text,
                                     bool subfolders)
    : QObject(parent),
      m_files(std::make_unique<QDirIterator>(
          startFolder, QDir::Files | QDir::Readable | QDir::NoSymLinks,
          subfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags)),
      m_pattern(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive)),
      m_text(danishUpperCase(text)) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ProjectFileSearch::step);
}

void ProjectFileSearch::start() {
    m_timer.start();
}

void ProjectFileSearch::stop() {
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit finished();
}

bool ProjectFileSearch::fileContains(const QString& path, const std::string& upperText) {
    if (upperText.empty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read in blocks that overlap by the text's length, so a match across two blocks counts.
    constexpr qint64 block = 1 << 20;
    std::string carry;
    while (!file.atEnd()) {
        const QByteArray data = file.read(block);
        if (data.isEmpty())
            break;
        std::string chunk = carry + danishUpperCase(std::string_view(
                                        data.constData(), static_cast<std::size_t>(data.size())));
        if (chunk.find(upperText) != std::string::npos)
            return true;
        const std::size_t keep = std::min(chunk.size(), upperText.size() - 1);
        carry = chunk.substr(chunk.size() - keep);
    }
    return false;
}

void ProjectFileSearch::step() {
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < 20) {
        if (!m_files->hasNext()) {
            m_timer.stop();
            emit finished();
            return;
        }
        const QString path = m_files->next();
        if (m_pattern.match(QFileInfo(path).fileName()).hasMatch() && fileContains(path, m_text))
            emit found(path);
    }
}

Tprojfind::Tprojfind(QWidget* parent, const QString& startFolder) : QDialog(parent) {
    setObjectName(QStringLiteral("Tprojfind"));
    setWindowTitle(QStringLiteral("Find projekt"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_start = new QLineEdit(startFolder, this);
    m_start->setObjectName(QStringLiteral("start"));
    m_lastValidFolder = startFolder;
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    const QStringList parts = fileFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        m_filter->addItem(parts[i], parts[i + 1]);
    m_subfolders = new QCheckBox(QStringLiteral("Søg i underdirectoryer"), this);
    form->addRow(QStringLiteral("Tekst"), m_text);
    form->addRow(QStringLiteral("Start i"), m_start);
    form->addRow(QStringLiteral("Søg i"), m_filter);
    form->addRow(QString(), m_subfolders);
    layout->addLayout(form);
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("results"));
    layout->addWidget(m_results, 1);
    auto* buttons = new QHBoxLayout;
    m_search = new QPushButton(QStringLiteral("Søg"), this);
    m_search->setObjectName(QStringLiteral("search"));
    m_go = new QPushButton(QStringLiteral("&Gå til"), this);
    QPushButton* cancel = newCancelButton(this);
    buttons->addWidget(m_search);
    buttons->addStretch();
    buttons->addWidget(m_go);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_search->setEnabled(false);
    m_go->setEnabled(false);
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_search->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_search, &QPushButton::clicked, this, &Tprojfind::startOrStop);
    connect(m_results, &QListWidget::itemClicked, this, [this] { m_go->setEnabled(true); });
    connect(m_results, &QListWidget::currentRowChanged, this,
            [this](int row) { m_go->setEnabled(row >= 0); });
    connect(m_go, &QPushButton::clicked, this, &QDialog::accept);
    connect(this, &QDialog::finished, this, [this] {
        if (m_running)
            m_running->stop();
    });
    m_start->installEventFilter(this);
    resize(560, 420);
}

bool Tprojfind::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_start && event->type() == QEvent::FocusOut)
        checkStartFolder();
    return QDialog::eventFilter(watched, event);
}

void Tprojfind::checkStartFolder() {
    const QString folder = m_start->text().trimmed();
    if (QFileInfo(folder).isDir()) {
        m_lastValidFolder = folder;
        return;
    }
    m_start->setText(m_lastValidFolder);
    showWarning(this, QStringLiteral("Mappe findes ikke"));
}

void Tprojfind::startOrStop() {
    if (m_running) {
        m_running->stop();
        return;
    }
    checkStartFolder();
    m_results->clear();
    m_go->setEnabled(false);
    m_running =
        new ProjectFileSearch(this, m_lastValidFolder, m_filter->currentData().toString(),
                              platform::fromQString(m_text->text()), m_subfolders->isChecked());
    connect(m_running, &ProjectFileSearch::found, this,
            [this](const QString& path) { m_results->addItem(QDir::toNativeSeparators(path)); });
    connect(m_running, &ProjectFileSearch::finished, this, [this] {
        m_search->setText(QStringLiteral("Søg"));
        m_running->deleteLater();
        m_running = nullptr;
    });
    m_search->setText(QStringLiteral("Stop"));
    m_running->start();
}

QString Tprojfind::chosenFolder() const {
    const QListWidgetItem* item = m_results->currentItem();
    return item ? QFileInfo(QDir::fromNativeSeparators(item->text())).absolutePath() : QString();
}

} // namespace zov::base
