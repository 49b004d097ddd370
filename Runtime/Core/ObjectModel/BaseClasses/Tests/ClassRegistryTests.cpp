/*
 * Compares the process-wide class registry with a hand-written list of classes, checks that list
 * against the generated table, and then exercises lookups, the derived-from matrix, object
 * creation and callback registration. The fixture sets nothing up, so the class list must already
 * have been registered when a test starts. The registry outlives each test, so a test that
 * replaces callbacks has to put the old ones back, and objects that a test creates are destroyed
 * at its end. Tests that provoke a log message hold a LogCapture while they do so and count the
 * messages in it.
 */
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"

namespace
{
// One row of the expected registry. The rows stand in ascending order of class ID, and that order
// matters: a test below compares them index by index with the generated table, so a new class has
// to go in at its sorted position.
struct ExpectedClass
{
    int classID;
    const char* name;
    int baseClassID; // -1: none
    bool isAbstract;
};

// Every class of the build with its base; the IDs are the type IDs of stored files. The classes of
// libraries above the object model are their stand-ins here.
const ExpectedClass kExpectedClasses[] = {
    {0, "Object", -1, true}, {1, "GameObject", 18, false}, {2, "Component", 18, false},
    {3, "LevelGameManager", 9, true}, {4, "Transform", 2, false}, {5, "TimeManager", 6, false},
    {6, "GlobalGameManager", 9, true}, {8, "Behaviour", 2, true}, {9, "GameManager", 0, true},
    {11, "AudioManager", 6, false}, {13, "InputManager", 6, false}, {18, "EditorExtension", 0, false},
    {19, "Physics2DSettings", 6, false}, {20, "Camera", 8, false}, {21, "Material", 130, false},
    {23, "MeshRenderer", 25, false}, {25, "Renderer", 2, true}, {27, "Texture", 130, true},
    {28, "Texture2D", 27, false}, {30, "GraphicsSettings", 6, false}, {33, "MeshFilter", 2, false},
    {43, "Mesh", 130, false}, {45, "Skybox", 8, false}, {47, "QualitySettings", 6, false}, {48, "Shader", 49, false},
    {49, "TextAsset", 130, false}, {53, "Collider2D", 8, true}, {55, "PhysicsManager", 6, false},
    {56, "Collider", 2, true}, {64, "MeshCollider", 56, false}, {65, "BoxCollider", 56, false},
    {74, "AnimationClip", 130, false}, {78, "TagManager", 6, false}, {81, "AudioListener", 180, false}, {82, "AudioSource", 180, false},
    {83, "AudioClip", 271, false}, {84, "RenderTexture", 27, false}, {89, "Cubemap", 28, false},
    {90, "Avatar", 130, false}, {91, "AnimatorController", 93, false}, {92, "GUILayer", 8, false}, {93, "RuntimeAnimatorController", 130, true}, {94, "ScriptMapper", 6, false},
    {95, "Animator", 320, false}, {98, "DelayedCallManager", 6, false}, {104, "RenderSettings", 3, false},
    {108, "Light", 8, false}, {114, "MonoBehaviour", 8, false}, {115, "MonoScript", 49, false},
    {116, "MonoManager", 6, false}, {117, "Texture3D", 27, false}, {121, "Flare", 130, false}, {124, "FlareLayer", 8, false},
    {128, "Font", 130, false}, {129, "PlayerSettings", 6, false}, {130, "NamedObject", 18, true},
    {137, "SkinnedMeshRenderer", 25, false}, {141, "BuildSettings", 6, false}, {142, "AssetBundle", 130, false}, {147, "ResourceManager", 6, false},
    {149, "NetworkManager", 6, false}, {150, "PreloadData", 130, false}, {155, "MasterServerInterface", 6, false},
    {157, "LightmapSettings", 3, false}, {158, "WebCamTexture", 27, false}, {180, "AudioBehaviour", 8, true},
    {198, "ParticleSystem", 2, false}, {199, "ParticleSystemRenderer", 25, false}, {212, "SpriteRenderer", 25, false},
    {213, "Sprite", 130, false}, {222, "CanvasRenderer", 2, false}, {223, "Canvas", 8, false},
    {224, "RectTransform", 4, false}, {225, "CanvasGroup", 8, false}, {258, "LightProbes", 130, false},
    {271, "SampleClip", 130, false}, {300, "RuntimeInitializeOnLoadManager", 6, false},
    {320, "DirectorPlayer", 8, true},
};

class ClassRegistryTest : public testing::Test
{
};

// Does nothing; the tests need only its address, as a non-null function that they can recognise
// again in GetClassCallbacks.
void NoOpCallback()
{
}

// The class registered under T's name has T's kClassID, and the generated table lists that pair.
template<class T>
void ExpectClassIDFromTheTable()
{
    // The checks below sit on the same lines for each T, so a failure would not tell which class
    // it concerns without this trace.
    SCOPED_TRACE(T::kClassName);
    EXPECT_EQ(ClassIDOfName(T::kClassName), T::kClassID);
    // -1 is no class ID, so a class whose name is absent from the table fails the last comparison.
    // Starting from 0 would not do, because 0 is the ID of Object.
    int tableID = -1;
    for (const ClassTableEntry& entry : kClassTable)
    {
        // The std::string makes this a comparison of characters; comparing the two const char*
        // directly would compare addresses.
        if (std::string(entry.name) == T::kClassName)
            tableID = entry.classID;
    }
    EXPECT_EQ(tableID, T::kClassID);
}
} // namespace

// "Exactly" follows from two facts together: the registered count equals the number of rows, and
// each row is found under its own ID. A surplus class would raise the count, and a missing one
// would fail its lookup.
TEST_F(ClassRegistryTest, RegistersExactlyTheClassesOfTheTableWithTheirBases)
{
    // Guards the list itself: adding a row without raising both numbers here stops the test before
    // the registry is compared.
    ASSERT_EQ(std::size(kExpectedClasses), 78u);
    EXPECT_EQ(GetRegisteredClassCount(), 78);
    for (const ExpectedClass& expected : kExpectedClasses)
    {
        SCOPED_TRACE(expected.name);
        const ClassRecord* record = FindClassRecord(expected.classID);
        // An assertion rather than an expectation, because the record is dereferenced from here
        // on.
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->name, expected.name);
        EXPECT_EQ(record->isAbstract, expected.isAbstract);
        EXPECT_EQ(ClassIDOfName(expected.name), expected.classID);
        EXPECT_STREQ(ClassNameOfID(expected.classID), expected.name);
        if (expected.baseClassID < 0)
        {
            EXPECT_EQ(record->base, nullptr);
            // The base of Object is reported as 0, which is also Object's own ID and the answer
            // for an unregistered ID. Only the null base pointer shows that the chain ends here.
            EXPECT_EQ(BaseClassIDOf(expected.classID), 0);
        }
        else
        {
            // Each class registers after its base, so the base pointer is always set.
            ASSERT_NE(record->base, nullptr);
            EXPECT_EQ(record->base->classID, expected.baseClassID);
            // Compares addresses: the base has to be the very record that the registry returns for
            // that ID, not an equal copy.
            EXPECT_EQ(record->base, FindClassRecord(expected.baseClassID));
            EXPECT_EQ(BaseClassIDOf(expected.classID), expected.baseClassID);
        }
        // This is required of abstract classes as well, so a null factory cannot serve as the sign
        // that a class must not be created; isAbstract is what tells them apart.
        EXPECT_NE(record->factory, nullptr);
        EXPECT_GT(record->size, 0);
    }
}

TEST_F(ClassRegistryTest, GeneratedClassIDsAgreeWithTheClassTable)
{
    EXPECT_EQ(kClassObject, 0);
    EXPECT_EQ(kClassGameObject, 1);
    EXPECT_EQ(kClassTransform, 4);
    EXPECT_EQ(kClassMonoBehaviour, 114);
    EXPECT_EQ(kClassRectTransform, 224);
    EXPECT_EQ(kClassDirectorPlayer, 320);
    // One more than the highest ID, 320, so it works both as the size for arrays indexed by class
    // ID and as the exclusive bound of loops over all IDs.
    EXPECT_EQ(kClassIDCount, 321);
    EXPECT_STREQ(kClassTable[0].library, "");
    // The keys are the generated constants, while the loop below looks entries up by the ID stored
    // in the table, so constants and table IDs are also held against each other here.
    const std::map<int, std::string> librariesAbove = {
        {kClassPlayerSettings, "OrlenPlayerSettings"}, {kClassAssetBundle, "OrlenAssetBundles"},
        {kClassResourceManager, "OrlenResources"}, {kClassInputManager, "OrlenInput"},
        {kClassBuildSettings, "OrlenScenes"}, {kClassPreloadData, "OrlenScenes"},
        {kClassMonoScript, "OrlenMono"}, {kClassMonoManager, "OrlenMono"}, {kClassAudioManager, "OrlenAudio"},
        {kClassAudioBehaviour, "OrlenAudio"}, {kClassSampleClip, "OrlenAudio"}, {kClassAudioClip, "OrlenAudio"},
        {kClassAudioSource, "OrlenAudio"}, {kClassAudioListener, "OrlenAudio"},
        {kClassRuntimeInitializeOnLoadManager, "OrlenMono"}, {kClassMonoBehaviour, "OrlenMono"},
        {kClassMeshFilter, "OrlenRenderers"}, {kClassMeshRenderer, "OrlenRenderers"},
        {kClassSkinnedMeshRenderer, "OrlenRenderers"},
        {kClassMeshCollider, "OrlenPhysics"}, {kClassTexture, "OrlenTextures"},
        {kClassMaterial, "OrlenMaterials"}, {kClassShader, "OrlenMaterials"},
        {kClassScriptMapper, "OrlenMaterials"},
        {kClassTexture2D, "OrlenTextures"}, {kClassCubemap, "OrlenTextures"}, {kClassTexture3D, "OrlenTextures"},
        {kClassRenderTexture, "OrlenTextures"}, {kClassWebCamTexture, "OrlenTextures"},
        {kClassMesh, "OrlenMeshes"}, {kClassRenderer, "OrlenRenderers"},
        {kClassSpriteRenderer, "OrlenSprites"}, {kClassSprite, "OrlenSprites"},
        {kClassCamera, "OrlenCameras"}, {kClassGraphicsSettings, "OrlenCameras"}, {kClassQualitySettings, "OrlenCameras"},
        {kClassSkybox, "OrlenCameras"}, {kClassGUILayer, "OrlenCameras"}, {kClassLight, "OrlenLighting"}, {kClassRenderSettings, "OrlenLighting"},
        {kClassLightmapSettings, "OrlenLighting"}, {kClassLightProbes, "OrlenLighting"}, {kClassFlare, "OrlenLighting"},
        {kClassFlareLayer, "OrlenLighting"},
        {kClassFont, "OrlenTextRendering"}, {kClassCanvasRenderer, "OrlenUI"}, {kClassCanvas, "OrlenUI"},
        {kClassCanvasGroup, "OrlenUI"}, {kClassParticleSystem, "OrlenParticles"},
        {kClassParticleSystemRenderer, "OrlenParticles"}, {kClassDirectorPlayer, "OrlenDirector"},
        {kClassRuntimeAnimatorController, "OrlenAnimationPlayables"}, {kClassAnimator, "OrlenAnimator"},
        {kClassAnimationClip, "OrlenAnimator"}, {kClassAvatar, "OrlenAnimator"}, {kClassAnimatorController, "OrlenAnimator"},
        {kClassPhysicsManager, "OrlenPhysics"}, {kClassCollider, "OrlenPhysics"}, {kClassBoxCollider, "OrlenPhysics"},
        {kClassPhysics2DSettings, "OrlenPhysics2D"}, {kClassCollider2D, "OrlenPhysics2D"},
        {kClassNetworkManager, "OrlenNetwork"}, {kClassMasterServerInterface, "OrlenNetwork"}};
    for (const ClassTableEntry& entry : kClassTable)
    {
        const auto above = librariesAbove.find(entry.classID);
        EXPECT_STREQ(entry.library, above == librariesAbove.end() ? "" : above->second.c_str()) << entry.name;
    }

    // Has to be an assertion: the loop below uses one index for both arrays and would run past the
    // end of the shorter one.
    ASSERT_EQ(std::size(kClassTable), std::size(kExpectedClasses));
    // Matching by position also fixes the order of the generated table. A class with the right
    // name and ID at another position fails here.
    for (size_t i = 0; i < std::size(kClassTable); ++i)
    {
        EXPECT_STREQ(kClassTable[i].name, kExpectedClasses[i].name);
        EXPECT_EQ(kClassTable[i].classID, kExpectedClasses[i].classID) << kClassTable[i].name;
        EXPECT_EQ(ClassIDOfName(kClassTable[i].name), kClassTable[i].classID) << kClassTable[i].name;
    }

    // Classes built here and generated stand-ins alike.
    ExpectClassIDFromTheTable<Object>();
    // Each of these calls ties three things together for one class: its compile-time kClassID, the
    // ID registered under its kClassName and the ID in the generated table.
    ExpectClassIDFromTheTable<EditorExtension>();
    ExpectClassIDFromTheTable<NamedObject>();
    ExpectClassIDFromTheTable<GameManager>();
    ExpectClassIDFromTheTable<LevelGameManager>();
    ExpectClassIDFromTheTable<GlobalGameManager>();
    ExpectClassIDFromTheTable<GameObject>();
    ExpectClassIDFromTheTable<Component>();
    ExpectClassIDFromTheTable<Behaviour>();
    ExpectClassIDFromTheTable<Transform>();
    ExpectClassIDFromTheTable<RectTransform>();
    ExpectClassIDFromTheTable<TimeManager>();
    ExpectClassIDFromTheTable<TagManager>();
    ExpectClassIDFromTheTable<DelayedCallManager>();
    ExpectClassIDFromTheTable<StandIn::Camera>();
    ExpectClassIDFromTheTable<StandIn::MonoBehaviour>();
    ExpectClassIDFromTheTable<StandIn::MonoScript>();
    ExpectClassIDFromTheTable<TextAsset>();
    ExpectClassIDFromTheTable<StandIn::AssetBundle>();
    ExpectClassIDFromTheTable<StandIn::DirectorPlayer>();
    ExpectClassIDFromTheTable<StandIn::RuntimeAnimatorController>();
}

// ID 7 lies inside the valid range but in a gap of the class list, between 6 and 8, so these
// lookups reach an unused slot rather than a range check.
TEST_F(ClassRegistryTest, LookupsOfUnregisteredClassesAnswerEmpty)
{
    EXPECT_EQ(FindClassRecord(7), nullptr);
    // Unknown names answer -1 and not 0, since 0 would name Object. A null name is accepted and
    // treated as unknown.
    EXPECT_EQ(ClassIDOfName("NavMeshAreas"), -1);
    EXPECT_EQ(ClassIDOfName(nullptr), -1);
    EXPECT_STREQ(ClassNameOfID(7), "");
    // The same answer as for Object itself, so a caller that must tell the two cases apart has to
    // ask IsClassRegistered.
    EXPECT_EQ(BaseClassIDOf(7), 0);
    EXPECT_FALSE(IsClassRegistered(7));
}

// Sweeps the whole ID range from 0 to 320. A registered class must derive from itself and from
// Object; an unregistered ID must derive from nothing, not even from itself.
TEST_F(ClassRegistryTest, DerivedFromMatrixHoldsEveryRegisteredClassAsItselfAndAsObject)
{
    for (int classID = 0; classID < kClassIDCount; ++classID)
    {
        const bool registered = FindClassRecord(classID) != nullptr;
        EXPECT_EQ(IsClassRegistered(classID), registered) << classID;
        if (registered)
        {
            EXPECT_TRUE(IsDerivedFromClassID(classID, classID)) << classID;
            EXPECT_TRUE(IsDerivedFromClassID(classID, 0)) << classID;
        }
        else
        {
            // The 243 unused IDs times 321 bases make 78003 checks, so the inner check is an
            // assertion that ends the test at the first failure instead of reporting each one.
            for (int base = 0; base < kClassIDCount; ++base)
                ASSERT_FALSE(IsDerivedFromClassID(classID, base)) << classID << " " << base;
        }
    }
}

TEST_F(ClassRegistryTest, DerivedFromMatrixFollowsTheBaseChainOnly)
{
    // One question to the matrix and its expected answer. The order is derived class first, then
    // base, and swapping the two asks a different question.
    struct Row
    {
        int derived;
        int base;
        bool derives;
    };
    // The true rows walk up real chains, such as 224 to 4 to 2 to 18, or 95 to 320 to 8 to 2. The
    // false rows cover siblings and reversed pairs: 104 reaches 9 through 3 and so never meets 6,
    // and 9 is the base of 6 rather than derived from it.
    const Row rows[] = {
        {224, 4, true},   {224, 2, true},   {224, 18, true}, {224, 1, false},  {95, 320, true},
        {95, 8, true},    {95, 2, true},    {89, 27, true},  {89, 130, true},  {104, 3, true},
        {104, 6, false},  {5, 6, true},     {5, 9, true},    {5, 3, false},    {9, 6, false},
        {2, 4, false},    {83, 271, true},  {82, 180, true}, {114, 8, true},   {48, 49, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsDerivedFromClassID(row.derived, row.base), row.derives) << row.derived << " from " << row.base;
}

TEST_F(ClassRegistryTest, ClassIDsOutsideTheRegistryDeriveFromNothing)
{
    // Class IDs read from data are checked before they index the matrix.
    const int outside[] = {-1, -2, 321, 2047, 1 << 30, -2147483647 - 1};
    // The values include both sides of the range, with 321 the first ID past the end, and the
    // extremes of int. The smallest int is written as a subtraction because 2147483648 does not
    // fit an int literal.
    for (int classID : outside)
    {
        EXPECT_FALSE(IsDerivedFromClassID(classID, 0)) << classID;
        // The bad ID is tried in each position, since derived and base index different dimensions
        // of the matrix and each needs its own range check.
        EXPECT_FALSE(IsDerivedFromClassID(0, classID)) << classID;
        EXPECT_FALSE(IsClassRegistered(classID)) << classID;
        EXPECT_EQ(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    }
}

TEST_F(ClassRegistryTest, RegistrationOutsideTheRegistryIsRefused)
{
    LogCapture capture;
    // A non-null registerClass is passed on purpose: if the call were accepted, the null check on
    // GetClassCallbacks(5000) below would notice it.
    RegisterClassCallbacks(5000, &NoOpCallback, nullptr, nullptr, nullptr);
    RegisterClass(400, 0, "TooHigh", 8, nullptr, false);
    // The upper bound in the message is kClassIDCount - 1, so these texts change together with the
    // highest class ID.
    EXPECT_EQ(capture.Count("RegisterClassCallbacks: class ID 5000 is outside 0-320"), 1);
    EXPECT_EQ(capture.Count("RegisterClass: class ID 400 of 'TooHigh' is outside 0-320"), 1);
    // Reading callbacks for an ID outside the range has to give an empty set as well; the refused
    // registration must not have left anything behind.
    EXPECT_EQ(GetClassCallbacks(5000).registerClass, nullptr);
    EXPECT_EQ(ClassIDOfName("TooHigh"), -1);
}

// The 17 IDs are the rows of the expected list whose base is 6. The result must come in ascending
// order of class ID, because it is compared position by position.
TEST_F(ClassRegistryTest, CollectDerivedClassIDsOfGlobalManagers)
{
    const int nonAbstract[] = {5, 11, 13, 19, 30, 47, 55, 78, 94, 98, 116, 129, 141, 147, 149, 155, 300};
    dynamic_array<int> collected(kMemTempAlloc);
    CollectDerivedClassIDs(6, collected, true);
    ASSERT_EQ(collected.size(), std::size(nonAbstract));
    for (size_t i = 0; i < std::size(nonAbstract); ++i)
        EXPECT_EQ(collected[i], nonAbstract[i]);

    dynamic_array<int> withAbstract(kMemTempAlloc);
    CollectDerivedClassIDs(6, withAbstract, false);
    // With abstract classes kept, the only addition is class 6 itself: the collection includes the
    // class it starts from. It lands at index 1, between 5 and 11.
    ASSERT_EQ(withAbstract.size(), std::size(nonAbstract) + 1);
    EXPECT_EQ(withAbstract[1], 6);
}

// Classes 9, 0 and 8 are abstract and 7 is unregistered. The refusal must come before an ID is
// drawn, otherwise each failed creation would leave a gap in the run-time IDs and the counter
// would differ at the end.
TEST_F(ClassRegistryTest, AbstractClassCreatesNothingAndTakesNoInstanceID)
{
    const int counterBefore = PeekRuntimeInstanceIDCounter();
    EXPECT_EQ(CreateObjectOfClass(9, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectOfClass(0, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectOfClass(8, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(PeekRuntimeInstanceIDCounter(), counterBefore);
}

TEST_F(ClassRegistryTest, CreatedObjectCarriesClassLabelAndRunTimeID)
{
    const int counterBefore = PeekRuntimeInstanceIDCounter();
    // An instance ID of 0 asks for a fresh run-time ID; a non-zero one would be used as given.
    Object* object = CreateObjectOfClass(224, 0, kMemTransform, kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassID(), 224);
    EXPECT_STREQ(object->GetClassName(), "RectTransform");
    EXPECT_EQ(object->GetMemoryLabel(), kMemTransform);
    // The counter holds the last ID handed out, and a new object gets the value two below it. If
    // the counter stood at -20, this object would be -22.
    EXPECT_EQ(object->GetInstanceID(), counterBefore - 2);
    EXPECT_EQ(object->GetFlagWord() & 0x3000u, 0u); // bits 12-13 stay clear
    // The default creation mode has already entered the object into the map, with no separate
    // registration call.
    EXPECT_EQ(FindInstanceIDInMap(object->GetInstanceID()), object);
    // Checks that the address is a multiple of 16, the alignment that objects from this factory
    // must have.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 16, 0u);
    EXPECT_NE(DynamicCastToComponent(object), nullptr);
    // The chain of class 224 is 4, 2, 18, 0. It contains 2, so the component cast succeeds, but
    // neither 1 nor a script class, so these casts answer null.
    EXPECT_EQ(DynamicCastToGameObject(object), nullptr);
    EXPECT_EQ(DynamicCastToScriptBehaviour(object), nullptr);
    EXPECT_EQ(DynamicCastToComponent(nullptr), nullptr);
    DestroyObject(object);
}

TEST_F(ClassRegistryTest, CreationModesDecideHowAGivenIDEntersTheMap)
{
    // Mode 1 keeps the ID out of the map: the loader registers the object later.
    Object* loaded = CreateObjectOfClass(1, 777002, kMemBaseObject, kCreateObjectFromNonMainThread);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 777002);
    EXPECT_EQ(loaded->GetClassID(), 1);
    EXPECT_EQ(FindInstanceIDInMap(777002), nullptr);
    {
        // RegisterWithExistingID runs with the map lock already held by the caller. The block
        // releases the lock again before the next creation in the default mode.
        InstanceIDMapLock lock;
        Object::RegisterWithExistingID(loaded);
    }
    EXPECT_EQ(FindInstanceIDInMap(777002), loaded);

    Object* inserted = CreateObjectOfClass(1, 777004, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(FindInstanceIDInMap(777004), inserted);

    Object* noLock = nullptr;
    {
        // This mode is for callers that already hold the map lock. It still draws a run-time ID
        // and inserts the object, as the checks after the block show.
        InstanceIDMapLock lock;
        noLock = CreateObjectOfClass(1, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    }
    EXPECT_LT(noLock->GetInstanceID(), 0);
    EXPECT_EQ(FindInstanceIDInMap(noLock->GetInstanceID()), noLock);

    // Destruction also takes the entry out of the map, whichever way it got there; the lookup at
    // the end checks that for the object registered by hand.
    DestroyObject(loaded);
    DestroyObject(inserted);
    DestroyObject(noLock);
    EXPECT_EQ(FindInstanceIDInMap(777002), nullptr);
}

TEST_F(ClassRegistryTest, SecondCallbackRegistrationLogsAndKeepsTheLaterFunctions)
{
    // A copy taken before anything is replaced. It supplies the functions that are put back below,
    // without which later tests would see the no-op callbacks for class 78.
    const ClassCallbacks original = GetClassCallbacks(78);
    ASSERT_NE(original.registerClass, nullptr);
    {
        LogCapture capture;
        RegisterClassCallbacks(78, original.registerClass, &NoOpCallback, nullptr, &NoOpCallback);
        // Has to be counted before the class is put back, because that call registers 78 once more
        // and is itself a repeated registration.
        EXPECT_EQ(capture.Count("ClassID: 78 is already registered. ClassID's have to be unique"), 1);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
        const ClassCallbacks replaced = GetClassCallbacks(78);
        EXPECT_EQ(replaced.init, &NoOpCallback);
        EXPECT_EQ(replaced.cleanup, &NoOpCallback);
        // The null postInit is stored like the others: a repeated registration replaces the whole
        // set and does not keep older functions where the new ones are null.
        EXPECT_EQ(replaced.postInit, nullptr);
        // Put the class back as the class list left it.
        RegisterClassCallbacks(78, original.registerClass, original.init, original.postInit, original.cleanup);
    }
    EXPECT_EQ(GetClassCallbacks(78).init, original.init);
}

TEST_F(ClassRegistryTest, RunningTheClassListTwiceLogsOnceForEveryClass)
{
    LogCapture capture;
    RegisterClassList();
    // 78 classes less Object, whose repeated registration is not reported. Together with one
    // message for each other class in the loop below, this total leaves no room for a further
    // message.
    EXPECT_EQ(capture.Entries().size(), 77u);
    for (const ExpectedClass& expected : kExpectedClasses)
    {
        if (expected.classID == 0)
            continue;
        EXPECT_EQ(capture.Count(Format("ClassID: %d is already registered. ClassID's have to be unique", expected.classID)), 1)
            << expected.name;
    }
    // A second RegisterClass changes nothing: the first registration wins.
    const ClassRecord* before = FindClassRecord(4);
    // Callbacks and records follow opposite rules: a repeated RegisterClassCallbacks overwrites,
    // while a repeated RegisterClass is ignored. The name, size and abstract flag given here must
    // therefore leave no trace, and the new name must not be found either.
    RegisterClass(4, 0, "NotTransform", 1, nullptr, true);
    EXPECT_EQ(FindClassRecord(4), before);
    EXPECT_STREQ(ClassNameOfID(4), "Transform");
    EXPECT_EQ(ClassIDOfName("NotTransform"), -1);
}
