/*
 * Defines the character block that holds the built-in names back to back, and a table of
 * ready-made pointers to some of them. Both are constant data, so constructors of other globals
 * can use them whatever the initialisation order. The declared array size catches one kind of
 * mistake: text that is too long does not compile, while text that is too short would be padded
 * with zeros and shift the later offsets unnoticed by the compiler.
 */
#include "Runtime/Core/Foundation/Names/CommonStrings.h"

// Each literal carries its own NUL; the array's implicit terminator is the trailing empty string.
alignas(16) const char CommonStrings[kCommonStringsSize] =
    "AABB\0" "AnimationClip\0" "AnimationCurve\0" "AnimationState\0" "Array\0" "Base\0" "BitField\0"
    "bitset\0" "bool\0" "char\0" "ColorRGBA\0" "Component\0" "data\0" "deque\0" "double\0"
    "dynamic_array\0" "FastPropertyName\0" "first\0" "float\0" "Font\0" "GameObject\0" "Generic Mono\0"
    "GradientNEW\0" "GUID\0" "GUIStyle\0" "int\0" "list\0" "long long\0" "map\0" "Matrix4x4f\0"
    "MdFour\0" "MonoBehaviour\0" "MonoScript\0" "m_ByteSize\0" "m_Curve\0" "m_EditorClassIdentifier\0"
    "m_EditorHideFlags\0" "m_Enabled\0" "m_ExtensionPtr\0" "m_GameObject\0" "m_Index\0" "m_IsArray\0"
    "m_IsStatic\0" "m_MetaFlag\0" "m_Name\0" "m_ObjectHideFlags\0" "m_PrefabInternal\0"
    "m_PrefabParentObject\0" "m_Script\0" "m_StaticEditorFlags\0" "m_Type\0" "m_Version\0" "Object\0"
    "pair\0" "PPtr<Component>\0" "PPtr<GameObject>\0" "PPtr<Material>\0" "PPtr<MonoBehaviour>\0"
    "PPtr<MonoScript>\0" "PPtr<Object>\0" "PPtr<Prefab>\0" "PPtr<Sprite>\0" "PPtr<TextAsset>\0"
    "PPtr<Texture>\0" "PPtr<Texture2D>\0" "PPtr<Transform>\0" "Prefab\0" "Quaternionf\0" "Rectf\0"
    "RectInt\0" "RectOffset\0" "second\0" "set\0" "short\0" "size\0" "SInt16\0" "SInt32\0" "SInt64\0"
    "SInt8\0" "staticvector\0" "string\0" "TextAsset\0" "TextMesh\0" "Texture\0" "Texture2D\0"
    "Transform\0" "TypelessData\0" "UInt16\0" "UInt32\0" "UInt64\0" "UInt8\0" "unsigned int\0"
    "unsigned long long\0" "unsigned short\0" "vector\0" "Vector2f\0" "Vector3f\0" "Vector4f\0"
    "m_ScriptingClassIdentifier\0";

// The entries are matched to the members of CommonTypeNameTable by position, and all have the same
// type, so two swapped lines would still compile. An offset is the previous name's offset plus its
// length plus one: bool at 76 takes 4 characters and a NUL, which puts char at 81. Names without
// an entry here, such as short at 789, are still in the block and are found through
// BuiltinNameTable.
const CommonTypeNameTable CommonTypeNames = {
    CommonStrings + 0,    // block start ("AABB")
    CommonStrings + kCommonStringsSize,
    CommonStrings + 76,   // bool
    CommonStrings + 81,   // char
    CommonStrings + 86,   // ColorRGBA
    CommonStrings + 117,  // double
    CommonStrings + 155,  // first
    CommonStrings + 161,  // float
    CommonStrings + 222,  // int
    CommonStrings + 241,  // map
    CommonStrings + 543,  // pair
    CommonStrings + 633,  // PPtr<Object>
    CommonStrings + 741,  // Quaternionf
    CommonStrings + 753,  // Rectf
    CommonStrings + 778,  // second
    CommonStrings + 785,  // set
    CommonStrings + 800,  // SInt16
    CommonStrings + 807,  // SInt32
    CommonStrings + 814,  // SInt64
    CommonStrings + 821,  // SInt8
    CommonStrings + 840,  // string
    CommonStrings + 907,  // UInt16
    CommonStrings + 914,  // UInt32
    CommonStrings + 921,  // UInt64
    CommonStrings + 928,  // UInt8
    CommonStrings + 934,  // unsigned int
    CommonStrings + 981,  // vector
    CommonStrings + 988,  // Vector2f
    CommonStrings + 997,  // Vector3f
    CommonStrings + 1006, // Vector4f
    CommonStrings + kCommonStringsEmptyOffset,
};
