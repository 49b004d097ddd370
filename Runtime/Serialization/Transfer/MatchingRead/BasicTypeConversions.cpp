/*
 * Converts a stored basic value to the type the code now asks for, choosing the conversion by the
 * two type names. Registration fills a sorted table with one ConvertStoredValue instance per pair
 * of names; a lookup returns that function, and calling it reads, converts and stores the value.
 * The table has to be filled before the first lookup, and since nothing here locks it, filling and
 * clearing must not overlap with lookups.
 */
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"

namespace
{
// Holds only pointers, so the names put into the table must outlive it; the ones registered here
// are string literals. A lookup key is needed just for the duration of the search.
struct ConversionKey
{
    const char* storedType;
    const char* requestedType;
};

struct ConversionKeyLess
{
    // Orders by the text of the stored type, then of the requested type, so equal names at
    // different addresses find the same entry.
    bool operator()(const ConversionKey& a, const ConversionKey& b) const
    {
        const int byStored = std::strcmp(a.storedType, b.storedType);
        return byStored != 0 ? byStored < 0 : std::strcmp(a.requestedType, b.requestedType) < 0;
    }
};

using ConversionTable = std::map<ConversionKey, ConversionFunction, ConversionKeyLess,
                                 StlAllocator<std::pair<const ConversionKey, ConversionFunction>, kMemSerialization>>;

StaticObjectHolder<ConversionTable> s_Conversions("BasicTypeConversions", "Serialization", kMemSerialization,
                                                  alignof(ConversionTable), kStaticObjectCreateAtInitialization, 0);

// An int of 300 asked for as UInt8 becomes 44, while an SInt8 of -1 asked for as UInt64 is
// sign-extended to all one bits.
template<class To, class From>
To ConvertValue(From value)
{
    if constexpr (std::is_same_v<To, bool>)
    {
        // Tests the whole value, so 256 becomes true although its low byte is 0.
        return value != 0;
    }
    else if constexpr (std::is_same_v<To, float> && std::is_same_v<From, double>)
    {
        // The nearest float; beyond the largest float by half a unit in the last place or more
        // that is infinity (a plain cast would be undefined there).
        constexpr double kHalfUlpAboveMax = 10141204801825835211973625643008.0; // 2^103
        // Infinities and NaN skip this branch, as the plain cast carries them over. A finite
        // 3.5e38 lies beyond the limit and becomes infinity, and -3.5e38 becomes negative
        // infinity; a value only just above FLT_MAX is rounded down to it.
        if (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX))
        {
            const bool toInfinity = std::fabs(value) >= static_cast<double>(FLT_MAX) + kHalfUlpAboveMax;
            const float magnitude = toInfinity ? INFINITY : FLT_MAX;
            return value < 0 ? -magnitude : magnitude;
        }
        return static_cast<float>(value);
    }
    else
    {
        // Integral conversions: sign- or zero-extended by the stored type, narrower destinations
        // keep the low-order bytes.
        return static_cast<To>(value);
    }
}

// Nothing here checks sizes: the names it is registered under must agree with Stored and
// Requested, and destination needs room for a Requested. The copy by bytes puts no alignment
// demand on destination.
template<class Stored, class Requested>
bool ConvertStoredValue(void* destination, MatchingRead& transfer)
{
    Stored stored{};
    transfer.ReadStoredValue(stored);
    const Requested converted = ConvertValue<Requested>(stored);
    std::memcpy(destination, &converted, sizeof(Requested));
    return true;
}

template<class Stored>
void RegisterIntegerConversions(ConversionTable& table, const char* storedType)
{
    table.emplace(ConversionKey{storedType, "UInt64"}, &ConvertStoredValue<Stored, uint64_t>);
    table.emplace(ConversionKey{storedType, "SInt64"}, &ConvertStoredValue<Stored, int64_t>);
    table.emplace(ConversionKey{storedType, "int"}, &ConvertStoredValue<Stored, int32_t>);
    table.emplace(ConversionKey{storedType, "unsigned int"}, &ConvertStoredValue<Stored, uint32_t>);
    table.emplace(ConversionKey{storedType, "UInt16"}, &ConvertStoredValue<Stored, uint16_t>);
    table.emplace(ConversionKey{storedType, "SInt16"}, &ConvertStoredValue<Stored, int16_t>);
    table.emplace(ConversionKey{storedType, "UInt8"}, &ConvertStoredValue<Stored, uint8_t>);
    table.emplace(ConversionKey{storedType, "SInt8"}, &ConvertStoredValue<Stored, int8_t>);
    table.emplace(ConversionKey{storedType, "bool"}, &ConvertStoredValue<Stored, bool>);
}
} // namespace

void RegisterBasicTypeConversions()
{
    // Eight stored integer types with nine requested types each give 72 entries; the three pairs
    // with float or double bring them to 75.
    ConversionTable& table = *s_Conversions.Create();
    RegisterIntegerConversions<uint64_t>(table, "UInt64");
    RegisterIntegerConversions<int32_t>(table, "int");
    table.emplace(ConversionKey{"int", "float"}, &ConvertStoredValue<int32_t, float>);
    RegisterIntegerConversions<uint32_t>(table, "unsigned int");
    RegisterIntegerConversions<uint16_t>(table, "UInt16");
    RegisterIntegerConversions<int16_t>(table, "SInt16");
    RegisterIntegerConversions<uint8_t>(table, "UInt8");
    RegisterIntegerConversions<int8_t>(table, "SInt8");
    RegisterIntegerConversions<bool>(table, "bool");
    table.emplace(ConversionKey{"float", "double"}, &ConvertStoredValue<float, double>);
    table.emplace(ConversionKey{"double", "float"}, &ConvertStoredValue<double, float>);
}

void ClearBasicTypeConversions()
{
    // Empties the table but keeps the object, so later lookups return null until the conversions
    // are registered again.
    if (ConversionTable* table = s_Conversions.Get())
        table->clear();
}

ConversionFunction FindBasicTypeConversion(const char* storedType, const char* requestedType)
{
    const ConversionTable* table = s_Conversions.Get();
    // Null names are turned away here because the key comparison hands them to strcmp.
    if (table == nullptr || storedType == nullptr || requestedType == nullptr)
        return nullptr;
    const auto found = table->find(ConversionKey{storedType, requestedType});
    return found != table->end() ? found->second : nullptr;
}

uint64_t GetBasicTypeConversionCount()
{
    const ConversionTable* table = s_Conversions.Get();
    return table != nullptr ? table->size() : 0;
}
