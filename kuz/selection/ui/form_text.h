#pragma once
// The parameter forms' texts are written in UTF-8 in the sources.

#include <QString>

namespace zov::kuz::selection::form_text {

inline QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace zov::kuz::selection::form_text
