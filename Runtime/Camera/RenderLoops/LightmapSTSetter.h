#pragma once

class BaseRenderer;
class ShaderPropertyBlock;
namespace Pipeform { struct GlobalShaderState; }

// What the setter needs of the batch renderer it works with: whether draws are queued, the
// flush, and the pending property block that goes up with the next draw.
class LightmapSTBatch
{
public:
    virtual ~LightmapSTBatch() = default;
    virtual bool HasQueuedDraws() const = 0;
    virtual void Flush() = 0;
    virtual ShaderPropertyBlock& GetPendingProperties() = 0;
};

// Keeps "orlen_LightmapST" and "orlen_DynamicLightmapST" right per renderer without writing them
// for every object: renderers without lightmaps cost nothing after the first. Main thread.
class LightmapSTSetter
{
public:
    // Starts with the identity scale-offset.
    LightmapSTSetter(LightmapSTBatch& batch, Pipeform::GlobalShaderState& shaderState);

    // Both vectors (1, 1, 0, 0), on the device and in the batch's properties.
    void SetIdentity();
    // The renderer's scale-offsets when it has a lightmap and forceIdentity is false; otherwise
    // the identity, written only when not already in place.
    void SetForRenderer(const BaseRenderer& renderer, bool forceIdentity);
    bool IsIdentitySet() const { return m_IdentitySet; }

private:
    void Write(const float st[4], const float dynamicST[4]);

    LightmapSTBatch& m_Batch;
    [[maybe_unused]] Pipeform::GlobalShaderState& m_ShaderState; // the shader data the batch draws with
    bool m_IdentitySet = false;
};

// True when the renderer has a baked or a realtime lightmap (an index below 0xFFFE).
bool RendererHasLightmap(const BaseRenderer& renderer);
