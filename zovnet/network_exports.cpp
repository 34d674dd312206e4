// The exports of libzovnet.so, thin frames over the network core.
#include "complib/export_frame.h"
#include "zovnet/network_run.h"

#include <cstdint>

// Tells the host that the network library is present: stores 1 in its argument.
// It opens nothing and sends no message.
ZOV_EXPORT void netImp(std::int32_t* present) {
    zov::complib::runExport([&] {
        if (present)
            *present = 1;
    });
}

// Adjusts a survey network from the catalogues its control file names; see
// network_run.h for the run and its options.
ZOV_EXPORT void netud(std::int32_t* mode, std::int32_t* fixedCount, std::int32_t* provisionalCount,
                      std::int32_t* observationCount, std::int32_t* catalogueMode,
                      std::int32_t* listingMode, std::int32_t* keepNotOverdetermined,
                      const char* folder, const char* controlFile, const char* listing,
                      const char* catalogue, const char* fixedFilter, const char* provisionalFilter,
                      const char* observationFilter, int folderLength, int controlFileLength,
                      int listingLength, int catalogueLength, int fixedFilterLength,
                      int provisionalFilterLength, int observationFilterLength) {
    using namespace zov::complib;
    runExport([&] {
        zov::zovnet::NetudArguments a;
        a.mode = integerArgument(mode);
        a.fixedCatalogues = integerArgument(fixedCount);
        a.provisionalCatalogues = integerArgument(provisionalCount);
        a.observationCatalogues = integerArgument(observationCount);
        a.catalogueOpenMode = integerArgument(catalogueMode);
        a.listingOpenMode = integerArgument(listingMode);
        a.keepNotOverdetermined = integerArgument(keepNotOverdetermined);
        a.folder = textArgument(folder, folderLength);
        a.controlFile = textArgument(controlFile, controlFileLength);
        a.listing = textArgument(listing, listingLength);
        a.catalogue = textArgument(catalogue, catalogueLength);
        a.fixedFilter = textArgument(fixedFilter, fixedFilterLength);
        a.provisionalFilter = textArgument(provisionalFilter, provisionalFilterLength);
        a.observationFilter = textArgument(observationFilter, observationFilterLength);
        zov::zovnet::netud(a);
    });
}
