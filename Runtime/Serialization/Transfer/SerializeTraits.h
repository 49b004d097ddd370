#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// How one C++ type takes part in every transfer kind.
//
// A class routine transfers each field with `transfer.Transfer(field, "m_Name", metaFlags)`. The
// kind opens the field (TreeBuild, MatchingRead), hands the value to SerializeTraits<T>::Transfer
// and closes the field. Every kind offers the same members, so a routine is written once:
//   Transfer (value, name, meta flags)       one named field
//   TransferBasicData (value)                a basic value inside the open field
//   TransferSTLStyleArray (array, flags)     "Array" with "size" and "data" inside the open field
//   BeginField / EndField / BeginArrayField / EndArrayField / SetVersion / Align
//   typeless blocks (TransferTypelessData in TreeBuild, Read… / Write… in the others)
//   IsReading () / IsWriting () / IsTreeBuild () / NeedsInstanceIDRemapping () and GetOptions ()
//
// Traits members:
//   GetTypeString ()      the node's type name
//   Transfer (value, k)   the value's content in kind k
//   kIsBasicType          a single primitive value (its node has the value's byte size)
//   kMightContainPPtr     false lets IdRemap skip the value entirely
//   kIsRawCopyable        an array of it is stored as its memory image: LinearRead reads it in one copy
//   kMinimumStoredSize    the fewest stream bytes one value occupies; a stored element count is
//                         checked against the remaining bytes with it (at least 1 per element)
//
// A class with a member `template<class K> void Transfer(K&)` and `static const char*
// GetTypeString()` is served by the primary template below.
template<class T, class Enable = void>
struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    template<class Kind>
    static void Transfer(T& data, Kind& transfer) { data.Transfer(transfer); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 0;
};

// A primitive value: one node of the basic type name with the value's byte size.
template<class T>
struct SerializeTraitsForBasicType
{
    template<class Kind>
    static void Transfer(T& data, Kind& transfer) { transfer.TransferBasicData(data); }

    static constexpr bool kIsBasicType = true;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = true;
    static constexpr uint32_t kMinimumStoredSize = sizeof(T);
};

#define ORLEN_BASIC_SERIALIZE_TRAITS(CppType, TypeName)                                  \
    template<>                                                                        \
    struct SerializeTraits<CppType> : SerializeTraitsForBasicType<CppType>             \
    {                                                                                 \
        static const char* GetTypeString() { return TypeName; }                       \
    }

ORLEN_BASIC_SERIALIZE_TRAITS(bool, "bool");
ORLEN_BASIC_SERIALIZE_TRAITS(char, "char");
ORLEN_BASIC_SERIALIZE_TRAITS(int8_t, "SInt8");
ORLEN_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8");
ORLEN_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16");
ORLEN_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16");
ORLEN_BASIC_SERIALIZE_TRAITS(int32_t, "int");
ORLEN_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int");
ORLEN_BASIC_SERIALIZE_TRAITS(int64_t, "SInt64");
ORLEN_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64");
ORLEN_BASIC_SERIALIZE_TRAITS(float, "float");
ORLEN_BASIC_SERIALIZE_TRAITS(double, "double");

#undef ORLEN_BASIC_SERIALIZE_TRAITS

// A record of plain floats with no references and no alignment: named members in the
// shape of the kind, raw copies in arrays.
template<class T, uint32_t StoredSize>
struct SerializeTraitsForPlainRecord
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = sizeof(T) == StoredSize;
    static constexpr uint32_t kMinimumStoredSize = StoredSize;
};

// Arrays of 1- and 2-byte basic elements leave the stream unaligned, so their transfer aligns
// after the array.
template<class T>
inline constexpr bool kArrayNeedsAlignAfter = SerializeTraits<T>::kIsBasicType && sizeof(T) <= 2;

template<class T>
inline constexpr uint32_t kStoredElementSizeForCountCheck =
    SerializeTraits<T>::kMinimumStoredSize > 0 ? SerializeTraits<T>::kMinimumStoredSize : 1;

// A record stored as a "pair" of its "first" and "second" members (the elements of stored maps).
// The specialisation names whether the pair may hold references and its fewest stored bytes.
template<class Pair, bool MightContainPPtr, uint32_t MinimumStoredSize>
struct SerializeTraitsForPair
{
    static const char* GetTypeString() { return "pair"; }
    template<class Kind>
    static void Transfer(Pair& data, Kind& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = MightContainPPtr;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = MinimumStoredSize;
};

// dynamic_array<T> as a "vector" field containing the "Array".
template<class T>
struct SerializeTraits<dynamic_array<T>>
{
    static const char* GetTypeString() { return "vector"; }
    template<class Kind>
    static void Transfer(dynamic_array<T>& data, Kind& transfer) { transfer.TransferSTLStyleArray(data); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<T>::kMightContainPPtr;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 4;
};
