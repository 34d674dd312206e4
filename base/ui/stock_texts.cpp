#include "base/ui/stock_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zov::base {

const std::vector<std::pair<QString, QString>>& danishStockTexts() {
    static const std::vector<std::pair<QString, QString>> texts = {
        {QStringLiteral("Cannot open clipboard: %s"),
         QStringLiteral("Kan ikke åbne udklipsholder: %s")},
        {QStringLiteral("Warning"), QStringLiteral("Advarsel")},
        {QStringLiteral("Error"), QStringLiteral("Fejl")},
        {QStringLiteral("Information"), QStringLiteral("Info")},
        {QStringLiteral("Confirm"), QStringLiteral("Bekræft")},
        {QStringLiteral("&Yes"), QStringLiteral("&Ja")},
        {QStringLiteral("&No"), QStringLiteral("&Nej")},
        {QStringLiteral("OK"), QStringLiteral("&OK")},
        {QStringLiteral("Cancel"), QStringLiteral("&Afbryd")},
        {QStringLiteral("&Help"), QStringLiteral("Hjælp")},
        {QStringLiteral("Help"), QStringLiteral("Hjælp")},
        {QStringLiteral("No help available"), QStringLiteral("Ingen hjælp")},
        {QStringLiteral("&Abort"), QStringLiteral("&Afbryd")},
        {QStringLiteral("Abort"), QStringLiteral("Afbryd")},
        {QStringLiteral("&Retry"), QStringLiteral("Gentag")},
        {QStringLiteral("Retry"), QStringLiteral("Gentag")},
        {QStringLiteral("&Ignore"), QStringLiteral("Ignorér")},
        {QStringLiteral("Ignore"), QStringLiteral("Ignorér")},
        {QStringLiteral("&All"), QStringLiteral("Alle")},
        {QStringLiteral("N&o to All"), QStringLiteral("Nej til alle")},
        {QStringLiteral("Yes to &All"), QStringLiteral("Ja til alle")},
        // The file dialog's side panel: the entry of the whole file system. Qt's Danish
        // table leaves "Computer" as it is, which reads as the English word there.
        {QStringLiteral("Computer"), QStringLiteral("Denne computer")},
        {QStringLiteral("My Computer"), QStringLiteral("Denne computer")},
    };
    return texts;
}

QString danishStockText(const QString& english) {
    for (const auto& [from, to] : danishStockTexts())
        if (from == english)
            return to;
    return english;
}

namespace {

// Answers for every context: the stock words are the same whichever Qt class asks.
class DanishStockTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override {
        const QString source = QString::fromUtf8(sourceText);
        for (const auto& [from, to] : danishStockTexts())
            if (from == source)
                return to;
        return {};
    }
};

} // namespace

void installDanishStockTexts() {
    static DanishStockTranslator* installed = nullptr;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new DanishStockTranslator(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}

QStringList qtTranslationFolders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
}

bool installDanishTranslations() {
    static bool loaded = false;
    static bool tried = false;
    if (!tried && QCoreApplication::instance()) {
        tried = true;
        auto* qt = new QTranslator(QCoreApplication::instance());
        for (const QString& folder : qtTranslationFolders())
            if ((loaded = qt->load(QStringLiteral("qtbase_da"), folder)))
                break;
        if (loaded)
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
    }
    // Installed after Qt's table, the stock texts are asked first.
    installDanishStockTexts();
    return loaded;
}

} // namespace zov::base
