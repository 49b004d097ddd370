#pragma once
#include "Runtime/Core/Foundation/Color/Gradient.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"

// "GradientNEW": key0 … key7 ("ColorRGBA" of "rgba"), ctime0 … ctime7 and atime0 … atime7
// (UInt16), m_NumColorKeys and m_NumAlphaKeys (UInt8), with no alignment between them and one
// alignment to 4 at the end: 32 + 32 + 2 + 2 padding = 68 bytes. Every node carries meta flag 1.
// Every read ends with the gradient's repair, which also clamps stored key counts above 8.
template<>
struct SerializeTraits<GradientNEW>
{
    static const char* GetTypeString() { return "GradientNEW"; }
    template<class Kind>
    static void Transfer(GradientNEW& data, Kind& transfer)
    {
        static const char* const kKeyNames[8] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
        static const char* const kColorTimeNames[8] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                       "ctime4", "ctime5", "ctime6", "ctime7"};
        static const char* const kAlphaTimeNames[8] = {"atime0", "atime1", "atime2", "atime3",
                                                       "atime4", "atime5", "atime6", "atime7"};
        transfer.AddMetaFlagsToCurrentNode(kMetaHideInInspector);
        for (int i = 0; i < GradientNEW::kMaxNumKeys; ++i)
            transfer.Transfer(data.m_Keys[i], kKeyNames[i], kMetaHideInInspector);
        for (int i = 0; i < GradientNEW::kMaxNumKeys; ++i)
            transfer.Transfer(data.m_ColorTimes[i], kColorTimeNames[i], kMetaHideInInspector);
        for (int i = 0; i < GradientNEW::kMaxNumKeys; ++i)
            transfer.Transfer(data.m_AlphaTimes[i], kAlphaTimeNames[i], kMetaHideInInspector);
        transfer.Transfer(data.m_NumColorKeys, "m_NumColorKeys", kMetaHideInInspector);
        transfer.Transfer(data.m_NumAlphaKeys, "m_NumAlphaKeys", kMetaHideInInspector);
        transfer.Align();
        if constexpr (Kind::IsReading())
            data.RepairAfterLoad();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 68;
};
