/*
 * Describes how an animated float and an animated colour are stored, with one Transfer per type
 * that serves both reading and writing. The order of the calls is the stored order, so moving one
 * changes the format. The curve's polynomial forms are not stored but derived on read, while the
 * gradient has nothing to rebuild.
 */
#pragma once
#include "Runtime/Particles/Modules/MinMaxCurve.h"
#include "Runtime/Particles/Modules/MinMaxGradient.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferAnimationCurve.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferGradient.h"

// "MinMaxCurve": "scalar", "maxCurve", "minCurve", "minMaxState" (SInt16), aligned to 4. Every
// read rebuilds the polynomial forms, whose success becomes isPolynomial.
template<>
struct SerializeTraits<MinMaxCurve>
{
    static const char* GetTypeString() { return "MinMaxCurve"; }
    template<class Kind>
    static void Transfer(MinMaxCurve& data, Kind& transfer)
    {
        transfer.Transfer(data.scalar, "scalar");
        transfer.Transfer(data.maxCurve, "maxCurve");
        transfer.Transfer(data.minCurve, "minCurve");
        transfer.Transfer(data.minMaxState, "minMaxState");
        transfer.Align();
        // Comes last because BuildPolynomials needs the scalar, the curves and the state, which
        // tells whether the min curve is used. A transfer that does not read compiles without this
        // step.
        if constexpr (Kind::IsReading())
            data.isPolynomial = data.BuildPolynomials();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // The scalar, two curves at their least, then the two-byte state padded to four: 32 bytes.
    static constexpr uint32_t kMinimumStoredSize = 4 + 2 * 12 + 4;
};

// "MinMaxGradient": "maxGradient", "minGradient", "minColor", "maxColor", "minMaxState" (SInt16),
// aligned to 4.
template<>
struct SerializeTraits<MinMaxGradient>
{
    static const char* GetTypeString() { return "MinMaxGradient"; }
    template<class Kind>
    static void Transfer(MinMaxGradient& data, Kind& transfer)
    {
        transfer.Transfer(data.maxGradient, "maxGradient");
        transfer.Transfer(data.minGradient, "minGradient");
        transfer.Transfer(data.minColor, "minColor");
        transfer.Transfer(data.maxColor, "maxColor");
        transfer.Transfer(data.minMaxState, "minMaxState");
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Two gradients, two four-byte colours and the padded state: 148 bytes.
    static constexpr uint32_t kMinimumStoredSize = 2 * 68 + 2 * 4 + 4;
};
