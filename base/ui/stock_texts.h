#pragma once
// The platform's stock dialog texts in Danish. Qt's standard buttons and stock dialogs
// take their words from its translation tables; installDanishStockTexts puts a
// translator in front of them, so every program's stock dialogs speak Danish without
// the Qt translation files.

#include <QString>

#include <utility>
#include <vector>

namespace zov::base {

// The stock texts and their Danish wording, English first. "Kan ikke åbne
// udklipsholder: %s" keeps its argument.
const std::vector<std::pair<QString, QString>>& danishStockTexts();

// The Danish text of a stock text; the text itself when it has none.
QString danishStockText(const QString& english);

// Installs the translator on the application (once; later calls do nothing). Call it
// after creating the QApplication and before any window is shown.
void installDanishStockTexts();

} // namespace zov::base
