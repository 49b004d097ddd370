/*
 * Resolves the managed classes and methods that native code uses and keeps them in one
 * CommonScriptingClasses set owned by the scripting manager. Initialize walks two tables that tie
 * a field of the set to a managed name, then derives a few more handles from the classes it found.
 * FindCommonScriptingClasses is a second route that builds a smaller set from a given image
 * without logging. Readers go through GetCommonScriptingClasses, and they must expect null fields,
 * because a failed lookup is at most logged and never stops the start.
 */
#include "Runtime/Mono/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptingManager/MonoManager.h"

namespace
{

constexpr const char* kCorlib = "mscorlib.dll";
constexpr const char* kEngine = "OrlenEngine.dll";
// Named by a single, optional method entry, so a program without this assembly gets no error from
// the tables.
constexpr const char* kNetworking = "OrlenEngine.Networking.dll";
constexpr const char* kEngineNamespace = "OrlenEngine";

// One row of the class table: where to find a managed class and which field receives it.
struct CommonClassEntry
{
    // A pointer to member, not an address: it names a field of any CommonScriptingClasses, so the
    // constant table can serve whichever instance Initialize runs on.
    ScriptingClassPtr CommonScriptingClasses::*field;
    const char* assembly;
    const char* nameSpace;
    const char* name;
    // Decides only whether a failed lookup is logged. The field becomes null in both cases.
    bool required;
};

// One row of the method table. It names the class by text and not by a field of the set, so a
// method can be resolved even when its class has no field, as with StackTraceUtility.
struct CommonMethodEntry
{
    ScriptingMethod CommonScriptingClasses::*field;
    const char* assembly;
    const char* nameSpace;
    const char* className;
    const char* methodName;
    bool required;
};

using C = CommonScriptingClasses;

// The rows before the blank line are required, except serializationFormerName; those after it are
// optional. To add a class, declare its field and add a row here, otherwise Initialize leaves the
// field untouched. Two fields may share a class, as event and eventParameter do. Names have to
// match the managed metadata exactly, and a misspelt optional name goes unnoticed because nothing
// is logged for it.
const CommonClassEntry kCommonClassEntries[] = {
    {&C::monoBehaviour, kEngine, kEngineNamespace, "MonoBehaviour", true},
    {&C::component, kEngine, kEngineNamespace, "Component", true},
    {&C::scriptableObject, kEngine, kEngineNamespace, "ScriptableObject", true},
    {&C::engineObject, kEngine, kEngineNamespace, "Object", true},
    {&C::vector3, kEngine, kEngineNamespace, "Vector3", true},
    {&C::vector4, kEngine, kEngineNamespace, "Vector4", true},
    {&C::rect, kEngine, kEngineNamespace, "Rect", true},
    {&C::quaternion, kEngine, kEngineNamespace, "Quaternion", true},
    {&C::matrix4x4, kEngine, kEngineNamespace, "Matrix4x4", true},
    {&C::bounds, kEngine, kEngineNamespace, "Bounds", true},
    {&C::resolution, kEngine, kEngineNamespace, "Resolution", true},
    {&C::particle, kEngine, kEngineNamespace, "Particle", true},
    {&C::color, kEngine, kEngineNamespace, "Color", true},
    {&C::camera, kEngine, kEngineNamespace, "Camera", true},
    {&C::renderTexture, kEngine, kEngineNamespace, "RenderTexture", true},
    {&C::layerMask, kEngine, kEngineNamespace, "LayerMask", true},
    {&C::waitForSeconds, kEngine, kEngineNamespace, "WaitForSeconds", true},
    {&C::waitForFixedUpdate, kEngine, kEngineNamespace, "WaitForFixedUpdate", true},
    {&C::waitForEndOfFrame, kEngine, kEngineNamespace, "WaitForEndOfFrame", true},
    {&C::coroutine, kEngine, kEngineNamespace, "Coroutine", true},
    {&C::serializeField, kEngine, kEngineNamespace, "SerializeField", true},
    {&C::serializationCallbackReceiver, kEngine, kEngineNamespace, "ISerializationCallbackReceiver", true},
    {&C::animationCurve, kEngine, kEngineNamespace, "AnimationCurve", true},
    {&C::boneWeight, kEngine, kEngineNamespace, "BoneWeight", true},
    {&C::keyframe, kEngine, kEngineNamespace, "Keyframe", true},
    {&C::assetBundleRequest, kEngine, kEngineNamespace, "AssetBundleRequest", true},
    {&C::asyncOperation, kEngine, kEngineNamespace, "AsyncOperation", true},
    {&C::resourceRequest, kEngine, kEngineNamespace, "ResourceRequest", true},
    {&C::assetBundleCreateRequest, kEngine, kEngineNamespace, "AssetBundleCreateRequest", true},
    {&C::cacheIndex, kEngine, kEngineNamespace, "CacheIndex", true},
    {&C::assemblyIsEditorAssembly, kEngine, kEngineNamespace, "AssemblyIsEditorAssembly", true},
    {&C::gradient, kEngine, kEngineNamespace, "Gradient", true},
    {&C::gradientColorKey, kEngine, kEngineNamespace, "GradientColorKey", true},
    {&C::gradientAlphaKey, kEngine, kEngineNamespace, "GradientAlphaKey", true},
    {&C::sharedBetweenAnimatorsAttribute, kEngine, kEngineNamespace, "SharedBetweenAnimatorsAttribute", true},
    {&C::stateMachineBehaviour, kEngine, kEngineNamespace, "StateMachineBehaviour", true},
    {&C::display, kEngine, kEngineNamespace, "Display", true},
    {&C::sphericalHarmonicsL2, kEngine, "OrlenEngine.Rendering", "SphericalHarmonicsL2", true},
    {&C::serializationFormerName, kEngine, "OrlenEngine.Serialization", "FormerlySerializedAsAttribute", false},
    {&C::reflectionProbeBlendInfo, kEngine, "OrlenEngine.Rendering", "ReflectionProbeBlendInfo", true},
    {&C::gameCenterPlatform, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", true},
    {&C::gcAchievementData, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GcAchievementData", true},
    {&C::gcAchievementDescriptionData, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", true},
    {&C::gcScoreData, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GcScoreData", true},
    {&C::gcUserProfileData, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GcUserProfileData", true},
    {&C::systemObject, kCorlib, "System", "Object", true},
    {&C::systemString, kCorlib, "System", "String", true},
    {&C::int32, kCorlib, "System", "Int32", true},
    {&C::floatSingle, kCorlib, "System", "Single", true},
    {&C::floatDouble, kCorlib, "System", "Double", true},
    {&C::byte, kCorlib, "System", "Byte", true},
    {&C::character, kCorlib, "System", "Char", true},
    {&C::intPtr, kCorlib, "System", "IntPtr", true},
    {&C::uInt16, kCorlib, "System", "UInt16", true},
    {&C::uInt32, kCorlib, "System", "UInt32", true},
    {&C::int16, kCorlib, "System", "Int16", true},
    {&C::int64, kCorlib, "System", "Int64", true},
    {&C::boolean, kCorlib, "System", "Boolean", true},
    {&C::multicastDelegate, kCorlib, "System", "MulticastDelegate", true},
    {&C::dateTime, kCorlib, "System", "DateTime", true},
    {&C::systemEnum, kCorlib, "System", "Enum", true},
    {&C::iEnumerator, kCorlib, "System.Collections", "IEnumerator", true},
    {&C::hashtable, kCorlib, "System.Collections", "Hashtable", true},
    {&C::arrayList, kCorlib, "System.Collections", "ArrayList", true},
    {&C::iList, kCorlib, "System.Collections", "IList", true},
    {&C::iDictionary, kCorlib, "System.Collections", "IDictionary", true},

    {&C::vector2, kEngine, kEngineNamespace, "Vector2", false},
    {&C::rectOffset, kEngine, kEngineNamespace, "RectOffset", false},
    {&C::color32, kEngine, kEngineNamespace, "Color32", false},
    {&C::raycastHit, kEngine, kEngineNamespace, "RaycastHit", false},
    {&C::raycastHit2D, kEngine, kEngineNamespace, "RaycastHit2D", false},
    {&C::animationState, kEngine, kEngineNamespace, "AnimationState", false},
    {&C::collider, kEngine, kEngineNamespace, "Collider", false},
    {&C::characterInfo, kEngine, kEngineNamespace, "CharacterInfo", false},
    {&C::www, kEngine, kEngineNamespace, "WWW", false},
    {&C::mesh, kEngine, kEngineNamespace, "Mesh", false},
    {&C::lod, kEngine, kEngineNamespace, "LOD", false},
    {&C::collision, kEngine, kEngineNamespace, "Collision", false},
    {&C::contactPoint, kEngine, kEngineNamespace, "ContactPoint", false},
    {&C::controllerColliderHit, kEngine, kEngineNamespace, "ControllerColliderHit", false},
    {&C::collision2D, kEngine, kEngineNamespace, "Collision2D", false},
    {&C::contactPoint2D, kEngine, kEngineNamespace, "ContactPoint2D", false},
    {&C::clothSphereColliderPair, kEngine, kEngineNamespace, "ClothSphereColliderPair", false},
    {&C::event, kEngine, kEngineNamespace, "Event", false},
    {&C::eventParameter, kEngine, kEngineNamespace, "Event", false},
    {&C::rpc, kEngine, kEngineNamespace, "RPC", false},
    {&C::hostData, kEngine, kEngineNamespace, "HostData", false},
    {&C::bitStream, kEngine, kEngineNamespace, "BitStream", false},
    {&C::networkPlayer, kEngine, kEngineNamespace, "NetworkPlayer", false},
    {&C::networkViewID, kEngine, kEngineNamespace, "NetworkViewID", false},
    {&C::networkMessageInfo, kEngine, kEngineNamespace, "NetworkMessageInfo", false},
    {&C::guiStyle, kEngine, kEngineNamespace, "GUIStyle", false},
    {&C::textGenerator, kEngine, kEngineNamespace, "TextGenerator", false},
    {&C::terrain, kEngine, kEngineNamespace, "Terrain", false},
    {&C::detailPrototype, kEngine, kEngineNamespace, "DetailPrototype", false},
    {&C::treePrototype, kEngine, kEngineNamespace, "TreePrototype", false},
    {&C::treeInstance, kEngine, kEngineNamespace, "TreeInstance", false},
    {&C::splatPrototype, kEngine, kEngineNamespace, "SplatPrototype", false},
    {&C::animationEvent, kEngine, kEngineNamespace, "AnimationEvent", false},
    {&C::cachedFile, kEngine, kEngineNamespace, "CachedFile", false},
    {&C::imageEffectOpaque, kEngine, kEngineNamespace, "ImageEffectOpaque", false},
    {&C::imageEffectTransformsToLDR, kEngine, kEngineNamespace, "ImageEffectTransformsToLDR", false},
    {&C::proceduralPropertyDescription, kEngine, kEngineNamespace, "ProceduralPropertyDescription", false},
    {&C::animator, kEngine, kEngineNamespace, "Animator", false},
    {&C::animatorStateInfo, kEngine, kEngineNamespace, "AnimatorStateInfo", false},
    {&C::animatorTransitionInfo, kEngine, kEngineNamespace, "AnimatorTransitionInfo", false},
    {&C::animatorClipInfo, kEngine, kEngineNamespace, "AnimatorClipInfo", false},
    {&C::skeletonBone, kEngine, kEngineNamespace, "SkeletonBone", false},
    {&C::humanBone, kEngine, kEngineNamespace, "HumanBone", false},
    {&C::uiVertex, kEngine, kEngineNamespace, "UIVertex", false},
    {&C::uiCharInfo, kEngine, kEngineNamespace, "UICharInfo", false},
    {&C::uiLineInfo, kEngine, kEngineNamespace, "UILineInfo", false},
    {&C::webCamDevice, kEngine, kEngineNamespace, "WebCamDevice", false},
    {&C::navMeshTriangulation, kEngine, kEngineNamespace, "NavMeshTriangulation", false},
    {&C::commandBuffer, kEngine, "OrlenEngine.Rendering", "CommandBuffer", false},
    {&C::graphicsDeviceType, kEngine, "OrlenEngine.Rendering", "GraphicsDeviceType", false},
    {&C::adBannerView, kEngine, "OrlenEngine.iOS", "ADBannerView", false},
    {&C::adInterstitialAd, kEngine, "OrlenEngine.iOS", "ADInterstitialAd", false},
    {&C::localNotification, kEngine, "OrlenEngine.iOS", "LocalNotification", false},
    {&C::remoteNotification, kEngine, "OrlenEngine.iOS", "RemoteNotification", false},
    {&C::onDemandResourcesRequest, kEngine, "OrlenEngine.iOS", "OnDemandResourcesRequest", false},
    {&C::playable, kEngine, "OrlenEngine.Experimental.Director", "Playable", false},
    {&C::animatorControllerPlayable, kEngine, "OrlenEngine.Experimental.Director", "AnimatorControllerPlayable", false},
    {&C::frameData, kEngine, "OrlenEngine.Experimental.Director", "FrameData", false},
};

// Required rows come first, optional ones after the blank line. Rows give no parameter count, so a
// method is picked by name alone. MoveNext, get_Current and Dispose are looked up on the
// interfaces IEnumerator and IDisposable, not on a concrete class; get_Current is the getter of
// the property Current.
const CommonMethodEntry kCommonMethodEntries[] = {
    {&C::onBeforeSerialize, kEngine, kEngineNamespace, "ISerializationCallbackReceiver", "OnBeforeSerialize", true},
    {&C::onAfterDeserialize, kEngine, kEngineNamespace, "ISerializationCallbackReceiver", "OnAfterDeserialize", true},
    {&C::getRequiredComponents, kEngine, kEngineNamespace, "AttributeHelperEngine", "GetRequiredComponents", true},
    {&C::getParentTypeDisallowingMultipleInclusion, kEngine, kEngineNamespace, "AttributeHelperEngine",
     "GetParentTypeDisallowingMultipleInclusion", true},
    {&C::checkIsEditorScript, kEngine, kEngineNamespace, "AttributeHelperEngine", "CheckIsEditorScript", true},
    {&C::invokeMember, kEngine, kEngineNamespace, "SetupCoroutine", "InvokeMember", true},
    {&C::invokeStatic, kEngine, kEngineNamespace, "SetupCoroutine", "InvokeStatic", true},
    {&C::extractStackTrace, kEngine, kEngineNamespace, "StackTraceUtility", "ExtractStackTrace", true},
    {&C::extractStringFromExceptionInternal, kEngine, kEngineNamespace, "StackTraceUtility",
     "ExtractStringFromExceptionInternal", true},
    {&C::postprocessStacktrace, kEngine, kEngineNamespace, "StackTraceUtility", "PostprocessStacktrace", true},
    {&C::setProjectFolder, kEngine, kEngineNamespace, "StackTraceUtility", "SetProjectFolder", true},
    {&C::callLogCallback, kEngine, kEngineNamespace, "Application", "CallLogCallback", true},
    {&C::doSendMouseEvents, kEngine, kEngineNamespace, "SendMouseEvents", "DoSendMouseEvents", true},
    {&C::recreateDisplayList, kEngine, kEngineNamespace, "Display", "RecreateDisplayList", true},
    {&C::fireDisplaysUpdated, kEngine, kEngineNamespace, "Display", "FireDisplaysUpdated", true},
    {&C::cameraFireOnPreCull, kEngine, kEngineNamespace, "Camera", "FireOnPreCull", true},
    {&C::cameraFireOnPreRender, kEngine, kEngineNamespace, "Camera", "FireOnPreRender", true},
    {&C::cameraFireOnPostRender, kEngine, kEngineNamespace, "Camera", "FireOnPostRender", true},
    {&C::cullingGroupSendEvents, kEngine, kEngineNamespace, "CullingGroup", "SendEvents", true},
    {&C::enumeratorMoveNext, kCorlib, "System.Collections", "IEnumerator", "MoveNext", true},
    {&C::enumeratorGetCurrent, kCorlib, "System.Collections", "IEnumerator", "get_Current", true},
    {&C::disposableDispose, kCorlib, "System", "IDisposable", "Dispose", true},

    {&C::fontInvokeTextureRebuilt, kEngine, kEngineNamespace, "Font", "InvokeTextureRebuilt_Internal", false},
    {&C::beginGUI, kEngine, kEngineNamespace, "GUIUtility", "BeginGUI", false},
    {&C::endGUI, kEngine, kEngineNamespace, "GUIUtility", "EndGUI", false},
    {&C::endGUIFromException, kEngine, kEngineNamespace, "GUIUtility", "EndGUIFromException", false},
    {&C::callWindowDelegate, kEngine, kEngineNamespace, "GUI", "CallWindowDelegate", false},
    {&C::forgetLayoutCache, kEngine, kEngineNamespace, "GUILayoutUtility", "Internal_ForgetLayoutCache", false},
    {&C::makeMasterEventCurrent, kEngine, kEngineNamespace, "Event", "Internal_MakeMasterEventCurrent", false},
    {&C::setMouseMoved, kEngine, kEngineNamespace, "SendMouseEvents", "SetMouseMoved", false},
    {&C::networkStaticUpdate, kNetworking, "OrlenEngine.Networking", "NetworkIdentity", "OrlenNetStaticUpdate", false},
    {&C::bannerWasClicked, kEngine, "OrlenEngine.iOS", "ADBannerView", "FireBannerWasClicked", false},
    {&C::bannerWasLoaded, kEngine, "OrlenEngine.iOS", "ADBannerView", "FireBannerWasLoaded", false},
    {&C::bannerFailedToLoad, kEngine, "OrlenEngine.iOS", "ADBannerView", "FireBannerFailedToLoad", false},
    {&C::interstitialWasLoaded, kEngine, "OrlenEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded", false},
};
} // namespace

// Looks the class up and logs an error when it is missing, but still returns the null. Callers
// have to check the result, as Initialize does before it uses engineObject and floatSingle.
ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, name);
    if (klass == nullptr)
        ErrorString(Format("Unable to find type [%s]%s.%s", assembly, nameSpace, name));
    return klass;
}

// Resolves the class first and the method on it second. A missing class and a missing method both
// come back as an empty ScriptingMethod, and neither is logged here.
ScriptingMethod FindScriptingMethodByNames(const char* assembly, const char* nameSpace, const char* className,
                                           const char* methodName)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, className);
    // Passes -1 as the parameter count, because the tables hold none; FindCommonScriptingClasses,
    // which knows its callbacks take no arguments, passes 0.
    return klass != nullptr ? FindScriptingMethod(klass, methodName, -1) : ScriptingMethod{};
}

// The logging form of FindScriptingMethodByNames. The error names the method even when it is the
// class that is missing, since the two cases look alike by then.
ScriptingMethod RequireScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName)
{
    ScriptingMethod method = FindScriptingMethodByNames(assembly, nameSpace, className, methodName);
    // ScriptingMethod is a value and not a pointer, so emptiness is tested with IsNull.
    if (method.IsNull())
        ErrorString(Format("Unable to find method %s in [%s]%s.%s", methodName, assembly, nameSpace, className));
    return method;
}

// Searches only the assembly at index 0 and only the engine's root namespace, unlike the tables,
// which name both. A class in a nested namespace such as OrlenEngine.Rendering is therefore not
// found by its short name.
ScriptingClassPtr GetEngineClassByName(const char* name, bool optional)
{
    ScriptingImagePtr first = GetScriptingAssemblyImage(0);
    // A missing image takes the same path as a missing class: the result is null, and it is logged
    // unless the caller said optional.
    ScriptingClassPtr klass = first != nullptr ? GetScriptingClassFromName(first, kEngineNamespace, name) : nullptr;
    if (klass == nullptr && !optional)
        ErrorString(Format("Mono Class %s couldn't be found! This might lead to random crashes later on!", name));
    return klass;
}

// Fills this set from the tables and keeps going after a failed lookup, so one run reports all
// missing required names. If Display were gone, for example, there would be three errors: one for
// the type, then one each for RecreateDisplayList and FireDisplaysUpdated. Running it again
// overwrites the fields named in the tables, also with null where a name is no longer found.
void CommonScriptingClasses::Initialize()
{
    // The class table has to be walked before the derived handles below, which read engineObject
    // and floatSingle.
    for (const CommonClassEntry& entry : kCommonClassEntries)
        this->*entry.field = entry.required ? RequireScriptingClass(entry.assembly, entry.nameSpace, entry.name)
                                            : FindScriptingClass(entry.assembly, entry.nameSpace, entry.name);
    // These two go through the first assembly and not through the tables.
    // SerializePrivateVariables is logged when missing.
    serializePrivateVariables = GetEngineClassByName("SerializePrivateVariables", false);
    // Looks in OrlenEngine itself, while the table's serializationFormerName looks for the same
    // class name in OrlenEngine.Serialization. The two fields are thus separate, and since both
    // lookups are optional, either may be null without a message.
    formerlySerializedAsAttribute = GetEngineClassByName("FormerlySerializedAsAttribute", true);
    // The engine image is taken from the class that was found, so it is null whenever
    // OrlenEngine.Object is missing.
    engineImage = engineObject != nullptr ? GetScriptingClassImage(engineObject) : nullptr;
    // The class of a one-dimensional float array; the 1 is the rank.
    floatArray = floatSingle != nullptr ? GetScriptingArrayClass(floatSingle, 1) : nullptr;
    // Independent of the class fields set above, because each row looks its class up again by
    // name.
    for (const CommonMethodEntry& entry : kCommonMethodEntries)
        this->*entry.field = entry.required
                                 ? RequireScriptingMethod(entry.assembly, entry.nameSpace, entry.className, entry.methodName)
                                 : FindScriptingMethodByNames(entry.assembly, entry.nameSpace, entry.className,
                                                              entry.methodName);
}

// Builds a set by value from the given engine image and namespace, without touching the manager's
// set or logging anything. Only the fields assigned below are looked up; the others, among them
// intPtr and all methods but the two serialization callbacks, keep their defaults. A new lookup
// that callers of this route depend on has to be added here as well as to the tables.
CommonScriptingClasses FindCommonScriptingClasses(ScriptingImagePtr engineImage, const char* engineNamespace)
{
    CommonScriptingClasses classes;
    ScriptingImagePtr corlib = GetScriptingCorlibImage();
    // Puts the null check for the engine image in one place: without an image each engine class is
    // null, while the corlib classes are still looked up.
    auto engineClass = [&](const char* name) {
        return engineImage != nullptr ? GetScriptingClassFromName(engineImage, engineNamespace, name) : nullptr;
    };
    classes.monoBehaviour = engineClass("MonoBehaviour");
    classes.scriptableObject = engineClass("ScriptableObject");
    // System classes come from the corlib image and do not depend on the engine image or namespace
    // passed in.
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
    // The nested namespace is derived from the argument: "OrlenEngine" becomes
    // "OrlenEngine.Serialization". The temporary string lives until the end of the full statement,
    // so its c_str() stays valid during the call.
    if (engineImage != nullptr)
        classes.serializationFormerName = GetScriptingClassFromName(
            engineImage, (std::string(engineNamespace) + ".Serialization").c_str(), "FormerlySerializedAsAttribute");
    classes.serializationCallbackReceiver = engineClass("ISerializationCallbackReceiver");
    // The callbacks are methods of this interface, so without it both stay empty.
    if (classes.serializationCallbackReceiver != nullptr)
    {
        // The 0 asks for the form without parameters.
        classes.onBeforeSerialize = FindScriptingMethod(classes.serializationCallbackReceiver, "OnBeforeSerialize", 0);
        classes.onAfterDeserialize = FindScriptingMethod(classes.serializationCallbackReceiver, "OnAfterDeserialize", 0);
    }
    return classes;
}

// Returns a reference to the manager's own set, or to an empty one when there is no manager, so
// callers never need to test for a missing manager, only for null fields.
const CommonScriptingClasses& GetCommonScriptingClasses()
{
    // Static, because a reference to it is returned and has to outlive the call. It is const and
    // never filled.
    static const CommonScriptingClasses kNoClasses;
    ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? manager->GetCommonClasses() : kNoClasses;
}

// Replaces the manager's whole set and does not merge. Installing a set from
// FindCommonScriptingClasses therefore also resets the fields which that function leaves alone;
// with intPtr unset, for example, RecreateManagedDisplayList returns before it calls anything.
void SetCommonScriptingClasses(const CommonScriptingClasses& classes)
{
    // Without a manager there is nowhere to keep the classes, and the call does nothing. Otherwise
    // the assignment happens in place, so a reference obtained earlier from
    // GetCommonScriptingClasses shows the new values.
    if (ScriptingManager* manager = GetScriptingManager())
        manager->GetCommonClasses() = classes;
}
