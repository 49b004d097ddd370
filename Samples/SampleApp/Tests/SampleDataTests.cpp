/*
 * Checks what the engine makes of a sample bundle's files: scene objects, shared assets, built-in
 * resources, build settings and the audio start-up. Every test hands a lambda to one fixture
 * helper, which writes a bundle in the parameter's byte order, brings the player up in a fixed
 * order, loads the first scene, runs the lambda and shuts down again. The Expect helpers compare
 * the live objects with the constants in SampleScene, and the scene-switch test runs them again
 * with the second scene's view. Lookups by object name, instance ID and resource name work on the
 * player's global managers, so they mean something only inside that lambda.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredMaterials.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Files/Scenes/SceneLookup.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Samples/SampleApp/Tests/SampleTestObjects.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Builtin/BuiltinResourcesWriter.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "common/runtime/ClassIDs.gen.h"

// The sample bundle as the player reads it: each test starts the player without graphics in a
// child process of its own (start-up happens once per process) on a bundle the writer program
// made, little- or big-endian, and looks at the objects the files gave it.
namespace
{
// The child's verdict: its exit status, with its failures on standard error, which the parent sees.
std::vector<std::string> ErrorLines(const LogCapture& capture)
{
    std::vector<std::string> errors;
    // The mode is a set of bits, so an entry counts as an error when it shares any bit with the
    // mask. The messages are returned rather than a count, so a failed comparison with an empty
    // list prints what was logged.
    for (const CapturedLogEntry& entry : capture.Entries())
        if ((entry.mode & kLogModeErrorMask) != 0)
            errors.push_back(entry.message);
    return errors;
}


// Looks the component up by T's class ID, derived classes included, which is what makes the
// static_cast valid: asking for Renderer also finds a concrete renderer. The result is null both
// when the object is missing and when it lacks the component, so callers assert on it before use.
template<class T>
T* FindSampleComponent(const char* gameObjectName)
{
    GameObject* gameObject = FindSampleGameObject(gameObjectName);
    return gameObject != nullptr ? static_cast<T*>(gameObject->FindComponentDerivedFrom(T::kClassID)) : nullptr;
}

// The expected colour is a reference to an array of exactly four floats, so a shorter array does
// not compile. The checks are non-fatal: one call reports every channel that is off, each labelled
// with `what`.
void ExpectColor(const ColorRGBAf& actual, const float (&expected)[4], const char* what)
{
    EXPECT_FLOAT_EQ(actual.r, expected[0]) << what;
    EXPECT_FLOAT_EQ(actual.g, expected[1]) << what;
    EXPECT_FLOAT_EQ(actual.b, expected[2]) << what;
    EXPECT_FLOAT_EQ(actual.a, expected[3]) << what;
}

// The scene's camera stands where the view says, looking at the cube in the middle.
void ExpectSampleCamera(const SampleScene::View& view)
{
    Camera* camera = FindSampleComponent<Camera>("Main Camera");
    // A fatal assertion returns from this helper only. The test body that called it carries on
    // with its next check, so no later helper may rely on this one having passed.
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetClearFlags(), uint32_t(kCameraClearSolidColor));
    ExpectColor(camera->GetBackgroundColor(), view.clearColor, "clear colour");
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), view.fieldOfView);
    Transform& transform = *camera->GetGameObject().GetTransformComponent();
    const Vector3f position = transform.GetPosition();
    EXPECT_NEAR(position.x, view.cameraPosition.x, 1e-5f);
    EXPECT_NEAR(position.y, view.cameraPosition.y, 1e-5f);
    EXPECT_NEAR(position.z, view.cameraPosition.z, 1e-5f);
    const Vector3f forward = transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    // The cube stands at the origin, so the way to it is the negated position: a camera at (0, 0,
    // -5) would have to look along (0, 0, 1).
    const Vector3f towardsCube = Normalize(position * -1.0f);
    // Two unit vectors have a dot product of 1 when they point the same way. Near 1 the product
    // changes slowly: a tolerance of 1e-5 still lets through an angle of about a quarter of a
    // degree.
    EXPECT_NEAR(Dot(forward, towardsCube), 1.0f, 1e-5f);
}

// The scene's light and its render settings as the view has them.
void ExpectSampleLightAndAmbient(const SampleScene::View& view)
{
    // The view's kind of light also decides the object's name, so a scene with the wrong kind
    // already fails at the lookup, with a null light.
    Light* light = FindSampleComponent<Light>(view.pointLight ? "Point Light" : "Directional Light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetType(), view.pointLight ? kLightPoint : kLightDirectional);
    ExpectColor(light->GetColor(), view.lightColor, "light colour");
    EXPECT_FLOAT_EQ(light->GetIntensity(), view.lightIntensity);
    EXPECT_EQ(light->GetRenderMode(), kLightRenderModeImportant);
    const Transform& transform = *light->GetGameObject().GetTransformComponent();
    // `view.light` is read in two ways: as the position of a point light, and as the direction
    // towards a directional one. Range is compared for the point light only, and a directional
    // light's position is not looked at.
    if (view.pointLight)
    {
        EXPECT_FLOAT_EQ(light->GetRange(), view.lightRange);
        const Vector3f position = transform.GetPosition();
        EXPECT_NEAR(Magnitude(position - view.light), 0.0f, 1e-5f);
    }
    else
    {
        // The light's forward axis shines from the view's direction.
        const Vector3f forward = transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        // The light shines away from where it stands, while `view.light` points back to it, so the
        // two unit vectors are opposite and their product is -1. With the light overhead at (0, 1,
        // 0), forward has to be (0, -1, 0).
        EXPECT_NEAR(Dot(forward, Normalize(view.light)), -1.0f, 1e-5f);
    }
    RenderSettings* settings = GetRenderSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->m_AmbientMode, kAmbientModeFlat);
    ExpectColor(settings->m_AmbientSkyColor, view.ambient, "ambient");
    EXPECT_FALSE(settings->m_Fog);
}

// The cube, its mesh, material, shader and texture, as written.
void ExpectSampleCube()
{
    MeshFilter* filter = FindSampleComponent<MeshFilter>("Cube");
    Renderer* renderer = FindSampleComponent<Renderer>("Cube");
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    Mesh* mesh = filter->GetSharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), "Cube");
    // Six faces with four corners each make 24 vertices: corners are not shared between faces,
    // since each face needs its own normals and texture coordinates. The check is fatal because
    // the mesh fills the 24-entry vectors below through bare pointers and is not told their size.
    ASSERT_EQ(mesh->GetVertexCount(), 24u);
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh->GetTriangles(triangles);
    // Six faces of two triangles with three indices each. The loop below takes the indices in
    // threes, so the count also has to be a multiple of three.
    ASSERT_EQ(triangles.size(), 36u);
    std::vector<Vector3f> positions(24);
    mesh->ExtractVertices(positions.data());
    std::vector<Vector2f> uvs(24);
    // The vector of Vector2f is handed over as a run of floats, two for each vertex, starting at
    // the first x.
    mesh->ExtractUVs(0, &uvs[0].x, 2);
    ASSERT_TRUE(mesh->GetVertexData().HasChannel(kShaderChannelNormal));
    // Normals are read straight from the vertex data, where they may lie interleaved with other
    // channels, so the copy below steps by the iterator's stride and not by the size of a
    // Vector3f.
    const StrideIterator normalAt = mesh->GetVertexData().MakeStrideIterator(kShaderChannelNormal, 0);
    ASSERT_NE(normalAt.pointer, nullptr);
    std::vector<Vector3f> normals(24);
    for (uint32_t v = 0; v < 24; ++v)
        std::memcpy(&normals[v], normalAt.pointer + size_t(v) * normalAt.stride, sizeof(Vector3f));
    // Every corner of the unit cube on its face, every triangle facing along its normals, the
    // texture's corners on each face.
    for (size_t t = 0; t < triangles.size(); t += 3)
    {
        const Vector3f& a = positions[triangles[t]];
        const Vector3f& b = positions[triangles[t + 1]];
        const Vector3f& c = positions[triangles[t + 2]];
        // The first corner's normal stands for the whole triangle; the corner loop below then
        // demands that the other two carry exactly the same one.
        const Vector3f& n = normals[triangles[t]];
        EXPECT_NEAR(Magnitude(n), 1.0f, 1e-6f);
        // Half a unit square has two legs of length 1, so the cross product of two of its edges
        // has length 1. With the right winding the dot product is therefore about 1, with the
        // reverse winding about -1, and a triangle that is too small falls short of 0.9.
        EXPECT_GT(Dot(Cross(b - a, c - a), n), 0.9f) << "triangle " << t / 3;
        for (uint32_t corner : {triangles[t], triangles[t + 1], triangles[t + 2]})
        {
            // For a cube of side 1 around the origin each face lies half a unit out along its
            // normal. On the +X face, for example, every corner has x = 0.5.
            EXPECT_NEAR(Dot(positions[corner], n), 0.5f, 1e-6f) << "vertex " << corner;
            EXPECT_EQ(normals[corner], n) << "vertex " << corner;
            EXPECT_TRUE(uvs[corner].x == 0.0f || uvs[corner].x == 1.0f) << "vertex " << corner;
            EXPECT_TRUE(uvs[corner].y == 0.0f || uvs[corner].y == 1.0f) << "vertex " << corner;
        }
    }

    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    Orlen::Material* material = renderer->GetMaterial(0);
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "Checker");
    Shader* shader = material->GetShader();
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->GetName(), "Orlen/Sample Lit Textured");
    EXPECT_TRUE(shader->IsSupported());
    // The base pass, the additive one and the shadow caster.
    ASSERT_EQ(shader->GetParsedShader()->subShaders.size(), 1u);
    EXPECT_EQ(shader->GetParsedShader()->subShaders[0]->passes.size(), 3u);
    EXPECT_NE(shader->GetShadowCasterPass(), nullptr);
    ExpectColor(material->GetColor(FastPropertyName::Init("_Color")), SampleScene::kMaterialColor, "_Color");

    // The material hands back a general texture, so the cast also yields null when the slot holds
    // some other kind, and the next line catches both cases.
    auto* texture = dynamic_cast<Texture2D*>(material->GetTexture(FastPropertyName::Init("_MainTex")));
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName(), "Checker");
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetDataHeight(), 256);
    EXPECT_EQ(texture->GetTextureFormat(), kTextureFormatRGBA32);
    // Halving 256 down to 1 gives 256, 128, 64, 32, 16, 8, 4, 2 and 1: nine levels, numbered 0 to
    // 8. That is why the single-texel read further down asks for level 8.
    EXPECT_EQ(texture->CountMipmaps(), 9);
    // Neighbouring cells differ, diagonal ones agree; the last level is their mix.
    ColorRGBA32 cells[3] = {};
    // The probes are 32 texels apart: (48, 16) is the neighbour across from (16, 16), and (48, 48)
    // lies diagonal to it. The reads are asserted because a failed one would leave a zeroed colour
    // to compare.
    ASSERT_TRUE(texture->GetPixels32Block(16, 16, 1, 1, 0, &cells[0], 0));
    ASSERT_TRUE(texture->GetPixels32Block(48, 16, 1, 1, 0, &cells[1], 0));
    ASSERT_TRUE(texture->GetPixels32Block(48, 48, 1, 1, 0, &cells[2], 0));
    const unsigned char* light = SampleScene::kCheckerLight;
    const unsigned char* dark = SampleScene::kCheckerDark;
    EXPECT_EQ(cells[0], ColorRGBA32(light[0], light[1], light[2], light[3]));
    EXPECT_EQ(cells[1], ColorRGBA32(dark[0], dark[1], dark[2], dark[3]));
    EXPECT_EQ(cells[2], cells[0]);
    ColorRGBA32 last;
    ASSERT_TRUE(texture->GetPixels32Block(0, 0, 1, 1, 8, &last, 0));
    // The expected mix is the integer mean of the two colours, and the tolerance leaves room for
    // rounding over the eight reductions. Channels of 200 and 101 would give 150, and anything
    // from 148 to 152 would pass.
    EXPECT_NEAR(last.r, (light[0] + dark[0]) / 2, 2);
    EXPECT_NEAR(last.g, (light[1] + dark[1]) / 2, 2);
}

struct SampleBundleCase
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters, digits and underscores.
    const char* name;
    // Passed on as it is to the program that writes the bundle; the player itself is not told
    // which byte order to expect.
    const char* writerOptions;
};

class SampleData : public testing::TestWithParam<SampleBundleCase>
{
protected:
    // Runs the body in a child with the player started without graphics over a fresh bundle and
    // its first scene loaded, then shuts the player down; the child's failures fail the test.
    void ExpectInStartedPlayer(const std::function<void(const std::string& bundle)>& body)
    {
        // In this style the child does not continue from a fork: the test program is started anew
        // and runs this test again up to EXPECT_EXIT. The folder and the bundle are therefore made
        // in the parent and once more in the child, and code placed before the macro runs in both.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        TemporaryFolder folder;
        WriteSampleBundleWithProgram(folder.Path(), std::string(), GetParam().writerOptions);
        const std::string bundle = folder.Path();
        // The start-up calls build on one another and keep this order. An ASSERT failing in `body`
        // returns from the lambda only, so the error check and the cleanup still run. The inner
        // block ends the log capture before PlayerCleanup, so errors logged from engine start to
        // the end of the body count, while those of the shutdown do not. The child must exit with
        // status 0; reaching the end of the statement without exiting fails the test too.
        EXPECT_EXIT(
            {
                PlayerInitRuntime();
                ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
                {
                    LogCapture capture;
                    EXPECT_TRUE(PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()));
                    EXPECT_TRUE(PlayerInitEngineGraphics());
                    PlayerLoadFirstScene();
                    body(bundle);
                    EXPECT_EQ(ErrorLines(capture), std::vector<std::string>()) << capture.Console();
                }
                PlayerCleanup(true);
                EndTestChild(bundle);
            },
            testing::ExitedWithCode(0), "");
    }
};

// True when the object is stored in the built-in resource file, which loads object by object.
bool StoredInBuiltinResources(int instanceID)
{
    // Filled in only when the lookup succeeds; an ID the persistent manager cannot place gives
    // false.
    StreamLocalID location;
    if (!GetPersistentManager().InstanceIDToFileLocalID(instanceID, location))
        return false;
    // Searches within the path instead of comparing all of it, so a folder in front of the file
    // name does no harm.
    return GetPersistentManager().PathIndexToPathName(location.streamIndex).find(kBuiltinResourcesFile) != std::string::npos;
}

const SampleBundleCase kSampleBundleCases[] = {{"LittleEndian", ""}, {"BigEndian", "-bigendian"}};
} // namespace

TEST_P(SampleData, TheFirstSceneHoldsTheCameraTheLightAndTheTexturedCube)
{
    ExpectInStartedPlayer([](const std::string&) {
        ExpectSampleCamera(SampleScene::kFirstScene);
        ExpectSampleLightAndAmbient(SampleScene::kFirstScene);
        // The point light belongs to the second scene, so finding it here would mean that more
        // than the first scene was loaded.
        EXPECT_EQ(FindSampleGameObject("Point Light"), nullptr);
        ExpectSampleCube();
        // The build lists both scenes: the first lives in "mainData", the second in "level0".
        const BuildSettings& settings = GetBuildSettings();
        EXPECT_EQ(settings.GetLevelCount(), 2);
        EXPECT_EQ(settings.GetLevelPath(0), "mainData");
        EXPECT_EQ(settings.GetLevelPath(1), "level0");
        EXPECT_EQ(settings.GetSceneIndex("second"), 1);
    });
}

TEST_P(SampleData, TheAudioManagerStartsTheKitWithItsGroupTreeAndSoundManager)
{
    ExpectInStartedPlayer([](const std::string&) {
        AudioManager* audio = GetAudioManagerPtr();
        ASSERT_NE(audio, nullptr);
        ASSERT_NE(GetFMODSystem(), nullptr);
        ASSERT_NE(GetSoundManager(), nullptr);
        EXPECT_NE(audio->GetChannelGroup_FX_UseVolume(), nullptr);
        EXPECT_NE(audio->GetChannelGroup_NoFX_UseVolume(), nullptr);
        EXPECT_NE(audio->GetMasterDSP(), nullptr);
        // Compares function addresses: the query has to be the player's own GetPlayerPause, not
        // just anything that is set.
        EXPECT_EQ(GetPlayerPauseQuery(), &GetPlayerPause);
        // Without a sound device the null output keeps the audio clock running.
        const uint64_t before = audio->GetDSPClock();
        // The loop ends as soon as the clock has moved; the minute is only a limit for a slow
        // machine. If the clock stands still, the wait runs out and the last check fails, instead
        // of the test hanging. A steady clock keeps the limit independent of changes to the system
        // time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (audio->GetDSPClock() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(audio->GetDSPClock(), before);
    });
}

TEST_P(SampleData, EachSharedAssetsFileListsTheAssetsToPreloadUnderLocalIDOne)
{
    ExpectInStartedPlayer([](const std::string&) {
        for (const char* file : {"sharedassets0.assets", "sharedassets1.assets"})
        {
            SCOPED_TRACE(file);
            // Goes from file and local ID to an instance ID, which the PPtr on the next line turns
            // into the object. A file without a preload list ends at the null check.
            const int instanceID = GetPersistentManager().InstanceIDFromPathAndLocalID(file, PreloadData::kLocalIDInSharedAssets);
            PreloadData* preload = PPtr<PreloadData>(instanceID);
            ASSERT_NE(preload, nullptr);
            std::vector<int> classes;
            for (const PPtr<Object>& asset : preload->m_Assets)
            {
                Object* object = asset;
                // An asset that does not resolve is entered as 0 and not skipped, so the lists
                // keep their positions and the mismatch shows which entry is missing.
                classes.push_back(object != nullptr ? object->GetClassID() : 0);
            }
            // Order counts as well as content: the shader and the texture come before the material
            // that refers to them.
            EXPECT_EQ(classes, (std::vector<int>{kClassShader, kClassTexture2D, kClassMaterial, kClassMesh}));
        }
        // Both lists name the same objects: the second scene's assets are the first file's.
        const PreloadData* first = PPtr<PreloadData>(GetPersistentManager().InstanceIDFromPathAndLocalID("sharedassets0.assets", 1));
        const PreloadData* second = PPtr<PreloadData>(GetPersistentManager().InstanceIDFromPathAndLocalID("sharedassets1.assets", 1));
        ASSERT_TRUE(first != nullptr && second != nullptr);
        // The class check above is not fatal, so the lists may still differ in length here;
        // stopping at the shorter one keeps both indices in range.
        for (size_t i = 0; i < first->m_Assets.size() && i < second->m_Assets.size(); ++i)
            EXPECT_EQ(first->m_Assets[i], second->m_Assets[i]) << i;
    });
}

TEST_P(SampleData, TheBuiltinResourcesHoldTheShadersTheEngineAsksForByName)
{
    ExpectInStartedPlayer([](const std::string&) {
        struct Row
        {
            // The resource is asked for by this file name, while `shaderName` is what the shader
            // calls itself; the two are spelled differently and are checked separately.
            const char* name;
            const char* shaderName;
            size_t passes;
        };
        for (const Row& row : {Row{"Internal-ErrorShader.shader", "Hidden/InternalErrorShader", 1},
                               Row{"Internal-Clear.shader", "Hidden/Internal-Clear", 8},
                               Row{"Internal-Colored.shader", "Hidden/Internal-Colored", 1},
                               Row{"Sprites-Default.shader", "Sprites/Default", 1}})
        {
            SCOPED_TRACE(row.name);
            auto* shader = static_cast<Shader*>(GetBuiltinResourceManager().GetResource(kClassShader, row.name));
            ASSERT_NE(shader, nullptr);
            EXPECT_STREQ(shader->GetName(), row.shaderName);
            // Fatal, so that an unsupported shader stops here and the next line does not go on to
            // index its subshaders.
            ASSERT_TRUE(shader->IsSupported());
            EXPECT_EQ(shader->GetParsedShader()->subShaders[0]->passes.size(), row.passes);
        }
        // Compares pointers: the error shader has to be the very object the resource manager hands
        // out, not a second one of the same name.
        EXPECT_EQ(Shader::GetErrorShader(), GetBuiltinResourceManager().GetResource(kClassShader, "Internal-ErrorShader.shader"));
    });
}

// The shaders found by name live in the built-in resource file, which loads object by object: the
// first scene, which reads all of "mainData", does not load them (nor compile their programs); the
// script mapper's lookup loads one on demand.
TEST_P(SampleData, TheShadersFoundByNameLoadWhenFirstFound)
{
    ExpectInStartedPlayer([](const std::string&) {
        ScriptMapper* mapper = GetScriptMapperPtr();
        ASSERT_NE(mapper, nullptr);
        for (const char* name : {"Hidden/Internal-Flare", "Hidden/CubeBlur", "Hidden/GIDebug/TextureUV", "Unlit/Color"})
        {
            SCOPED_TRACE(name);
            // Doubles as the mark for "not in the map": the search below leaves it at 0 when no
            // entry has the name.
            int instanceID = 0;
            // The map is searched by hand because only the ID is wanted at this point; FindShader
            // would already load the shader. The ID taken here is later compared with that of the
            // shader found.
            for (const auto& [shader, mappedName] : mapper->GetShaders().m_ObjectToName)
                if (mappedName == name)
                    instanceID = shader.GetInstanceID();
            ASSERT_NE(instanceID, 0) << "mapped";
            EXPECT_TRUE(StoredInBuiltinResources(instanceID));
            Shader* found = mapper->FindShader(name);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetInstanceID(), instanceID);
            EXPECT_STREQ(found->GetName(), name);
            EXPECT_TRUE(found->IsSupported());
        }
    });
}

// The deferred loops find their volume meshes among the built-in resources and their shaders in
// the graphics settings and the script mapper.
TEST_P(SampleData, TheBuiltinDataHoldsTheLightVolumesAndTheRenderPathShaders)
{
    ExpectInStartedPlayer([](const std::string&) {
        // Only the first entry spells out its type; it fixes the element type of the list, and the
        // braces after it convert to that. The icosphere's 42 vertices are the icosahedron's 12
        // plus one for each of its 30 edges, as a single subdivision gives.
        for (const auto& [name, vertices] : {std::pair<const char*, int>{"Cube.fbx", 24}, {"icosahedron.fbx", 12}, {"icosphere.fbx", 42},
                                             {"pyramid.fbx", 5}})
        {
            SCOPED_TRACE(name);
            auto* mesh = dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetResource(kClassMesh, name));
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(int(mesh->GetVertexCount()), vertices);
        }
        GraphicsSettings* settings = GetGraphicsSettings();
        ASSERT_NE(settings, nullptr);
        // The pairs hold pointers to the settings' own members, so the loop reads the loaded data
        // and not copies of it.
        for (const auto& [setting, shaderName] : {std::pair<BuiltinShaderSettings*, const char*>{&settings->m_Deferred, "Hidden/Internal-DeferredShading"},
                                                  {&settings->m_DeferredReflections, "Hidden/Internal-DeferredReflections"},
                                                  {&settings->m_LegacyDeferred, "Hidden/Internal-PrePassLighting"}})
        {
            SCOPED_TRACE(shaderName);
            // Needs the ID alone, so it can be asked before Resolve on the next line fetches the
            // shader itself.
            EXPECT_TRUE(StoredInBuiltinResources(setting->m_Shader.GetInstanceID())) << "loaded when the path asks for it";
            Shader* shader = setting->m_Shader.Resolve();
            ASSERT_NE(shader, nullptr);
            EXPECT_STREQ(shader->GetName(), shaderName);
            EXPECT_EQ(shader->GetParsedShader()->subShaders[0]->passes.size(), 2u);
        }
        EXPECT_NE(GetDeferredShadingMaterial(), nullptr);
        EXPECT_NE(GetLegacyDeferredLightingMaterial(), nullptr);
        EXPECT_NE(GetCombineDepthNormalsMaterial(), nullptr);
    });
}

TEST_P(SampleData, ASpriteRendererMadeInThePlayerDrawsWithTheBuiltinSpriteMaterial)
{
    ExpectInStartedPlayer([](const std::string&) {
        auto* builtin = static_cast<Orlen::Material*>(GetBuiltinResourceManager().GetResource(kClassMaterial, "Sprites-Default.mat"));
        ASSERT_NE(builtin, nullptr);
        ASSERT_NE(builtin->GetShader(), nullptr);
        EXPECT_STREQ(builtin->GetShader()->GetName(), "Sprites/Default");
        EXPECT_TRUE(builtin->GetShader()->IsSupported());
        // The names after the first are the components to add, and the nullptr closes that list.
        GameObject* gameObject = CreateGameObject("New Sprite", "Transform", "SpriteRenderer", nullptr);
        ASSERT_NE(gameObject, nullptr);
        // The exact class is asked for, so another kind of renderer would not pass; Renderer, as
        // the base, is enough for the material checks.
        auto* renderer = static_cast<Renderer*>(gameObject->FindComponentByExactClass(kClassSpriteRenderer));
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(renderer->GetMaterialCount(), 1);
        Orlen::Material* material = renderer->GetMaterial(0);
        // The test assigned no material, so this one came with the new component. Equal pointers
        // show that it is the shared built-in material and not a copy.
        EXPECT_EQ(material, builtin);
        DestroyObjectImmediate(gameObject, false);
    });
}

TEST_P(SampleData, LoadingBuildIndexOneReplacesTheFirstSceneWithLevelZero)
{
    ExpectInStartedPlayer([](const std::string&) {
        std::string scenePath;
        std::string sharedAssetsPath;
        int index = -1;
        // No scene name is given, so the build index 1 decides. The three results are filled in by
        // the call; `index` starts at -1, which is not a valid build index, and is passed on to
        // the load below.
        ASSERT_TRUE(ResolveSceneToLoad(std::string(), 1, scenePath, sharedAssetsPath, index));
        EXPECT_EQ(scenePath, "level0");
        EXPECT_EQ(sharedAssetsPath, "sharedassets1.assets");
        // The ID is kept, not the pointer, because the load destroys the object and a pointer to
        // it would dangle. The name would not do either: the second scene has a "Main Camera" of
        // its own.
        const int firstCamera = FindSampleGameObject("Main Camera")->GetInstanceID();
        ASSERT_NE(LoadSceneSynchronously(GetSceneRegistry(), scenePath, sharedAssetsPath, index, 0), nullptr);
        EXPECT_EQ(GetSceneRegistry().GetLoadedLevel(), 1);
        // The first scene's objects are gone; level0's camera, point light and cube are there.
        EXPECT_EQ(FindInstanceIDInMap(firstCamera), nullptr);
        EXPECT_EQ(FindSampleGameObject("Directional Light"), nullptr);
        ExpectSampleLightAndAmbient(SampleScene::kSecondScene);
        ExpectSampleCamera(SampleScene::kSecondScene);
        // Takes no view, unlike the other two helpers: both scenes show the same cube with the
        // same assets.
        ExpectSampleCube();
    });
}

// Runs every TEST_P above once for each byte order. The lambda puts the case's name at the end of
// the test's name, as in ".../BigEndian", where GoogleTest would otherwise put the index.
INSTANTIATE_TEST_SUITE_P(ByteOrders, SampleData, testing::ValuesIn(kSampleBundleCases),
                         [](const testing::TestParamInfo<SampleBundleCase>& info) { return std::string(info.param.name); });
