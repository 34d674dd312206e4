#include "catutil/plot_codes.h"

#include "complib/code_keys.h"
#include "complib/text.h"

namespace zov::catutil {

std::string plotCode(std::string_view name, std::int32_t digit) {
    std::string code = complib::fixedText(name, 10);
    std::int32_t status = 0;
    complib::_dankod_(code, complib::trimRight(name), digit, status);
    return complib::fixedText(code, 10);
}

} // namespace zov::catutil
