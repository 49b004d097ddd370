/*
 * Looks up by name the managed classes and callbacks that field serialisation compares against,
 * and holds the one installed table. FindCommonScriptingClasses builds and returns a table without
 * touching the installed one; readers see new values once SetCommonScriptingClasses has copied
 * them in.
 */
#include "Runtime/Mono/Serialization/CommonScriptingClasses.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"

namespace
{
CommonScriptingClasses s_CommonClasses;
}

CommonScriptingClasses FindCommonScriptingClasses(ScriptingImagePtr engineImage, const char* engineNamespace)
{
    CommonScriptingClasses classes;
    ScriptingImagePtr corlib = GetScriptingCorlibImage();
    // A null engine image leaves every engine class null, while the two class library lookups
    // still run, so the result can be partly filled.
    auto engineClass = [&](const char* name) {
        return engineImage != nullptr ? GetScriptingClassFromName(engineImage, engineNamespace, name) : nullptr;
    };
    classes.monoBehaviour = engineClass("MonoBehaviour");
    classes.scriptableObject = engineClass("ScriptableObject");
    classes.systemObject = GetScriptingClassFromName(corlib, "System", "Object");
    classes.vector2 = engineClass("Vector2");
    classes.vector3 = engineClass("Vector3");
    classes.vector4 = engineClass("Vector4");
    classes.rect = engineClass("Rect");
    classes.quaternion = engineClass("Quaternion");
    classes.matrix4x4 = engineClass("Matrix4x4");
    classes.bounds = engineClass("Bounds");
    classes.color = engineClass("Color");
    classes.color32 = engineClass("Color32");
    classes.layerMask = engineClass("LayerMask");
    classes.rectOffset = engineClass("RectOffset");
    classes.animationCurve = engineClass("AnimationCurve");
    classes.gradient = engineClass("Gradient");
    classes.guiStyle = engineClass("GUIStyle");
    classes.engineObject = engineClass("Object");
    classes.multicastDelegate = GetScriptingClassFromName(corlib, "System", "MulticastDelegate");
    classes.serializeField = engineClass("SerializeField");
    classes.serializePrivateVariables = engineClass("SerializePrivateVariables");
    classes.serializationCallbackReceiver = engineClass("ISerializationCallbackReceiver");
    // The callbacks are looked up on the interface itself, with no parameters. Without the
    // interface both methods keep their default value.
    if (classes.serializationCallbackReceiver != nullptr)
    {
        classes.onBeforeSerialize = FindScriptingMethod(classes.serializationCallbackReceiver, "OnBeforeSerialize", 0);
        classes.onAfterDeserialize = FindScriptingMethod(classes.serializationCallbackReceiver, "OnAfterDeserialize", 0);
    }
    return classes;
}

const CommonScriptingClasses& GetCommonScriptingClasses()
{
    // Returns a reference to the static table, so a caller that holds on to it sees the values of
    // any later SetCommonScriptingClasses.
    return s_CommonClasses;
}

void SetCommonScriptingClasses(const CommonScriptingClasses& classes)
{
    s_CommonClasses = classes;
}
