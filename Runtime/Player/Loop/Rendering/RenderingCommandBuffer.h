#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class RenderTexture;

// A temporary render texture a command buffer took while it executed, with the shader property
// name it was bound under.
struct CommandBufferTempTexture
{
    int32_t propertyNameID;
    RenderTexture* texture; // from the temporary pool
};

// The least form of a recorded list of rendering commands: what its release touches. Nothing
// records or attaches command buffers yet; the render loops will. Reference-counted: created with
// one reference, freed by the Release that drops the last.
class RenderingCommandBuffer
{
public:
    explicit RenderingCommandBuffer(const char* name = "") : m_Name(name) {}
    // The name's storage, the texture list's storage (the textures it still names are not given
    // back) and the command data (label Utility).
    ~RenderingCommandBuffer();
    RenderingCommandBuffer(const RenderingCommandBuffer&) = delete;
    RenderingCommandBuffer& operator=(const RenderingCommandBuffer&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops a reference; the last one destroys and frees the buffer.
    static void Release(RenderingCommandBuffer* buffer);

    // Returns every listed texture to the temporary pool in list order, then empties the list and
    // frees its storage. An empty list is left alone (its capacity too).
    void ReleaseTemporaryTextures();

    // Execution's side: a texture taken from the pool under a property name.
    void AddTemporaryTexture(int32_t propertyNameID, RenderTexture* texture);
    const dynamic_array<CommandBufferTempTexture>& GetTemporaryTextures() const { return m_TempTextures; }
    // Takes ownership of a block allocated under label Utility.
    void SetCommandData(void* data) { m_CommandData = data; }
    const LabelledString& GetName() const { return m_Name; }

private:
    void* m_CommandData = nullptr;
    dynamic_array<CommandBufferTempTexture> m_TempTextures{kMemRenderer};
    LabelledString m_Name;
    std::atomic<int32_t> m_RefCount{1};
};
