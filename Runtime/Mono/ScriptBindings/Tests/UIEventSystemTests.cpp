/*
 * Runs the managed case tables of the UI library, the AR kit and the app's scenes against small
 * test services, and checks their logs and step counters natively. The scripts drive each frame by
 * calling back into the Test functions, which are registered once per process and reach the
 * running fixture through gState. A frame goes BeginFrame, then the input setters, then EndInput,
 * which hands the gathered input over. SetUp installs managers, world, screen and message table,
 * and TearDown takes them away before the next test. The growth tests run a case at one size and
 * at twice it and compare counter differences, which unlike times don't vary with the machine.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Platform/ARTracking/KitSession.h"
#include "Platform/ARTracking/PluginLayer.h"
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Platform/Shell/SystemFonts.h"
#include "Platform/Shell/UrlOpener.h"
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedDestruction.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/ScriptObjects/ComponentSearch.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"
#include "Runtime/Testing/Scripting/ScriptsAddedScope.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRegistry.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasWalkSteps.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
// The camera platform and the screen manager both take their size from these two, so cameras and
// canvases agree on the screen.
constexpr int kUITestScreenWidth = 200;
constexpr int kUITestScreenHeight = 100;

// The screen as cameras see it. Preferences answer the caller's default, so no setting of the
// machine gets into a case.
class UITestScreen final : public ICameraPlatform
{
public:
    int GetScreenWidth() const override { return kUITestScreenWidth; }
    int GetScreenHeight() const override { return kUITestScreenHeight; }
    int GetDisplayCount() const override { return 1; }
    int GetPreferenceInt(const char*, int defaultValue) const override { return defaultValue; }
};

// The screen's DPI the cases set; 0, an unknown DPI, by default.
float gUITestScreenDpi = 0.0f;

// The screen as scripts and canvases see it. The DPI is read from the global at each call, so a
// case can change it after the manager was made.
class UITestScreenManager final : public FixedSizeScreenManager
{
public:
    UITestScreenManager() : FixedSizeScreenManager(kUITestScreenWidth, kUITestScreenHeight) {}
    float GetDPI() const override { return gUITestScreenDpi; }
};

// The factory is a plain function without arguments, so it can't be handed a fixture; the DPI
// reaches the manager through the global instead.
ScreenManager* MakeUITestScreenManager() { return new UITestScreenManager(); }

void TestSetScreenDpi(float dpi) { gUITestScreenDpi = dpi; }

// A clock that stands still until TestBeginFrame adds to it. It starts at 10 seconds rather than
// 0, and a case's timings are exact because nothing else moves it.
class UITestClock final : public IRealtimeClock
{
public:
    double GetTimeSinceStartup() override { return seconds; }
    double seconds = 10.0;
};

// The 3-D world of the raycaster cases: one collider per layer mask, and the length of the last ray.
class UITestWorld final : public IRaycast
{
public:
    // The mask must equal a stored one as a whole: a collider stored for mask 1 isn't found by a
    // ray with mask 3. The ray itself is ignored.
    bool Raycast(const Ray&, uint32_t layerMask, int, RaycastHit& hit, float distance) override
    {
        // Noted before the lookup, so a ray that hits nothing still leaves its length for the test
        // to read.
        lastDistance = distance;
        const auto found = colliders.find(layerMask);
        if (found == colliders.end())
            return false;
        hit.collider = found->second;
        // Each hit lies at the same distance, so a case can place its graphics before or behind 4
        // units.
        hit.distance = 4.0f;
        return true;
    }
    // Goes through Raycast, so the length is noted here too. It appends at most one hit and keeps
    // what the list already holds.
    void RaycastAll(const Ray& ray, uint32_t layerMask, int interaction, dynamic_array<RaycastHit>& hits, float distance) override
    {
        RaycastHit hit;
        if (Raycast(ray, layerMask, interaction, hit, distance))
            hits.push_back(hit);
    }
    // The object a case stored for the mask is answered as it is.
    Object* GetHitGameObject(const RaycastHit& hit) override { return hit.collider; }
    // Reports no hits and leaves the result array untouched.
    int BatchQuery(const BatchQuerySegment*, int, BatchQueryHit*, uint32_t, bool, QueryTriggerInteraction) override { return 0; }

    // Keyed by the complete mask value and not by single layers.
    std::map<uint32_t, Object*> colliders;
    float lastDistance = 0.0f;
};

// What the test scripts' input calls drive; one fixture at a time.
struct UITestInputState
{
    // SetUp makes these three managers and puts them in the engine's slots; TearDown empties or
    // gives back each slot before it destroys the manager.
    InputManager* input = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    // The time manager is given this clock's address, so the clock has to live until that manager
    // is destroyed.
    UITestClock clock;
    // Registered with the engine by address in SetUp and withdrawn in TearDown.
    UITestWorld world;
    // The touches gathered for the current frame; scripts don't see them until TestEndInput
    // publishes the list.
    std::vector<TouchRecord> touches;
    // The sprites and fonts the cases asked for, destroyed with the fixture.
    std::vector<Object*> assets;
};
// The internal calls carry no fixture, so they find its state here. Most of them use the pointer
// unchecked, which holds because cases run only between SetUp, which sets it, and TearDown, which
// clears it.
UITestInputState* gState = nullptr;

// Opens a frame. Time comes first so that the frame's delta is the step just asked for: from 10
// seconds, a step of 0.5 gives 10.5.
void TestBeginFrame(float seconds)
{
    gState->clock.seconds += seconds;
    gState->time->Update();
    // The old frame's input is closed before the setters of the new one run; closing it after them
    // would drop what they set.
    gState->input->EndFrame();
    // Only the gathering list is emptied here; the touches already published are replaced in
    // TestEndInput.
    gState->touches.clear();
}

// Sets pointer, wheel and left button together, so a drag has to repeat leftHeld as true in each
// frame: passing false is a release. Only vertical scrolling can be given.
void TestSetMouse(float x, float y, bool leftHeld, float scrollY)
{
    gState->input->mousePosition = Vector2f(x, y);
    gState->input->mouseScrollDelta = Vector2f(0.0f, scrollY);
    gState->input->SetKeyState(kFirstMouseButtonKey, leftHeld);
}

// Both changes fall into one frame, as with a click shorter than a frame, so the button is already
// up again when the event system looks.
void TestPressAndReleaseLeft()
{
    gState->input->SetKeyState(kFirstMouseButtonKey, true);
    gState->input->SetKeyState(kFirstMouseButtonKey, false);
}

void TestSetKey(int keyCode, bool held) { gState->input->SetKeyState(keyCode, held); }

// The position is stored twice and the movement stays zero; TestAppAddMovedTouch is the variant
// that carries a movement. Each call adds one finger to the frame.
void TestAddTouch(int fingerId, float x, float y, int phase)
{
    TouchRecord record;
    record.value = ScriptTouch{fingerId, x, y, x, y, 0.0f, 0.0f, 0.0f, 1, phase, 1.0f, 1.0f};
    gState->touches.push_back(record);
}

// Closes the gathering of input; it has to follow the setters and touches of the frame.
void TestEndInput()
{
    gState->input->ProcessInput(0.1f);
    // A frame without touches clears the published ones explicitly, otherwise the fingers of the
    // frame before would stay visible.
    if (gState->touches.empty())
        ClearFrameTouches();
    else
        PublishFrameTouches(gState->touches.data(), static_cast<int>(gState->touches.size()));
}

// Stands for the part of the player's frame just before rendering. ASSERT_NE is allowed here
// because the function returns void.
void TestUpdateCanvases()
{
    UI::CanvasRegistry* canvases = UI::GetCanvasRegistryPtr();
    ASSERT_NE(canvases, nullptr) << "the canvas class did not start";
    // The canvas rectangles come first, so whatever rebuilds in the second call measures itself
    // against the current sizes.
    canvases->UpdateCanvasRects();
    canvases->WillRenderCanvases();
}

// A running total that is not reset here, so a case has to read it before and after and take the
// difference.
int64_t TestAnnouncementVisits()
{
    return static_cast<int64_t>(Transform::GetAnnouncementVisitCount());
}

// An Animator on the object whose controller has the triggers a selectable fires by default.
void TestAddTriggerAnimator(ScriptingObjectPtr gameObjectObject)
{
    auto* gameObject = static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(gameObjectObject));
    // The clip is empty: the cases look at triggers and not at motion, but a state needs something
    // to play.
    AnimationClip* clip = AnimationClip::Create(GenericClipDescription());
    kinetra::ControllerDescription description;
    // Each trigger is a parameter known by the hash of its name and starts at 0, unset.
    // TestIsTriggerSet looks them up by the same hash.
    for (const char* trigger : {"Normal", "Highlighted", "Pressed", "Disabled"})
        description.parameters.push_back({Animator::StringToHash(trigger), kinetra::kTriggerType, 0.0f});
    // The smallest usable controller: one layer, one state machine and one state, whose only blend
    // tree has a single leaf.
    description.layers.emplace_back();
    kinetra::StateDescription& state = description.stateMachines.emplace_back().states.emplace_back();
    // Index 0 picks the one blend tree added on the next line, and its Leaf(0) picks the one clip
    // in the list given to Create.
    state.blendTreeIndices = {0};
    state.blendTrees.emplace_back().Leaf(0);
    AnimatorController* controller = AnimatorController::Create(description, {clip});
    // Kept before the component is added, so both objects are destroyed with the fixture even when
    // adding fails. The controller goes in ahead of the clip it uses because the list is destroyed
    // front to back.
    gState->assets.push_back(controller);
    gState->assets.push_back(clip);
    LabelledString error;
    // Adding goes through the engine's component rules and may be refused; the object then has no
    // Animator and TestIsTriggerSet answers false for it.
    auto* animator = static_cast<Animator*>(AddComponentWithRequirements(*gameObject, kClassAnimator, nullptr, &error));
    if (animator != nullptr)
        animator->SetRuntimeAnimatorController(controller);
}

// Whether the object's Animator has the trigger set.
bool TestIsTriggerSet(ScriptingObjectPtr gameObjectObject, ScriptingStringPtr name)
{
    auto* gameObject = static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(gameObjectObject));
    auto* animator = static_cast<Animator*>(gameObject->FindComponentByExactClass(kClassAnimator));
    // Stays false when the object has no Animator or the Animator no controller playable, so a
    // case can't tell those from a trigger that isn't set.
    bool value = false;
    // The trigger is only read and not consumed, so asking twice in a row gives the same answer.
    if (animator != nullptr && animator->GetOwnedControllerPlayable() != nullptr)
        animator->GetOwnedControllerPlayable()->GetBool(Animator::StringToHash(ScriptingStringToUtf8(name).c_str()), value);
    return value;
}

// The platform value scripts see; -1 gives back the build's own.
void TestSetPlatform(int platform)
{
    gRuntimePlatformForTests = platform;
}

void TestSetTimeScale(float scale)
{
    gState->time->SetTimeScale(scale);
}

// Steps the coroutines by hand, as no player loop runs here; a case that forgets this call sees
// its coroutines stand still.
void TestRunCoroutines()
{
    // Calls due at the start of the frame run ahead of those of the update, the order of a frame.
    // Delayed destruction has a mode of its own and isn't run here.
    gState->calls->Update(DelayedCallManager::kRunFrameStart);
    gState->calls->Update(DelayedCallManager::kRunUpdate);
}

// Scripts have masks as signed numbers. The cast keeps the bits, so -1, all layers, becomes
// 0xFFFFFFFF, the value Raycast looks up. A second call for the same mask replaces the first
// object.
void TestSetWorldHit(int mask, ScriptingObjectPtr collider)
{
    gState->world.colliders[static_cast<uint32_t>(mask)] = GetCachedPtrFromScriptingWrapper(collider);
}

// A sprite over part of a texture, as the sprite packer would leave it: `rect` in sprite pixels,
// its drawn part `textureRect` in texels, `offset` that part's place inside the rectangle.
ScriptingObjectPtr TestMakeSprite(ScriptingObjectPtr texture, const Rectf& rect, const Vector4f& border, float pixelsPerUnit,
                                  const Rectf& textureRect, const Vector2f& offset)
{
    // The sprite is filled in directly, without any packing being run, so a case can choose
    // rectangle, drawn part and offset freely.
    auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->SetRect(rect);
    sprite->SetBorder(border);
    sprite->SetPixelsToUnits(pixelsPerUnit);
    SpriteRenderData& data = sprite->GetWritableRenderData();
    // Only a reference to the texture is stored. The texture itself isn't added to the fixture's
    // assets, so it remains the case's own.
    data.texture = PPtr<Texture2D>(static_cast<Texture2D*>(GetCachedPtrFromScriptingWrapper(texture)));
    data.textureRect = textureRect;
    data.textureRectOffset = offset;
    // Both flags are set so that the sprite counts as packed by rectangle, in keeping with a drawn
    // part smaller than its whole rectangle.
    data.settingsRaw = kSpritePacked | kSpriteRectanglePacked;
    // The fixture destroys the sprite at its end; the wrapper handed to the script doesn't have
    // to.
    gState->assets.push_back(sprite);
    return GetOrCreateScriptingWrapper(sprite);
}

// The built-in "Arial.ttf" as the player's resources carry it: a dynamic font over the installed
// DejaVu Sans, its glyph texture under the given material.
ScriptingObjectPtr TestMakeBuiltinFont(ScriptingObjectPtr materialWrapper)
{
    // Uses the machine's own font file, so the case depends on DejaVu Sans being installed.
    plat::InstalledFont installed;
    std::string data;
    if (plat::MatchInstalledFont("DejaVu Sans", false, false, installed))
    {
        // Opened as binary because a font file is raw bytes, among them zeros and line ends that
        // mustn't be translated.
        std::ifstream file(installed.path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // One check for two failures: no matching font leaves the data empty, and so does a file that
    // can't be read. The script then gets null.
    if (data.empty())
        return nullptr;
    // The glyph texture: 256 by 256 with one byte of coverage a texel, which is all a glyph needs,
    // as the colour comes from the text.
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName("Arial.ttf");
    texture->InitTexture(256, 256, kTextureFormatAlpha8, 0, 1, -1, 0);
    auto* material = static_cast<Orlen::Material*>(GetCachedPtrFromScriptingWrapper(materialWrapper));
    // The glyph texture is bound to the caller's material, so text drawn with that material
    // samples the glyphs. The material stays the caller's and isn't destroyed with the fixture.
    material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->SetName("Arial.ttf");
    // The dynamic setting makes the font rasterise glyphs as they are asked for, instead of
    // carrying a fixed set.
    font->SetConvertCase(Font::kDynamicFontConvertCase);
    font->SetFontSize(16);
    font->SetFontNames({"Arial"});
    // Pointer and size are passed separately because the data contains zero bytes and can't be
    // treated as text.
    font->SetFontData(data.data(), data.size());
    font->SetTextureReference(PPtr<Texture>(texture));
    font->SetDefaultMaterial(PPtr<Orlen::Material>(material));
    // As if loaded: the embedded face opens and the glyph texture starts empty.
    font->AwakeAfterLoad(kAwakeLoadedFromFile);
    // The font is listed before its texture, so it is destroyed first and doesn't outlive what it
    // draws into.
    gState->assets.push_back(font);
    gState->assets.push_back(texture);
    return GetOrCreateScriptingWrapper(font);
}

// The AR cases' dataset (one poster, 0.2 by 0.15, written once per process) and their frames.
struct ArTestFeed
{
    // Poster and pushed frames come from the same target image, which is what lets the tracker
    // recognise the poster in them.
    ark::DatasetTarget poster = ark::MakeDatasetTarget({"Poster", 0.2f, 0.15f}, ark::MakeTargetImage(7, 640, 480));
    // Declared ahead of path, because members are initialised in the order of their declaration
    // and path is joined onto this folder.
    TemporaryFolder folder{"ar-cases"};
    std::string path = folder.Join("Posters.xml");
    // Goes up by one with each frame pushed, so no two frames of a process are made with the same
    // seed in the same way.
    uint32_t seed = 1;

    // Writes the dataset to disk, since the kit loads it by path. EXPECT is used because ASSERT
    // can't appear in a constructor.
    ArTestFeed()
    {
        ark::Dataset dataset;
        dataset.targets.push_back(poster);
        std::string error;
        EXPECT_TRUE(ark::SaveDataset(path, dataset, error)) << error;
    }
};

// Made at the first call and kept until the process ends, so the file is written once and the
// folder stays for all later AR cases. The seed therefore also runs on from one test to the next.
ArTestFeed& GetArTestFeed()
{
    static ArTestFeed feed;
    return feed;
}

// The first call also writes the file, so a path handed to a script already has its dataset behind
// it.
ScriptingStringPtr TestArDatasetPath() { return NewScriptingString(GetArTestFeed().path.c_str()); }

// Renders the poster as the camera would see it from the given distance and angles, and feeds the
// picture to the kit as its next camera frame.
void TestArPushView(float distance, float yaw, float pitch, float roll)
{
    ArTestFeed& feed = GetArTestFeed();
    // Camera, background and poster image share one size, 640 by 480; the camera's vertical field
    // of view is 50 degrees.
    const ark::CameraModel camera = ark::CameraModel::FromVerticalFieldOfView(640, 480, 50.0);
    cv::Mat frame = ark::RenderTargetFrame(feed.poster, ark::MakeViewPose(distance, yaw, pitch, roll), camera,
                                           ark::MakeBackground(3, 640, 480), {0.8, 3.0, feed.seed++});
    // The 3 is the number of channels a pixel. The script gets no answer, so a frame the kit
    // refuses is reported here as a failure of the running test.
    EXPECT_EQ(arPushScriptedFrame(frame.cols, frame.rows, 3, frame.data), 1);
}

bool TestArTorch() { return ark::GetKitSession().Torch(); }
int TestArFocusMode() { return ark::GetKitSession().FocusMode(); }
bool TestArHasCameraImage(int format)
{
    int width = 0, height = 0;
    // A null buffer of length 0 asks for the size alone. The width stays at 0 when the session has
    // no image in this format.
    ark::GetKitSession().CameraImage(format, nullptr, 0, width, height);
    return width > 0;
}

void TestArTurnScreen(int orientation) { GetScreenManagerPtr()->SetScreenOrientation(orientation); }

// Chooses the current camera by hand, because the drawing cases call their behaviours without a
// camera really rendering.
void TestArSetCurrentCamera(ScriptingObjectArg<Camera> camera)
{
    GetCameraRegistry().SetCurrentCamera(camera.GetNative());
}

// Answers how many immediate vertices were drawn since the last call, or -1 when the current
// device isn't the recording one. The -1 keeps a missing device apart from 0, nothing drawn.
int TestArTakeImmediateVertexCount()
{
    auto* device = dynamic_cast<RecordingGfxDevice*>(GetGfxDeviceUnchecked());
    if (device == nullptr)
        return -1;
    const int count = device->Count("ImmediateVertex");
    // Clearing the record makes each answer stand for its own stretch; without it the next count
    // would include this one.
    device->ClearCalls();
    return count;
}

// Runs only the delayed destructions that are due by the clock, so a case can step time first and
// then see which objects go.
void TestArRunDelayedDestruction() { gState->calls->Update(kDelayedDestructionMode); }

// The clip has no sound data; it serves the cases that need a clip to exist rather than to be
// heard.
ScriptingObjectPtr TestAppMakeClip()
{
    Object* clip = CreateObjectOfClass(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    return clip != nullptr ? GetOrCreateScriptingWrapper(clip) : nullptr;
}

// A wrapper without its native object raises an exception in the script instead of crashing the
// test.
void TestAppTagAsMainCamera(ScriptingObjectArg<GameObject> gameObject)
{
    GameObject* native = gameObject.GetNativeOrThrow();
    native->SetTagInternal(kMainCameraTag);
    native->UpdateActiveListMembership(); // tagged objects are looked up through the active lists
}

// Reading takes the request away, so it is reported once. Two requests made before a read count as
// one.
bool TestAppTakeQuitRequest()
{
    const bool requested = gState->input->quitRequested != 0;
    gState->input->quitRequested = 0;
    return requested;
}

// Unlike TestAddTouch this touch carries a movement and the time it took, 1/30 s, which is the
// frame step of the app's scene cases.
void TestAppAddMovedTouch(int fingerId, float x, float y, float dx, float dy)
{
    TouchRecord record;
    record.value = ScriptTouch{fingerId, x, y, x, y, dx, dy, 1.0f / 30.0f, 1, 1, 1.0f, 1.0f};
    gState->touches.push_back(record);
}

// Binds the functions above to the extern methods of the managed test classes. It runs at each
// SetUp but registers only the first time, since the runtime keeps the calls for the whole
// process.
void RegisterTestInputCalls()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The name is the managed class and method. The cast to a bare pointer drops the signature, so
    // argument types and their order have to match the managed declaration by hand; a mismatch
    // isn't caught by the compiler.
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::BeginFrame", reinterpret_cast<const void*>(&TestBeginFrame));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::SetMouse", reinterpret_cast<const void*>(&TestSetMouse));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::PressAndReleaseLeft", reinterpret_cast<const void*>(&TestPressAndReleaseLeft));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::SetKey", reinterpret_cast<const void*>(&TestSetKey));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::AddTouch", reinterpret_cast<const void*>(&TestAddTouch));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::EndInput", reinterpret_cast<const void*>(&TestEndInput));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::UpdateCanvases", reinterpret_cast<const void*>(&TestUpdateCanvases));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::AnnouncementVisits", reinterpret_cast<const void*>(&TestAnnouncementVisits));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::RunCoroutines", reinterpret_cast<const void*>(&TestRunCoroutines));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::SetTimeScale", reinterpret_cast<const void*>(&TestSetTimeScale));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::AddTriggerAnimator", reinterpret_cast<const void*>(&TestAddTriggerAnimator));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::SetPlatform", reinterpret_cast<const void*>(&TestSetPlatform));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::IsTriggerSet", reinterpret_cast<const void*>(&TestIsTriggerSet));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::SetWorldHit", reinterpret_cast<const void*>(&TestSetWorldHit));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::SetScreenDpi", reinterpret_cast<const void*>(&TestSetScreenDpi));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::MakeSprite", reinterpret_cast<const void*>(&TestMakeSprite));
    RegisterScriptingInternalCall("OrlenTests.UI.TestInput::MakeBuiltinFont", reinterpret_cast<const void*>(&TestMakeBuiltinFont));
    // The AR cases' calls, which reach the kit's session and the shared feed rather than the input
    // state.
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::DatasetPath", reinterpret_cast<const void*>(&TestArDatasetPath));
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::PushView", reinterpret_cast<const void*>(&TestArPushView));
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::Torch", reinterpret_cast<const void*>(&TestArTorch));
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::FocusMode", reinterpret_cast<const void*>(&TestArFocusMode));
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::HasCameraImage", reinterpret_cast<const void*>(&TestArHasCameraImage));
    // The calls of the app's scene cases.
    RegisterScriptingInternalCall("OrlenTests.UI.AppTestKit::MakeClip", reinterpret_cast<const void*>(&TestAppMakeClip));
    RegisterScriptingInternalCall("OrlenTests.UI.AppTestKit::TagAsMainCamera", reinterpret_cast<const void*>(&TestAppTagAsMainCamera));
    RegisterScriptingInternalCall("OrlenTests.UI.AppTestKit::TakeQuitRequest", reinterpret_cast<const void*>(&TestAppTakeQuitRequest));
    RegisterScriptingInternalCall("OrlenTests.UI.AppTestKit::AddMovedTouch", reinterpret_cast<const void*>(&TestAppAddMovedTouch));
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::TurnScreen", reinterpret_cast<const void*>(&TestArTurnScreen));
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::SetCurrentCamera", reinterpret_cast<const void*>(&TestArSetCurrentCamera));
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::TakeImmediateVertexCount", reinterpret_cast<const void*>(&TestArTakeImmediateVertexCount));
    RegisterScriptingInternalCall("OrlenTests.UI.ArTestKit::RunDelayedDestruction", reinterpret_cast<const void*>(&TestArRunDelayedDestruction));
}

// Hierarchy and transform messages reach scripts, canvases, their renderers and groups, as in the
// player, so graphics and masks hear of parents and sizes changing.
void BuildUIMessageTable()
{
    // Handlers are registered between creating the table and building it; the build at the end
    // works on what was registered, so a class added later wouldn't be covered.
    CreateMessageDispatchTable();
    MonoBehaviour::RegisterEngineMessageHandler();
    UI::Canvas::RegisterMessageHandlers();
    UI::CanvasRenderer::InitializeClass();
    UI::CanvasGroup::InitializeClass();
    BuildMessageDispatchTable();
}

// The UI library's event system on the embedded runtime, headless and frame by frame: an input
// manager, a stepped clock, the delayed calls that step coroutines, sorting layers whose IDs run
// against their order, a 3-D world the cases set and the engine's messages; the case tables make
// their scenes and read what the handlers noted.
class UIEventSystem : public testing::Test
{
protected:
    // Later steps rest on earlier ones: the calls and the message table exist before any object is
    // made, and gState is set before a script could call back.
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetUITestScriptImage() != nullptr) << "the UI test scripts did not open";
        RegisterTestInputCalls();
        BuildUIMessageTable();
        // The font class starts FreeType, as the player's class list does.
        Font::InitializeClass();
        // Opened before any case adds scripts, and closed in TearDown ahead of the assets.
        m_Scripts = std::make_unique<ScriptsAddedScope>();
        gState = &m_State;
        m_State.input = ObjectCast<InputManager>(CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kInputManagerSlot, m_State.input);
        m_State.time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_State.time->Reset();
        // The test clock goes in before ResetTime, so that time starts from its 10 seconds and not
        // from the machine's clock.
        m_State.time->SetRealtimeClock(&m_State.clock);
        m_State.time->ResetTime(false);
        SetManagerInSlot(kTimeManagerSlot, m_State.time);
        // The delayed calls and the tags may already have a manager, which is remembered here and
        // put back in TearDown. The input and time slots are simply emptied there.
        m_PreviousCalls = GetManagerFromSlot(kDelayedCallManagerSlot);
        m_State.calls = ObjectCast<DelayedCallManager>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kDelayedCallManagerSlot, m_State.calls);
        m_PreviousTags = GetTagManagerPtr();
        m_Tags = ObjectCast<TagManager>(CreateObjectOfClass(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->Reset();
        TagManager::SortingLayerList layers;
        // The position in the list is the drawing order: ID 20 lies at the bottom, then 0, then
        // 30, and 10 on top. Code that sorted by ID would get 0, 10, 20, 30, so it can't pass by
        // accident.
        for (uint32_t id : {20u, 0u, 30u, 10u})
        {
            // ID 0 is the layer named "Default"; the others are named after their ID, as in
            // "Layer20".
            const std::string name = id == 0 ? "Default" : "Layer" + std::to_string(id);
            layers.push_back(SortingLayerEntry{LabelledString(name.c_str()), id});
        }
        m_Tags->SetSortingLayers(layers);
        SetManagerInSlot(kTagManagerSlot, m_Tags);
        SetIRaycast(&m_State.world);
        m_PreviousPlatform = GetICameraPlatform();
        // The previous platform is kept first, because it is replaced by a member of this fixture
        // that is gone after the test.
        SetICameraPlatform(&m_Screen);
        m_PreviousScreenFactory = GetScreenManagerFactory();
        // The factory has to be in place before the next line, which makes the screen manager
        // through it.
        SetScreenManagerFactory(&MakeUITestScreenManager);
        CreateScreenManager();
        // Touches published by an earlier test would otherwise be seen in the first frame of this
        // one.
        ClearFrameTouches();
    }
    // Takes the services away roughly in the reverse order of SetUp. An object is unhooked before
    // it is destroyed, so the engine isn't left with a pointer to something gone.
    void TearDown() override
    {
        // A case may have pretended to be another platform and ended early on a failure, so the
        // build's own value is given back here and not left to the cases.
        gRuntimePlatformForTests = -1;
        ClearFrameTouches();
        // The manager made by the test factory goes before the old factory returns.
        ReleaseScreenManager();
        SetScreenManagerFactory(m_PreviousScreenFactory);
        // The DPI is a global, so it would carry over into the next test if it weren't set back to
        // unknown.
        gUITestScreenDpi = 0.0f;
        SetICameraPlatform(m_PreviousPlatform);
        SetIRaycast(nullptr);
        // The slot gets its old manager back first and only then is the test's own destroyed.
        SetManagerInSlot(kTagManagerSlot, m_PreviousTags);
        DestroyObject(m_Tags);
        SetManagerInSlot(kDelayedCallManagerSlot, m_PreviousCalls);
        DestroyObject(m_State.calls);
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DestroyObject(m_State.time);
        SetManagerInSlot(kInputManagerSlot, nullptr);
        DestroyObject(m_State.input);
        // Closes the script scope while the sprites, fonts and controllers that the scripts may
        // refer to still exist.
        m_Scripts.reset();
        // Destroyed in the order they were added, which puts a controller before its clip and a
        // font before its glyph texture. The list isn't emptied, as each test has a fixture object
        // of its own.
        for (Object* asset : m_State.assets)
            DestroyObject(asset);
        gState = nullptr;
        // Comes after the assets, because the fonts among them need their class and FreeType until
        // they are destroyed.
        Font::CleanupClass();
        // Last of all, since destroying the objects above may still send messages through the
        // table.
        DestroyMessageDispatchTable();
    }

    // Looks the case up in the UI test image, not in the default one. An empty answer means the
    // case passed, and any other text says what went wrong, which is why the tests compare with
    // "".
    static std::string RunCase(const char* className, const char* method)
    {
        return RunManagedCaseTable("OrlenTests.UI", className, method, GetUITestScriptImage());
    }

    // Held by pointer so that SetUp and TearDown decide when it opens and closes, not the
    // construction of the fixture.
    std::unique_ptr<ScriptsAddedScope> m_Scripts;
    UITestInputState m_State;
    // The engine holds this object's address between SetUp and TearDown.
    UITestScreen m_Screen;
    ICameraPlatform* m_PreviousPlatform = nullptr;
    ScreenManagerFactory m_PreviousScreenFactory = nullptr;
    TagManager* m_Tags = nullptr;
    TagManager* m_PreviousTags = nullptr;
    // Kept as the base manager type because it is only put back into its slot and not used.
    GameManager* m_PreviousCalls = nullptr;
};

TEST_F(UIEventSystem, PoolsCountTheirElementsAndRefuseEveryDoubleRelease)
{
    LogCapture log;
    EXPECT_EQ(RunCase("PoolCases", "PoolsCountWhatTheyMadeAndRefuseASecondRelease"), "");
    // Counted right after its own case, as the log is shared by the ones below.
    EXPECT_EQ(log.Count("Internal error. Trying to release an object that is already released to the pool."), 2)
        << "once on top and once deeper in the stack: " << log.Console();
    EXPECT_EQ(RunCase("PoolCases", "ScratchListsComeBackEmpty"), "");
    EXPECT_EQ(RunCase("PoolCases", "IndexedSetKeepsPositionsThroughEveryChange"), "");
}

TEST_F(UIEventSystem, DispatchReachesEveryEligibleHandlerAndLogsTheFailingOnes)
{
    LogCapture log;
    EXPECT_EQ(RunCase("DispatchCases", "EveryEligibleHandlerOfAnObjectRunsInComponentOrder"), "");
    EXPECT_EQ(log.Count("InvalidOperationException: Target failed in Click"), 1) << log.Console();
    int wrongRecords = 0;
    // find answers 0 only when the message begins with this text, so whatever follows the two type
    // names is left open. Each such message adds one.
    for (const std::string& message : log.Messages())
        wrongRecords += message.find("ArgumentException: Invalid type: OrlenEngine.UI.UIEventData passed to event expecting "
                                     "OrlenEngine.UI.UIPointerEventData") == 0;
    EXPECT_EQ(wrongRecords, 3) << "each of the three enabled click handlers refused base data: " << log.Console();
    EXPECT_EQ(RunCase("DispatchCases", "HierarchySendsReachTheNearestHandlerOnly"), "");
    EXPECT_EQ(RunCase("DispatchCases", "RecordsCheckTheirTypeAndKeepTheirState"), "");
}

TEST_F(UIEventSystem, TheEventSystemChoosesModulesSelectsAndSortsHits)
{
    EXPECT_EQ(RunCase("EventSystemCases", "TheModuleThatWantsInputIsChosenAndProcessesFromTheNextFrame"), "");
    EXPECT_EQ(RunCase("EventSystemCases", "ASecondSystemStaysIdleUntilEnabledWhileNoneIsCurrent"), "");
    // Opened only here, so messages of the two cases above don't enter the count.
    LogCapture log;
    EXPECT_EQ(RunCase("EventSystemCases", "SelectionSendsDeselectThenSelectAndRefusesANestedChange"), "");
    EXPECT_EQ(log.Count("Attempting to select A (OrlenEngine.GameObject) while another selection is still being made."), 1) << log.Console();
    EXPECT_EQ(RunCase("EventSystemCases", "HitsSortByCameraPrioritiesLayerValuesOrderDepthDistanceAndIndex"), "");
}

TEST_F(UIEventSystem, PhysicsRaycastersCastThroughTheirCameraWithTheFinalMask)
{
    EXPECT_EQ(RunCase("RaycasterCases", "CamerasGiveDepthMaskAndNoHitsWithoutOne"), "");
    EXPECT_EQ(RunCase("RaycasterCases", "TheQueryTakesTheFinalMaskAndTheWholeClipRange"), "");
    // Read between two cases, since the rays of the next one overwrite it.
    EXPECT_EQ(m_State.world.lastDistance, 50.0f) << "far minus near clip plane";
    EXPECT_EQ(RunCase("RaycasterCases", "HitsAppendNearestFirstNumberedFromTheListsCount"), "");
}

TEST_F(UIEventSystem, TheHoversCommonAncestorCostsTheBranchesDepths)
{
    EXPECT_EQ(RunCase("InputModuleCases", "TheCommonAncestorOfDeepBranchesCostsTheirDepths"), "");
}

TEST_F(UIEventSystem, TheStandaloneModuleTurnsMouseAndKeysIntoEvents)
{
    // The cases of one test share fixture and clock: time runs on from one case to the next, so a
    // case has to measure from where it starts and not from 10 seconds.
    EXPECT_EQ(RunCase("InputModuleCases", "DirectionsHaveADeadZoneAndFavourTheVerticalOnTies"), "");
    EXPECT_EQ(RunCase("InputModuleCases", "ClicksNeedOneTargetAndCountPressesInsideTheWindow"), "");
    EXPECT_EQ(RunCase("InputModuleCases", "DragsBeginAtTheThresholdAndADragElsewhereReleasesThePress"), "");
    EXPECT_EQ(RunCase("InputModuleCases", "NavigationGoesToTheSelectionAndRepeatsOnTheClock"), "");
}

TEST_F(UIEventSystem, TheTouchModuleTapsFingerByFinger)
{
    EXPECT_EQ(RunCase("TouchModuleCases", "ATapEntersPressesClicksAndLeavesInOrder"), "");
    EXPECT_EQ(RunCase("TouchModuleCases", "FingersAreIndependentAndSlidingOffCancelsTheClick"), "");
    EXPECT_EQ(RunCase("TouchModuleCases", "AFinishedTapLeavesNoHoverBehind"), "");
}

TEST_F(UIEventSystem, TriggersRaiseTheEntriesOfTheEventsKind)
{
    EXPECT_EQ(RunCase("EventTriggerCases", "EntriesOfTheKindFireInListOrder"), "");
}

TEST_F(UIEventSystem, SelectableControlsShowTheirStateAndNavigate)
{
    EXPECT_EQ(RunCase("ColorBlockCases", "DefaultsAreTheEightBitColoursAndSettersStoreAnything"), "");
    EXPECT_EQ(RunCase("SelectableCases", "PointerAndSelectionChooseTheStateAndEachStateItsTint"), "");
    EXPECT_EQ(RunCase("SelectableCases", "APressWithoutNavigationLooksPressedButSelectsNothing"), "");
    EXPECT_EQ(RunCase("SelectableCases", "CanvasGroupsAllowUpToTheFirstThatIgnoresItsParents"), "");
    EXPECT_EQ(RunCase("SelectableCases", "NavigationFindsTheNearestAheadByScore"), "");
    EXPECT_EQ(RunCase("SelectableCases", "SpriteSwapAndAnimationTransitionsShowTheState"), "");
}

TEST_F(UIEventSystem, ButtonsClickAndTogglesFlipWithinTheirGroups)
{
    EXPECT_EQ(RunCase("ButtonCases", "OnlyThePrimaryButtonOfAUsableButtonClicks"), "");
    // Real time here is still the test clock, so the fade moves only as the case steps its frames.
    EXPECT_EQ(RunCase("ButtonCases", "ASubmitShowsPressedForTheFadeInRealTime"), "");
    EXPECT_EQ(RunCase("ToggleCases", "AGroupKeepsOneOnUnlessItAllowsSwitchingOff"), "");
    EXPECT_EQ(RunCase("ToggleCases", "ClicksFlipOnlyWithThePrimaryButtonOfAUsableToggle"), "");
}

// Toggles by the thousand in one group, as a list of options loads and is torn down: twice the
// toggles cost at most 2.5 times the searches of the group's members and of the listed controls.
TEST_F(UIEventSystem, ManyTogglesJoinAndLeaveTheirGroupInStepsLinearInThem)
{
    LogCapture log;
    EXPECT_EQ(RunCase("ToggleCases", "ManyTogglesJoinAndLeaveAGroupInStepsLinearInThem"), "") << log.Console();
}

TEST_F(UIEventSystem, SlidersAndScrollbarsHoldTheirValuesAndFollowThePointer)
{
    EXPECT_EQ(RunCase("SliderCases", "ValuesClampRoundAndReportRealChangesOnly"), "");
    EXPECT_EQ(RunCase("SliderCases", "APressOnTheHandleKeepsTheValueAndOnTheTrackJumps"), "");
    EXPECT_EQ(RunCase("SliderCases", "MovesAlongTheAxisStepTheValueAndAFilledImageKeepsItsAnchors"), "");
    EXPECT_EQ(RunCase("ScrollbarCases", "StepsQuantiseWhatIsReadAndTheChangeTestComparesTheStoredValue"), "");
    EXPECT_EQ(RunCase("ScrollbarCases", "PressingBesideTheHandlePagesEachFrameUntilItIsUnderThePointer"), "");
    EXPECT_EQ(RunCase("ScrollbarCases", "DragsMoveTheHandleUnlessItFillsTheBar"), "");
}

TEST_F(UIEventSystem, InputFieldsValidateEditAndTakeTheKeyboardsText)
{
    EXPECT_EQ(RunCase("InputFieldCases", "PresetsSetFourSettingsAndOwnSettingsMakeThemCustom"), "");
    EXPECT_EQ(RunCase("InputFieldCases", "ValidatorsAcceptTheirCharacters"), "");
    EXPECT_EQ(RunCase("InputFieldCases", "AShorterTextMovesTheCaretAndReportsOnce"), "");
    // The platform a case sets stays set for the cases after it in this test, until another case
    // changes it or TearDown gives back the build's own.
    EXPECT_EQ(RunCase("InputFieldCases", "KeysEditInPlaceOnADesktopPlatform"), "");
    EXPECT_EQ(RunCase("InputFieldCases", "EscapeRestoresTheTextAtActivationAndEndsTheEdit"), "");
    EXPECT_EQ(RunCase("InputFieldCases", "TheKeyboardsTextIsCutToTheLimitAndWrittenBack"), "");
    EXPECT_EQ(RunCase("InputFieldCases", "TheLabelShowsTheSliceAroundTheCaretAndTheCaretObjectWhenNeeded"), "");
    EXPECT_EQ(RunCase("InputFieldCases", "OnTheHandheldPlatformTheKeyboardShowsTheTextInstead"), "");
    EXPECT_EQ(RunCase("InputFieldCases", "ANewlineOnTheKeyboardOfASubmitFieldEndsTheEdit"), "");
    EXPECT_EQ(RunCase("InputFieldCases", "ADragOutsideASingleLineFieldExtendsTheSelectionOnTheClock"), "");
}

TEST_F(UIEventSystem, DropdownsOpenTheirListAndTheFactoryBuildsEveryControl)
{
    EXPECT_EQ(RunCase("DropdownCases", "TheIndexClampsAndReportsOnlyChanges"), "");
    EXPECT_EQ(RunCase("DropdownCases", "TheListOpensFromTheTemplateAndGoesAfterItsFade"), "");
    EXPECT_EQ(RunCase("DropdownCases", "AListThatWouldLeaveTheCanvasOpensMirrored"), "");
    LogCapture log;
    EXPECT_EQ(RunCase("DropdownCases", "ATemplateWithoutAnItemToggleNeverOpens"), "");
    // Only the stable part of the message is matched, and exactly one message is expected for the
    // refused template.
    EXPECT_EQ(log.CountContaining("The dropdown template is not valid"), 1) << log.Console();
    EXPECT_EQ(RunCase("ControlFactoryCases", "TheTreesHaveTheirPartsAndTextsUnderOneName"), "");
}

TEST_F(UIEventSystem, ScrollRectsDragScrollSpringBackAndDriveTheirBars)
{
    EXPECT_EQ(RunCase("ScrollRectCases", "DragsFollowThePointerAndPastTheEdgeByTheRubberBand"), "");
    EXPECT_EQ(RunCase("ScrollRectCases", "InertiaDecaysByTheRateAndStopsBelowOneUnit"), "");
    EXPECT_EQ(RunCase("ScrollRectCases", "TheWheelAndTheNormalisedPositionMoveTheContent"), "");
    EXPECT_EQ(RunCase("ScrollRectCases", "BarsFollowTheContentHideWhenNotNeededAndTheViewStaysTheFirst"), "");
}
} // namespace

namespace
{
TEST_F(UIEventSystem, TheRebuildRegistryRunsLayoutByDepthThenClippingThenGraphics)
{
    // One log covers the four cases, so each count is a total up to that line and is read before a
    // later case could add to it.
    LogCapture log;
    EXPECT_EQ(RunCase("RebuildRegistryCases", "LayoutRunsRootFirstThenGraphicsInQueueOrder"), "") << log.Console();
    EXPECT_EQ(RunCase("RebuildRegistryCases", "AGraphicQueuedDuringTheGraphicStagesIsRefused"), "") << log.Console();
    EXPECT_EQ(log.CountContaining("Trying to add refused for graphic rebuild while we are already inside a graphic rebuild loop."), 1)
        << log.Console();
    EXPECT_EQ(RunCase("RebuildRegistryCases", "DestroyedElementsAreDroppedAndAFailingRebuildStopsNoOther"), "") << log.Console();
    // The failing rebuild must be logged once and must not stop the case, which still answers ""
    // on the line above.
    EXPECT_EQ(log.CountContaining("thrower failed to lay out"), 1) << log.Console();
    EXPECT_EQ(RunCase("RebuildRegistryCases", "ClippingRunsInEveryUpdateAndTheFlagsComeDownWhenANoticeThrows"), "") << log.Console();
}

TEST_F(UIEventSystem, TheLayoutSortWorksOutEachDepthOnce)
{
    EXPECT_EQ(RunCase("RebuildRegistryCases", "TheLayoutSortReadsEachDepthOnce"), "");
}

TEST_F(UIEventSystem, TweensMoveTheirChannelsFrameByFrameOneAtATime)
{
    LogCapture log;
    EXPECT_EQ(RunCase("TweenCases", "ChannelsMoveAsTheirModeSays"), "");
    EXPECT_EQ(RunCase("TweenCases", "ARoutineStepsByTheFramesDeltaAndDeliversTheEndTwice"), "");
    EXPECT_EQ(RunCase("TweenCases", "ADriverRunsOneTweenAtATimeAndFinishesAtOnceOnAnInactiveHost"), "") << log.Console();
    // The missing host component is reported once and doesn't raise an exception in the case.
    EXPECT_EQ(log.Count("A tween was started without a component to run it on."), 1) << log.Console();
    EXPECT_EQ(RunCase("SetterCases", "SettersReportOnlyRealChanges"), "");
}

TEST_F(UIEventSystem, GraphicsDirtyRegenerateFadeAndFilterRaycasts)
{
    LogCapture log;
    EXPECT_EQ(RunCase("GraphicCases", "MarksDirtyOnlyWhatAChangeTouches"), "") << log.Console();
    EXPECT_EQ(RunCase("GraphicCases", "TheGeometryFollowsTheRectangle"), "") << log.Console();
    EXPECT_EQ(RunCase("GraphicCases", "FadesChangeOnlyTheRenderersColour"), "") << log.Console();
    EXPECT_EQ(RunCase("GraphicCases", "RaycastsNeedEveryFilterAboveToAccept"), "") << log.Console();
    EXPECT_EQ(RunCase("GraphicCases", "GraphicsKeepTheirCanvasAndItsSet"), "") << log.Console();
    EXPECT_EQ(RunCase("RawImageCases", "TheRawImageShowsItsTexturePart"), "") << log.Console();
}

// Searches up the parents and the canvases' own walks, together: a chain twice as long costs at
// most 2.5 times as many steps.
TEST_F(UIEventSystem, AChainOfGraphicsFindsItsCanvasesInStepsLinearInIt)
{
    LogCapture log;
    // The two counters are added up, because work moved from one kind of walk to the other would
    // otherwise look like a saving.
    const auto steps = [] { return GetParentSearchVisitCount() + UI::GetCanvasWalkStepCount(); };
    // The counters run on through the process, so the cost of a case is the difference around it.
    uint64_t before = steps();
    EXPECT_EQ(RunCase("GraphicCases", "AChainOf200GraphicsFindsItsCanvases"), "") << log.Console();
    const uint64_t small = steps() - before;
    // Read anew, so the steps of the smaller chain aren't counted into the larger one.
    before = steps();
    EXPECT_EQ(RunCase("GraphicCases", "AChainOf400GraphicsFindsItsCanvases"), "") << log.Console();
    const uint64_t large = steps() - before;
    // With no steps at all the bound below would hold trivially, for instance if the counters had
    // stopped counting.
    EXPECT_GT(small, 0u);
    // The same as large <= 2.5 * small, in whole numbers. With 1,000 steps for 200 levels, 400
    // levels may take 2,500; steps growing with the square would need about 4,000 and fail.
    EXPECT_LE(large * 2, small * 5) << small << " steps for 200 levels, " << large << " for 400 (" << GetParentSearchVisitCount() << " parent, "
                                    << UI::GetCanvasWalkStepCount() << " canvas)";
}

TEST_F(UIEventSystem, VertexStreamsAndMeshEffectsBuildTheGeometry)
{
    LogCapture log;
    EXPECT_EQ(RunCase("VertexCases", "TheBuilderKeepsStreamsInStepAndWritesMeshes"), "") << log.Console();
    EXPECT_EQ(RunCase("VertexCases", "EffectsCopyTheGeometryAndARefusedMeshStopsNoOtherGraphic"), "") << log.Console();
    // One graphic goes past the vertex limit and is refused with one message, while the others
    // still get their meshes.
    EXPECT_EQ(log.CountContaining("Mesh can not have more than 65000 vertices"), 1) << log.Console();
}
} // namespace

namespace
{
TEST_F(UIEventSystem, StencilMasksShareCountedVariantsAndRectMasksClipAndCull)
{
    LogCapture log;
    EXPECT_EQ(RunCase("MaskingCases", "MasksAndMaskedGraphicsShareTheirStencilVariants"), "") << log.Console();
    EXPECT_EQ(RunCase("MaskingCases", "NestedMasksTakeOneBitEachUpToEight"), "") << log.Console();
    // At least one message: the case may reach the limit more than once, and the number of times
    // isn't part of the rule.
    EXPECT_GE(log.Count("Attempting to use a stencil mask with depth > 8"), 1) << log.Console();
    EXPECT_EQ(RunCase("MaskingCases", "AMaterialWithoutStencilPropertiesDrawsUnmasked"), "") << log.Console();
    EXPECT_EQ(log.Count("Material Plain doesn't have _Stencil property"), 1) << log.Console();
    EXPECT_EQ(RunCase("MaskingCases", "RectanglesIntersectTouchOrMiss"), "") << log.Console();
    EXPECT_EQ(RunCase("MaskingCases", "RectMasksClipToTheirChainAndCullWhatLiesOutside"), "") << log.Console();
    EXPECT_EQ(RunCase("MaskChangeCases", "ClipParentsAndDepthsFollowEveryChangeAtOnce"), "") << log.Console();
}

// A rect mask on every level of a chain: the searches up the parents for the masks' canvases, at
// every clipping pass, grow no faster than the chain; and each mask's rectangle is taken into the
// canvas once a pass.
TEST_F(UIEventSystem, NestedRectMasksClipInStepsLinearInTheirChain)
{
    LogCapture log;
    uint64_t before = GetParentSearchVisitCount();
    EXPECT_EQ(RunCase("NestedRectMaskCases", "NestedRectMasksOf100ClipToTheirChains"), "") << log.Console();
    const uint64_t small = GetParentSearchVisitCount() - before;
    before = GetParentSearchVisitCount();
    EXPECT_EQ(RunCase("NestedRectMaskCases", "NestedRectMasksOf200ClipToTheirChains"), "") << log.Console();
    const uint64_t large = GetParentSearchVisitCount() - before;
    // The bound of 2.5 times again: twice the levels may cost a little more than twice the
    // searches, but not four times.
    EXPECT_LE(large * 2, small * 5) << small << " parent searches for 100 levels, " << large << " for 200";
    EXPECT_EQ(RunCase("NestedRectMaskCases", "NestedRectMasksTakeEachRectangleIntoTheCanvasOnceAPass"), "") << log.Console();
}

// The component searches (objects looked at, result slots written) of masked shapes at a size
// and at twice it: a list under one mask switched on after its items, and chains with a graphic
// and a mask on every level, switched on as a stored scene is, moved, and a mask switched off and
// on again.
TEST_F(UIEventSystem, MaskedListsAndChainsSearchInStepsLinearInThem)
{
    LogCapture log;
    // One row for each shape. The two names are the cases at the given size and at twice it, so a
    // new row needs a managed case for both.
    const struct
    {
        const char* small;
        const char* large;
        int size;
        const char* unit;
    } shapes[] = {
        {"ARectMaskedListOf500", "ARectMaskedListOf1000", 500, "items under a RectMask2D"},
        {"AStencilMaskedListOf500", "AStencilMaskedListOf1000", 500, "items under a Mask"},
        {"AChainOf200Images", "AChainOf400Images", 200, "levels with a graphic"},
        {"AChainOf200RectMasks", "AChainOf400RectMasks", 200, "levels with a graphic and a RectMask2D"},
        {"AChainOf200Masks", "AChainOf400Masks", 200, "levels with a graphic and a Mask"},
    };
    for (const auto& shape : shapes)
    {
        // Both running totals are read together: objects looked at first, result slots written
        // second.
        const auto counts = [] { return std::make_pair(GetComponentSearchVisitCount(), GetResultListSlotWriteCount()); };
        auto before = counts();
        EXPECT_EQ(RunCase("MaskShapeCases", shape.small), "") << log.Console();
        auto after = counts();
        const uint64_t smallVisits = after.first - before.first;
        const uint64_t smallSlots = after.second - before.second;
        // Taken again after the small case, so the differences below belong to the large case
        // alone.
        before = counts();
        EXPECT_EQ(RunCase("MaskShapeCases", shape.large), "") << log.Console();
        after = counts();
        // A shape that searched nothing would satisfy any growth bound, so the small case must
        // have looked at something.
        EXPECT_GT(smallVisits, 0u) << shape.unit;
        // The two measures are checked apart: a search can visit few objects and still write far
        // too many slots, or the other way round.
        ExpectStepsGrowLinearly(smallVisits, after.first - before.first, shape.size, shape.unit, "objects searched");
        ExpectStepsGrowLinearly(smallSlots, after.second - before.second, shape.size, shape.unit, "result slots written");
    }
    EXPECT_EQ(RunCase("MaskShapeCases", "AChainOfRectMasksClipsInRectanglesLinearInIt"), "") << log.Console();
}

// A pooled list filled by one search over 2,000 children, then used for each child's own search:
// each of those costs what it finds, not the list's capacity.
TEST_F(UIEventSystem, APooledListKeepsNoCostOfItsLargestSearch)
{
    LogCapture log;
    const uint64_t before = GetResultListSlotWriteCount();
    EXPECT_EQ(RunCase("MaskShapeCases", "ScratchListsSearchedOftenAfterOneLargeSearch"), "") << log.Console();
    // Ten slot writes a child, 20,000 in all. If each child's search cleared the 2,000 slots left
    // by the large one, the 2,000 searches would write 4,000,000.
    EXPECT_LE(GetResultListSlotWriteCount() - before, 10u * 2000u);
}

TEST_F(UIEventSystem, RectMasksHoldManyClippablesInTheOrderTheyCame)
{
    LogCapture log;
    EXPECT_EQ(RunCase("NestedRectMaskCases", "ManyClippablesComeAndGoInStepsLinearInThem"), "") << log.Console();
    // A faster way of holding the members must not change the order in which they are clipped, so
    // it is checked beside the cost.
    EXPECT_EQ(RunCase("NestedRectMaskCases", "ClippablesAreClippedInTheOrderTheyCame"), "") << log.Console();
}

TEST_F(UIEventSystem, LeavingADeepHoverChainCostsItsDepth)
{
    LogCapture log;
    EXPECT_EQ(RunCase("InputModuleCases", "LeavingADeepBranchCostsItsDepth"), "") << log.Console();
}

TEST_F(UIEventSystem, TheGraphicRaycasterHitsWhatIsDrawnFacingAndUnblocked)
{
    LogCapture log;
    EXPECT_EQ(RunCase("GraphicRaycasterCases", "OverlayHitsAreDrawnSwitchedOnAndFacing"), "") << log.Console();
    EXPECT_EQ(RunCase("GraphicRaycasterCases", "WorldHitsLieInFrontOfTheCameraAndOfBlockingColliders"), "") << log.Console();
}
} // namespace

namespace
{
TEST_F(UIEventSystem, LayoutRebuildsRunFromTheRootOfTheActiveGroupChain)
{
    LogCapture log;
    EXPECT_EQ(RunCase("LayoutRebuildCases", "RebuildsStartAtTheTopOfTheActiveGroupChain"), "") << log.Console();
    // The hierarchy changes between two requests here, so a root remembered from the first must
    // not be used for the second.
    EXPECT_EQ(RunCase("LayoutRebuildCases", "ALaterRequestFindsTheRootAsTheChainIsNow"), "") << log.Console();
}

// A chain of groups (with fitters or not) loaded top down and torn down deepest first: each
// request's climb to its root stops at a group climbed from before, so twice the chain costs at
// most 2.5 times the parent reads.
TEST_F(UIEventSystem, AChainOfGroupsFindsItsLayoutRootsInStepsLinearInIt)
{
    LogCapture log;
    EXPECT_EQ(RunCase("LayoutRebuildCases", "AChainOfGroupsFindsItsRootInStepsLinearInIt"), "") << log.Console();
    // Matches both "Error" and "error", so a failure logged under either spelling is caught even
    // though the case itself passed.
    EXPECT_EQ(log.CountContaining("rror"), 0) << log.Console();
}

// A chain of images with vertical groups whose first layout moves every level, each several
// times: a move passed down is announced once to each transform below, so twice the chain reaches
// at most 2.5 times the transforms.
TEST_F(UIEventSystem, AChainOfImageGroupsLaysOutWithAnnouncementsLinearInIt)
{
    LogCapture log;
    EXPECT_EQ(RunCase("LayoutRebuildCases", "AChainOfImageGroupsLaysOutWithAnnouncementsLinearInIt"), "") << log.Console();
    EXPECT_EQ(log.CountContaining("rror"), 0) << log.Console();
}
} // namespace

namespace
{
TEST_F(UIEventSystem, LayoutSizesResolveByPriorityAndGroupsAndFittersPlaceByThem)
{
    LogCapture log;
    EXPECT_EQ(RunCase("LayoutSizeCases", "TheHighestPriorityWinsThenTheLargestValue"), "") << log.Console();
    EXPECT_EQ(RunCase("LayoutSizeCases", "ElementChangesRelayTheirGroup"), "") << log.Console();
    EXPECT_EQ(RunCase("LayoutGroupCases", "LinearGroupsShareShortfallAndSurplus"), "") << log.Console();
    EXPECT_EQ(RunCase("LayoutGroupCases", "TheCrossAxisTakesTheInnerSizeWithinMinimumAndMaximum"), "") << log.Console();
    EXPECT_EQ(RunCase("LayoutGroupCases", "GridsCountCellsAndPlaceThemFromTheStartCorner"), "") << log.Console();
    EXPECT_EQ(RunCase("LayoutGroupCases", "DegenerateGridsStillPlaceEveryChild"), "") << log.Console();
    EXPECT_EQ(RunCase("LayoutFitterCases", "ContentFittersTakeTheirObjectsSizes"), "") << log.Console();
    EXPECT_EQ(RunCase("LayoutFitterCases", "AspectFittersKeepTheRatio"), "") << log.Console();
    // Covers all eight cases above, as they share one log.
    EXPECT_EQ(log.CountContaining("rror"), 0) << log.Console();
}
} // namespace

namespace
{
TEST_F(UIEventSystem, ImagesStretchSliceTileAndFillTheirSprite)
{
    LogCapture log;
    EXPECT_EQ(RunCase("ImageMeshCases", "StretchedAndNineSliceMeshes"), "") << log.Console();
    EXPECT_EQ(RunCase("ImageMeshCases", "TiledMeshesRepeatTheCentreAndStopAtTheVertexLimit"), "") << log.Console();
    EXPECT_EQ(RunCase("ImageMeshCases", "FilledMeshesCutLinearlyAndRadially"), "") << log.Console();
    EXPECT_EQ(RunCase("ImagePropertyCases", "FixUpsSettersAndSizes"), "") << log.Console();
    // Read before the alpha case, which provokes a refusal on purpose.
    EXPECT_EQ(log.CountContaining("rror"), 0) << log.Console();
    EXPECT_EQ(RunCase("ImagePropertyCases", "TheAlphaHitTestSamplesTheShownSprite"), "") << log.Console();
    // The text stops at the opening quote, so the name of the texture and what follows it are left
    // open.
    EXPECT_EQ(log.CountContaining("The image's alpha hit test cannot read its sprite's texture. Texture '"), 1) << log.Console();
}
} // namespace

namespace
{
TEST_F(UIEventSystem, TextsLayOutThroughTheBuiltinFontAndFollowItsTexture)
{
    LogCapture log;
    EXPECT_EQ(RunCase("TextCases", "SettersMarkOnlyWhatChanges"), "") << log.Console();
    EXPECT_EQ(RunCase("TextCases", "FontSettingsStartFromTheirDefaultsAndClampAfterLoading"), "") << log.Console();
    EXPECT_EQ(RunCase("TextCases", "GlyphQuadsComeFromTheGeneratorInCanvasUnits"), "") << log.Console();
    // Runs in the same log as the three cases before it, so the check below covers messages from
    // any of the four.
    EXPECT_EQ(RunCase("TextCases", "FontTextureRebuildsReachOnlyTheRebuiltFontsTexts"), "") << log.Console();
    EXPECT_EQ(log.CountContaining("rror"), 0) << "a rebuild mid-update is done in place, not queued: " << log.Console();
}

TEST_F(UIEventSystem, CanvasScalersSetTheRootCanvasScaleAndOffsetsLiveInTheirRecord)
{
    LogCapture log;
    EXPECT_EQ(RunCase("CanvasScalerCases", "ScreenSizesPickTheScaleFactor"), "") << log.Console();
    EXPECT_EQ(RunCase("RectOffsetCases", "OffsetsLiveInTheirNativeRecord"), "") << log.Console();
}

TEST_F(UIEventSystem, APhysicalSizeScalerTakesItsFallbackForAScreenDpiThatIsNotAPositiveNumber)
{
    LogCapture log;
    // The case sets the DPI through TestSetScreenDpi; the screen manager reads it at each call, so
    // no new manager is needed for each value.
    EXPECT_EQ(RunCase("CanvasScalerCases", "PhysicalSizeTakesTheFallbackForAScreenDpiThatIsNotAPositiveNumber"), "") << log.Console();
}

TEST_F(UIEventSystem, AScalersStoredSettingsItCannotUseTakeTheirDefaultsWithOneMessageEach)
{
    LogCapture log;
    EXPECT_EQ(RunCase("CanvasScalerCases", "StoredSettingsTheScalerCannotUseTakeTheirDefaults"), "") << log.Console();
    // The whole log is compared with the list, so an extra message, a missing one or another order
    // fails as well. The infinities and NaN have to appear in exactly this spelling.
    const std::string named = "CanvasScaler 'Canvas' has corrupt stored data (";
    // One a damaged row of the case's table, in its order; none for its sound rows or its frames.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  named + "a scale factor of 0); it takes 1.",
                                  named + "a scale factor of -1); it takes 1.",
                                  named + "a scale factor of NaN); it takes 1.",
                                  named + "a scale factor of 1E+30); it takes 1.",
                                  named + "a fallback DPI of 0); it takes 96.",
                                  named + "a fallback DPI of -Infinity); it takes 96.",
                                  named + "a default sprite DPI of Infinity); it takes 96.",
                                  named + "an unknown scale mode 99); it takes FixedPixelSize.",
                                  named + "an unknown screen match mode 99); it takes LogBlend.",
                                  named + "an unknown physical unit -1); it takes Points.",
                              }));
}
} // namespace

// The AR kit's managed side and the app's AR scene scripts, on the kit's scripted feed.
TEST_F(UIEventSystem, TheArKitReportsStartUpAndStartsAndTheCameraOptionsApplyOnce)
{
    LogCapture log;
    EXPECT_EQ(RunCase("ArKitCases", "StartUpErrorsReachEveryCallbackAndLateOnesAtOnce"), "");
    // Counts in this log add up over the cases; the same text is counted again further down.
    EXPECT_EQ(log.Count("AR start-up error: The camera setting names no known camera."), 2) << log.Console();
    EXPECT_EQ(RunCase("ArKitCases", "AFeedRefusedAtStartUpIsNoFeedNamingNoCamera"), "");
    EXPECT_EQ(log.CountContaining("AR start-up failed (-2): image sequence: none of the 1 images in "), 1) << log.Console();
    EXPECT_EQ(log.CountContaining("is neither a PNG nor a JPEG image"), 1) << "the refusal names the file, once: " << log.Console();
    // Still 2, the total from the first case: the refused feed added no message about the camera.
    EXPECT_EQ(log.Count("AR start-up error: The camera setting names no known camera."), 2) << "not after the refusal: " << log.Console();
    EXPECT_EQ(RunCase("ArKitCases", "ADatasetNameThatIsNotUtf8IsSaidWithItsBytesEscaped"), "");
    // The doubled backslash puts the characters \xFF into the expected text rather than the byte
    // itself. The byte FF can't occur in UTF-8, so the name has to be escaped before it is logged.
    EXPECT_EQ(log.Count("AR start-up failed (-5): dataset: target 'Post\\xFFer' has no data"), 1) << log.Console();
    EXPECT_EQ(RunCase("ArKitCases", "StartedCallbacksRunAtEachStartAndTheCameraOptionsOnlyAtTheFirst"), "");
    EXPECT_EQ(log.Count("Toggle torch on succeeded"), 2) << "the first start and the first toggle: " << log.Console();
    EXPECT_EQ(RunCase("ArKitCases", "NoPixelFormatSetsOnlyTorchAndFocus"), "");
    EXPECT_EQ(RunCase("ArKitCases", "DisablingTheBehaviourStopsTheSessionAndEnablingStartsItAgain"), "");
    // The kit is shared by the whole process, so a session left running would reach into the next
    // test.
    EXPECT_EQ(arIsInitialized(), 0) << "each case's camera shuts the kit down";
}

TEST_F(UIEventSystem, TheArKitWritesEachFramesStatusAndPoseIntoTheTrackables)
{
    // The frames come from TestArPushView, rendered from poses the case chose, so the poses the
    // kit reports can be compared with them.
    EXPECT_EQ(RunCase("ArKitCases", "TrackablesTakeTheirStatusAndPoseEachFrame"), "");
}

TEST_F(UIEventSystem, ArTrackableHandlersSwitchTheComponentsBelowTheirTarget)
{
    LogCapture log;
    EXPECT_EQ(RunCase("ArHandlerCases", "FoundStatusesSwitchEverythingBelowTheTarget"), "");
    EXPECT_EQ(log.Count("Trackable Poster found"), 5) << log.Console();
    EXPECT_EQ(RunCase("ArHandlerCases", "FoundTwiceStaysOnAndAHandlerAloneNamesNoTarget"), "");
    EXPECT_EQ(RunCase("ArHandlerCases", "AudioSourcesBelowThePlainHandlersTargetFollowIt"), "");
    // The text in parentheses takes the place of the target's name; the number is the total of all
    // cases so far.
    EXPECT_EQ(log.Count("Trackable (no trackable) found"), 2) << "a handler without a trackable names none: " << log.Console();
}

TEST_F(UIEventSystem, ArStartUpPicksThePlatformsPlayerAndInstallsTheFactory)
{
    LogCapture log;
    EXPECT_EQ(RunCase("ArStartUpCases", "ThePlatformPicksThePlayerAndTheFactoryIsInstalled"), "");
    // A lower bound, since the factory may be installed more often than the case asks for.
    EXPECT_GE(log.Count("Installing the AR behaviour component factory"), 3) << log.Console();
    EXPECT_EQ(RunCase("ArStartUpCases", "TheAccessorFindsTheBehaviourAgainAfterItWasDestroyed"), "");
    EXPECT_EQ(RunCase("ArStartUpCases", "TheOtherPlatformChecksEveryFrameAfterAChangeThenEverySixtySecond"), "");
    EXPECT_EQ(RunCase("ArStartUpCases", "TheIPhonePlayerSendsTheOrientationOncePerChange"), "");
}

TEST_F(UIEventSystem, ArWireframeMaskOutAndTurnOffBehavioursChangeHowObjectsDraw)
{
    // Shader source needs 0.5 and not 0,5, whatever the locale of the machine writes.
    EXPECT_EQ(RunCase("ArDrawingCases", "TheLineShaderWritesItsColourWithAPointInEveryLocale"), "");
    EXPECT_EQ(RunCase("ArDrawingCases", "MaskOutPutsTheMaskInEverySlot"), "");
    EXPECT_EQ(RunCase("ArDrawingCases", "TurnOffBehavioursRemoveTheirMeshDisplay"), "");
    // Only the wireframe case draws, so the recording device is installed just for it.
    // TestArTakeImmediateVertexCount answers -1 without it.
    RecordingGfxDevice device(kGfxRendererNull, 64, 64);
    GfxDevice* previous = GetGfxDeviceUnchecked();
    SetGfxDevice(&device);
    EXPECT_EQ(RunCase("ArDrawingCases", "TheWireframeDrawsSixVerticesATriangleOnlyIntoTheArCamera"), "");
    // The device is a local, so the previous one has to be back before the test returns.
    SetGfxDevice(previous);
}

TEST_F(UIEventSystem, ArErrorWindowsAndSmartTerrainFollowTheirLayoutAndTemplates)
{
    // The window is laid out on the fixture's screen of 200 by 100, not on that of the machine.
    EXPECT_EQ(RunCase("ArDrawingCases", "TheErrorWindowFillsTheScreenWithItsButtonCentredAtTheBottom"), "");
    EXPECT_EQ(RunCase("ArDrawingCases", "SmartTerrainHandsNewPropsAndSurfacesToTheTemplates"), "");
}

// The app's own scene scripts, frame by frame at 1/30 s.
TEST_F(UIEventSystem, TheTargetsNarrationStartsAfterTenSecondsOverDuckedMusic)
{
    // Ten seconds at this step are about 300 frames, all stepped by the case, so the test doesn't
    // wait in real time.
    EXPECT_EQ(RunCase("TargetAudioCases", "TheNarrationStartsAfterTenSecondsOverMusicDuckedAndRaisedAgain"), "");
    EXPECT_EQ(RunCase("TargetAudioCases", "PauseStopsTheRoutineAndSelectPastTheClipsFailsAfterClearing"), "");
}

TEST_F(UIEventSystem, TheFirstFoundTargetCarriesTheContent)
{
    EXPECT_EQ(RunCase("TargetContentCases", "TheFirstFoundTargetTakesTheContentAndTheNextFramePlays"), "");
}

TEST_F(UIEventSystem, TouchZeroTurnsTheModelAndOrbitsTheMainCamera)
{
    // The main camera is found by its tag, which a case sets with TestAppTagAsMainCamera, and the
    // finger's movement comes from TestAppAddMovedTouch.
    EXPECT_EQ(RunCase("TouchOrbitCases", "TouchZeroTurnsTheObjectAndOrbitsTheMainCamera"), "");
}

TEST_F(UIEventSystem, TheMenuFadesItsPanelAndTheLanguageSwitchRewritesTheLabels)
{
    // One second of fading is about 30 frames of 1/30 s.
    EXPECT_EQ(RunCase("MenuCases", "TheSplashFadesOutInOneSecondAndThePanelHides"), "");
    EXPECT_EQ(RunCase("MenuCases", "TheLoadFadesInFromItsAlphaThenShowsTheSpinner"), "");
    EXPECT_EQ(RunCase("LanguageCases", "AnotherLanguageGetsTheSecondTextsAndTheSwitchGoes"), "");
    EXPECT_EQ(RunCase("BackButtonCases", "EachModeOfTheBackButtonDoesItsOwnThing"), "");
}

TEST_F(UIEventSystem, TheMenusWebPageGoesToTheShell)
{
    std::vector<std::string> opened;
    // Takes the place of starting a program: the arguments are kept and true reports success, so
    // no browser opens. The lambda holds opened by reference and must not stay installed longer
    // than that variable lives.
    plat::SetProgramLauncherForTesting([&](const std::vector<std::string>& arguments) {
        opened = arguments;
        return true;
    });
    EXPECT_EQ(RunCase("MenuShellCases", "OpenUrlHandsTheTextToTheShell"), "");
    EXPECT_EQ(RunCase("MenuShellCases", "TheClickPlaysThroughTheMenusOwnSource"), "");
    // Removed before the comparison and before opened goes out of scope.
    plat::SetProgramLauncherForTesting(nullptr);
    // Exactly two arguments, the opener and the address as the script gave it, unsplit and
    // unquoted. Being the last launch recorded, it would also differ if the click case opened
    // something else.
    EXPECT_EQ(opened, (std::vector<std::string>{"xdg-open", "https://example.org/guide"}));
}
