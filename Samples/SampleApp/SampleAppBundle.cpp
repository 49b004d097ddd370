#include "Samples/SampleApp/SampleAppBundle.h"
#include <cmath>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Player/Executable/PlayerScripting.h"
#include "Samples/SampleApp/SampleApp.h"
#include "Samples/SampleApp/SampleAppFeed.h"
#include "Samples/SampleApp/SampleAppSceneWriter.h"
#include "Samples/SampleApp/SampleAppShapes.h"
#include "Samples/SampleApp/SampleAssets.h"
#include "Samples/SampleApp/SampleBundleParts.h"
#include "Samples/SampleApp/SampleFigure.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Samples/SampleApp/SampleSceneObjects.h"
#include "Samples/SampleApp/SampleScriptFields.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/UI/Canvas.h"

using namespace SampleAppWriting;

namespace
{
constexpr const char* kMenuResource = "sharedassets0.resource";
constexpr const char* kArResource = "sharedassets1.resource";
// The scripted run's frames after its last touch: the menu again, shown for a moment.
constexpr int kRunTailFrames = SampleApp::kMenuAgainFrames;

// The AR scene's first frame: the start button's tap ends a frame after it begins and clicks; the
// menu's panel fades in over a second of frames, the load is asked for in the frame the panel is
// whole and the AR scene runs from the next.
constexpr int kArSceneFirstFrame = SampleApp::kStartTapFrame + 1 + SampleApp::kFramesPerSecond + 2;

// The AR camera's clip planes, in metres.
constexpr float kArNearClipPlane = 0.05f;
constexpr float kArFarClipPlane = 100.0f;

// The sparkles' scale in scene units (metres of the print).
constexpr float kModelSize = 0.05f;
// The figure's height: it stands twice as tall, so that its limbs read from the camera's height.
constexpr float kFigureSize = 2.0f * kModelSize;

// A tone's WAV file appended to a resource file's bytes; the clip names its place there.
AudioClip* AppendToneClip(WriterObjects& objects, std::vector<uint8_t>& resource, const char* resourceName, const char* name,
                          int frequency, float seconds)
{
    const std::vector<uint8_t> wav =
        MakeToneWav(frequency, seconds, SampleApp::kSoundRate, int16_t(32767.0f * SampleApp::kSoundAmplitude));
    AudioClip* clip = objects.Keep(MakeToneClip(name, SampleApp::kSoundRate, seconds, resourceName, resource.size(), wav.size()));
    resource.insert(resource.end(), wav.begin(), wav.end());
    return clip;
}

// The menu's canvas shapes: nested canvases, and canvas renderers with no canvas between them.
void AddMenuCanvasShapes(SceneBuilder& scene, GameObject& canvas, const SampleBundleOptions& options)
{
    AddRectChain(scene, canvas, options.menuNestedCanvasDepth, "Nested Canvas", {"RectTransform", "Canvas"});
    AddRectChain(scene, canvas, options.menuRendererChainDepth, "Renderer Link", {"RectTransform", "CanvasRenderer"});
}

// The soak behaviour, when the options place one in this scene.
void AddSoak(SceneBuilder& scene, AppSceneWriter& app, const SampleBundleOptions& options, bool menu)
{
    if (options.soak.name.empty() || options.soak.menu != menu)
        return;
    MonoBehaviour* soak = scene.Script(scene.Make("Soak", {"Transform"}), kSampleSoakAssembly, "Soak", options.soak.name.c_str());
    if (soak == nullptr)
        PrintfConsole("No soak behaviour named %s in %s\n", options.soak.name.c_str(), kSampleSoakAssembly);
    else
        app.Check(ScriptFields(*soak).Int("count", options.soak.count));
    if (soak != nullptr && options.soakPort > 0)
        app.Check(ScriptFields(*soak).Int("port", options.soakPort));
}

// The menu: the splash panel fading out over the labels and buttons, the spinner of the load, the
// click, the Hungarian labels with their language switch, the event system.
void MakeMenuScene(SceneBuilder& scene, const AppUI& ui, AudioClip& click, const SampleBundleOptions& options)
{
    AppSceneWriter app(scene, ui);
    GameObject& cameraObject = scene.Make("Main Camera", {"Transform", "Camera", "AudioListener"});
    cameraObject.SetTagInternal(kMainCameraTag);
    auto& camera = *static_cast<Camera*>(cameraObject.FindComponentByExactClass(kClassCamera));
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf{0.08f, 0.1f, 0.16f, 1.0f});

    GameObject& menuObject = scene.Make("Menu", {"Transform", "AudioSource"});
    app.Source(menuObject, &click, false);
    MonoBehaviour* menu = scene.Script(menuObject, kAppAssembly, "", "MenuController", kReferencesBehaviours);

    GameObject& canvas = app.Canvas("Canvas", 0);
    MonoBehaviour* heading = app.Text(canvas, "Heading", "Üdvözöljük", 56, {1, 1, 1, 1});
    if (heading != nullptr)
        Place(heading->GetGameObject(), 0.5f, 1.0f, 0.0f, -110.0f, 900.0f, 90.0f);
    MonoBehaviour *startLabel = nullptr, *aboutLabel = nullptr, *quitLabel = nullptr;
    MonoBehaviour* start = app.Button(canvas, "Start", "Indítás", &startLabel);
    MonoBehaviour* about = app.Button(canvas, "About", "Névjegy", &aboutLabel);
    MonoBehaviour* quit = app.Button(canvas, "Quit", "Kilépés", &quitLabel);
    const float buttonY[] = {SampleApp::kStartButtonY, SampleApp::kStartButtonY + 100.0f, SampleApp::kStartButtonY + 200.0f};
    int row = 0;
    for (MonoBehaviour* button : {start, about, quit})
        if (button != nullptr)
            Place(button->GetGameObject(), 0.5f, 1.0f, 0.0f, -buttonY[row++], 320.0f, 72.0f);
    MonoBehaviour* footer = app.Text(canvas, "Footer", "Kiterjesztett valóság útmutató", 30, {0.8f, 0.85f, 0.9f, 1});
    if (footer != nullptr)
        Place(footer->GetGameObject(), 0.5f, 0.0f, 0.0f, 50.0f, 900.0f, 50.0f);
    // BackButtonMode.Quit in the menu.
    app.Check(app.MenuOverlay(canvas, "Splash", menu, 2).Reference("clickSound", &click));

    const int arScene = 1;
    app.OnClick(start, menu, "PlayClick");
    for (int call = 0; call < std::max(options.startLoadCalls, 1); ++call)
        app.OnClick(start, menu, "LoadScene", &arScene);
    app.OnClick(about, menu, "OpenURL", nullptr, "https://www.debian.org/");
    app.OnClick(quit, menu, "Quit");
    if (MonoBehaviour* language = scene.Script(canvas, kAppAssembly, "", "LanguageSwitch", kReferencesBehaviours))
        app.Check(ScriptFields(*language).Reference("headingText", heading).Reference("secondaryText", startLabel).Reference(
            "tertiaryText", aboutLabel).Reference("footerText", footer));
    app.EventSystem();
    AddMenuCanvasShapes(scene, canvas, options);
    for (const SampleBundleOptions::Shape& shape : options.shapes)
        SampleAppShapes::AddMenuShape(app, canvas, shape.name, shape.size);
    AddSoak(scene, app, options, true);
}

// The AR scene's assets in "sharedassets1.assets".
struct ArAssets
{
    Shader* shader = nullptr;
    Texture2D* texture = nullptr;
    Orlen::Material* material = nullptr;
    Shader* particleShader = nullptr;
    Orlen::Material* particleMaterial = nullptr;
    AudioClip* music = nullptr;
    AudioClip* narration = nullptr;
    // The figure: its skinned mesh, clips and controller, and the avatar of its hierarchy, which
    // the scene's writer makes.
    Mesh* figureMesh = nullptr;
    AnimationClip* idle = nullptr;
    AnimationClip* wave = nullptr;
    AnimatorController* controller = nullptr;
    Avatar* avatar = nullptr;

    std::vector<Object*> All() const
    {
        return {shader, texture, material, particleShader, particleMaterial, music, narration, figureMesh, idle, wave, controller, avatar};
    }
};

// The figure below the content: the model object with its Animator and collider, the bones below
// it, and the skinned mesh last (a stored reference resolves only to an object read before it).
// The avatar is made from the bones' hierarchy.
bool MakeFigure(SceneBuilder& scene, GameObject& content, ArAssets& assets, WriterObjects& objects)
{
    GameObject& model = scene.Make("Model", {"Transform", "Animator", "BoxCollider"}, &content);
    // The print lies in its target's x-z plane: the model stands on it.
    model.GetTransformComponent()->SetLocalScale(Vector3f(kFigureSize, kFigureSize, kFigureSize));
    model.GetTransformComponent()->SetLocalPosition(Vector3f(0.0f, 0.5f * kFigureSize, 0.0f));
    std::vector<GameObject*> bones;
    for (int i = 0; i < SampleFigure::kBoneCount; ++i)
    {
        const SampleFigure::Bone& bone = SampleFigure::BoneAt(i);
        GameObject& made = scene.Make(bone.name, {"Transform"}, bone.parent < 0 ? &model : bones[size_t(bone.parent)]);
        made.GetTransformComponent()->SetLocalPosition(bone.position);
        bones.push_back(&made);
    }
    assets.avatar = BuildAvatar(objects, *model.GetTransformComponent(), "Figure");
    if (assets.avatar == nullptr)
        return false;
    auto& animator = *static_cast<Animator*>(model.FindComponentByExactClass(kClassAnimator));
    animator.SetAvatar(assets.avatar);
    animator.SetRuntimeAnimatorController(assets.controller);

    GameObject& skin = scene.Make("Figure Mesh", {"Transform", "SkinnedMeshRenderer"}, &model);
    auto& renderer = *static_cast<SkinnedMeshRenderer*>(skin.FindComponentByExactClass(kClassSkinnedMeshRenderer));
    std::vector<PPtr<Transform>> boneTransforms;
    for (GameObject* bone : bones)
        boneTransforms.emplace_back(bone->GetTransformComponent());
    renderer.SetSharedMesh(PPtr<Mesh>(assets.figureMesh));
    renderer.SetBones(boneTransforms.data(), boneTransforms.size());
    renderer.SetRootBone(boneTransforms[0]);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orlen::Material>(assets.material), 0);
    return true;
}

// Small golden sparks rising from a ball above the model.
void ConfigureSparkles(ParticleSystem& system)
{
    system.GetEmissionModule().rate.scalar = 25.0f;
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.scalar = 1.5f;
    initial.startSize.scalar = 0.12f * kModelSize;
    initial.startSpeed.scalar = 0.5f * kModelSize;
    initial.startColor.maxColor = ColorRGBA32(255, 210, 60, 255);
    ShapeModule& shape = system.GetShapeModule();
    shape.enabled = true;
    shape.type = ShapeModule::kSphere;
    shape.radius = 0.6f * kModelSize;
}

void AddLoadShapes(SceneBuilder& scene, GameObject& content, const SampleBundleOptions& options)
{
    GameObject* last = &content;
    for (int i = 0; i < options.contentChainDepth; ++i)
    {
        GameObject& made = scene.Make("Link", {"Transform"});
        LinkAsLoaded(made, *last);
        last = &made;
    }
    for (int i = 0; i < options.contentChildCount; ++i)
        LinkAsLoaded(scene.Make("Leaf", {"Transform"}), content);
}

// The sparkles below the content, above the model's head.
GameObject& MakeSparkles(SceneBuilder& scene, GameObject& content, const ArAssets& assets, const std::string& name)
{
    GameObject& sparkles = scene.Adopt(*MakeSampleParticleEmitter(*assets.particleMaterial), &content);
    sparkles.SetName(name.c_str());
    sparkles.GetTransformComponent()->SetLocalPosition(Vector3f(0.0f, 1.2f * kFigureSize, 0.0f));
    ConfigureSparkles(*static_cast<ParticleSystem*>(sparkles.FindComponentByExactClass(kClassParticleSystem)));
    return sparkles;
}

// Copies of the sparkles, each naming the next in all six sub-emitter slots, the first prewarmed.
// Made from the last up: a stored reference resolves only to an object read before it.
void AddSubEmitterChain(SceneBuilder& scene, GameObject& content, const ArAssets& assets, int length)
{
    ParticleSystem* next = nullptr;
    for (int i = length; i >= 1; --i)
    {
        GameObject& copy = MakeSparkles(scene, content, assets, "Sparkles Link " + std::to_string(i));
        auto& system = *static_cast<ParticleSystem*>(copy.FindComponentByExactClass(kClassParticleSystem));
        if (next != nullptr)
        {
            SubModule& slots = system.GetSubModule();
            slots.enabled = true;
            for (auto* slot : {&slots.subEmitterBirth, &slots.subEmitterBirth1, &slots.subEmitterCollision,
                               &slots.subEmitterCollision1, &slots.subEmitterDeath, &slots.subEmitterDeath1})
                *slot = PPtr<ParticleSystem>(next);
        }
        next = &system;
    }
    if (next != nullptr)
        next->GetSettings().prewarm = true;
}

// The kit's camera on the feed with its AR behaviours; copies after the first are neither the main
// camera nor the listener.
void MakeArCamera(SceneBuilder& scene, AppSceneWriter& app, int copy)
{
    const std::string name = copy == 0 ? std::string("AR Camera") : "AR Camera " + std::to_string(copy + 1);
    GameObject& cameraObject = copy == 0 ? scene.Make(name.c_str(), {"Transform", "Camera", "AudioListener"})
                                         : scene.Make(name.c_str(), {"Transform", "Camera"});
    if (copy == 0)
        cameraObject.SetTagInternal(kMainCameraTag);
    auto& camera = *static_cast<Camera*>(cameraObject.FindComponentByExactClass(kClassCamera));
    camera.SetClearFlags(kCameraClearDepthOnly);
    // The kit's projection has the AR behaviour's clip planes; culling takes the camera's own, so
    // they must agree, or a model nearer than the default 0.3 would be culled.
    camera.SetNearClipPlane(kArNearClipPlane);
    camera.SetFarClipPlane(kArFarClipPlane);
    if (MonoBehaviour* main = scene.Script(cameraObject, kAppAssembly, "", "ArMainBehaviour"))
        app.Check(ScriptFields(*main)
                      .String("feed", std::string("video:") + SampleApp::kFeedFile)
                      .Strings("dataSets", {SampleApp::kDataset})
                      .Float("cameraFieldOfView", float(SampleApp::kFeedFieldOfView))
                      .Float("nearClipPlane", kArNearClipPlane)
                      .Float("farClipPlane", kArFarClipPlane));
    scene.Script(cameraObject, kAppAssembly, "", "ArCameraOptions");
}

// The AR scene: the kit's camera on the feed, the two targets, the shared content (the model, its
// music, narration and sparkles, the touch orbit), the scan hint, the content manager and the back
// button.
void MakeArScene(SceneBuilder& scene, const AppUI& ui, ArAssets& assets, WriterObjects& objects, const SampleBundleOptions& options)
{
    AppSceneWriter app(scene, ui);
    for (int copy = 0; copy < std::max(options.arCameraCount, 1); ++copy)
        MakeArCamera(scene, app, copy);
    scene.Script(scene.Make("Start-up Errors", {"Transform"}), kAppAssembly, "", "ArInitErrorHandler");
    scene.Adopt(*MakeSampleLight(SampleScene::kFirstScene), nullptr);

    std::vector<Object*> targets;
    GameObject* poster = nullptr;
    for (const auto& [name, width, height] : {std::tuple{SampleApp::kPosterName, SampleApp::kPosterWidth, SampleApp::kPosterHeight},
                                              std::tuple{SampleApp::kLeafletName, SampleApp::kLeafletWidth, SampleApp::kLeafletHeight}})
    {
        GameObject& target = scene.Make(name, {"Transform"});
        if (poster == nullptr)
            poster = &target;
        if (MonoBehaviour* image = scene.Script(target, kArKitAssembly, "ArKit", "ImageTargetBehaviour"))
        {
            app.Check(ScriptFields(*image).String("trackableName", name).Floats("size", {width, height}));
            targets.push_back(image);
        }
        scene.Script(target, kAppAssembly, "", "ArTrackableEventHandler");
    }

    // The content starts on the poster: the manager moves it to a found target keeping its world
    // pose, so on the poster it stays where the poster is.
    GameObject& content = scene.Make("Content", {"Transform"}, poster);
    if (!MakeFigure(scene, content, assets, objects))
        return scene.Fail();
    GameObject& music = scene.Make("Music", {"Transform", "AudioSource"}, &content);
    app.Source(music, assets.music, true);
    for (int copy = 1; copy <= options.playingMusicCount; ++copy)
    {
        const std::string name = "Playing Music " + std::to_string(copy);
        GameObject& playing = scene.Make(name.c_str(), {"Transform", "AudioSource"}, &content);
        app.Source(playing, assets.music, true).m_PlayOnAwake = true;
    }
    GameObject& narration = scene.Make("Narration", {"Transform", "AudioSource"}, &content);
    app.Source(narration, nullptr, false);
    GameObject& sparkles = MakeSparkles(scene, content, assets, "Sparkles");
    scene.Script(content, kAppAssembly, "", "TouchOrbit");
    if (MonoBehaviour* audio = scene.Script(content, kAppAssembly, "", "TargetAudioController"))
        app.Check(ScriptFields(*audio)
                      .References("narrationClips", {assets.narration, assets.narration})
                      .Reference("music", music.FindComponentByExactClass(kClassAudioSource))
                      .Reference("narration", narration.FindComponentByExactClass(kClassAudioSource))
                      .Reference("effect", sparkles.FindComponentByExactClass(kClassParticleSystem)));
    AddLoadShapes(scene, content, options);
    AddSubEmitterChain(scene, content, assets, options.subEmitterChainLength);
    for (const SampleBundleOptions::Shape& shape : options.shapes)
        SampleAppShapes::AddContentShape(scene, content, shape.name, shape.size);

    GameObject& canvas = app.Canvas("Canvas", 0);
    MonoBehaviour* hint = app.Text(canvas, "Scan Hint", "Irányítsa a kamerát egy képre", 40, {1, 1, 1, 1});
    if (hint != nullptr)
        Place(hint->GetGameObject(), 0.5f, 0.0f, 0.0f, 80.0f, 1000.0f, 70.0f);
    MonoBehaviour* footer = app.Text(canvas, "Footer", "Kiterjesztett valóság útmutató", 24, {0.9f, 0.9f, 0.9f, 1});
    if (footer != nullptr)
        Place(footer->GetGameObject(), 0.5f, 1.0f, 0.0f, -30.0f, 900.0f, 40.0f);
    MonoBehaviour* back = app.Button(canvas, "Back", "Vissza", nullptr);
    if (back != nullptr)
        Place(back->GetGameObject(), 0.0f, 0.0f, SampleApp::kBackButtonX, SampleApp::kScreenHeight - SampleApp::kBackButtonY, 140.0f, 60.0f);
    GameObject& menuObject = scene.Make("Menu", {"Transform"});
    MonoBehaviour* menu = scene.Script(menuObject, kAppAssembly, "", "MenuController", kReferencesBehaviours);
    // BackButtonMode.LoadFirstScene.
    app.Check(app.MenuOverlay(canvas, "Fade", menu, 0));
    AddRectChain(scene, canvas, options.canvasRectChainDepth, "Rect Link", {"RectTransform"});
    const int menuScene = 0;
    app.OnClick(back, menu, "LoadScene", &menuScene);
    if (hint == nullptr)
        return scene.Fail();
    if (MonoBehaviour* language = scene.Script(canvas, kAppAssembly, "", "LanguageSwitch", kReferencesBehaviours))
        app.Check(ScriptFields(*language).Reference("headingText", hint).Reference("footerText", footer));

    GameObject& managerObject = scene.Make("Content Manager", {"Transform"});
    if (MonoBehaviour* manager = scene.Script(managerObject, kAppAssembly, "", "TargetContentManager", kReferencesBehaviours))
        app.Check(ScriptFields(*manager).References("targets", targets).Reference("content", &content).Reference(
            "scanHint", &hint->GetGameObject()));
    app.EventSystem();
    AddSoak(scene, app, options, false);
}

// The touches: a tap on the start button, a horizontal drag across the model, the back button.
std::string MakeTouchScript()
{
    std::ostringstream script;
    script << "# the sample app's scripted run: start, a drag on the model, back\n";
    script << SampleApp::kStartTapFrame << " 1 began " << SampleApp::kStartButtonX << ' ' << SampleApp::kStartButtonY << '\n';
    script << SampleApp::kStartTapFrame + 1 << " 1 ended " << SampleApp::kStartButtonX << ' ' << SampleApp::kStartButtonY << '\n';
    const int dragStart = kArSceneFirstFrame + SampleApp::kDragStartFrame;
    float x = 560.0f;
    const float y = 360.0f;
    script << dragStart << " 2 began " << x << ' ' << y << '\n';
    for (int i = 1; i <= SampleApp::kDragFrames; ++i)
    {
        x += SampleApp::kDragStepPoints;
        script << dragStart + i << " 2 moved " << x << ' ' << y << '\n';
    }
    script << dragStart + SampleApp::kDragFrames + 1 << " 2 ended " << x << ' ' << y << '\n';
    const int back = kArSceneFirstFrame + SampleApp::kBackTapFrame;
    script << back << " 3 began " << SampleApp::kBackButtonX << ' ' << SampleApp::kBackButtonY << '\n';
    script << back + 1 << " 3 ended " << SampleApp::kBackButtonX << ' ' << SampleApp::kBackButtonY << '\n';
    return script.str();
}

// The scene's render settings and lightmap settings after its objects.
void AddSceneSettings(ObjectSetWriter& set, int64_t& localID, WriterObjects& objects)
{
    if (Object* settings = objects.New(kClassRenderSettings))
    {
        ConfigureSampleRenderSettings(*static_cast<RenderSettings*>(settings), SampleScene::kFirstScene);
        set.Add(localID++, *settings);
    }
    if (Object* lightmaps = objects.New(kClassLightmapSettings))
        set.Add(localID++, *lightmaps);
}

// The managed runtime over the bundle's assemblies, with a script manager that has opened them;
// stopped again when the writer is done.
class WriterScripting
{
public:
    bool Start(const std::string& managedFolder, const std::vector<std::string>& assemblyNames)
    {
        if (!StartPlayerManagedRuntime(managedFolder))
        {
            PrintfConsole("The managed runtime did not start over %s\n", managedFolder.c_str());
            return false;
        }
        // The scripting seams as the player has them: the script-field writer asks them which
        // classes are the scripts' own.
        ComposePlayer(PlayerSeamStage::kScripting, PlayerCompositionContext{kPlayerStartBatchMode});
        m_Manager = static_cast<MonoManager*>(CreateObjectOfClass(kClassMonoManager, 0, kMemBaseObject, kCreateObjectDefault));
        m_Manager->Reset();
        m_Manager->SetAssemblyNames(assemblyNames);
        m_Previous = GetManagerFromSlot(kMonoManagerSlot);
        SetManagerInSlot(kMonoManagerSlot, m_Manager);
        m_Manager->AwakeAfterLoad(0);
        for (int i = 0; i < m_Manager->GetImageCount(); ++i)
            if (m_Manager->GetImage(i) == nullptr)
            {
                PrintfConsole("The assembly %s did not open\n", assemblyNames[i].c_str());
                return false;
            }
        return true;
    }
    // A script manager made since (the one "mainData" stores) takes the slot as it is made; the
    // writer's own goes back in, with the assemblies it opened.
    void Reinstall() { SetManagerInSlot(kMonoManagerSlot, m_Manager); }
    ~WriterScripting()
    {
        if (m_Manager == nullptr)
            return;
        SetManagerInSlot(kMonoManagerSlot, m_Previous);
        DestroyObject(m_Manager);
        DecomposePlayer(PlayerSeamStage::kScripting);
    }

private:
    MonoManager* m_Manager = nullptr;
    GameManager* m_Previous = nullptr;
};
} // namespace

int SampleAppArSceneFirstFrame()
{
    return kArSceneFirstFrame;
}

int SampleAppRunFrames()
{
    return kArSceneFirstFrame + SampleApp::kBackTapFrame + 2 + SampleApp::kFramesPerSecond + kRunTailFrames;
}

std::vector<SampleAppShot> SampleAppShots()
{
    return {{15, "menu.png"},
            {kArSceneFirstFrame - 1, "loading.png"},
            {kArSceneFirstFrame + 8 * SampleApp::kFramesPerSecond, "content.png"},
            {kArSceneFirstFrame + SampleApp::kDragStartFrame + SampleApp::kDragFrames + 2, "turned.png"},
            {kArSceneFirstFrame + SampleApp::kFeedInViewFrames + SampleApp::kFramesPerSecond, "scan-hint.png"},
            {SampleAppRunFrames(), "menu-again.png"}};
}

bool WriteSampleAppBundle(const std::string& bundlePath, const SampleBundleOptions& options)
{
    const std::vector<std::string>& assemblies = options.assemblies;
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    const std::string managedFolder = AppendPathName(dataFolder, "Managed");
    std::vector<std::string> assemblyNames;
    if (!CreateDirectoryRecursive(dataFolder.c_str()) || !CopySampleAssemblies(assemblies, managedFolder, assemblyNames))
        return false;
    for (const char* needed : {kEngineAssembly, kUIAssembly, kArKitAssembly, kAppAssembly})
        if (std::find(assemblyNames.begin(), assemblyNames.end(), needed) == assemblyNames.end())
        {
            PrintfConsole("The sample app needs %s among the assemblies\n", needed);
            return false;
        }
    if (!options.soak.name.empty() && std::find(assemblyNames.begin(), assemblyNames.end(), kSampleSoakAssembly) == assemblyNames.end())
    {
        PrintfConsole("A soak needs %s among the assemblies\n", kSampleSoakAssembly);
        return false;
    }
    WriterScripting scripting;
    if (!scripting.Start(managedFolder, assemblyNames) ||
        !(options.feedFrom.empty() ? WriteSampleAppFeed(dataFolder, options.posterLosses)
                                   : CopySampleAppFeed(AppendPathName(options.feedFrom, "Data"), dataFolder)))
        return false;

    WriterObjects objects;
    const SampleFileSet files(false, dataFolder);
    ObjectSetWriter builtinSet;
    BuiltinResources builtin;
    if (!builtin.AddTo(builtinSet, objects))
        return false;
    AppUI ui{builtin.font};

    // The menu's click in "sharedassets0.assets", the AR scene's assets in "sharedassets1.assets".
    std::vector<uint8_t> menuResource, arResource;
    AudioClip* click = AppendToneClip(objects, menuResource, kMenuResource, "Click", SampleApp::kClickFrequency, SampleApp::kClickSeconds);
    ArAssets ar;
    ar.music = AppendToneClip(objects, arResource, kArResource, "Music", SampleApp::kMusicFrequency, 1.0f);
    ar.narration =
        AppendToneClip(objects, arResource, kArResource, "Narration", SampleApp::kNarrationFrequency, SampleApp::kNarrationSeconds);
    ar.shader = objects.Keep(MakeSampleShader("SampleLitTextured.shader"));
    ar.texture = objects.Keep(MakeSampleCheckerTexture());
    ar.particleShader = objects.Keep(MakeSampleShader("SampleParticles.shader"));
    ar.figureMesh = objects.Keep(SampleFigure::MakeMesh());
    ar.idle = BuildAnimationClip(objects, SampleFigure::kIdleState, SampleFigure::IdleClip());
    ar.wave = BuildAnimationClip(objects, SampleFigure::kWaveState, SampleFigure::WaveClip());
    if (ar.shader == nullptr || ar.texture == nullptr || ar.figureMesh == nullptr || ar.particleShader == nullptr || ar.idle == nullptr ||
        ar.wave == nullptr)
        return false;
    ar.controller = BuildAnimatorController(objects, "Figure", SampleFigure::Controller(), {ar.idle, ar.wave});
    if (ar.controller == nullptr)
        return false;
    ar.material = objects.Keep(Orlen::Material::CreateMaterial(ar.shader, 0));
    ar.material->SetName("Checker");
    ar.material->SetTexture(FastPropertyName::Init("_MainTex"), ar.texture);
    ar.material->SetColor(FastPropertyName::Init("_Color"), ColorRGBAf{1, 1, 1, 1});
    ar.particleMaterial = objects.Keep(Orlen::Material::CreateMaterial(ar.particleShader, 0));
    ar.particleMaterial->SetName("Sparkles");
    // "mainData": the global managers, then the menu; the click is the first external's, the font
    // the built-in resources'.
    ObjectSetWriter mainData;
    int64_t localID = 1;
    SampleBundleOptions managerOptions;
    // A phone app: each texture keeps its own anisotropic level rather than the highest quality
    // level's forced one (at least 9 taps on the full-screen camera image: over a quarter of a
    // software renderer's time).
    managerOptions.anisotropicTextures = kAnisoPerTexture;
    managerOptions.gpuSkinning = options.gpuSkinning;
    AddSampleGlobalManagers(mainData, localID, builtinSet, objects, managerOptions, assemblyNames);
    scripting.Reinstall();
    SceneBuilder menu(objects, mainData, localID);
    MakeMenuScene(menu, ui, *click, options);
    menu.AddAll();
    AddSceneSettings(mainData, localID, objects);
    mainData.AddTarget(click->GetInstanceID(), 1, 2);
    mainData.AddTarget(builtin.font->GetInstanceID(), 2, builtin.fontLocalID);
    ObjectSetWriter sharedAssets0;
    auto* preload0 = static_cast<PreloadData*>(objects.New(PreloadData::kClassID));
    preload0->m_Assets.push_back(PPtr<Object>(click));
    sharedAssets0.Add(PreloadData::kLocalIDInSharedAssets, *preload0);
    sharedAssets0.Add(2, *click);

    // "level0": the AR scene over "sharedassets1.assets".
    ObjectSetWriter level0;
    int64_t levelLocalID = 1;
    SceneBuilder arScene(objects, level0, levelLocalID);
    MakeArScene(arScene, ui, ar, objects, options);
    arScene.AddAll();
    AddSceneSettings(level0, levelLocalID, objects);
    ObjectSetWriter sharedAssets1;
    auto* preload1 = static_cast<PreloadData*>(objects.New(PreloadData::kClassID));
    sharedAssets1.Add(PreloadData::kLocalIDInSharedAssets, *preload1);
    int64_t assetID = 2;
    for (Object* asset : ar.All())
    {
        preload1->m_Assets.push_back(PPtr<Object>(asset));
        level0.AddTarget(asset->GetInstanceID(), 1, assetID);
        sharedAssets1.Add(assetID++, *asset);
    }
    level0.AddTarget(builtin.font->GetInstanceID(), 2, builtin.fontLocalID);

    const bool written = !menu.Failed() && !arScene.Failed() &&
                         files.Write(mainData, "mainData", {"sharedassets0.assets", kBuiltinResourcesExternal}) &&
                         files.Write(sharedAssets0, "sharedassets0.assets") &&
                         files.Write(level0, "level0", {"sharedassets1.assets", kBuiltinResourcesExternal}) &&
                         files.Write(sharedAssets1, "sharedassets1.assets") && files.Write(builtinSet, kBuiltinResourcesFile) &&
                         WriteSampleFile(menuResource, AppendPathName(dataFolder, kMenuResource)) &&
                         WriteSampleFile(arResource, AppendPathName(dataFolder, kArResource));
    menu.RestoreFlags();
    arScene.RestoreFlags();
    if (!written)
        return false;

    const std::string touches = MakeTouchScript();
    std::ostringstream args;
    args << "-frames " << SampleAppRunFrames() << " -touches " << AppendPathName(bundlePath, "touches.txt") << " -screenshotframes ";
    const std::vector<SampleAppShot> shots = SampleAppShots();
    for (size_t i = 0; i < shots.size(); ++i)
        args << (i > 0 ? "," : "") << shots[i].frame << ':' << shots[i].name;
    args << '\n';
    const std::string argsText = args.str();
    return WriteSampleFile(std::vector<uint8_t>(touches.begin(), touches.end()), AppendPathName(bundlePath, "touches.txt")) &&
           WriteSampleFile(std::vector<uint8_t>(argsText.begin(), argsText.end()), AppendPathName(bundlePath, "run.args"));
}
