/*
 * Draws the sky around the camera as either six cube faces or one sphere, with matrices that keep
 * it centred on the camera and unclipped by the far plane. RenderSkybox sets the matrices first,
 * then the main light's values, and only then draws, because the passes run with whatever the
 * device holds at that moment. Vertices are built once on the CPU and kept; the draw functions
 * upload them to device buffers on first use and share those through one global record. Releasing
 * the buffers empties their handles, so a later draw uploads the same vertices again.
 */
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include <array>
#include <cmath>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraStandaloneRender.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightSetup.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// All four bytes are equal, so the colour is opaque white whatever order the channels are read in.
constexpr uint32_t kSkyboxWhite = 0xFFFFFFFFu;

// Uploaded byte for byte, so the member order must match the offsets in SkyboxVertexFormat:
// position at 0, colour at 12, texture coordinate at 16, 24 bytes in all.
struct SkyboxCubeVertex
{
    Vector3f position;
    uint32_t color;
    float uv[2];
};
static_assert(sizeof(SkyboxCubeVertex) == kSkyboxCubeStride);

// Same layout as the cube vertex up to byte 16, but with three texture coordinates instead of two,
// which makes 28 bytes.
struct SkyboxSphereVertex
{
    Vector3f position;
    uint32_t color;
    Vector3f uv;
};
static_assert(sizeof(SkyboxSphereVertex) == kSkyboxSphereStride);

// A null buffer means "not uploaded yet" and is what the Ensure functions test. The formats and
// the sphere's count are filled in along with their buffer, so they mean something only while it
// is set.
struct SkyboxBuffers
{
    VertexBuffer* cube = nullptr;
    VertexBuffer* sphere = nullptr;
    int sphereVertexCount = 0;
    VertexFormat* cubeFormat = nullptr;
    VertexFormat* sphereFormat = nullptr;
};
SkyboxBuffers gSkyboxBuffers;

float SkyboxLightBrightness(const Light& light)
{
    const ColorRGBAf& c = light.GetFinalColor();
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Each face from its upper-left, upper-right, lower-right and lower-left corners.
const float kSkyboxFaceCorners[6][4][3] = {
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},
    {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
};

// Built on the first call and never changed afterwards, so pointers into the vector stay valid for
// callers such as GetSkyboxCubeVertexData.
const std::vector<SkyboxCubeVertex>& SkyboxCubeVertices()
{
    static const std::vector<SkyboxCubeVertex> vertices = [] {
        // Two triangles per face: upper-left, upper-right, lower-right; upper-left, lower-right, lower-left.
        const int cornerOrder[6] = {0, 1, 2, 0, 2, 3};
        // Indexed by corner like the face table: the upper corners get v = 1 and the lower ones v
        // = 0, so each face shows its whole texture once.
        const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        std::vector<SkyboxCubeVertex> out;
        out.reserve(kSkyboxCubeVertexCount);
        for (const auto& face : kSkyboxFaceCorners)
        {
            // Six vertices per face in table order, so face n occupies vertices 6n to 6n + 5.
            // DrawSkyboxFace relies on this when it picks its range.
            for (int corner : cornerOrder)
            {
                SkyboxCubeVertex v;
                v.position = Vector3f(face[corner][0], face[corner][1], face[corner][2]);
                v.color = kSkyboxWhite;
                v.uv[0] = uvs[corner][0];
                v.uv[1] = uvs[corner][1];
                out.push_back(v);
            }
        }
        return out;
    }();
    return vertices;
}

using SkyboxTriangle = std::array<Vector3f, 3>;

// Normalizing pushes the midpoint of the chord out onto the unit sphere; without it the subdivided
// triangles would stay flat on the octahedron's faces. The ends must not be opposite points, whose
// midpoint has no direction.
Vector3f SkyboxMidpoint(const Vector3f& a, const Vector3f& b)
{
    return Normalize((a + b) * 0.5f);
}

// The octahedron subdivided three times, then twice refined near the horizon.
std::vector<SkyboxTriangle> BuildSkyboxSphereTriangles()
{
    const Vector3f top(0, 1, 0), bottom(0, -1, 0), px(1, 0, 0), nx(-1, 0, 0), pz(0, 0, 1), nz(0, 0, -1);
    std::vector<SkyboxTriangle> triangles = {
        {top, nz, px}, {top, px, pz}, {top, pz, nx}, {top, nx, nz},
        {bottom, px, nz}, {bottom, pz, px}, {bottom, nx, pz}, {bottom, nz, nx},
    };
    // Each pass cuts a triangle into four at its edge midpoints: 8 become 32, then 128, then 512.
    for (int pass = 0; pass < 3; ++pass)
    {
        std::vector<SkyboxTriangle> next;
        next.reserve(triangles.size() * 4);
        for (const SkyboxTriangle& t : triangles)
        {
            const Vector3f ab = SkyboxMidpoint(t[0], t[1]);
            const Vector3f bc = SkyboxMidpoint(t[1], t[2]);
            const Vector3f ac = SkyboxMidpoint(t[0], t[2]);
            // One triangle for each corner and one for the middle, all listed in the winding of
            // the source triangle so that they keep facing the same way.
            next.push_back({t[0], ab, ac});
            next.push_back({ab, t[1], bc});
            next.push_back({bc, ac, ab});
            next.push_back({t[2], ac, bc});
        }
        triangles.swap(next);
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        // The band narrows with each pass: heights up to 0.5 (30 degrees from the horizon) in the
        // first, up to 0.25 (about 14.5 degrees) in the second.
        const float threshold = std::pow(0.5f, float(pass + 1));
        std::vector<SkyboxTriangle> next;
        next.reserve(triangles.size() * 3);
        for (const SkyboxTriangle& t : triangles)
        {
            // A single corner outside the band is enough to keep the triangle whole; only those
            // lying entirely within it are split into three.
            if (std::fabs(t[0].y) > threshold || std::fabs(t[1].y) > threshold || std::fabs(t[2].y) > threshold)
            {
                next.push_back(t);
                continue;
            }
            // The vertex opposite the edge whose ends differ least in height (ties: the later edge).
            int q = 0;
            // Holds no meaningful value until i is 0, where the test below accepts the first edge
            // unconditionally.
            float smallest = 0.0f;
            for (int i = 0; i < 3; ++i)
            {
                const Vector3f& e0 = t[(i + 1) % 3];
                const Vector3f& e1 = t[(i + 2) % 3];
                const float difference = std::fabs(e0.y - e1.y);
                // With corner heights 0, 0 and 0.2 the edges opposite corners 0 and 1 both differ
                // by 0.2 and the one opposite corner 2 by 0, so q ends as 2. The level edge stays
                // whole and the two sloping ones are cut, which adds rows in height.
                if (i == 0 || difference <= smallest)
                {
                    smallest = difference;
                    q = i;
                }
            }
            // Taking the next two corners cyclically keeps the order q, s, p in the source
            // winding, which the triangles pushed below depend on.
            const Vector3f& vq = t[q];
            const Vector3f& vs = t[(q + 1) % 3];
            const Vector3f& vp = t[(q + 2) % 3];
            const Vector3f qs = SkyboxMidpoint(vq, vs);
            const Vector3f qp = SkyboxMidpoint(vq, vp);
            next.push_back({vq, qs, qp});
            // The quad (qs, s, p, qp) along its shorter diagonal.
            if (Magnitude(qp - vs) > Magnitude(qs - vp))
            {
                next.push_back({qs, vs, vp});
                next.push_back({qs, vp, qp});
            }
            else
            {
                next.push_back({qs, vs, qp});
                next.push_back({vs, vp, qp});
            }
        }
        triangles.swap(next);
    }
    return triangles;
}

// Expands the triangles to a plain list without indices, so corners shared by neighbours are
// repeated. On the unit sphere a position is also the direction from the centre, and it doubles as
// the texture coordinate.
const std::vector<SkyboxSphereVertex>& SkyboxSphereVertices()
{
    static const std::vector<SkyboxSphereVertex> vertices = [] {
        std::vector<SkyboxSphereVertex> out;
        for (const SkyboxTriangle& t : BuildSkyboxSphereTriangles())
        {
            for (const Vector3f& p : t)
                out.push_back({p, kSkyboxWhite, p});
        }
        return out;
    }();
    return vertices;
}

// Describes both vertex layouts, which differ only in the number of texture coordinates. Each
// entry gives stream, byte offset, format and dimension; channels not listed stay zeroed.
VertexFormat* SkyboxVertexFormat(int uvDimension)
{
    ChannelInfo channels[kShaderChannelCount] = {};
    channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
    channels[kShaderChannelTexCoord0] = {0, 16, kChannelFormatFloat, static_cast<uint8_t>(uvDimension)};
    return GetMeshVertexFormatManager().GetVertexFormat(channels);
}

// Returns null when the device makes no buffer. The caller stores that null, so the next draw
// tries again and the current one is skipped by DrawSkyboxVertices.
VertexBuffer* UploadSkyboxBuffer(GfxDevice& device, const void* data, size_t size)
{
    VertexBuffer* buffer = device.CreateVertexBuffer();
    if (buffer != nullptr)
        device.UpdateVertexBuffer(buffer, 0, 0, size, data, 0);
    return buffer;
}

void EnsureSkyboxCube(GfxDevice& device)
{
    if (gSkyboxBuffers.cube != nullptr)
        return;
    const std::vector<SkyboxCubeVertex>& vertices = SkyboxCubeVertices();
    gSkyboxBuffers.cube = UploadSkyboxBuffer(device, vertices.data(), vertices.size() * sizeof(SkyboxCubeVertex));
    gSkyboxBuffers.cubeFormat = SkyboxVertexFormat(2);
}

// The count is stored with the buffer because, unlike the cube's 36, it results from the height
// tests during refinement.
void EnsureSkyboxSphere(GfxDevice& device)
{
    if (gSkyboxBuffers.sphere != nullptr)
        return;
    const std::vector<SkyboxSphereVertex>& vertices = SkyboxSphereVertices();
    gSkyboxBuffers.sphere = UploadSkyboxBuffer(device, vertices.data(), vertices.size() * sizeof(SkyboxSphereVertex));
    gSkyboxBuffers.sphereVertexCount = static_cast<int>(vertices.size());
    gSkyboxBuffers.sphereFormat = SkyboxVertexFormat(3);
}

// Draws an unindexed range of triangles, or nothing when the upload failed. The channel map must
// not be null: both callers return or move on before this when SetPass yields none.
void DrawSkyboxVertices(GfxDevice& device, VertexBuffer* buffer, uint32_t stride, VertexFormat* format, const ChannelBindingMap* channels,
                        int firstVertex, int vertexCount)
{
    if (buffer == nullptr || format == nullptr)
        return;
    VertexStreamSource stream;
    stream.buffer = buffer;
    stream.stride = stride;
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = firstVertex;
    range.vertexCount = vertexCount;
    // The declaration is chosen by the channels the current pass reads, so one buffer can serve
    // passes with different inputs.
    VertexDeclaration* declaration = format->GetVertexDeclaration(channels->GetChannelMask(), nullptr);
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
}

// Null when the material has no shader, the shader is not parsed, or no valid sub-shader is
// active. The material itself must not be null. The negative test comes before the cast to size_t,
// which would turn -1 into a huge index.
Pipeform::SubShader* ActiveSkyboxSubShader(Orlen::Material* material)
{
    Shader* shader = material->GetShader();
    Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    if (parsed == nullptr || parsed->activeSubShader < 0 || size_t(parsed->activeSubShader) >= parsed->subShaders.size())
        return nullptr;
    return parsed->subShaders[size_t(parsed->activeSubShader)];
}

} // namespace

Light* FindSkyboxMainLight()
{
    // A sun set for the scene wins outright, whatever its brightness; the active lights are
    // searched only without one.
    if (Light* sun = GetLightingSceneInputs().GetSun())
        return sun;
    const ActiveLightList* lights = GetActiveLightList();
    if (lights == nullptr)
        return nullptr;
    Light* brightest = nullptr;
    for (Light& light : *lights)
    {
        if (light.GetType() != kLightDirectional)
            continue;
        // The strict comparison keeps the earlier light on a tie, so equal lights give a choice
        // that depends on list order.
        if (brightest == nullptr || SkyboxLightBrightness(light) > SkyboxLightBrightness(*brightest))
            brightest = &light;
    }
    return brightest;
}

const float* GetSkyboxCubeVertexData()
{
    return &SkyboxCubeVertices()[0].position.x;
}

int GetSkyboxSphereVertexCount()
{
    return static_cast<int>(SkyboxSphereVertices().size());
}

const float* GetSkyboxSphereVertexData()
{
    return &SkyboxSphereVertices()[0].position.x;
}

void SetupSkyboxLighting(GfxDevice& device)
{
    // The direction is (0, 0, -1) turned by the light's transform: from the scene towards the light.
    Vector3f direction(0.0f, 0.0f, -1.0f);
    // Stays black when there is no light, so the shader's light colour is overwritten rather than
    // left over from an earlier draw.
    ColorRGBAf color(0.0f, 0.0f, 0.0f, 0.0f);
    if (const Light* light = FindSkyboxMainLight())
    {
        // A reflection probe's render sees the sky without the sun's light.
        if (GetReflectionProbeRenderingCount() == 0)
            color = light->GetFinalColor();
        // A light without a game object or transform keeps the unrotated direction (0, 0, -1) set
        // above.
        if (const GameObject* gameObject = light->GetGameObjectPtr())
        {
            if (const Transform* transform = gameObject->GetTransformComponent())
                direction = RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 0.0f, -1.0f));
        }
    }
    BuiltinParamBlock& block = device.GetBuiltinParamValues();
    // Looked up once and kept for the life of the process; a negative identifier means there is no
    // such vector, and the write is skipped.
    static const int lightPosition = GetBuiltinVectorID("_WorldSpaceLightPos0");
    static const int lightColor = GetBuiltinVectorID("_LightColor0");
    // The zero in w marks a direction rather than a position, the convention for directional
    // lights in this shader variable.
    if (lightPosition >= 0)
        block.GetVector(lightPosition) = Vector4f(direction.x, direction.y, direction.z, 0.0f);
    if (lightColor >= 0)
        block.GetVector(lightColor) = Vector4f(color.r, color.g, color.b, color.a);
    // No per-object lights, and no ambient: the sky is its own light. The zero harmonics go
    // through a pending property block of their own, as every object's inputs do.
    SetupVertexLights(0, nullptr, Pipeform::GetGlobalShaderState().keywords);
    BatchRenderer batch;
    SetSHInputs(batch, SHCoefficients());
    if (batch.GetPendingProperties().GetPropertyCount() > 0)
        batch.ApplyPendingProperties();
}

// Face and pass share one index: face 2 sets pass 2 and draws vertices 12 to 17. An index outside
// the active sub-shader's passes draws nothing.
void DrawSkyboxFace(Orlen::Material* material, int face)
{
    Pipeform::SubShader* subShader = ActiveSkyboxSubShader(material);
    if (subShader == nullptr || face < 0 || size_t(face) >= subShader->passes.size())
        return;
    GfxDevice& device = GetGfxDevice();
    EnsureSkyboxCube(device);
    const ChannelBindingMap* channels = material->SetPass(face);
    if (channels == nullptr)
        return;
    DrawSkyboxVertices(device, gSkyboxBuffers.cube, kSkyboxCubeStride, gSkyboxBuffers.cubeFormat, channels, face * 6, 6);
}

void DrawSkyboxSphere(Orlen::Material* material)
{
    Pipeform::SubShader* subShader = ActiveSkyboxSubShader(material);
    if (subShader == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    EnsureSkyboxSphere(device);
    for (size_t i = 0; i < subShader->passes.size(); ++i)
    {
        const Pipeform::Pass* pass = subShader->passes[i];
        // Grab passes read the screen: they have nothing to draw over the sphere. Of the lit
        // passes only the base ones draw the sky (ALWAYS, VERTEX, FORWARDBASE).
        if (pass == nullptr || pass->kind == Pipeform::Pass::kGrab)
            continue;
        const int lightMode = pass->state.lightMode;
        if (lightMode != 0 && lightMode != 1 && lightMode != 4)
            continue;
        // A pass that cannot be set is skipped on its own, and the remaining passes still draw.
        const ChannelBindingMap* channels = material->SetPass(int(i));
        if (channels == nullptr)
            continue;
        DrawSkyboxVertices(device, gSkyboxBuffers.sphere, kSkyboxSphereStride, gSkyboxBuffers.sphereFormat, channels, 0,
                           gSkyboxBuffers.sphereVertexCount);
    }
}

// Without a device the handles are left as they are. With one they are cleared after deletion,
// which prevents a second delete and makes the next draw upload again. The CPU vertices are kept
// for that.
void ReleaseSkyboxBuffers()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    if (gSkyboxBuffers.cube != nullptr)
        device->DeleteVertexBuffer(gSkyboxBuffers.cube);
    if (gSkyboxBuffers.sphere != nullptr)
        device->DeleteVertexBuffer(gSkyboxBuffers.sphere);
    gSkyboxBuffers.cube = nullptr;
    gSkyboxBuffers.sphere = nullptr;
    gSkyboxBuffers.sphereVertexCount = 0;
}

namespace
{
// The sky is drawn for both eyes when the camera renders for an active headset, or when the screen
// is stereoscopic and the camera draws to it rather than into a target of its own.
bool SkyboxRendersInStereo(const Camera& camera)
{
    // An active headset alone is not enough: a camera whose target eye is 0 falls through to the
    // screen test.
    const ICameraVRDevice* headset = GetICameraVRDevice();
    if (headset != nullptr && headset->IsActive() && camera.GetTargetEye() != 0)
        return true;
    return GetCameraScreenStereoscopic() && camera.GetTargetTexture() == nullptr;
}
} // namespace

void RenderSkybox(Orlen::Material* material, Camera& camera)
{
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Declared before the first matrix change, so its destructor restores the matrices at the end
    // of the function, after the last draw.
    SavedDeviceMatrices savedMatrices(device);
    // In stereo each eye's projection is already on the device and stays: the cube is kept
    // inside the far plane instead, its corners (at sqrt(3)) at 0.99 of the far distance.
    const bool stereo = SkyboxRendersInStereo(camera);
    // With a far plane of 1000 the stereo scale is about 571.6, which puts the cube's corners at
    // 990. The mono scale is 10000, well past the far plane, and works only with the projection
    // replaced below.
    const float scale = stereo ? camera.GetFarClipPlane() * 0.99f * 0.57735026f : camera.GetFarClipPlane() * 10.0f;
    Matrix4x4f world;
    world.SetTranslate(camera.GetPosition());
    Matrix4x4f scaling;
    scaling.SetScale(Vector3f(scale, scale, scale));
    // Scaling is applied first and translation second, so the mesh grows around its own centre and
    // then moves to the camera. The reverse order would scale the camera's position as well.
    device.SetWorldMatrix(world * scaling);

    if (!stereo)
    {
        // A hundredth of the camera's near distance, so 0.3 becomes 0.003.
        const float nearPlane = camera.GetNearClipPlane() * 0.01f;
        Matrix4x4f projection;
        if (camera.GetOrthographic())
            projection = Matrix4x4f();
        else
            camera.CalculateProjectionMatrix(projection, nearPlane, camera.GetFarClipPlane());
        // An infinite far plane: the sky is never clipped, however far it is drawn.
        projection.Get(2, 2) = -0.999999f;
        // For a perspective camera, a point at distance d gets depth (0.999999 d - 1.999999 n) /
        // d, with n the reduced near distance: -1 at d = n, rising towards 0.999999 as d grows. It
        // never reaches 1, where clipping would begin.
        projection.Get(2, 3) = nearPlane * -1.999999f;
        projection.Get(3, 2) = -1.0f;
        device.SetProjectionMatrix(projection);
    }

    SetupSkyboxLighting(device);
    Pipeform::SubShader* subShader = ActiveSkyboxSubShader(material);
    // A six-pass shader with lighting passes is no six-sided sky: it goes over the sphere.
    const Shader* shader = material->GetShader();
    const Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    // Without a parsed shader this is false, and the sphere path then returns without drawing
    // because it finds no sub-shader either.
    const bool sixSided = parsed != nullptr && !parsed->hasLightingPasses;
    if (material->GetPassCount() == 6 && subShader != nullptr && sixSided)
    {
        for (int face = 0; face < 6; ++face)
            DrawSkyboxFace(material, face);
    }
    else
    {
        DrawSkyboxSphere(material);
    }
}
