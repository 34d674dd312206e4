#pragma once
// The exports of libzovhelp.so: every argument by reference, the hidden lengths of the
// texts last, in the order of the texts.

#include "complib/export_frame.h"

#include <cstdint>

ZOV_EXPORT void SORT(std::int32_t* option, std::int32_t* key, const char* folder, const char* input,
                     const char* output, int folderLength, int inputLength, int outputLength);
ZOV_EXPORT void SAMMENLAEG(std::int32_t* listingMode, std::int32_t* rule, const char* folder,
                           const char* a, const char* b, const char* merged, const char* listing,
                           int folderLength, int aLength, int bLength, int mergedLength,
                           int listingLength);
ZOV_EXPORT void DIFF(std::int32_t* listingMode, std::int32_t* heights, std::int32_t* pairing,
                     std::int32_t* fixedCount, const char* searchDistance, const char* folder,
                     const char* points, const char* control, const char* differences,
                     const char* listing, int searchLength, int folderLength, int pointsLength,
                     int controlLength, int differencesLength, int listingLength);
ZOV_EXPORT void NYKODE(const char* folder, const char* catalogue, const char* newTable,
                       const char* givenTable, const char* listing, int folderLength,
                       int catalogueLength, int newTableLength, int givenTableLength,
                       int listingLength);
ZOV_EXPORT void PRINTPKT(std::int32_t* option, std::int32_t* catalogueCount, const char* folder,
                         const char* layout, const char* names, const char* listing,
                         const char* codeTable, int folderLength, int layoutLength, int namesLength,
                         int listingLength, int codeTableLength);
ZOV_EXPORT void PRINTOBS(std::int32_t* option, const char* folder, const char* observations,
                         const char* listing, int folderLength, int observationsLength,
                         int listingLength);
ZOV_EXPORT void UDTRAEK(std::int32_t* catalogueCount, const char* folder, const char* names,
                        const char* criteria, const char* output, int folderLength, int namesLength,
                        int criteriaLength, int outputLength);
