#pragma once
// Catalogue records of the computation side: line and token readers, record readers
// and record writers.

#include "complib/record_readers.h"
#include "complib/record_writers.h"
#include "complib/tokens.h"
