// The exports of libzovnet.so, thin frames over the network core.
#include "complib/export_frame.h"

#include <cstdint>

// Tells the host that the network library is present: stores 1 in its argument.
// It opens nothing and sends no message.
ZOV_EXPORT void netImp(std::int32_t* present) {
    zov::complib::runExport([&] {
        if (present)
            *present = 1;
    });
}
