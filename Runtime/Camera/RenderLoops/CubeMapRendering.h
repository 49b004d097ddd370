#pragma once
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

class GfxDevice;
class ChannelBindingMap;
class RenderTexture;
class Texture;
class IReflectionProbeCubeRoutines;
namespace Orlen { class Material; }

// Drawing into the faces and mip levels of a cube-map render texture: blending two cube maps,
// and copying one into another with a blurred mip chain (reflection probes). Main thread.

// The property block the face draws hand to the device (floats read as (value, 0, 0, 0)).
class CubeDrawProperties final : public ShaderPropertySheet
{
public:
    ShaderPropertyBlock block;

    int FindVector(int nameID, Vector4f& value) const override;
    int FindMatrix(int nameID, Matrix4x4f& value) const override;
    int FindTexture(int nameID, TextureID& value) const override;
    int FindBuffer(int nameID, ComputeBufferID& value) const override;
};

// What one cube routine keeps while it draws faces.
struct CubeDrawState
{
    CubeDrawProperties properties;
    GfxDevice* device = nullptr;
    Orlen::Material* material = nullptr;
    const ChannelBindingMap* channels = nullptr;  // of the applied pass
    bool passApplied = false;
};

// Applies pass 0 of the material when it is not the state's current one.
void SetCubeDrawMaterial(CubeDrawState& state, Orlen::Material* material);
// One face and mip level of the target as a full-screen quad at the given depth, each corner
// carrying the face's direction as its texture coordinate; the state's properties go up first
// and are emptied.
void DrawCubeFace(GfxDevice& device, CubeDrawState& state, RenderTexture* target, int mipLevel, int face, float depth);
// The face corner directions (face, corner) as (x, y, z).
const float* GetCubeFaceCorner(int face, int corner);

// Every face and mip level of the destination becomes A and B mixed by t (clamped to 0 ... 1).
// False, drawing nothing, while the shader "Hidden/CubeBlend" is missing.
bool BlendCubemap(Texture* a, Texture* b, RenderTexture* destination, float t);
// Builds a blurred mip chain for A, ping-ponging with B, on the faces of faceMask (bits 0 ... 5).
// -1 without A or B or while "Hidden/CubeCopy" or "Hidden/CubeBlur" is missing; otherwise 1 when
// the chain was finished with face 5 in the mask, else 0.
int CopyOrBlurCubemap(Texture* a, Texture* b, bool keepCopy, int faceMask, int firstBlurLevel, int lastLevel, bool finishChain);
// The two routines above as the reflection-probe renders of the lighting library call them (the
// player sets them at start-up).
IReflectionProbeCubeRoutines& GetRenderLoopCubeRoutines();
// Destroys the cached cube materials (graphics shutdown); the next routine makes them again.
void DestroyCubeMapMaterials();
