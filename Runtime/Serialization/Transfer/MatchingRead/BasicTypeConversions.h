#pragma once
#include <cstdint>

class MatchingRead;

// Reads the stored value of the open field (at its stream position, byte-swapped when the data
// is), converts it to the requested type and stores it at destination. Always true.
using ConversionFunction = bool (*)(void* destination, MatchingRead& transfer);

// The process-wide table from (stored type name, requested type name) to a conversion, names
// compared as strings. Filled with the 75 basic conversions when the persistent manager is
// constructed and emptied when it is destroyed; read without a lock in between. Registering
// again replaces nothing and adds nothing.
void RegisterBasicTypeConversions();
void ClearBasicTypeConversions();

// Null when the pair has no entry (for example anything stored as "SInt64", or "float" asked
// for as "int"): such a field keeps its value.
ConversionFunction FindBasicTypeConversion(const char* storedType, const char* requestedType);
uint64_t GetBasicTypeConversionCount();
