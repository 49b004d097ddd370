#pragma once
#include "Runtime/Core/Foundation/Math/Vector3.h"

// What the sample data shows, shared by its writer and the tests that look at the pictures: a
// unit cube with the checker texture at the origin, seen by one camera per scene.
namespace SampleScene
{
// One view of the cube: where the camera stands, what it clears to and the light over the cube.
struct View
{
    const char* sceneName;
    Vector3f cameraPosition; // looking at the origin, up +Y
    float fieldOfView;       // vertical, degrees
    float clearColor[4];
    // Directional: the direction towards the light; point: its position.
    bool pointLight;
    Vector3f light;
    float lightColor[4];
    float lightIntensity;
    float lightRange; // point lights only
    float ambient[4]; // the scene's one ambient colour
    bool hardShadows = false; // the light casts hard shadows
};

// The first scene ("mainData"): three faces in sight (+X, +Y and -Z), the directional light from
// above-right-front gives them N.L 0.51, 0.81 and 0.30.
inline constexpr View kFirstScene = {
    "Sample",
    {2.2f, 1.8f, -3.0f},
    50.0f,
    {0.10f, 0.12f, 0.16f, 1.0f},
    false,
    {0.5f, 0.8f, -0.3f},
    {1.0f, 0.96f, 0.9f, 1.0f},
    1.0f,
    10.0f,
    {0.2f, 0.2f, 0.2f, 1.0f},
};

// The second scene ("level0"): the cube from the other side (-X, +Y and +Z in sight) under a
// point light, over another clear colour.
inline constexpr View kSecondScene = {
    "Second",
    {-2.6f, 1.5f, 2.8f},
    50.0f,
    {0.22f, 0.10f, 0.24f, 1.0f},
    true,
    {-2.5f, 3.0f, 2.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    1.0f,
    20.0f,
    {0.15f, 0.15f, 0.15f, 1.0f},
};

inline constexpr const View* kScenes[] = {&kFirstScene, &kSecondScene};

// The first scene's linear fog with the -fog option, in world units from the camera.
inline constexpr float kFogStart = 2.0f;
inline constexpr float kFogEnd = 6.0f;

// The first scene with a floor: the sample cube flattened to kFloorScale, its top face touching
// the cube's bottom, and the light from behind the cube on the left (kFloorLight, towards it), so
// that the cube's shadow falls on the floor in front of it.
inline constexpr Vector3f kFloorCentre = {0.0f, -0.55f, 0.0f};
inline constexpr Vector3f kFloorScale = {6.0f, 0.1f, 6.0f};
inline constexpr Vector3f kFloorLight = {-0.4f, 0.8f, 0.45f};

// The checker: 256 x 256 RGBA32 with its mip chain, 8 x 8 cells of 32 pixels, the cell at the
// texture's origin light.
inline constexpr int kCheckerSize = 256;
inline constexpr int kCheckerCells = 8;
inline constexpr unsigned char kCheckerLight[4] = {240, 236, 228, 255};
inline constexpr unsigned char kCheckerDark[4] = {200, 72, 32, 255};
// The material's "_Color".
inline constexpr float kMaterialColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// The sky of the first scene when it clears with the skybox.
inline constexpr float kSkyColor[4] = {0.35f, 0.55f, 0.85f, 1.0f};
// The sky of the first scene's camera when it carries a Skybox component of its own.
inline constexpr float kCameraSkyColor[4] = {0.85f, 0.55f, 0.35f, 1.0f};

// The axes of a view's camera (looking at the origin, up +Y, the engine's left-handed camera space:
// +X right, +Z forward).
struct ViewAxes
{
    Vector3f right;
    Vector3f up;
    Vector3f forward;
};
inline ViewAxes AxesOf(const View& view)
{
    const Vector3f forward = Normalize(view.cameraPosition * -1.0f);
    const Vector3f right = Normalize(Cross(Vector3f(0.0f, 1.0f, 0.0f), forward));
    return ViewAxes{right, Cross(forward, right), forward};
}

// The first scene's sprites when the sample data is written with -sprites: the checker as a
// square sprite of kSpriteSize units, the sprites in a row kSpriteHeight above the cube's centre
// (along the camera's up), kSpriteSpacing apart, each facing the camera.
inline constexpr float kSpriteSize = 0.6f;
inline constexpr float kSpriteSpacing = 0.7f;
inline constexpr float kSpriteHeight = 1.1f;
inline Vector3f SpriteCentre(const View& view, int index, int count)
{
    const ViewAxes axes = AxesOf(view);
    return axes.up * kSpriteHeight + axes.right * ((float(index) - 0.5f * float(count - 1)) * kSpriteSpacing);
}

// A grid of `count` cubes in place of the one: cube `index` of the smallest n x n x n grid that
// holds them, filling a box of kCubeGridExtent around the origin, each cube kCubeGridFill of its cell.
inline constexpr float kCubeGridExtent = 2.4f;
inline constexpr float kCubeGridFill = 0.6f;
inline int CubeGridSide(int count)
{
    int side = 1;
    while (side * side * side < count)
        ++side;
    return side;
}
inline Vector3f CubeGridCentre(int index, int count)
{
    const int side = CubeGridSide(count);
    const float cell = kCubeGridExtent / float(side);
    const auto at = [&](int i) { return -0.5f * kCubeGridExtent + cell * (float(i) + 0.5f); };
    return Vector3f(at(index % side), at((index / side) % side), at(index / (side * side)));
}
inline float CubeGridScale(int count)
{
    return kCubeGridExtent / float(CubeGridSide(count)) * kCubeGridFill;
}

// The first scene with baked lighting: beside the cube, along the camera's right, two smaller
// cubes of the baked material (white): one lit by a one-texel lightmap of kLightmapColor, one by
// the light probes around it. The probes stand on the corners of kProbeBoxExtent around the origin
// and at kInnerProbes; their light is a constant per channel, the red one rising along x
// (ProbeLight), so that blending them inside the hull gives ProbeLight at the cube's centre.
inline constexpr float kBakedCubeOffset = 1.2f;
inline constexpr float kBakedCubeScale = 0.5f;
inline Vector3f LightmappedCubeCentre(const View& view) { return AxesOf(view).right * -kBakedCubeOffset; }
inline Vector3f ProbeLitCubeCentre(const View& view) { return AxesOf(view).right * kBakedCubeOffset; }
inline constexpr float kLightmapColor[4] = {0.25f, 0.75f, 0.5f, 1.0f};
// The first scene with realtime GI: in the baked cubes' places two cubes of the default surface
// (white); the left one takes its indirect light from the realtime GI, the right one has no
// realtime lightmap. The scene's one GI system is a small room whose floor texel kRealtimeGITexel
// of its atlas the left cube shows; its data lies in the scene's GI folder (beside the scene's data
// file "mainData", as the player names the first scene).
inline constexpr const char* kRealtimeGIFolder = "GI/mainData";
inline constexpr int kRealtimeGITexel[2] = {1, 1};
inline constexpr int kRealtimeGIAtlasSize = 16;
inline constexpr Vector3f kProbeBoxExtent = {2.5f, 1.5f, 2.5f};
inline constexpr Vector3f kInnerProbes[] = {{0.0f, 1.0f, 0.0f}, {1.5f, -0.8f, -1.2f}, {-1.0f, 0.2f, 1.4f}, {0.6f, 0.4f, 0.9f}};
// The probes' constant red, green and blue terms at a position (stored premultiplied, as the
// shaders read them).
inline Vector3f ProbeLight(const Vector3f& position) { return Vector3f(0.3f + 0.08f * position.x, 0.35f, 0.45f); }

// The scene paths the build settings list: position 0 is "mainData", 1 "level0".
// The sound of the first scene, with the audio option: a second of a sine tone as 16-bit mono PCM
// at half volume, in a WAV file beside the data that the "Tone" clip names as its resource.
inline constexpr int kToneFrequency = 440;
inline constexpr int kToneRate = 48000;
inline constexpr const char* kToneResource = "sharedassets0.resource";

// The first scene's particle emitter, with the particles option: particles that stay where they
// are born, above the cube, in one colour.
inline constexpr float kParticleRate = 20.0f;
inline constexpr float kParticleLifetime = 2.0f;
inline constexpr float kParticleSize = 0.5f;
inline constexpr Vector3f kParticleEmitterPosition = {0.0f, 1.2f, 0.0f};
inline constexpr uint8_t kParticleColor[4] = {40, 230, 60, 255};

// The first scene's skinned cube, with the skinned option: the sample cube's top four corners of
// every face follow the bone "Bone1", placed this far above "Bone0" (the cube's centre), so the
// cube stands this much taller than the plain one.
inline constexpr float kSkinnedCubeLift = 0.5f;

// The first scene's UI badge: a raw image of the white texture in the screen's lower left corner,
// this many pixels from both edges and this many pixels square.
inline constexpr float kBadgeInset = 8.0f;
inline constexpr float kBadgeSize = 48.0f;
// Beside the badge, a horizontal layout group this wide (and the badge's height) whose two image
// children have no size of their own: the group shares its width between them.
inline constexpr float kRowInset = 2.0f * kBadgeInset + kBadgeSize;
inline constexpr float kRowWidth = 96.0f;

inline constexpr const char* kScenePaths[] = {"Assets/Scenes/Sample.orlen", "Assets/Scenes/Second.orlen"};
} // namespace SampleScene
