#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

namespace
{

constexpr const char* kCorlib = "mscorlib.dll";
constexpr const char* kEngine = "OrlenEngine.dll";
constexpr const char* kNetworking = "OrlenEngine.Networking.dll";
constexpr const char* kEngineNamespace = "OrlenEngine";

struct CommonClassEntry
{
    ScriptingClassPtr CommonScriptingClasses::*field;
    const char* assembly;
    const char* nameSpace;
    const char* name;
    bool required;
};

struct CommonMethodEntry
{
    ScriptingMethod CommonScriptingClasses::*field;
    const char* assembly;
    const char* nameSpace;
    const char* className;
    const char* methodName;
    bool required;
};

using Classes = CommonScriptingClasses;

const CommonClassEntry kCommonClassEntries[] = {
    {&Classes::monoBehaviour, kEngine, kEngineNamespace, "MonoBehaviour", true},
    {&Classes::component, kEngine, kEngineNamespace, "Component", true},
    {&Classes::scriptableObject, kEngine, kEngineNamespace, "ScriptableObject", true},
    {&Classes::engineObject, kEngine, kEngineNamespace, "Object", true},
    {&Classes::vector3, kEngine, kEngineNamespace, "Vector3", true},
    {&Classes::vector4, kEngine, kEngineNamespace, "Vector4", true},
    {&Classes::rect, kEngine, kEngineNamespace, "Rect", true},
    {&Classes::quaternion, kEngine, kEngineNamespace, "Quaternion", true},
    {&Classes::matrix4x4, kEngine, kEngineNamespace, "Matrix4x4", true},
    {&Classes::bounds, kEngine, kEngineNamespace, "Bounds", true},
    {&Classes::resolution, kEngine, kEngineNamespace, "Resolution", true},
    {&Classes::particle, kEngine, kEngineNamespace, "Particle", true},
    {&Classes::color, kEngine, kEngineNamespace, "Color", true},
    {&Classes::camera, kEngine, kEngineNamespace, "Camera", true},
    {&Classes::renderTexture, kEngine, kEngineNamespace, "RenderTexture", true},
    {&Classes::layerMask, kEngine, kEngineNamespace, "LayerMask", true},
    {&Classes::waitForSeconds, kEngine, kEngineNamespace, "WaitForSeconds", true},
    {&Classes::waitForFixedUpdate, kEngine, kEngineNamespace, "WaitForFixedUpdate", true},
    {&Classes::waitForEndOfFrame, kEngine, kEngineNamespace, "WaitForEndOfFrame", true},
    {&Classes::coroutine, kEngine, kEngineNamespace, "Coroutine", true},
    {&Classes::serializeField, kEngine, kEngineNamespace, "SerializeField", true},
    {&Classes::serializationCallbackReceiver, kEngine, kEngineNamespace, "ISerializationCallbackReceiver", true},
    {&Classes::animationCurve, kEngine, kEngineNamespace, "AnimationCurve", true},
    {&Classes::boneWeight, kEngine, kEngineNamespace, "BoneWeight", true},
    {&Classes::keyframe, kEngine, kEngineNamespace, "Keyframe", true},
    {&Classes::assetBundleRequest, kEngine, kEngineNamespace, "AssetBundleRequest", true},
    {&Classes::asyncOperation, kEngine, kEngineNamespace, "AsyncOperation", true},
    {&Classes::resourceRequest, kEngine, kEngineNamespace, "ResourceRequest", true},
    {&Classes::assetBundleCreateRequest, kEngine, kEngineNamespace, "AssetBundleCreateRequest", true},
    {&Classes::cacheIndex, kEngine, kEngineNamespace, "CacheIndex", true},
    {&Classes::assemblyIsEditorAssembly, kEngine, kEngineNamespace, "AssemblyIsEditorAssembly", true},
    {&Classes::gradient, kEngine, kEngineNamespace, "Gradient", true},
    {&Classes::gradientColorKey, kEngine, kEngineNamespace, "GradientColorKey", true},
    {&Classes::gradientAlphaKey, kEngine, kEngineNamespace, "GradientAlphaKey", true},
    {&Classes::sharedBetweenAnimatorsAttribute, kEngine, kEngineNamespace, "SharedBetweenAnimatorsAttribute", true},
    {&Classes::stateMachineBehaviour, kEngine, kEngineNamespace, "StateMachineBehaviour", true},
    {&Classes::display, kEngine, kEngineNamespace, "Display", true},
    {&Classes::sphericalHarmonicsL2, kEngine, "OrlenEngine.Rendering", "SphericalHarmonicsL2", true},
    {&Classes::serializationFormerName, kEngine, "OrlenEngine.Serialization", "FormerlySerializedAsAttribute", false},
    {&Classes::reflectionProbeBlendInfo, kEngine, "OrlenEngine.Rendering", "ReflectionProbeBlendInfo", true},
    {&Classes::gameCenterPlatform, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", true},
    {&Classes::gcAchievementData, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GcAchievementData", true},
    {&Classes::gcAchievementDescriptionData, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", true},
    {&Classes::gcScoreData, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GcScoreData", true},
    {&Classes::gcUserProfileData, kEngine, "OrlenEngine.SocialPlatforms.GameCenter", "GcUserProfileData", true},
    {&Classes::systemObject, kCorlib, "System", "Object", true},
    {&Classes::systemString, kCorlib, "System", "String", true},
    {&Classes::int32, kCorlib, "System", "Int32", true},
    {&Classes::floatSingle, kCorlib, "System", "Single", true},
    {&Classes::floatDouble, kCorlib, "System", "Double", true},
    {&Classes::byte, kCorlib, "System", "Byte", true},
    {&Classes::character, kCorlib, "System", "Char", true},
    {&Classes::intPtr, kCorlib, "System", "IntPtr", true},
    {&Classes::uInt16, kCorlib, "System", "UInt16", true},
    {&Classes::uInt32, kCorlib, "System", "UInt32", true},
    {&Classes::int16, kCorlib, "System", "Int16", true},
    {&Classes::int64, kCorlib, "System", "Int64", true},
    {&Classes::boolean, kCorlib, "System", "Boolean", true},
    {&Classes::multicastDelegate, kCorlib, "System", "MulticastDelegate", true},
    {&Classes::dateTime, kCorlib, "System", "DateTime", true},
    {&Classes::systemEnum, kCorlib, "System", "Enum", true},
    {&Classes::iEnumerator, kCorlib, "System.Collections", "IEnumerator", true},
    {&Classes::hashtable, kCorlib, "System.Collections", "Hashtable", true},
    {&Classes::arrayList, kCorlib, "System.Collections", "ArrayList", true},
    {&Classes::iList, kCorlib, "System.Collections", "IList", true},
    {&Classes::iDictionary, kCorlib, "System.Collections", "IDictionary", true},

    {&Classes::vector2, kEngine, kEngineNamespace, "Vector2", false},
    {&Classes::rectOffset, kEngine, kEngineNamespace, "RectOffset", false},
    {&Classes::color32, kEngine, kEngineNamespace, "Color32", false},
    {&Classes::raycastHit, kEngine, kEngineNamespace, "RaycastHit", false},
    {&Classes::raycastHit2D, kEngine, kEngineNamespace, "RaycastHit2D", false},
    {&Classes::animationState, kEngine, kEngineNamespace, "AnimationState", false},
    {&Classes::collider, kEngine, kEngineNamespace, "Collider", false},
    {&Classes::characterInfo, kEngine, kEngineNamespace, "CharacterInfo", false},
    {&Classes::www, kEngine, kEngineNamespace, "WWW", false},
    {&Classes::mesh, kEngine, kEngineNamespace, "Mesh", false},
    {&Classes::lod, kEngine, kEngineNamespace, "LOD", false},
    {&Classes::collision, kEngine, kEngineNamespace, "Collision", false},
    {&Classes::contactPoint, kEngine, kEngineNamespace, "ContactPoint", false},
    {&Classes::controllerColliderHit, kEngine, kEngineNamespace, "ControllerColliderHit", false},
    {&Classes::collision2D, kEngine, kEngineNamespace, "Collision2D", false},
    {&Classes::contactPoint2D, kEngine, kEngineNamespace, "ContactPoint2D", false},
    {&Classes::clothSphereColliderPair, kEngine, kEngineNamespace, "ClothSphereColliderPair", false},
    {&Classes::event, kEngine, kEngineNamespace, "Event", false},
    {&Classes::eventParameter, kEngine, kEngineNamespace, "Event", false},
    {&Classes::rpc, kEngine, kEngineNamespace, "RPC", false},
    {&Classes::hostData, kEngine, kEngineNamespace, "HostData", false},
    {&Classes::bitStream, kEngine, kEngineNamespace, "BitStream", false},
    {&Classes::networkPlayer, kEngine, kEngineNamespace, "NetworkPlayer", false},
    {&Classes::networkViewID, kEngine, kEngineNamespace, "NetworkViewID", false},
    {&Classes::networkMessageInfo, kEngine, kEngineNamespace, "NetworkMessageInfo", false},
    {&Classes::guiStyle, kEngine, kEngineNamespace, "GUIStyle", false},
    {&Classes::textGenerator, kEngine, kEngineNamespace, "TextGenerator", false},
    {&Classes::terrain, kEngine, kEngineNamespace, "Terrain", false},
    {&Classes::detailPrototype, kEngine, kEngineNamespace, "DetailPrototype", false},
    {&Classes::treePrototype, kEngine, kEngineNamespace, "TreePrototype", false},
    {&Classes::treeInstance, kEngine, kEngineNamespace, "TreeInstance", false},
    {&Classes::splatPrototype, kEngine, kEngineNamespace, "SplatPrototype", false},
    {&Classes::animationEvent, kEngine, kEngineNamespace, "AnimationEvent", false},
    {&Classes::cachedFile, kEngine, kEngineNamespace, "CachedFile", false},
    {&Classes::imageEffectOpaque, kEngine, kEngineNamespace, "ImageEffectOpaque", false},
    {&Classes::imageEffectTransformsToLDR, kEngine, kEngineNamespace, "ImageEffectTransformsToLDR", false},
    {&Classes::proceduralPropertyDescription, kEngine, kEngineNamespace, "ProceduralPropertyDescription", false},
    {&Classes::animator, kEngine, kEngineNamespace, "Animator", false},
    {&Classes::animatorStateInfo, kEngine, kEngineNamespace, "AnimatorStateInfo", false},
    {&Classes::animatorTransitionInfo, kEngine, kEngineNamespace, "AnimatorTransitionInfo", false},
    {&Classes::animatorClipInfo, kEngine, kEngineNamespace, "AnimatorClipInfo", false},
    {&Classes::skeletonBone, kEngine, kEngineNamespace, "SkeletonBone", false},
    {&Classes::humanBone, kEngine, kEngineNamespace, "HumanBone", false},
    {&Classes::uiVertex, kEngine, kEngineNamespace, "UIVertex", false},
    {&Classes::uiCharInfo, kEngine, kEngineNamespace, "UICharInfo", false},
    {&Classes::uiLineInfo, kEngine, kEngineNamespace, "UILineInfo", false},
    {&Classes::webCamDevice, kEngine, kEngineNamespace, "WebCamDevice", false},
    {&Classes::navMeshTriangulation, kEngine, kEngineNamespace, "NavMeshTriangulation", false},
    {&Classes::commandBuffer, kEngine, "OrlenEngine.Rendering", "CommandBuffer", false},
    {&Classes::graphicsDeviceType, kEngine, "OrlenEngine.Rendering", "GraphicsDeviceType", false},
    {&Classes::adBannerView, kEngine, "OrlenEngine.iOS", "ADBannerView", false},
    {&Classes::adInterstitialAd, kEngine, "OrlenEngine.iOS", "ADInterstitialAd", false},
    {&Classes::localNotification, kEngine, "OrlenEngine.iOS", "LocalNotification", false},
    {&Classes::remoteNotification, kEngine, "OrlenEngine.iOS", "RemoteNotification", false},
    {&Classes::onDemandResourcesRequest, kEngine, "OrlenEngine.iOS", "OnDemandResourcesRequest", false},
    {&Classes::playable, kEngine, "OrlenEngine.Experimental.Director", "Playable", false},
    {&Classes::animatorControllerPlayable, kEngine, "OrlenEngine.Experimental.Director", "AnimatorControllerPlayable", false},
    {&Classes::frameData, kEngine, "OrlenEngine.Experimental.Director", "FrameData", false},
};

const CommonMethodEntry kCommonMethodEntries[] = {
    {&Classes::onBeforeSerialize, kEngine, kEngineNamespace, "ISerializationCallbackReceiver", "OnBeforeSerialize", true},
    {&Classes::onAfterDeserialize, kEngine, kEngineNamespace, "ISerializationCallbackReceiver", "OnAfterDeserialize", true},
    {&Classes::getRequiredComponents, kEngine, kEngineNamespace, "AttributeHelperEngine", "GetRequiredComponents", true},
    {&Classes::getParentTypeDisallowingMultipleInclusion, kEngine, kEngineNamespace, "AttributeHelperEngine",
     "GetParentTypeDisallowingMultipleInclusion", true},
    {&Classes::checkIsEditorScript, kEngine, kEngineNamespace, "AttributeHelperEngine", "CheckIsEditorScript", true},
    {&Classes::invokeMember, kEngine, kEngineNamespace, "SetupCoroutine", "InvokeMember", true},
    {&Classes::invokeStatic, kEngine, kEngineNamespace, "SetupCoroutine", "InvokeStatic", true},
    {&Classes::extractStackTrace, kEngine, kEngineNamespace, "StackTraceUtility", "ExtractStackTrace", true},
    {&Classes::extractStringFromExceptionInternal, kEngine, kEngineNamespace, "StackTraceUtility",
     "ExtractStringFromExceptionInternal", true},
    {&Classes::postprocessStacktrace, kEngine, kEngineNamespace, "StackTraceUtility", "PostprocessStacktrace", true},
    {&Classes::setProjectFolder, kEngine, kEngineNamespace, "StackTraceUtility", "SetProjectFolder", true},
    {&Classes::callLogCallback, kEngine, kEngineNamespace, "Application", "CallLogCallback", true},
    {&Classes::doSendMouseEvents, kEngine, kEngineNamespace, "SendMouseEvents", "DoSendMouseEvents", true},
    {&Classes::recreateDisplayList, kEngine, kEngineNamespace, "Display", "RecreateDisplayList", true},
    {&Classes::fireDisplaysUpdated, kEngine, kEngineNamespace, "Display", "FireDisplaysUpdated", true},
    {&Classes::cameraFireOnPreCull, kEngine, kEngineNamespace, "Camera", "FireOnPreCull", true},
    {&Classes::cameraFireOnPreRender, kEngine, kEngineNamespace, "Camera", "FireOnPreRender", true},
    {&Classes::cameraFireOnPostRender, kEngine, kEngineNamespace, "Camera", "FireOnPostRender", true},
    {&Classes::cullingGroupSendEvents, kEngine, kEngineNamespace, "CullingGroup", "SendEvents", true},
    {&Classes::enumeratorMoveNext, kCorlib, "System.Collections", "IEnumerator", "MoveNext", true},
    {&Classes::enumeratorGetCurrent, kCorlib, "System.Collections", "IEnumerator", "get_Current", true},
    {&Classes::disposableDispose, kCorlib, "System", "IDisposable", "Dispose", true},

    {&Classes::fontInvokeTextureRebuilt, kEngine, kEngineNamespace, "Font", "InvokeTextureRebuilt_Internal", false},
    {&Classes::beginGUI, kEngine, kEngineNamespace, "GUIUtility", "BeginGUI", false},
    {&Classes::endGUI, kEngine, kEngineNamespace, "GUIUtility", "EndGUI", false},
    {&Classes::endGUIFromException, kEngine, kEngineNamespace, "GUIUtility", "EndGUIFromException", false},
    {&Classes::callWindowDelegate, kEngine, kEngineNamespace, "GUI", "CallWindowDelegate", false},
    {&Classes::forgetLayoutCache, kEngine, kEngineNamespace, "GUILayoutUtility", "Internal_ForgetLayoutCache", false},
    {&Classes::makeMasterEventCurrent, kEngine, kEngineNamespace, "Event", "Internal_MakeMasterEventCurrent", false},
    {&Classes::setMouseMoved, kEngine, kEngineNamespace, "SendMouseEvents", "SetMouseMoved", false},
    {&Classes::networkStaticUpdate, kNetworking, "OrlenEngine.Networking", "NetworkIdentity", "OrlenNetStaticUpdate", false},
    {&Classes::bannerWasClicked, kEngine, "OrlenEngine.iOS", "ADBannerView", "FireBannerWasClicked", false},
    {&Classes::bannerWasLoaded, kEngine, "OrlenEngine.iOS", "ADBannerView", "FireBannerWasLoaded", false},
    {&Classes::bannerFailedToLoad, kEngine, "OrlenEngine.iOS", "ADBannerView", "FireBannerFailedToLoad", false},
    {&Classes::interstitialWasLoaded, kEngine, "OrlenEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded", false},
};
} // namespace

ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, name);
    if (klass == nullptr)
        ErrorString(Format("Unable to find type [%s]%s.%s", assembly, nameSpace, name));
    return klass;
}

ScriptingMethod FindScriptingMethodByNames(const char* assembly, const char* nameSpace, const char* className,
                                           const char* methodName)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, className);
    return klass != nullptr ? FindScriptingMethod(klass, methodName, -1) : ScriptingMethod{};
}

ScriptingMethod RequireScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName)
{
    ScriptingMethod method = FindScriptingMethodByNames(assembly, nameSpace, className, methodName);
    if (method.IsNull())
        ErrorString(Format("Unable to find method %s in [%s]%s.%s", methodName, assembly, nameSpace, className));
    return method;
}

ScriptingClassPtr GetEngineClassByName(const char* name, bool optional)
{
    ScriptingImagePtr first = GetScriptingAssemblyImage(0);
    ScriptingClassPtr klass = first != nullptr ? GetScriptingClassFromName(first, kEngineNamespace, name) : nullptr;
    if (klass == nullptr && !optional)
        ErrorString(Format("Mono Class %s couldn't be found! This might lead to random crashes later on!", name));
    return klass;
}

void CommonScriptingClasses::Initialize()
{
    for (const CommonClassEntry& entry : kCommonClassEntries)
        this->*entry.field = entry.required ? RequireScriptingClass(entry.assembly, entry.nameSpace, entry.name)
                                            : FindScriptingClass(entry.assembly, entry.nameSpace, entry.name);
    serializePrivateVariables = GetEngineClassByName("SerializePrivateVariables", false);
    formerlySerializedAsAttribute = GetEngineClassByName("FormerlySerializedAsAttribute", true);
    engineImage = engineObject != nullptr ? GetScriptingClassImage(engineObject) : nullptr;
    floatArray = floatSingle != nullptr ? GetScriptingArrayClass(floatSingle, 1) : nullptr;
    for (const CommonMethodEntry& entry : kCommonMethodEntries)
        this->*entry.field = entry.required
                                 ? RequireScriptingMethod(entry.assembly, entry.nameSpace, entry.className, entry.methodName)
                                 : FindScriptingMethodByNames(entry.assembly, entry.nameSpace, entry.className,
                                                              entry.methodName);
}

CommonScriptingClasses FindCommonScriptingClasses(ScriptingImagePtr engineImage, const char* engineNamespace)
{
    CommonScriptingClasses classes;
    ScriptingImagePtr corlib = GetScriptingCorlibImage();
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
    if (engineImage != nullptr)
        classes.serializationFormerName = GetScriptingClassFromName(
            engineImage, (std::string(engineNamespace) + ".Serialization").c_str(), "FormerlySerializedAsAttribute");
    classes.serializationCallbackReceiver = engineClass("ISerializationCallbackReceiver");
    if (classes.serializationCallbackReceiver != nullptr)
    {
        classes.onBeforeSerialize = FindScriptingMethod(classes.serializationCallbackReceiver, "OnBeforeSerialize", 0);
        classes.onAfterDeserialize = FindScriptingMethod(classes.serializationCallbackReceiver, "OnAfterDeserialize", 0);
    }
    return classes;
}

const CommonScriptingClasses& GetCommonScriptingClasses()
{
    static const CommonScriptingClasses kNoClasses;
    ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? manager->GetCommonClasses() : kNoClasses;
}

void SetCommonScriptingClasses(const CommonScriptingClasses& classes)
{
    if (ScriptingManager* manager = GetScriptingManager())
        manager->GetCommonClasses() = classes;
}
