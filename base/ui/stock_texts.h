#pragma once
// Danish in Qt's own dialogs. Qt's file, colour and font dialogs, its text menus (Copy,
// Select All) and its standard buttons take their words from its translation tables:
// installDanishTranslations loads Qt's Danish table (qtbase_da.qm, the Debian package
// qt6-translations-l10n) and puts the stock texts below in front of it, so that the
// buttons carry the keyboard letters of the suite's own dialogs (&Ja, &Nej, &Afbryd, &OK).

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zov::base {

// The stock texts and their Danish wording, English first. "Kan ikke åbne
// udklipsholder: %s" keeps its argument.
const std::vector<std::pair<QString, QString>>& danishStockTexts();

// The Danish text of a stock text; the text itself when it has none.
QString danishStockText(const QString& english);

// Installs the stock texts' translator on the application (once; later calls do
// nothing). Call it after creating the QApplication and before any window is shown.
void installDanishStockTexts();

// Where Qt's Danish table is looked for: Qt's translation folder, then "translations"
// beside the program.
QStringList qtTranslationFolders();

// Qt's Danish table, then the stock texts in front of it (once per application). False
// when qtbase_da.qm was not found: Qt's own dialogs then keep their English words, while
// the stock texts still speak Danish.
bool installDanishTranslations();

} // namespace zov::base
