/*
 * Decides which command family a field or array element belongs to, from its type code first and
 * its class second. The tests run from cheap and exact to broad: primitive codes, identity with
 * known engine classes, enums by their base type, special types, and last any class derived from
 * the engine object. The first match wins, and a value that matches nothing comes back with no
 * family.
 */
#include "Runtime/Mono/Core/Serialization/ScriptFieldFamily.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"

namespace
{
// The line the unsupported-enum error carries; tools filter on it.
constexpr int kUnsupportedEnumLogLine = 190;

ScriptFieldFamily FamilyOfPrimitiveCode(int typeKind)
{
    switch (typeKind)
    {
    case kScriptingTypeI1: return kScriptFieldSInt8;
    case kScriptingTypeU1: return kScriptFieldUInt8;
    case kScriptingTypeI2: return kScriptFieldSInt16;
    case kScriptingTypeU2: return kScriptFieldUInt16;
    case kScriptingTypeI4: return kScriptFieldSInt32;
    case kScriptingTypeU4: return kScriptFieldUInt32;
    case kScriptingTypeI8: return kScriptFieldSInt64;
    case kScriptingTypeU8: return kScriptFieldUInt64;
    case kScriptingTypeR4: return kScriptFieldFloat;
    case kScriptingTypeR8: return kScriptFieldDouble;
    case kScriptingTypeString: return kScriptFieldString;
    default: return kScriptFieldNone;
    }
}

bool Is(ScriptingClassPtr klass, ScriptingClassPtr slot)
{
    // Two nulls do not count as a match, so an unfilled class slot stands for no class at all.
    return slot != nullptr && klass == slot;
}
} // namespace

ScriptFieldClassification ClassifyScriptField(ScriptingClassPtr valueClass, int typeKind, ScriptingFieldPtr field,
                                              const CommonScriptingClasses& classes)
{
    // Boolean and Char are handled apart from FamilyOfPrimitiveCode because they share a family
    // with Byte and UInt16, and only the extra flag keeps them distinguishable.
    if (typeKind == kScriptingTypeBoolean)
        return {kScriptFieldUInt8, kScriptFieldMetaBooleanFlag};
    if (typeKind == kScriptingTypeChar)
        return {kScriptFieldUInt16, kScriptFieldMetaCharFlag};
    if (const ScriptFieldFamily primitive = FamilyOfPrimitiveCode(typeKind); primitive != kScriptFieldNone)
        return {primitive, 0};
    // Primitive codes have returned by now, so a null class is acceptable for them but ends the
    // search for the rest.
    if (valueClass == nullptr)
        return {};

    // Engine value types and special types by class identity only: a derived class is not one.
    const struct
    {
        ScriptingClassPtr slot;
        ScriptFieldFamily family;
    } kValueTypes[] = {
        {classes.vector3, kScriptFieldVector3}, {classes.vector2, kScriptFieldVector2},
        {classes.vector4, kScriptFieldVector4}, {classes.rect, kScriptFieldRect},
        {classes.quaternion, kScriptFieldQuaternion}, {classes.matrix4x4, kScriptFieldMatrix4x4},
        {classes.bounds, kScriptFieldBounds}, {classes.color, kScriptFieldColor},
        {classes.color32, kScriptFieldColor32}, {classes.layerMask, kScriptFieldLayerMask},
    };
    for (const auto& entry : kValueTypes)
    {
        if (Is(valueClass, entry.slot))
            return {entry.family, 0};
    }

    if (IsScriptingClassEnum(valueClass))
    {
        // The enum's own type code does not tell its width, so the base type's code is used. An
        // enum over Byte becomes UInt8, while one over Int16 reaches the error and gets no family.
        const int baseKind = GetScriptingTypeKind(GetScriptingEnumBaseType(valueClass));
        if (baseKind == kScriptingTypeI4)
            return {kScriptFieldSInt32, 0};
        if (baseKind == kScriptingTypeU1)
            return {kScriptFieldUInt8, 0};
        LogMessageSink(FormatUnsupportedEnumFieldMessage(field).c_str(), 0, "", kUnsupportedEnumLogLine, kLogModeError, 0, 0, 0);
        return {};
    }

    if (Is(valueClass, classes.animationCurve))
        return {kScriptFieldAnimationCurve, 0};
    if (Is(valueClass, classes.gradient))
        return {kScriptFieldGradient, 0};
    if (Is(valueClass, classes.rectOffset))
        return {kScriptFieldRectOffset, 0};
    if (Is(valueClass, classes.guiStyle))
        return {kScriptFieldGUIStyle, 0};
    // Subclasses count here, unlike in the identity tests above. The slot is checked for null
    // before it is passed on as the base class.
    if (typeKind == kScriptingTypeClass && classes.engineObject != nullptr &&
        IsScriptingClassSubclassOf(valueClass, classes.engineObject))
        return {kScriptFieldObjectReference, 0};
    return {};
}

bool ScriptFieldFamilyHoldsReferences(ScriptFieldFamily family)
{
    // A style is no reference itself, but references can sit inside it.
    return family == kScriptFieldObjectReference || family == kScriptFieldGUIStyle;
}
