#pragma once
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"

// Stored as 27 floats "sh[ 0]" … "sh[26]": the index is two characters wide and padded with a
// space, so a stored tree whose coefficient is named "sh[0]" does not match and the type-tolerant
// reader leaves that coefficient as it is. 108 bytes, no padding.
inline const char* GetSphericalHarmonicsCoefficientName(int index)
{
    static const char* const kNames[SphericalHarmonicsL2::kFloatCount] = {
        "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
        "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
        "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
    return kNames[index];
}

template<>
struct SerializeTraits<SphericalHarmonicsL2> : SerializeTraitsForPlainRecord<SphericalHarmonicsL2, 108>
{
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template<class Kind>
    static void Transfer(SphericalHarmonicsL2& data, Kind& transfer)
    {
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
            transfer.Transfer(data.sh[i], GetSphericalHarmonicsCoefficientName(i));
    }
};
