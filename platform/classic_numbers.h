#pragma once
// While it lives, this thread reads and writes numbers in the C locale. Libraries that
// print or parse numbers with printf and strtod (shapelib's dBase fields, for one) follow
// the locale once the program has set it (Qt does, at start): under da_DK a height 31.482
// was written "31,482" and 33.5 read back as 33. Project and exchange files always use ".".

#include <clocale>
#include <locale.h>

namespace zov::platform {

class ClassicNumbers {
public:
    ClassicNumbers() : m_c(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (m_c)
            m_previous = uselocale(m_c);
    }
    ~ClassicNumbers() {
        if (m_c) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t m_c;
    locale_t m_previous = nullptr;
};

} // namespace zov::platform
