#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class RenderTexture;

// A temporary render texture a command buffer took while it played back, with the shader property
// name it was bound under.
struct CommandBufferTempTexture
{
    int32_t propertyNameID;
    RenderTexture* texture; // from the temporary pool
};

// A recorded list of rendering commands (the stream RenderingCommandBufferRecorder writes and the
// render loops play back at the events of cameras and lights), its temporary textures and its
// name. Reference-counted: created with one reference, freed by the Release that drops the last;
// each event list holding it holds one. Main thread, except that any holder may release.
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
    int32_t GetReferenceCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    // Returns every listed texture to the temporary pool in list order, then empties the list and
    // frees its storage. An empty list is left alone (its capacity too).
    void ReleaseTemporaryTextures();

    // Playback's side: a texture taken from the pool under a property name, the first one under a
    // name, and taking that one out of the list (the last entry moves into its place).
    void AddTemporaryTexture(int32_t propertyNameID, RenderTexture* texture);
    RenderTexture* FindTemporaryTexture(int32_t propertyNameID, bool* found) const;
    RenderTexture* RemoveTemporaryTexture(int32_t propertyNameID, bool* found);
    const dynamic_array<CommandBufferTempTexture>& GetTemporaryTextures() const { return m_TempTextures; }

    // A copy of the recorded stream replaces the commands (label Utility).
    void SetCommands(const void* data, size_t size);
    const uint8_t* GetCommandData() const { return m_CommandData; }
    size_t GetCommandSize() const { return m_CommandSize; }
    const LabelledString& GetName() const { return m_Name; }

private:
    uint8_t* m_CommandData = nullptr;
    size_t m_CommandSize = 0;
    dynamic_array<CommandBufferTempTexture> m_TempTextures{kMemRenderer};
    LabelledString m_Name;
    std::atomic<int32_t> m_RefCount{1};
};
