#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"

class VertexDeclaration;
struct DrawBuffersRange;
struct VertexStreamSource;

// One channel layout of the meshes, numbered in the order layouts first appear, and the device
// declarations that read it for the channel masks passes ask for. Declarations are made on the
// current device (or the device that really renders, when useRealDevice is set) and kept as long
// as the format.
class VertexFormat
{
public:
    VertexFormat(int32_t id, const VertexChannelLayout& layout, bool useRealDevice = false);

    int32_t GetID() const { return m_ID; }
    const VertexChannelLayout& GetLayout() const { return m_Layout; }
    uint32_t GetAvailableChannels() const { return m_AvailableChannels; }
    // 1 + the highest stream among the present channels; 1 without channels.
    int GetStreamCount() const;
    bool UsesRealDevice() const { return m_UseRealDevice; }
    // Declarations cached so far.
    size_t GetCachedDeclarationCount() const { return m_Declarations.size(); }
    // The declaration for the wanted channels: this layout's channels, the extra layout's (on the
    // streams after this one's) where it has them, a missing texture set read from the highest
    // lower set, and the channels the device always needs fed from its default streams.
    VertexDeclaration* GetVertexDeclaration(uint32_t wantedChannels, const VertexFormat* extra);
    // The device that made the declarations is gone; the next requests make them on the current one.
    void ForgetVertexDeclarations() { m_Declarations.clear(); }

private:
    VertexDeclaration* CreateVertexDeclaration(uint32_t mask, const VertexFormat* extra) const;

    int32_t m_ID;
    VertexChannelLayout m_Layout;
    uint32_t m_AvailableChannels = 0;
    bool m_UseRealDevice = false;
    std::vector<std::pair<uint64_t, VertexDeclaration*>> m_Declarations;
};

// Every layout the meshes use, created on first use and kept for the process.
class MeshVertexFormatManager
{
public:
    VertexFormat* GetVertexFormat(const ChannelInfo channels[kShaderChannelCount]);
    // The default packed layout of a channel mask (default formats, one stream).
    VertexFormat* GetVertexFormatForChannels(uint32_t channels);
    // Every format's ForgetVertexDeclarations (a process that makes one device after another).
    void ForgetVertexDeclarations()
    {
        for (auto& [layout, format] : m_Formats)
            format->ForgetVertexDeclarations();
    }

private:
    std::map<VertexChannelLayout, std::unique_ptr<VertexFormat>> m_Formats;
    int32_t m_Counter = 0;
};

MeshVertexFormatManager& GetMeshVertexFormatManager();

// A caller's format for a fixed channel mask, taken from the manager on first use.
struct CachedVertexFormat
{
    explicit CachedVertexFormat(uint32_t channels) : channelMask(channels) {}
    VertexFormat* Get()
    {
        if (format == nullptr)
            format = GetMeshVertexFormatManager().GetVertexFormatForChannels(channelMask);
        return format;
    }

    uint32_t channelMask;
    VertexFormat* format = nullptr;
};

// Appends the device's default streams for the wanted channels that are neither present nor
// optional (the device's always-fed channels): one stream for the normal and tangent, one for the
// rest, in the order the declarations number them. At most four streams in all.
void AddDefaultVertexStreams(VertexStreamSource* streams, uint32_t& streamCount, uint32_t vertexCount, uint32_t wanted, uint32_t present);
// The same for a draw range: the streams must hold base vertex + first vertex + vertex count.
void AddDefaultVertexStreamsForDrawRange(VertexStreamSource* streams, uint32_t& streamCount, const DrawBuffersRange& range,
                                         uint32_t wanted, uint32_t present);
