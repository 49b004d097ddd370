/*
 * Draws into cube map faces, one quad per face and level, to blend two cube maps or to build a
 * blurred level chain. The blur bounces between two textures: odd levels go from the first into
 * the second, even levels back again, and closing copies gather the result. A draw state carries
 * the device, the applied material and a property block through the draws. The block is emptied by
 * each face draw, so values must be set again before the next one. Materials are cached globally
 * and have to be fetched before the copy and blur helpers run.
 */
#include "Runtime/Camera/RenderLoops/CubeMapRendering.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
constexpr uint32_t kCubeMaterialHideFlags = 61;
// One depth step short of 1: 1 - 1/65536. Copies and blurs then move down by a step per face
// drawn.
constexpr float kCubeFirstDepth = 0.99998474f;
constexpr float kCubeDepthStep = 1.0f / 65536.0f;
constexpr int kCubeFilterPoint = 0;
constexpr int kCubeFilterTrilinear = 2;

// Directions at the four corners of a face, in order around its edge. Faces 0 to 5 look along +x,
// -x, +y, -y, +z and -z; the matching component is constant within a row.
const float kCubeFaceCorners[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},
    {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
};

struct CubeMapNames
{
    int32_t mainTex = FastPropertyName::Init("_MainTex");
    int32_t texel = FastPropertyName::Init("_Texel");
    int32_t level = FastPropertyName::Init("_Level");
    int32_t scale = FastPropertyName::Init("_Scale");
    int32_t radius = FastPropertyName::Init("_Radius");
    int32_t texA = FastPropertyName::Init("_TexA");
    int32_t texB = FastPropertyName::Init("_TexB");
    int32_t value = FastPropertyName::Init("_value");
};

// The static is local, so the names are registered on the first call and not during static
// initialisation.
const CubeMapNames& GetCubeMapNames()
{
    static const CubeMapNames names;
    return names;
}

// Made on first use and kept for the process; a missing shader leaves nothing cached. Held by
// reference so that a material destroyed by a clean-up of all objects is made again, not reused.
struct CubeMapMaterials
{
    PPtr<Orlen::Material> blend;
    PPtr<Orlen::Material> copy;
    PPtr<Orlen::Material> blur;
};
CubeMapMaterials gCubeMapMaterials;

// Returns the cached material while it still resolves, else looks up the shader and creates one.
// After a failed lookup the cache holds null, so the next call searches again.
Orlen::Material* GetCubeMaterial(PPtr<Orlen::Material>& cached, const char* shaderName)
{
    if (Orlen::Material* material = cached.Resolve())
        return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    Orlen::Material* material = shader != nullptr ? Orlen::Material::CreateMaterial(shader, kCubeMaterialHideFlags) : nullptr;
    cached = PPtr<Orlen::Material>(material);
    return material;
}

int TextureWidth(const Texture* texture)
{
    return texture->GetDataWidth();
}

// Copies level `level` of the source into the target's face at `targetLevel`.
void CopyCubeLevel(CubeDrawState& state, Texture* source, RenderTexture* target, int targetLevel, float sourceLevel, int face, float& depth)
{
    const CubeMapNames& names = GetCubeMapNames();
    // Resolves from the cache without creating anything; CopyOrBlurCubemap has made sure of both
    // materials before it gets here.
    SetCubeDrawMaterial(state, gCubeMapMaterials.copy.Resolve());
    state.properties.block.SetTexture(names.mainTex, source->GetDimension(), source->GetTextureID());
    // A float, because the end of the chain reads between two levels of the source.
    state.properties.block.SetFloat(names.level, sourceLevel);
    DrawCubeFace(*state.device, state, target, targetLevel, face, depth);
    // Depth is passed by reference, so the lowering carries over to later faces, levels and passes
    // of the same call.
    depth -= kCubeDepthStep;
}

// Blurs one level down: reads the source at level - 1 and writes the target at level. The texel
// value is the reciprocal of the written level's width, such as 1/64 for level 1 of a 128 wide
// map.
void BlurCubeLevel(CubeDrawState& state, Texture* source, RenderTexture* target, int level, float texel, int face, float& depth)
{
    const CubeMapNames& names = GetCubeMapNames();
    SetCubeDrawMaterial(state, gCubeMapMaterials.blur.Resolve());
    state.properties.block.SetFloat(names.texel, texel);
    state.properties.block.SetFloat(names.scale, 1.0f);
    state.properties.block.SetFloat(names.radius, 3.0f);
    state.properties.block.SetFloat(names.level, float(level - 1));
    state.properties.block.SetTexture(names.mainTex, source->GetDimension(), source->GetTextureID());
    DrawCubeFace(*state.device, state, target, level, face, depth);
    depth -= kCubeDepthStep;
}

// Bit n of the mask stands for face n, so 63 selects all six and 32 only face 5.
bool FaceSelected(int faceMask, int face)
{
    return (faceMask & (1 << face)) != 0;
}
} // namespace

// Looks for a vector first, then for a float, which is widened to (f, 0, 0, 0). Success is
// reported as 0 here, not as the property's index.
int CubeDrawProperties::FindVector(int nameID, Vector4f& value) const
{
    if (const float* v = block.GetVector(nameID))
    {
        value = Vector4f(v[0], v[1], v[2], v[3]);
        return 0;
    }
    if (const float* f = block.GetFloat(nameID))
    {
        value = Vector4f(f[0], 0.0f, 0.0f, 0.0f);
        return 0;
    }
    return -1;
}

int CubeDrawProperties::FindMatrix(int, Matrix4x4f&) const
{
    return -1;
}

// Scans the block in order and takes the first property that has the name and a texture dimension.
// The ID is kept among the block's values and cast back. Returns the property's index, or -1.
int CubeDrawProperties::FindTexture(int nameID, TextureID& value) const
{
    for (int i = 0; i < block.GetPropertyCount(); ++i)
    {
        const ShaderPropertyBlock::Property& property = block.GetProperty(i);
        if (property.name == nameID && property.textureDimension != 0)
        {
            value = static_cast<TextureID>(block.GetValues()[property.offset]);
            return i;
        }
    }
    return -1;
}

int CubeDrawProperties::FindBuffer(int, ComputeBufferID&) const
{
    return -1;
}

// The indices are not checked: face must be 0 to 5 and corner 0 to 3.
const float* GetCubeFaceCorner(int face, int corner)
{
    return kCubeFaceCorners[face][corner];
}

// Destroys the materials that still resolve, then resets the references, so a later blend or copy
// creates its materials afresh.
void DestroyCubeMapMaterials()
{
    for (PPtr<Orlen::Material>* cached : {&gCubeMapMaterials.blend, &gCubeMapMaterials.copy, &gCubeMapMaterials.blur})
    {
        if (Orlen::Material* material = cached->Resolve())
            DestroyObject(material);
    }
    gCubeMapMaterials = CubeMapMaterials();
}

// Applies pass 0 only when the material changes, so a run of faces with one material sets it once.
// Values stored on the material itself should therefore be in place before this call.
void SetCubeDrawMaterial(CubeDrawState& state, Orlen::Material* material)
{
    if (material == state.material)
        return;
    state.material = material;
    state.channels = material != nullptr ? material->SetPass(0) : nullptr;
    state.passApplied = state.channels != nullptr;
}

// Draws one quad over a face of the target at the given level, using the pass applied by
// SetCubeDrawMaterial and the values waiting in the property block.
void DrawCubeFace(GfxDevice& device, CubeDrawState& state, RenderTexture* target, int mipLevel, int face, float depth)
{
    RenderTexture::SetActive(target, mipLevel, face, 0);
    if (gGraphicsCaps.gl.clearOnDontCareLoad || gGraphicsCaps.prefersClearOverLoad)
        device.Clear(1, ColorRGBAf(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    LoadFullScreenOrthoMatrix(0, device, -1.0f, 100.0f);
    device.SetShaderProperties(state.properties);
    // Emptied once handed to the device, so values last for a single draw and callers fill the
    // block inside their face loops.
    state.properties.block.Clear();
    // (0, 0) takes corner 0, (1, 0) corner 1, (1, 1) corner 2 and (0, 1) corner 3.
    const float positions[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // For face 0 the quad's vertices get the directions (1, 1, 1), (1, -1, 1), (1, -1, -1) and (1,
    // 1, -1) in drawing order.
    const int corners[4] = {0, 3, 2, 1};
    // The applied pass's channels: the device binds the quad's positions and directions by them.
    device.ImmediateBegin(kPrimitiveQuads, state.channels);
    for (int i = 0; i < 4; ++i)
    {
        const float* direction = kCubeFaceCorners[face][corners[i]];
        device.ImmediateTexCoordAll(direction[0], direction[1], direction[2]);
        device.ImmediateVertex(positions[i][0], positions[i][1], depth);
    }
    device.ImmediateEnd();
}

// Blends a and b into all six faces of every level of the destination, with t clamped to 0..1.
// Returns false, drawing nothing, without a destination or the blend shader.
bool BlendCubemap(Texture* a, Texture* b, RenderTexture* destination, float t)
{
    Orlen::Material* material = GetCubeMaterial(gCubeMapMaterials.blend, "Hidden/CubeBlend");
    if (material == nullptr || destination == nullptr)
        return false;
    const CubeMapNames& names = GetCubeMapNames();
    material->SetTexture(names.texA, a);
    material->SetTexture(names.texB, b);
    material->SetFloat(names.value, std::clamp(t, 0.0f, 1.0f));
    GfxDevice& device = GetGfxDevice();
    CubeDrawState state;
    state.device = &device;
    SetCubeDrawMaterial(state, material);
    // Runs until the width shifts to zero: a 128 wide destination has levels 0 to 7.
    for (int level = 0; (destination->GetWidth() >> level) > 0; ++level)
    {
        for (int face = 0; face < 6; ++face)
        {
            // The face draw's own values reach the pass beside the material's textures.
            state.properties.block.SetFloat(names.level, float(level));
            state.properties.block.SetFloat(names.value, std::clamp(t, 0.0f, 1.0f));
            DrawCubeFace(device, state, destination, level, face, kCubeFirstDepth);
        }
    }
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    return true;
}

// Blurs from firstBlurLevel to lastLevel for the faces in the mask, then gathers the levels.
// Returns -1 if a texture or shader is missing, 1 when the smallest level was reached and face 5
// was in the mask, else 0. When called face by face, only the call for face 5 can return 1.
int CopyOrBlurCubemap(Texture* a, Texture* b, bool keepCopy, int faceMask, int firstBlurLevel, int lastLevel, bool finishChain)
{
    if (a == nullptr || b == nullptr)
        return -1;
    Orlen::Material* copy = GetCubeMaterial(gCubeMapMaterials.copy, "Hidden/CubeCopy");
    Orlen::Material* blur = GetCubeMaterial(gCubeMapMaterials.blur, "Hidden/CubeBlur");
    if (copy == nullptr || blur == nullptr)
        return -1;
    // The faces are drawn into render textures; a plain texture cannot be a target.
    RenderTexture* targetA = dynamic_cast<RenderTexture*>(a);
    RenderTexture* targetB = dynamic_cast<RenderTexture*>(b);

    // Point filtering keeps reads within a single level while the chain is built. The trilinear
    // filter is set further down, once levels are to be mixed.
    a->SetFilterMode(kCubeFilterPoint);
    b->SetFilterMode(kCubeFilterPoint);
    GfxDevice& device = GetGfxDevice();
    // DrawCubeFace loads its own projection, so the device's matrices are saved first.
    SavedDeviceMatrices savedMatrices(device);
    // A frame is opened only when none is running, and the same flag decides whether it is closed
    // at the end.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        device.IsValidState();
    }
    CubeDrawState state;
    state.device = &device;
    float depth = kCubeFirstDepth;
    const int width = TextureWidth(a);
    const bool distinct = a != b;

    // Through the loop, half is the width of the current level, and texel doubles as half shrinks.
    int half = width >> 1;
    float texel = half > 0 ? 1.0f / float(half) : 0.0f;
    int level = 1;
    bool done = false;
    while (half > 0)
    {
        if (level <= lastLevel)
        {
            if (level < firstBlurLevel)
            {
                // An even first blur level reads from b, which does not yet hold the level before
                // it. With firstBlurLevel 2, level 1 of a is copied to b so that level 2 can be
                // blurred from there. An odd one reads a directly, and keepCopy relies on what b
                // already has.
                if (distinct && level == firstBlurLevel - 1 && (level & 1) == 1 && !keepCopy && targetB != nullptr)
                {
                    for (int face = 0; face < 6; ++face)
                        if (FaceSelected(faceMask, face))
                            CopyCubeLevel(state, a, targetB, firstBlurLevel - 1, float(firstBlurLevel - 1), face, depth);
                }
            }
            else
            {
                // Level 1 goes from a to b, level 2 from b to a, level 3 from a to b, so a level's
                // source is the texture the previous one was written to.
                const bool even = (level & 1) == 0;
                Texture* source = even ? b : a;
                RenderTexture* target = even ? targetA : targetB;
                for (int face = 0; face < 6; ++face)
                    if (FaceSelected(faceMask, face) && target != nullptr)
                        BlurCubeLevel(state, source, target, level, texel, face, depth);
            }
            // True only if the one pixel level lies within lastLevel: for width 128 that is level
            // 7, so a lastLevel of 6 leaves the chain unfinished.
            done = half == 1;
        }
        half >>= 1;
        texel *= 2.0f;
        ++level;
    }

    int result = 0;
    if (done && finishChain)
    {
        int lastIndex = -1;
        for (int l = 0; (width >> l) > 0; ++l)
        {
            // After the blur, the even levels are in a and the odd ones in b. Copying a's even and
            // unblurred levels makes b a complete chain.
            if ((l < firstBlurLevel || (l & 1) == 0) && targetB != nullptr)
            {
                for (int face = 0; face < 6; ++face)
                    if (FaceSelected(faceMask, face))
                        CopyCubeLevel(state, a, targetB, l, float(l), face, depth);
            }
            lastIndex = l;
        }
        // The source levels computed below are fractional, so b must now be filtered between its
        // levels.
        b->SetFilterMode(kCubeFilterTrilinear);
        // Refills a's levels from 1 down out of b's complete chain, picking a source level along a
        // power curve instead of the same level.
        for (int k = 1; (width >> k) > 0; ++k)
        {
            const float x = lastIndex > 0 ? float(k) / float(lastIndex) : 0.0f;
            float p = std::pow(x, 1.5f);
            float sourceLevel = 7.0f;
            if ((width >> k) >= 2)
            {
                p = p * 2.0f * float(width);
                int n = 8;
                // Finds the power of two at or below p, then interpolates linearly towards the
                // next. Width 128 and k = 1: (1/7)^1.5 * 256 is about 13.8, n stops at 3, and the
                // source level is 2 + 5.8/8, about 2.73.
                while (n > 0 && std::ldexp(1.0f, n) > p)
                    --n;
                const float low = std::ldexp(1.0f, n);
                sourceLevel = float(n - 1) + (p - low) / (std::ldexp(1.0f, n + 1) - low);
            }
            if (targetA != nullptr)
            {
                for (int face = 0; face < 6; ++face)
                    if (FaceSelected(faceMask, face))
                        CopyCubeLevel(state, b, targetA, k, sourceLevel, face, depth);
            }
        }
        result = (faceMask >> 5) & 1;
    }
    else if (distinct && width >= 2 && targetA != nullptr)
    {
        bool lastAtSmallest = false;
        int size = width >> 1;
        // Without the finishing pass, only the odd levels are missing from a, so those in the
        // blurred range are copied back from b at the same level. The level rises by two while
        // size drops by a factor of four, keeping size equal to width >> l.
        for (int l = 1; size > 0; l += 2, size >>= 2)
        {
            if (l < firstBlurLevel || l > lastLevel)
                continue;
            for (int face = 0; face < 6; ++face)
                if (FaceSelected(faceMask, face))
                    CopyCubeLevel(state, b, targetA, l, float(l), face, depth);
            lastAtSmallest = size == 1;
        }
        result = lastAtSmallest && (faceMask & (1 << 5)) != 0 ? 1 : 0;
    }

    RenderTexture::SetActive(nullptr, 0, -1, 0);
    // Until the chain is complete a stays point filtered; only a result of 1 switches it to
    // trilinear.
    if (result != 0)
        a->SetFilterMode(kCubeFilterTrilinear);
    state.properties.block.Clear();
    if (beganFrame)
        device.EndFrame();
    return result;
}

namespace
{
// Lets the reflection probes reach the two functions above through their interface. It holds no
// state, so one shared instance is enough.
class RenderLoopCubeRoutines final : public IReflectionProbeCubeRoutines
{
public:
    int CopyOrBlur(Texture* a, Texture* b, bool keepCopy, int faceMask, int firstBlurLevel, int lastLevel, bool finishChain) override
    {
        return CopyOrBlurCubemap(a, b, keepCopy, faceMask, firstBlurLevel, lastLevel, finishChain);
    }
    bool Blend(Texture* a, Texture* b, RenderTexture* destination, float t) override { return BlendCubemap(a, b, destination, t); }
};
RenderLoopCubeRoutines gRenderLoopCubeRoutines;
} // namespace

IReflectionProbeCubeRoutines& GetRenderLoopCubeRoutines() { return gRenderLoopCubeRoutines; }
