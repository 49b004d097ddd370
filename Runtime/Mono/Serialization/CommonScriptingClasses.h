#pragma once
#include "Runtime/Mono/Backend/ScriptingTypes.h"

// The managed classes and methods that field serialisation compares against, by identity. A
// class the runtime does not have leaves its slot null, and a null slot never matches.
struct CommonScriptingClasses
{
    ScriptingClassPtr monoBehaviour = nullptr;
    ScriptingClassPtr scriptableObject = nullptr;
    ScriptingClassPtr systemObject = nullptr;

    ScriptingClassPtr vector2 = nullptr;
    ScriptingClassPtr vector3 = nullptr;
    ScriptingClassPtr vector4 = nullptr;
    ScriptingClassPtr rect = nullptr;
    ScriptingClassPtr quaternion = nullptr;
    ScriptingClassPtr matrix4x4 = nullptr;
    ScriptingClassPtr bounds = nullptr;
    ScriptingClassPtr color = nullptr;
    ScriptingClassPtr color32 = nullptr;
    ScriptingClassPtr layerMask = nullptr;

    ScriptingClassPtr rectOffset = nullptr;
    ScriptingClassPtr animationCurve = nullptr;
    ScriptingClassPtr gradient = nullptr;
    ScriptingClassPtr guiStyle = nullptr;

    // The base of every engine object wrapper.
    ScriptingClassPtr engineObject = nullptr;
    ScriptingClassPtr multicastDelegate = nullptr;
    ScriptingClassPtr serializeField = nullptr;
    ScriptingClassPtr serializePrivateVariables = nullptr;

    ScriptingClassPtr serializationCallbackReceiver = nullptr;
    ScriptingMethod onBeforeSerialize;
    ScriptingMethod onAfterDeserialize;
};

// Fills the table from the scripting API assembly: the engine classes by name in `engineNamespace`
// of `engineImage`, System.Object and System.MulticastDelegate from the class library.
CommonScriptingClasses FindCommonScriptingClasses(ScriptingImagePtr engineImage, const char* engineNamespace);

// The table field serialisation uses; empty (all null) until one is installed. Installed once the
// managed assemblies are loaded, before any script object is transferred.
const CommonScriptingClasses& GetCommonScriptingClasses();
void SetCommonScriptingClasses(const CommonScriptingClasses& classes);
