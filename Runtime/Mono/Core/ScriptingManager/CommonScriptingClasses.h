#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The managed classes and methods the engine uses by name, resolved once after the assemblies are
// opened so that the rest of the engine reads a field instead of searching. A class or method the
// runtime does not have leaves its entry null; every user tests its entry, so a missing one
// disables only its own feature (and a null class never matches in field serialisation).
struct CommonScriptingClasses
{
    // The script base classes and the engine object classes.
    ScriptingClassPtr monoBehaviour = nullptr;
    ScriptingClassPtr component = nullptr;
    ScriptingClassPtr scriptableObject = nullptr;
    // The base of every engine object wrapper (OrlenEngine.Object).
    ScriptingClassPtr engineObject = nullptr;
    ScriptingClassPtr camera = nullptr;
    ScriptingClassPtr renderTexture = nullptr;
    ScriptingClassPtr display = nullptr;
    ScriptingClassPtr stateMachineBehaviour = nullptr;
    ScriptingClassPtr mesh = nullptr;
    ScriptingClassPtr collider = nullptr;
    ScriptingClassPtr animator = nullptr;
    ScriptingClassPtr animationState = nullptr;
    ScriptingClassPtr terrain = nullptr;
    ScriptingClassPtr www = nullptr;

    // Value types passed to messages and serialised in script fields.
    ScriptingClassPtr vector2 = nullptr;
    ScriptingClassPtr vector3 = nullptr;
    ScriptingClassPtr vector4 = nullptr;
    ScriptingClassPtr rect = nullptr;
    ScriptingClassPtr quaternion = nullptr;
    ScriptingClassPtr matrix4x4 = nullptr;
    ScriptingClassPtr bounds = nullptr;
    ScriptingClassPtr resolution = nullptr;
    ScriptingClassPtr particle = nullptr;
    ScriptingClassPtr color = nullptr;
    ScriptingClassPtr color32 = nullptr;
    ScriptingClassPtr layerMask = nullptr;
    ScriptingClassPtr boneWeight = nullptr;
    ScriptingClassPtr keyframe = nullptr;
    ScriptingClassPtr gradientColorKey = nullptr;
    ScriptingClassPtr gradientAlphaKey = nullptr;
    ScriptingClassPtr cacheIndex = nullptr;
    ScriptingClassPtr sphericalHarmonicsL2 = nullptr;
    ScriptingClassPtr reflectionProbeBlendInfo = nullptr;
    ScriptingClassPtr raycastHit = nullptr;
    ScriptingClassPtr raycastHit2D = nullptr;
    ScriptingClassPtr characterInfo = nullptr;
    ScriptingClassPtr lod = nullptr;
    ScriptingClassPtr collision = nullptr;
    ScriptingClassPtr contactPoint = nullptr;
    ScriptingClassPtr controllerColliderHit = nullptr;
    ScriptingClassPtr collision2D = nullptr;
    ScriptingClassPtr contactPoint2D = nullptr;
    ScriptingClassPtr clothSphereColliderPair = nullptr;
    ScriptingClassPtr animationEvent = nullptr;
    ScriptingClassPtr animatorStateInfo = nullptr;
    ScriptingClassPtr animatorTransitionInfo = nullptr;
    ScriptingClassPtr animatorClipInfo = nullptr;
    ScriptingClassPtr skeletonBone = nullptr;
    ScriptingClassPtr humanBone = nullptr;
    ScriptingClassPtr uiVertex = nullptr;
    ScriptingClassPtr uiCharInfo = nullptr;
    ScriptingClassPtr uiLineInfo = nullptr;
    ScriptingClassPtr webCamDevice = nullptr;
    ScriptingClassPtr navMeshTriangulation = nullptr;
    ScriptingClassPtr detailPrototype = nullptr;
    ScriptingClassPtr treePrototype = nullptr;
    ScriptingClassPtr treeInstance = nullptr;
    ScriptingClassPtr splatPrototype = nullptr;
    ScriptingClassPtr proceduralPropertyDescription = nullptr;
    ScriptingClassPtr cachedFile = nullptr;

    // Pointer-holding wrappers of native records.
    ScriptingClassPtr rectOffset = nullptr;
    ScriptingClassPtr animationCurve = nullptr;
    ScriptingClassPtr gradient = nullptr;
    ScriptingClassPtr guiStyle = nullptr;
    ScriptingClassPtr textGenerator = nullptr;
    ScriptingClassPtr event = nullptr;
    // The same class, as the parameter type the message signatures compare against.
    ScriptingClassPtr eventParameter = nullptr;

    // Yield instructions and asynchronous operations.
    ScriptingClassPtr waitForSeconds = nullptr;
    ScriptingClassPtr waitForFixedUpdate = nullptr;
    ScriptingClassPtr waitForEndOfFrame = nullptr;
    ScriptingClassPtr coroutine = nullptr;
    ScriptingClassPtr asyncOperation = nullptr;
    ScriptingClassPtr resourceRequest = nullptr;
    ScriptingClassPtr assetBundleRequest = nullptr;
    ScriptingClassPtr assetBundleCreateRequest = nullptr;

    // Attributes and interfaces that drive serialisation and script classification.
    ScriptingClassPtr serializeField = nullptr;
    ScriptingClassPtr serializePrivateVariables = nullptr;
    ScriptingClassPtr formerlySerializedAsAttribute = nullptr;
    // The former-name attribute where script fields carry it (OrlenEngine.Serialization); the
    // engine-namespace lookup above finds none there.
    ScriptingClassPtr serializationFormerName = nullptr;
    ScriptingClassPtr serializationCallbackReceiver = nullptr;
    ScriptingClassPtr assemblyIsEditorAssembly = nullptr;
    ScriptingClassPtr sharedBetweenAnimatorsAttribute = nullptr;
    ScriptingClassPtr imageEffectOpaque = nullptr;
    ScriptingClassPtr imageEffectTransformsToLDR = nullptr;

    // Networking, rendering, platform and director classes.
    ScriptingClassPtr rpc = nullptr;
    ScriptingClassPtr hostData = nullptr;
    ScriptingClassPtr bitStream = nullptr;
    ScriptingClassPtr networkPlayer = nullptr;
    ScriptingClassPtr networkViewID = nullptr;
    ScriptingClassPtr networkMessageInfo = nullptr;
    ScriptingClassPtr commandBuffer = nullptr;
    ScriptingClassPtr graphicsDeviceType = nullptr;
    ScriptingClassPtr adBannerView = nullptr;
    ScriptingClassPtr adInterstitialAd = nullptr;
    ScriptingClassPtr localNotification = nullptr;
    ScriptingClassPtr remoteNotification = nullptr;
    ScriptingClassPtr onDemandResourcesRequest = nullptr;
    ScriptingClassPtr playable = nullptr;
    ScriptingClassPtr animatorControllerPlayable = nullptr;
    ScriptingClassPtr frameData = nullptr;

    // Game Center records.
    ScriptingClassPtr gameCenterPlatform = nullptr;
    ScriptingClassPtr gcAchievementData = nullptr;
    ScriptingClassPtr gcAchievementDescriptionData = nullptr;
    ScriptingClassPtr gcScoreData = nullptr;
    ScriptingClassPtr gcUserProfileData = nullptr;

    // Class-library classes.
    ScriptingClassPtr systemObject = nullptr;
    ScriptingClassPtr systemString = nullptr;
    ScriptingClassPtr int32 = nullptr;
    ScriptingClassPtr floatSingle = nullptr;
    ScriptingClassPtr floatDouble = nullptr;
    ScriptingClassPtr byte = nullptr;
    ScriptingClassPtr character = nullptr;
    ScriptingClassPtr intPtr = nullptr;
    ScriptingClassPtr uInt16 = nullptr;
    ScriptingClassPtr uInt32 = nullptr;
    ScriptingClassPtr int16 = nullptr;
    ScriptingClassPtr int64 = nullptr;
    ScriptingClassPtr boolean = nullptr;
    ScriptingClassPtr multicastDelegate = nullptr;
    ScriptingClassPtr dateTime = nullptr;
    ScriptingClassPtr systemEnum = nullptr;
    ScriptingClassPtr iEnumerator = nullptr;
    ScriptingClassPtr hashtable = nullptr;
    ScriptingClassPtr arrayList = nullptr;
    ScriptingClassPtr iList = nullptr;
    ScriptingClassPtr iDictionary = nullptr;

    // Derived entries: the image that defines OrlenEngine.Object, and System.Single[].
    ScriptingImagePtr engineImage = nullptr;
    ScriptingClassPtr floatArray = nullptr;

    // Managed methods the engine calls.
    ScriptingMethod onBeforeSerialize;
    ScriptingMethod onAfterDeserialize;
    ScriptingMethod getRequiredComponents;
    ScriptingMethod getParentTypeDisallowingMultipleInclusion;
    ScriptingMethod checkIsEditorScript;
    ScriptingMethod invokeMember;
    ScriptingMethod invokeStatic;
    ScriptingMethod extractStackTrace;
    ScriptingMethod extractStringFromExceptionInternal;
    ScriptingMethod postprocessStacktrace;
    ScriptingMethod setProjectFolder;
    ScriptingMethod callLogCallback;
    ScriptingMethod doSendMouseEvents;
    ScriptingMethod setMouseMoved;
    ScriptingMethod recreateDisplayList;
    ScriptingMethod fireDisplaysUpdated;
    ScriptingMethod cameraFireOnPreCull;
    ScriptingMethod cameraFireOnPreRender;
    ScriptingMethod cameraFireOnPostRender;
    ScriptingMethod cullingGroupSendEvents;
    ScriptingMethod enumeratorMoveNext;
    ScriptingMethod enumeratorGetCurrent;
    ScriptingMethod disposableDispose;
    ScriptingMethod fontInvokeTextureRebuilt;
    ScriptingMethod beginGUI;
    ScriptingMethod endGUI;
    ScriptingMethod endGUIFromException;
    ScriptingMethod callWindowDelegate;
    ScriptingMethod forgetLayoutCache;
    ScriptingMethod makeMasterEventCurrent;
    ScriptingMethod networkStaticUpdate;
    ScriptingMethod bannerWasClicked;
    ScriptingMethod bannerWasLoaded;
    ScriptingMethod bannerFailedToLoad;
    ScriptingMethod interstitialWasLoaded;

    // Fills every entry from the opened assemblies (FindScriptingClass), each derived entry after
    // the class it depends on. Missing required entries are logged one by one
    // ("Unable to find type [%s]%s.%s", "Unable to find method %s in [%s]%s.%s"); optional ones are
    // left null silently.
    void Initialize();
};

// The class, or null after logging "Unable to find type [assembly]namespace.name" as an error.
ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// The method (any parameter count, base classes searched), or an absent one after logging
// "Unable to find method method in [assembly]namespace.class" as an error.
ScriptingMethod RequireScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName);
// As RequireScriptingMethod, silently.
ScriptingMethod FindScriptingMethodByNames(const char* assembly, const char* nameSpace, const char* className,
                                           const char* methodName);
// A class of namespace OrlenEngine in the first opened assembly only; unless `optional`, a missing
// one is logged as "Mono Class %s couldn't be found! This might lead to random crashes later on!".
ScriptingClassPtr GetEngineClassByName(const char* name, bool optional);

// The classes field serialisation recognises, from one image and namespace: tests fill the table
// from stand-ins of the engine classes with it.
CommonScriptingClasses FindCommonScriptingClasses(ScriptingImagePtr engineImage, const char* engineNamespace);

// The script manager's table; empty (all null) until the assemblies are opened, and without a
// script manager. Setting it without a script manager does nothing.
const CommonScriptingClasses& GetCommonScriptingClasses();
void SetCommonScriptingClasses(const CommonScriptingClasses& classes);
