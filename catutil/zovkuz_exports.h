#pragma once
// The exports of libzovkuz.so: every argument by reference, the hidden lengths of the
// texts last, in the order of the texts.

#include "complib/export_frame.h"

#include <cstdint>

ZOV_EXPORT void zovnetplot(std::int32_t* fixedCount, std::int32_t* newCount,
                           std::int32_t* observationCount, const char* ellipseScale,
                           const char* tickFactor, const char* folder, const char* control,
                           const char* output, int ellipseScaleLength, int tickFactorLength,
                           int folderLength, int controlLength, int outputLength);
ZOV_EXPORT void zovdifplot(std::int32_t* referenceCount, const char* planeArrows,
                           const char* codesByReference, const char* heightBars,
                           const char* differencesGiven, const char* planeScale,
                           const char* heightScale, const char* folder, const char* points,
                           const char* control, const char* output, int planeArrowsLength,
                           int codesByReferenceLength, int heightBarsLength,
                           int differencesGivenLength, int planeScaleLength, int heightScaleLength,
                           int folderLength, int pointsLength, int controlLength, int outputLength);
