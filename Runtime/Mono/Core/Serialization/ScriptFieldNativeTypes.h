#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldFamily.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

// The native type each value family is transferred as. Its memory is the managed value's memory,
// field for field, so values are copied between the two unchanged.
template<class Visit>
void ForEachScriptValueFamily(Visit&& visit)
{
    visit.template operator()<uint8_t>(kScriptFieldUInt8);
    visit.template operator()<int8_t>(kScriptFieldSInt8);
    visit.template operator()<uint16_t>(kScriptFieldUInt16);
    visit.template operator()<int16_t>(kScriptFieldSInt16);
    visit.template operator()<int32_t>(kScriptFieldSInt32);
    visit.template operator()<uint32_t>(kScriptFieldUInt32);
    visit.template operator()<int64_t>(kScriptFieldSInt64);
    visit.template operator()<uint64_t>(kScriptFieldUInt64);
    visit.template operator()<float>(kScriptFieldFloat);
    visit.template operator()<double>(kScriptFieldDouble);
    visit.template operator()<Vector2f>(kScriptFieldVector2);
    visit.template operator()<Vector3f>(kScriptFieldVector3);
    visit.template operator()<Vector4f>(kScriptFieldVector4);
    visit.template operator()<Rectf>(kScriptFieldRect);
    visit.template operator()<Quaternionf>(kScriptFieldQuaternion);
    visit.template operator()<Matrix4x4f>(kScriptFieldMatrix4x4);
    visit.template operator()<AABB>(kScriptFieldBounds);
    visit.template operator()<ColorRGBAf>(kScriptFieldColor);
    visit.template operator()<ColorRGBA32>(kScriptFieldColor32);
    visit.template operator()<BitField>(kScriptFieldLayerMask);
}

// 1- and 2-byte values are followed by alignment to 4, wider ones never.
template<class T>
inline constexpr bool kScriptValueAlignsAfter = sizeof(T) <= 2;

using ScriptObjectReference = PPtr<Object>;
