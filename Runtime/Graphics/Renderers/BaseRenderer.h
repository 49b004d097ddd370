#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

class ChannelBindingMap;
namespace Orlen
{
class Material;
}
class ShaderPropertyBlock;
class Transform;

// A renderer's world transform and bounds as the culling copies them.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    int32_t transformType = 0;  // TransformType bits of the world matrix
};

// Kinds of renderer; the render loops group consecutive draws by this byte.
enum RendererType : uint8_t
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererSprite = 4,
    kRendererParticle = 8,
    kRendererCanvasBatchIntermediate = 10,
};

inline constexpr uint32_t kDefaultRendererSortKey = 0x80008000u;

// Packs a sorting layer value and order so that one unsigned comparison orders by layer, then order.
inline uint32_t MakeRendererSortKey(int sortingLayer, int sortingOrder)
{
    const uint32_t high = static_cast<uint16_t>(sortingLayer + 32768);
    const uint32_t low = static_cast<uint16_t>(sortingOrder + 32768);
    return (high << 16) | low;
}

// What the culling and the render loops see of anything drawn: scene renderers through Renderer,
// per-frame intermediate renderers directly.
class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType) : m_RendererType(rendererType) {}
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    virtual void Render(int subsetIndex, const ChannelBindingMap& channels) = 0;
    virtual bool SupportsRenderMultiple() const { return false; }
    virtual void RenderMultiple(const void* instances, const ChannelBindingMap& channels) {}
    virtual void RendererBecameVisible() { m_IsVisible = true; }
    virtual void RendererBecameInvisible() { m_IsVisible = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Orlen::Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int index) const { return index; }
    virtual int GetStaticBatchMeshID() const { return 0; }
    virtual int GetMeshPoolID() const { return 0; }
    virtual uint16_t GetSecondarySortIndex() const { return 0; }
    virtual void UpdateTransformInfo() = 0;

    // Refreshes the transform info first when either dirty flag is set, then clears both.
    void GetWorldAABB(AABB& out);
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    bool IsTransformInfoDirty() const { return m_TransformDirty || m_BoundsDirty; }
    // Refreshes when dirty and clears both flags.
    const TransformInfo& RefreshTransformInfo();

    uint8_t GetRendererType() const { return m_RendererType; }
    uint8_t GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(uint8_t mode) { m_CastShadows = mode; }
    bool GetReceiveShadows() const { return m_ReceiveShadows != 0; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive ? 1 : 0; }
    bool IsVisibleFlagSet() const { return m_IsVisible != 0; }
    uint16_t GetLightmapIndex() const { return m_LightmapIndex; }
    uint16_t GetLightmapIndexDynamic() const { return m_LightmapIndexDynamic; }
    void SetLightmapIndex(uint16_t index) { m_LightmapIndex = index; }
    void SetLightmapIndexDynamic(uint16_t index) { m_LightmapIndexDynamic = index; }
    // Both halves: the baked index low, the realtime one high.
    uint32_t GetLightmapIndexWord() const { return m_LightmapIndex | (uint32_t(m_LightmapIndexDynamic) << 16); }
    uint32_t GetSortKey() const { return m_SortKey; }
    void SetSortKey(uint32_t key) { m_SortKey = key; }
    int GetReflectionProbeUsage() const { return m_ReflectionProbeUsage; }
    const PPtr<Transform>& GetProbeAnchor() const { return m_ProbeAnchor; }
    int GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(int mode) { m_UseLightProbes = mode; }
    // The probe cell a blended query last reached (the probe itself in single-probe mode).
    int32_t GetLightProbeIndex() const { return m_LightProbeIndex; }
    void SetLightProbeIndex(int32_t index) { m_LightProbeIndex = index; }
    ShaderPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    // The lightmap scale and offset (x, y scale; z, w offset) of the baked and the realtime lightmap.
    const Vector4f& GetLightmapST() const { return m_LightmapTilingOffset; }
    const Vector4f& GetLightmapSTDynamic() const { return m_LightmapTilingOffsetDynamic; }
    void SetLightmapST(const Vector4f& scaleOffset) { m_LightmapTilingOffset = scaleOffset; }
    void SetLightmapSTDynamic(const Vector4f& scaleOffset) { m_LightmapTilingOffsetDynamic = scaleOffset; }

protected:
    Vector4f m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f m_LightmapTilingOffsetDynamic{1.0f, 1.0f, 0.0f, 0.0f};
    uint16_t m_LightmapIndex = 0xFFFF;
    uint16_t m_LightmapIndexDynamic = 0xFFFF;
    uint8_t m_RendererType;
    uint8_t m_CastShadows = 1;
    uint8_t m_ReceiveShadows = 1;
    uint8_t m_IsVisible = 0;
    int32_t m_ReflectionProbeUsage = 0;
    uint8_t m_TransformDirty = 1;
    uint8_t m_BoundsDirty = 1;
    TransformInfo m_TransformInfo;
    ShaderPropertyBlock* m_CustomProperties = nullptr;  // owned
    uint32_t m_SortKey = kDefaultRendererSortKey;
    int32_t m_UseLightProbes = 0;
    int32_t m_LightProbeIndex = -1;
    PPtr<Transform> m_ProbeAnchor;
};
