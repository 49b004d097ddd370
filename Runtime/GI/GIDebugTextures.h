#pragma once
#include <cstdint>
#include <vector>
#include "Platform/GIKit/Solver.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"

class AABB;
class Object;
class Texture2D;

// The realtime GI's inspection textures: one system's albedo, emission, irradiance output,
// directional output or the lighting of its input points as an ordinary texture, drawn framed in
// a corner of the screen with the renderer's lightmap triangles over it. Main thread.

enum GIDebugTextureType : int32_t
{
    kGIDebugNone = 0,
    kGIDebugAlbedo = 1,
    kGIDebugEmission = 2,
    kGIDebugIrradiance = 3,
    kGIDebugDirectionality = 4,
    kGIDebugStaticUVs = 5,
    kGIDebugStaticUVsNoTexture = 6,
    kGIDebugInputLighting = 7,
};

// One input point of a system with the light it receives.
struct GIDebugPoint
{
    Enlighten::InputWorkspaceDebugPoint point;
    float lit[3];
};

// Equal identities: a texture made earlier for the system and type is still current.
Hash128 GetGIDebugTextureIdentity(const Hash128& systemGuid, int32_t type);
bool GetGIDebugTextureSize(const Hash128& systemGuid, int32_t type, int32_t& width, int32_t& height);
bool FillGIDebugTexels(const Hash128& systemGuid, int32_t type, ColorRGBA32* destination, int32_t count);
// Copies the system's current input lighting from the kit's worker (waiting for it).
bool CopyInputLightingDebugPoints(const Hash128& systemGuid, std::vector<GIDebugPoint>& out);
// A new texture the caller owns, or null when any piece is missing.
Texture2D* CreateGIDebugTexture(const Hash128& systemGuid, int32_t type);
// The texture framed in the lower corner of the current target (scale > 0: scaled to the screen)
// with, for a mesh renderer, its realtime lightmap triangles over it.
void DrawGIDebugTexture(Texture2D* texture, Object* renderer, int32_t type, float scale);
// The twelve edges of the bounds, grown by a hundredth.
void DrawGIDebugBounds(const AABB& bounds);
// The debug view's screen size of a texture: (w, h) for the texture's (tw, th) on the screen.
void GetGIDebugDrawSize(int textureWidth, int textureHeight, int screenWidth, int screenHeight, float scale, int& width, int& height);
