#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

struct CommonScriptingClasses;

// The command family of a field (or of an array's element), the same for every transfer kind;
// each kind supplies its own handler per family. Booleans travel as UInt8, chars as UInt16, enums
// as their base type.
enum ScriptFieldFamily : int
{
    kScriptFieldNone = 0,
    kScriptFieldUInt8,
    kScriptFieldSInt8,
    kScriptFieldUInt16,
    kScriptFieldSInt16,
    kScriptFieldSInt32,
    kScriptFieldUInt32,
    kScriptFieldSInt64,
    kScriptFieldUInt64,
    kScriptFieldFloat,
    kScriptFieldDouble,
    kScriptFieldString,
    kScriptFieldVector2,
    kScriptFieldVector3,
    kScriptFieldVector4,
    kScriptFieldRect,
    kScriptFieldQuaternion,
    kScriptFieldMatrix4x4,
    kScriptFieldBounds,
    kScriptFieldColor,
    kScriptFieldColor32,
    kScriptFieldLayerMask,
    kScriptFieldAnimationCurve,
    kScriptFieldGradient,
    kScriptFieldRectOffset,
    kScriptFieldGUIStyle,
    kScriptFieldObjectReference,
    kScriptFieldFamilyCount
};

struct ScriptFieldClassification
{
    ScriptFieldFamily family = kScriptFieldNone;
    // Meta flags to add (Boolean 0x100, Char 0x2000000).
    uint32_t extraMetaFlags = 0;
};

// Sorts a value of class `valueClass` with type code `typeKind` into its family, in the fixed order
// of tests (primitive codes, engine value types, enums, special types, object references). An enum
// whose base is neither Int32 nor Byte logs "Unsupported enum type '%s' used for field '%s' in
// class '%s'" for `field` and gets no family.
ScriptFieldClassification ClassifyScriptField(ScriptingClassPtr valueClass, int typeKind, ScriptingFieldPtr field,
                                              const CommonScriptingClasses& classes);

// Whether fields of the family can hold object references (kept in references-only lists).
bool ScriptFieldFamilyHoldsReferences(ScriptFieldFamily family);
