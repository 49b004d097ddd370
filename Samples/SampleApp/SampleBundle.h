#pragma once
#include <string>
#include <vector>

// A script behaviour of the first scene: its MonoScript names the class in the assembly.
struct SampleBundleScript
{
    std::string assemblyName; // the file name, "Scripts.dll"
    std::string nameSpace;
    std::string className;
};

// The UI library's assembly, whose event system the first scene can carry.
inline constexpr const char* kSampleUIAssembly = "OrlenEngine.UI.dll";
// The soak behaviours' assembly, which the app's soak option places from.
inline constexpr const char* kSampleSoakAssembly = "OrlenSoakScripts.dll";

struct SampleBundleOptions
{
    // A global manager's class name: that manager is left out (a bundle the player must refuse or
    // make it from code).
    std::string omittedManager;
    // Assembly files copied into "Data/Managed"; their file names are the script manager's
    // assemblies, in this order (the engine's scripting API first).
    std::vector<std::string> assemblies;
    // Each becomes a game object of the first scene, named after the class, with a transform and a
    // behaviour of the script.
    std::vector<SampleBundleScript> scripts;
    // Every file in big-endian byte order (the player reads either order).
    bool bigEndian = false;
    // The first scene's camera clears with the scene's skybox, a material of the sample sky shader
    // in SampleScene::kSkyColor, rather than with its solid colour.
    bool skybox = false;
    // With the skybox, the first scene's camera carries a Skybox component of its own, a material of
    // the sky shader in SampleScene::kCameraSkyColor, which it draws instead of the scene's.
    bool cameraSkybox = false;
    // The shader text (in Shaders/) of the cube's material: the lit textured one, the grab
    // shader (the screen behind the cube, grabbed, twice as bright) or the time shader (the shaders'
    // time inputs as a colour).
    std::string cubeShader = "SampleLitTextured.shader";
    // Every quality level's multisampling (0 none, 2, 4, 8).
    int antiAliasing = 0;
    // Every quality level's anisotropic filtering (0 off, 1 each texture's own, 2 at least 9 on
    // every texture); negative keeps each level's own.
    int anisotropicTextures = -1;
    // The first scene's sprites (SampleScene::SpriteCentre): sprite renderers of the checker sprite
    // with the built-in "Sprites-Default.mat", from the built-in resources.
    int spriteCount = 0;
    // When positive, the first scene shows this many smaller cubes of the sample mesh and material
    // in a grid (SampleScene::CubeGridCentre) instead of the one cube.
    int cubeCount = 0;
    // The first scene plays sound: its camera carries an AudioListener, and a "Speaker" an audio
    // source that loops the "Tone" clip (SampleScene's tone, "sharedassets0.resource") from the
    // scene's start.
    bool audio = false;
    // The first scene has a "Particles" emitter (SampleScene's particle rate and lifetime).
    bool particles = false;
    // The first scene's cube is a skinned one ("Skinned Cube" over the "Skinned Cube" mesh) whose
    // top follows a bone SampleScene::kSkinnedCubeLift above its centre.
    bool skinned = false;
    // The first scene has the app's UI event handling: an "EventSystem" object with the UI
    // library's event system and touch input module (kSampleUIAssembly, which the assemblies must
    // list).
    bool uiEvents = false;
    // The first scene has an overlay "Canvas" with the UI library's graphic raycaster and canvas
    // scaler and, in the screen's lower left corner, a "Badge" raw image (SampleScene's badge) that
    // draws the white texture with the canvas's "UI/Default", and beside it a "Row" horizontal
    // layout group whose two images fill it once laid out (kSampleUIAssembly among the assemblies).
    bool uiCanvas = false;
    // The build settings' graphics APIs in order of preference (renderer identifiers): OpenGL ES 3
    // first, OpenGL ES 2 where the device has no ES 3.
    std::vector<int> graphicsAPIs = {11, 8};
    // The first scene stands the cube on a "Floor" under a light from behind it
    // (SampleScene::kFloorCentre, kFloorScale, kFloorLight); with shadows the light casts hard
    // shadows onto the floor.
    bool floor = false;
    bool shadows = false;
    // The first scene has baked lighting: its lightmap settings hold a lightmap and a light-probe
    // asset (SampleScene's probes, their cells built by the content builder), and two small cubes
    // of the baked material stand beside the cube, one lightmapped, one lit by the probes.
    bool bakedLighting = false;
    // The first scene has realtime GI (SampleScene's realtime-GI cubes and the room's data files
    // in its GI folder).
    bool realtimeGI = false;
    // The first scene's render settings hold linear fog from SampleScene::kFogStart to kFogEnd (the
    // scene's own fog stays off; the global fog effect reads the settings).
    bool linearFog = false;
    // The player settings turn GPU skinning on: skinned meshes skin on the device where it can
    // (by default they skin on the CPU).
    bool gpuSkinning = false;
    // The sample AR app (SampleAppBundle.h) rather than the cube scenes; only the assemblies, GPU
    // skinning and the ones below count.
    bool app = false;
    // The AR scene's "Content" also holds a chain of this many "Link" transforms, each the only
    // child of the one before, and this many "Leaf" children of its own: stored hierarchies far
    // deeper and wider than a scene's, whose load and quit the benchmarks time.
    int contentChainDepth = 0;
    int contentChildCount = 0;
    // Stored UI shapes whose load, frames and quit the benchmarks time at two sizes: a chain of
    // this many "Rect Link" rect transforms below the AR scene's "Canvas", each the only child of
    // the one before; below the menu's "Canvas", a chain of "Nested Canvas" levels with a canvas on
    // each, and one of "Renderer Link" levels with a canvas renderer on each (no nested canvas).
    int canvasRectChainDepth = 0;
    int menuNestedCanvasDepth = 0;
    int menuRendererChainDepth = 0;
    // This many copies of the AR scene's "Sparkles" below its content ("Sparkles Link 1" ...), each
    // naming the next in all six sub-emitter slots, the first one prewarmed.
    int subEmitterChainLength = 0;
    // The AR scene holds this many AR cameras, each with the kit's AR behaviours (the first alone
    // tagged the main camera and listening): behaviours that share the one camera feed.
    int arCameraCount = 1;
    // This many copies of the AR scene's music source below its content ("Playing Music 1" ...),
    // each stored to play on awake: more playing sources than the audio kit has voices.
    int playingMusicCount = 0;
    // The menu's Start button stores its load of the AR scene this many times in all (at least
    // once): a runaway list of calls, every one a scene load asked for at the tap.
    int startLoadCalls = 1;
    // Stored shapes of SampleAppShapes.h, each by its name at its size: below the menu's canvas or
    // the AR scene's content.
    struct Shape
    {
        std::string name;
        int size = 0;
    };
    std::vector<Shape> shapes;
    // A soak behaviour (Managed/Tests/Soak): a "Soak" game object in the AR scene, or in the menu,
    // with the class of that name in the "Soak" namespace of kSampleSoakAssembly (which the
    // assemblies must list), set to repeat its make-and-release pair `count` times, then settle and
    // quit. No soak while the name is empty.
    struct Soak
    {
        std::string name;
        int count = 0;
        bool menu = false;
    };
    Soak soak;
    // The soak behaviour's "port" (the network soaks: the port their server listens on, or their
    // client connects to on this machine); 0 leaves it unset.
    int soakPort = 0;
    // The camera feed is the lost-and-found one: the poster leaves the view this many times and
    // comes back each time (SampleAppFeed.h); 0 keeps the intact feed. Not with feedFrom.
    int posterLosses = 0;
    // The dataset and the camera feed copied from this app folder's "Data" (an app this program
    // wrote: the same bytes) rather than made again; empty to make them.
    std::string feedFrom;
};

// Writes the sample bundle the player runs on until content comes from the real tools; under
// bundlePath's "Data":
// - "mainData": the global managers (the build settings list two scenes) and the first scene: the
//   render settings, a camera clearing to a solid colour, a directional light and the cube (a mesh
//   filter and a mesh renderer);
// - "sharedassets0.assets": the preload data (local ID 1) and the assets: the lit textured shader,
//   the checker texture, the material and the cube mesh;
// - "level0" and "sharedassets1.assets": the second scene (the cube from another side under a
//   point light) and its preload data, which names the assets of "sharedassets0.assets";
// - "orlen default resources": the built-in shaders the engine asks for by name and the default
//   sprite material.
// Needs the engine's classes (InitializeEngine); main thread. False, after printing why, when an
// asset could not be made or a file could not be written.
bool WriteSampleBundle(const std::string& bundlePath, const SampleBundleOptions& options = SampleBundleOptions());
