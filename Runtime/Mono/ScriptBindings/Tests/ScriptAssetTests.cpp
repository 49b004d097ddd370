/*
 * Drives managed asset code against native shaders, materials, textures, resources and bundles,
 * and checks both the script's text report and the objects it leaves behind. The fixture installs
 * a recording graphics device and an error shader, offers makers for test objects, and calls
 * managed methods through Call and its CallText and NativeOf wrappers. Files are written to a
 * temporary folder, and their objects are addressed by path and local ID before they are loaded.
 * TearDown destroys everything in a fixed order, because slots, materials, shaders and the device
 * refer to one another.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleCreateOperation.h"
#include "Runtime/Files/Resources/ResourceManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Tools/ContentBuilder/BundleWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// Vertex and fragment programs the null device accepts.
const std::string kAssetTestPrograms =
    "Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } }";

std::string AssetTestPass() { return "Pass { " + kAssetTestPrograms + " }"; }

// Initialised from AssetTestPass, which reads kAssetTestPrograms, so that string must stay defined
// above this one. The shader has two passes, which makes 0 and 1 the valid pass indices. Its
// property defaults differ from the colours and numbers the tests later expect, so a value that
// was never written cannot pass.
const std::string kTwoPassShader =
    "Shader \"Test/Two Pass\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) _Tint (\"t\", Color) = (0, 0, 0, 0) "
    "_Glossiness (\"g\", Float) = 0.1 _Level (\"l\", Float) = 0 _MainTex (\"m\", 2D) = \"white\" {} "
    "_SecondTex (\"s\", 2D) = \"white\" {} } SubShader { " + AssetTestPass() + " " + AssetTestPass() + " } }";

// Scripts reach shaders, materials, textures, resources and bundles here: a recording null
// device with the error shader, and every asset made or loaded by a test destroyed after it.
class ScriptAssets : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
        // The capabilities are global, so the whole struct is saved before it is reset and
        // changed, and TearDown copies it back.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxTexImageUnits = 8;
        // The device is in place before the first shader is made.
        SetGfxDevice(&m_Device);
        Shader* error = MakeShader("Shader \"Hidden/InternalErrorShader\" { SubShader { " + AssetTestPass() + " } }");
        // The error shader is registered before the pending shaders are finalised, so it is
        // already there when that work runs.
        Shader::SetErrorShader(error);
        Shader::FinalizePendingShaders();
    }
    void TearDown() override
    {
        // The slots are emptied first. The managers themselves are destroyed further down, and no
        // slot may still point to them then.
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        SetManagerInSlot(kResourceManagerSlot, nullptr);
        Shader::FinalizePendingShaders();
        // The record names a pass of a shader that is about to be destroyed, so it is reset
        // beforehand.
        GetLastScriptSetPass() = LastScriptSetPass();
        // Game objects are remembered by instance ID and not by pointer: one that a script has
        // already destroyed is simply not found and is skipped.
        for (int instanceID : m_GameObjects)
            if (Object* made = FindInstanceIDInMap(instanceID))
                DestroyObjectImmediate(made, true); // with its components
        // Scripts make materials and shaders of their own; files hand out the same instance IDs
        // again after the reset, so nothing loaded may outlive the test. Shaders go last, after
        // the materials that use them.
        DestroyLiveAssetsOf(Orlen::Material::kClassID);
        DestroyLiveAssetsOf(Texture::kClassID);
        DestroyLiveAssetsOf(kClassAssetBundle);
        // Collecting text assets also yields shaders, which count as a derived class, so they are
        // left out here and destroyed later.
        DestroyLiveAssetsOf(kClassTextAsset, Shader::kClassID);
        // The error shader's data and the global pointer to it are dropped while the shader still
        // exists; the next call destroys the object itself.
        Shader::DeleteErrorShaderData();
        Shader::SetErrorShader(nullptr);
        DestroyLiveAssetsOf(Shader::kClassID);
        for (Object* manager : m_Managers)
            DestroyObject(manager);
        // Comes after all the destruction above, so no loaded object still holds an instance ID
        // that is handed out again.
        ResetPersistentManagerForTests();
        // The device leaves only after the textures and shaders made on it. It is a member of the
        // fixture, so the global pointer must be cleared before the fixture goes.
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    // Makes a shader from source text and parses it at once. The caller need not destroy it, since
    // TearDown collects the live shaders by class.
    Shader* MakeShader(const std::string& text)
    {
        auto* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetTextAndParse(text);
        return shader;
    }
    // A script mapper in its slot that knows the shader by its own name.
    void MapShader(Shader& shader)
    {
        auto* mapper = ObjectCast<ScriptMapper>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The name comes from the parsed source, so the shader must have been through
        // SetTextAndParse before it is mapped.
        mapper->GetShaders().Assign({{shader.GetInstanceID(), shader.GetName()}});
        SetManagerInSlot(kScriptMapperSlot, mapper);
        // The slot does not own the mapper here; this list is what gets it destroyed.
        m_Managers.push_back(mapper);
    }
    // Makes a small 4 by 4 RGBA texture. As with shaders, TearDown finds it by class, so a test or
    // a script may destroy it earlier.
    Texture2D* MakeTexture(const char* name)
    {
        auto* texture = ObjectCast<Texture2D>(CreateObjectOfClass(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->SetName(name);
        EXPECT_TRUE(texture->InitTexture(4, 4, kTextureFormatRGBA32, 0, 1, -1, 0));
        return texture;
    }
    GameObject* MakeGameObject(const char* name)
    {
        GameObject* made = CreateGameObjectFromScript(name);
        m_GameObjects.push_back(made->GetInstanceID());
        return made;
    }
    // Every live object of the class or a derived one, except those of the excluded class.
    static void DestroyLiveAssetsOf(int classID, int excludedClassID = -1)
    {
        dynamic_array<Object*> live(kMemTempAlloc);
        // The objects are gathered into a list first and destroyed afterwards, so the set of live
        // objects does not change while it is being searched.
        CollectLiveObjectsOfClass(classID, live, false);
        for (Object* object : live)
            if (object->GetClassID() != excludedClassID)
                DestroyObject(object);
    }

    // OrlenTests.Api.AssetCases::<method>; a throw fails the test.
    static ScriptingObjectPtr Call(const char* method, ScriptingArguments& arguments)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Api", "AssetCases");
        EXPECT_NE(klass, nullptr);
        // The number of arguments takes part in the lookup, so a case is found only if it is
        // called with as many as it declares.
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr thrown = nullptr;
        // Called without an instance, so the cases are static methods. A throw is caught in thrown
        // and reported below instead of leaving the call.
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    // A null result turns into "no result" and not into an empty string, because an empty string
    // is what a passing case returns.
    static std::string CallText(const char* method, ScriptingArguments& arguments)
    {
        ScriptingObjectPtr text = Call(method, arguments);
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string("no result");
    }
    // Passes native objects as their managed wrappers, in the order given. An empty brace list
    // picks this overload, since it cannot bind to the non-const reference of the other one.
    static std::string CallText(const char* method, std::vector<Object*> objects)
    {
        ScriptingArguments arguments;
        for (Object* object : objects)
            arguments.AddObject(GetOrCreateScriptingWrapper(object));
        return CallText(method, arguments);
    }
    // Gives the native object behind the wrapper that a managed method without parameters returns.
    // Tests use it to get at objects the script made itself.
    template<class T>
    static T* NativeOf(const char* method)
    {
        ScriptingArguments none;
        return ObjectCast<T>(GetCachedPtrFromScriptingWrapper(Call(method, none)));
    }

    RecordingGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
    // Managers made by a test, as plain pointers. TearDown destroys each one, so a test must not
    // destroy a manager it has listed here.
    std::vector<Object*> m_Managers;
    std::vector<int> m_GameObjects;
    TemporaryFolder m_Folder;
};

TEST_F(ScriptAssets, ResourcesLoadFindsPathsInAnyCaseAndFallsBackToComponents)
{
    // Two text assets on disk, the first depending on the second; a game object and a material in memory.
    SerializedFileWriter file;
    // One text asset serves for both entries and is renamed in between. This works only because
    // AddObject takes the object's state at the time of the call.
    TextAsset text(kMemDefault, kCreateObjectFromNonMainThread);
    text.SetName("readme");
    file.AddObject(2, text);
    text.SetName("notes");
    file.AddObject(3, text);
    const std::string path = m_Folder.Join("resources.assets");
    ASSERT_TRUE(file.WriteToFile(path));
    // Asking for the instance IDs does not load the objects; the assertion just before the script
    // call relies on that.
    const int readmeID = GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 2);
    const int notesID = GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 3);
    GameObject* hero = MakeGameObject("Hero");
    Shader* shader = MakeShader(kTwoPassShader);
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);

    auto* resources = ObjectCast<ResourceManager>(CreateObjectOfClass(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Managers.push_back(resources);
    ResourceManager::Container& paths = resources->GetContainerForWriting();
    paths.push_back({LabelledString("texts/readme"), PPtr<Object>(readmeID)});
    // This path leads to a game object, which gives the script something to ask for by component
    // type.
    paths.push_back({LabelledString("prefabs/hero"), PPtr<Object>(hero->GetInstanceID())});
    // The same path is listed twice, for a text asset and for a material, so the path alone does
    // not settle which object is meant.
    paths.push_back({LabelledString("shared"), PPtr<Object>(readmeID)});
    paths.push_back({LabelledString("shared"), PPtr<Object>(material->GetInstanceID())});
    // Makes the second text asset a dependency of the first. No path leads to it, so if it is in
    // memory after the script ran, it came in through this entry.
    ResourceManagerDependency dependency;
    dependency.m_Object = PPtr<Object>(readmeID);
    dependency.m_Dependencies.push_back(PPtr<Object>(notesID));
    resources->GetDependentAssetsForWriting().push_back(dependency);
    // Sorting follows the last entry and comes before the first lookup; an entry appended later
    // would call for another sort.
    resources->SortForLookups();
    SetManagerInSlot(kResourceManagerSlot, resources);

    // The asset must not be in memory yet, or the script's call would prove nothing about loading
    // it from the file.
    ASSERT_EQ(FindInstanceIDInMap(readmeID), nullptr);
    LogCapture capture;
    EXPECT_EQ(CallText("ResourcesLoad", {hero, material}), "");
    // The loads have to be silent too: a single log entry fails the test.
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
    EXPECT_NE(FindInstanceIDInMap(notesID), nullptr) << "the resource's dependencies were loaded with it";

    // Without the manager no path gives anything.
    SetManagerInSlot(kResourceManagerSlot, nullptr);
    EXPECT_EQ(CallText("ResourcesWithoutManager", {}), "");
}

TEST_F(ScriptAssets, ShadersAndMaterialsFromScripts)
{
    Shader* shader = MakeShader(kTwoPassShader);
    ASSERT_TRUE(shader->IsSupported());
    // The mapper lets the script find the shader by its name, "Test/Two Pass".
    MapShader(*shader);
    Texture2D* first = MakeTexture("first");
    Texture2D* second = MakeTexture("second");
    // The ID is taken beforehand because the script destroys this texture, after which the pointer
    // may no longer be used.
    const int secondID = second->GetInstanceID();

    LogCapture capture;
    EXPECT_EQ(CallText("ShadersAndMaterials", {first, second}), "");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
    EXPECT_EQ(FindInstanceIDInMap(secondID), nullptr) << "the script destroyed it";

    Orlen::Material* made = NativeOf<Orlen::Material>("Made");
    Orlen::Material* copy = NativeOf<Orlen::Material>("Copied");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(copy, nullptr);
    // The material and its copy go through the same checks, which shows that the copy took over
    // the shader, colours, numbers and textures.
    for (Orlen::Material* material : {made, copy})
    {
        SCOPED_TRACE(material == made ? "the material" : "its copy");
        EXPECT_EQ(material->GetShader(), shader);
        const ColorRGBAf color = material->GetColor(FastPropertyName::Init("_Color"));
        EXPECT_EQ(std::vector<float>({color.r, color.g, color.b, color.a}), std::vector<float>({0.25f, 0.5f, 0.75f, 1.0f}));
        const ColorRGBAf tint = material->GetColor(FastPropertyName::Init("_Tint"));
        EXPECT_EQ(std::vector<float>({tint.r, tint.g, tint.b, tint.a}), std::vector<float>({1.0f, 2.0f, 3.0f, 4.0f}));
        EXPECT_EQ(material->GetFloat(FastPropertyName::Init("_Glossiness")), 0.5f);
        EXPECT_EQ(material->GetFloat(FastPropertyName::Init("_Level")), 3.0f);
        // Null, even though the shader text names "white" as this property's default.
        EXPECT_EQ(material->GetTexture(FastPropertyName::Init("_MainTex")), nullptr);
        EXPECT_EQ(material->GetTexture(FastPropertyName::Init("_SecondTex")), first);
    }
    // Without this, the loop above would pass just as well if the script had returned the same
    // material twice.
    EXPECT_NE(made, copy);
}

TEST_F(ScriptAssets, SetPassRefusesPassesOutsideTheShaderAndRecordsTheLastOne)
{
    Shader* shader = MakeShader(kTwoPassShader);
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
    LogCapture capture;
    // The script tries the passes in the order -1, 2, 0, 1. The shader has two, so the first two
    // attempts are refused with an error each and the last two succeed.
    EXPECT_EQ(CallText("SetPasses", {material}), "-1:False 2:False 0:True 1:True");
    // An ASSERT, because the loop below indexes the entries directly.
    ASSERT_EQ(capture.Entries().size(), 2u) << capture.Console();
    const char* expected[2] = {"Trying to access pass -1, but material 'Test/Two Pass' subshader (0) has only 2 valid passes.",
                               "Trying to access pass 2, but material 'Test/Two Pass' subshader (0) has only 2 valid passes."};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(capture.Entries()[i].message, expected[i]);
        EXPECT_EQ(capture.Entries()[i].mode, static_cast<uint32_t>(kLogModeError));
        // The logged line number and the empty file name are part of the expected entry, as is the
        // ID of the material concerned.
        EXPECT_EQ(capture.Entries()[i].line, 458);
        EXPECT_EQ(capture.Entries()[i].file, "");
        EXPECT_EQ(capture.Entries()[i].instanceID, material->GetInstanceID());
    }
    const LastScriptSetPass& last = GetLastScriptSetPass();
    EXPECT_EQ(last.materialInstanceID, material->GetInstanceID());
    const Pipeform::ParsedShader& parsed = *shader->GetParsedShader();
    // Pass 1 was the last one set, so the record must name the second pass of the subshader that
    // is active.
    EXPECT_EQ(last.pass, parsed.subShaders[static_cast<size_t>(parsed.activeSubShader)]->passes[1]);
}

TEST_F(ScriptAssets, BundlesLoadTheirAssetsByNameAndTypeFromTheirFile)
{
    // The bundle object, two text assets and a shader; "assets/shared" holds a text asset, then the shader.
    SerializedFileWriter file;
    BundleObjectDescription bundleObject;
    bundleObject.name = "scripted";
    bundleObject.assetBundleName = "scripted";
    // The table lists local IDs, and each container entry names a start, a count and its asset's
    // ID. For the readme, start 0 and count 2 cover IDs 3 and 2, so the notes are loaded along
    // with it. The shader's start 2 and count 1 cover ID 4 alone.
    bundleObject.preloadTable = {3, 2, 4};
    bundleObject.container = {{"assets/shared", 2, 1, 4}, {"assets/readme.txt", 0, 2, 2}, {"assets/shared", 1, 1, 2}};
    // Afterwards the text asset stands first under "assets/shared" and the shader last, with the
    // readme between them.
    std::swap(bundleObject.container[0], bundleObject.container[2]);
    bundleObject.mainAsset = {"", 0, 2, 2};
    AddBundleObject(file, 1, bundleObject);
    TextAsset text(kMemDefault, kCreateObjectFromNonMainThread);
    text.SetName("readme");
    file.AddObject(2, text);
    text.SetName("notes");
    file.AddObject(3, text);
    Shader* stored = MakeShader("Shader \"Bundled\" { SubShader { " + AssetTestPass() + " } }");
    file.AddObject(4, *stored);
    // The shader is already in the writer, so the object can go. The script then cannot mistake it
    // for the one loaded from the bundle.
    DestroyObject(stored);
    const std::string path = m_Folder.Join("CAB-scripted");
    ASSERT_TRUE(file.WriteToFile(path));
    const int notesID = GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 3);
    // Resolving the reference loads the bundle object from the file, where it has local ID 1.
    AssetBundle* bundle = PPtr<AssetBundle>(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 1)).Resolve();
    ASSERT_NE(bundle, nullptr);
    // Loading the bundle object alone must not bring in its assets, or the last check would say
    // nothing about the preload slice.
    ASSERT_EQ(FindInstanceIDInMap(notesID), nullptr);

    LogCapture capture;
    EXPECT_EQ(CallText("BundleLoads", {bundle}), "");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
    EXPECT_NE(FindInstanceIDInMap(notesID), nullptr) << "the readme's preload slice was loaded";
}

// Follows the lifetime of one native operation held by a managed request object. The operation is
// never started: the test sets its fields by hand and watches what the script reads and when the
// references go.
TEST_F(ScriptAssets, ABundleRequestReportsProgressAndReleasesItsOperationOnce)
{
    SerializedFileWriter file;
    BundleObjectDescription bundleObject;
    bundleObject.name = "made";
    AddBundleObject(file, 1, bundleObject);
    const std::string path = m_Folder.Join("CAB-made");
    ASSERT_TRUE(file.WriteToFile(path));

    ScriptingClassPtr requestClass = GetScriptingClassFromName(GetScriptingAssemblyImage(0), "OrlenEngine", "AssetBundleCreateRequest");
    ASSERT_NE(requestClass, nullptr);
    // The operation starts with one reference, which is handed to the wrapper. Retain below adds
    // the test's own and makes it two.
    auto* operation = new AssetBundleCreateOperation();
    ScriptingObjectPtr request = NewScriptingObject(requestClass);
    // The handle keeps the managed request from being collected while only native code refers to
    // it.
    const ScriptingGCHandle keep = NewScriptingGCHandle(request);
    SetNativePointerOnScriptingWrapper(request, operation); // the wrapper's reference
    operation->Retain();                                     // the test's, to watch the wrapper's go

    ScriptingArguments arguments;
    arguments.AddObject(request);
    EXPECT_EQ(CallText("DescribeCreateRequest", arguments), "False:0:none");
    // Setting the bundle is enough for the request to change from "False:0:none" to "True:1:made";
    // the name is the one stored in the file.
    operation->m_AssetBundle = PPtr<AssetBundle>(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 1));
    EXPECT_EQ(CallText("DescribeCreateRequest", arguments), "True:1:made");
    EXPECT_TRUE(operation->m_EnableCompatibilityChecks);
    EXPECT_EQ(CallText("DisableChecks", arguments), "");
    EXPECT_FALSE(operation->m_EnableCompatibilityChecks);

    EXPECT_EQ(operation->GetReferenceCount(), 2);
    // The finaliser runs twice on purpose. Had both runs released the operation, the count would
    // have dropped from 2 to 0 and taken the test's reference with it.
    EXPECT_EQ(CallText("FinaliseTwice", arguments), "");
    EXPECT_EQ(operation->GetReferenceCount(), 1) << "the wrapper's reference went once";
    // The wrapper no longer points to the operation, and the script reports "gone" instead of
    // reading from it.
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(request), nullptr);
    EXPECT_EQ(CallText("DescribeCreateRequest", arguments), "gone");
    FreeScriptingGCHandle(keep);
    // Gives back the test's own reference, the last one left.
    operation->Release();
}
} // namespace
