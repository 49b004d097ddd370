#pragma once
#include <cstddef>
#include <cstdint>

// The built-in block of type and field names. A name's byte offset in this block is its identity
// in stored type trees (an offset with bit 31 set names an entry here), so the block's bytes are
// part of the file format and must never be reordered or edited.
inline constexpr size_t kCommonStringsSize = 1043;
extern const char CommonStrings[kCommonStringsSize];

inline constexpr uint32_t kCommonStringOffsetBit = 0x80000000u;
// Offset of the empty string, the block's last byte.
inline constexpr uint32_t kCommonStringsEmptyOffset = kCommonStringsSize - 1;

inline const char* CommonStringsBegin() { return CommonStrings; }
// One past the last NUL.
inline const char* CommonStringsEnd() { return CommonStrings + kCommonStringsSize; }
inline const char* CommonStringsEmpty() { return CommonStrings + kCommonStringsEmptyOffset; }

// True when the pointer lies inside the block (an address-range test, no string compare).
inline bool IsCommonString(const char* text)
{
    return text >= CommonStringsBegin() && text < CommonStringsEnd();
}

// Pointers into the block that transfer code uses as type names; being pointers into the block,
// they are recognised as built-in by address.
struct CommonTypeNameTable
{
    const char* blockBegin;
    const char* blockEnd;
    const char* boolName;
    const char* charName;
    const char* ColorRGBA;
    const char* doubleName;
    const char* first;
    const char* floatName;
    const char* intName;
    const char* map;
    const char* pair;
    const char* PPtr_Object;
    const char* Quaternionf;
    const char* Rectf;
    const char* second;
    const char* set;
    const char* SInt16;
    const char* SInt32;
    const char* SInt64;
    const char* SInt8;
    const char* string;
    const char* UInt16;
    const char* UInt32;
    const char* UInt64;
    const char* UInt8;
    const char* unsigned_int;
    const char* vector;
    const char* Vector2f;
    const char* Vector3f;
    const char* Vector4f;
    const char* empty;
};
extern const CommonTypeNameTable CommonTypeNames;
