#pragma once

class Camera;
class GfxDevice;
namespace Orlen { class Material; }

// The skybox: a material of six passes is drawn as six cube faces, one pass each; any other as
// pass after pass over a unit sphere finer near the horizon. Both meshes are built into device
// vertex buffers on first use and kept until ReleaseSkyboxBuffers. Main thread (rendering).

inline constexpr int kSkyboxCubeVertexCount = 36;
inline constexpr int kSkyboxCubeStride = 24;   // position, colour, texture coordinate (2)
inline constexpr int kSkyboxSphereStride = 28; // position, colour, texture coordinate (3)

// Draws the material around the camera; nothing without a material. The device's world, view
// and projection matrices are put back on return.
void RenderSkybox(Orlen::Material* material, Camera& camera);
// The main light for the skybox shader; no per-object lights and zero ambient harmonics.
void SetupSkyboxLighting(GfxDevice& device);
// Pass `face` of the material over vertices face * 6 ... face * 6 + 5 of the cube.
void DrawSkyboxFace(Orlen::Material* material, int face);
// Every enabled pass of the active sub-shader over the whole sphere.
void DrawSkyboxSphere(Orlen::Material* material);
// Deletes both vertex buffers when a device exists (graphics shutdown).
void ReleaseSkyboxBuffers();

// The cube's 36 vertices, 24 bytes each, face z = +1 first; and the sphere's vertex count (both
// build the meshes on first use without a device too, for inspection).
const float* GetSkyboxCubeVertexData();
int GetSkyboxSphereVertexCount();
const float* GetSkyboxSphereVertexData();

class Light;
// The light SetupSkyboxLighting uses: the scene's sun, else the brightest directional light; null
// when there is none.
Light* FindSkyboxMainLight();
