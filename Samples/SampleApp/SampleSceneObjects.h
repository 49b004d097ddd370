#pragma once
#include <vector>
#include "Samples/SampleApp/SampleScene.h"

class AudioClip;
class GameObject;
class Mesh;
class RenderSettings;
class Sprite;
namespace Orlen
{
class Material;
}

// The game objects of a sample scene, made from code for the writer (the caller destroys them).

// "Main Camera": a transform at the view's camera position looking at the origin and a camera
// clearing to the view's colour, or with the scene's skybox.
// With ownSkybox, the camera's game object carries a Skybox component of that material; with
// listens, an AudioListener.
GameObject* MakeSampleCamera(const SampleScene::View& view, bool clearWithSkybox = false, Orlen::Material* ownSkybox = nullptr,
                             bool listens = false);
// "Directional Light" or "Point Light": the view's light; a directional one is turned so that it
// shines from the view's direction towards the origin.
GameObject* MakeSampleLight(const SampleScene::View& view);
// "Speaker": at the origin, an audio source that loops the clip from the scene's start.
GameObject* MakeSampleSpeaker(AudioClip& clip);
// The UI library's scripts the sample canvas uses.
struct SampleCanvasScripts
{
    int raycaster = 0;
    int scaler = 0;
    int rawImage = 0;
    int layoutGroup = 0;
    int image = 0;
};
// The overlay "Canvas" (its behaviours the raycaster and the canvas scaler scripts), its "Badge"
// child (a canvas renderer and the raw image script) at SampleScene's badge place and its "Row"
// child (the layout group script) with the image children "Swatch A" and "Swatch B"; the canvas
// first.
std::vector<GameObject*> MakeSampleBadgeCanvas(const SampleCanvasScripts& scripts);
// "Particles": at SampleScene::kParticleEmitterPosition, a particle system emitting
// SampleScene::kParticleRate particles a second that live SampleScene::kParticleLifetime seconds
// and do not move, with its renderer drawing them with the material.
GameObject* MakeSampleParticleEmitter(Orlen::Material& material);
// "Cube": a mesh filter with the mesh and a mesh renderer with the material.
GameObject* MakeSampleCube(Mesh& mesh, Orlen::Material& material);
// "Skinned Cube": a skinned mesh renderer of the mesh with the material whose bones are its children
// "Bone0" (at the cube's centre, also the root bone) and "Bone1" (SampleScene::kSkinnedCubeLift
// above it); the cube first, then the bones.
std::vector<GameObject*> MakeSampleSkinnedCube(Mesh& mesh, Orlen::Material& material);
// "Floor": the cube flattened under the sample cube (SampleScene::kFloorCentre, kFloorScale).
GameObject* MakeSampleFloor(Mesh& mesh, Orlen::Material& material);
// The baked-lighting cubes beside the view's cube: "Lightmapped Cube" on lightmap 0 (its whole
// first texel) and "Probe Cube" blending the light probes (SampleScene's baked cubes).
std::vector<GameObject*> MakeSampleBakedCubes(const SampleScene::View& view, Mesh& mesh, Orlen::Material& material);
// Cube `index` of a grid of `count` (SampleScene::CubeGridCentre), named "Cube <index>".
GameObject* MakeSampleGridCube(Mesh& mesh, Orlen::Material& material, int index, int count);
// "Sprite <index>": a sprite renderer of the sprite with the material at SampleScene::SpriteCentre,
// facing the view's camera.
GameObject* MakeSampleSpriteObject(const SampleScene::View& view, Sprite& sprite, Orlen::Material& material, int index, int count);
// The scene's render settings: the view's single ambient colour, no fog, the skybox material
// (none when null).
void ConfigureSampleRenderSettings(RenderSettings& renderSettings, const SampleScene::View& view, Orlen::Material* skybox = nullptr);
