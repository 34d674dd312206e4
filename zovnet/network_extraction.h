#pragma once
// The two extraction runs that prepare a network adjustment from a project's
// catalogues: the fixed points that the observations use (FIXUD) and the network's
// observations without the single sights to detail points (OBSUD).
#include <string>

namespace zov::zovnet {

struct ExtractionArguments {
    int observationCatalogues = 0; // names in the control file
    int pointCatalogues = 0;
    std::string folder;
    std::string controlFile;
    std::string output;
};

// FIXUD: the control file names the observation catalogues first, then the point
// catalogues. Every point record whose number a station, a sight or a levelling uses
// is copied into the fixed-point catalogue (once per record read). The catalogue is
// written only when every catalogue could be read, so a failed run leaves an earlier
// catalogue as it was.
void fixud(const ExtractionArguments& arguments);

// OBSUD: the control file names the point catalogues (the given points) first, then
// the observation catalogues. Stations and sights pass the project's filter; a sight
// to a point that is seen once, is no station and is not given leaves the network.
// The rest is written as stations and reduced observations (record 3).
void obsud(const ExtractionArguments& arguments);

} // namespace zov::zovnet
