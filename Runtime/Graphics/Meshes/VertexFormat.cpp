/*
 * Turns mesh channel layouts into shared, numbered formats and into the device declarations that
 * read them. The manager keeps one VertexFormat per distinct layout, and each format builds a
 * declaration on the first request for a mask and extra format, then serves it from a sorted
 * cache. Channels the device needs but the mesh lacks read default streams numbered after the
 * mesh's own. AddDefaultVertexStreams appends those streams to a stream list, so its order has to
 * follow the numbering in CreateVertexDeclaration.
 */
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/VertexData.h"

namespace
{
// Where a channel fed from a default stream reads its four bytes: white colour from the first
// word of stream 0, (0, 0, 1, 0) normals and (1, 0, 0, 0) tangents from stream 1, zeros elsewhere.
constexpr uint8_t kDefaultStreamOffsets[kShaderChannelCount] = {4, 0, 0, 4, 4, 4, 4, 4};
constexpr int kMeshStreamLimit = 4;

int DefaultStreamSlotOf(int channel)
{
    return channel == kShaderChannelNormal || channel == kShaderChannelTangent ? 1 : 0;
}
} // namespace

VertexFormat::VertexFormat(int32_t id, const VertexChannelLayout& layout, bool useRealDevice)
    : m_ID(id), m_Layout(layout), m_UseRealDevice(useRealDevice)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (layout.channels[c].IsValid())
            m_AvailableChannels |= 1u << c;
    }
}

int VertexFormat::GetStreamCount() const
{
    int count = 1;
    // Stops past the highest available channel; with an empty mask the loop does not run and the
    // count stays 1.
    for (int c = 0; c < kShaderChannelCount && (1u << c) <= m_AvailableChannels; ++c)
    {
        if (m_Layout.channels[c].IsValid())
            count = std::max(count, m_Layout.channels[c].stream + 1);
    }
    return count;
}

VertexDeclaration* VertexFormat::GetVertexDeclaration(uint32_t wantedChannels, const VertexFormat* extra)
{
    // Requested texture coordinates are always kept: a missing set reads a lower one.
    const uint32_t mask = wantedChannels & (m_AvailableChannels | gGraphicsCaps.alwaysPresentVertexChannels | 0x78u);
    // Mask in the low half, extra format's id in the high half: mask 0x0B with id 2 gives
    // 0x20000000B. The manager's ids start at 1, so its formats never share a key with the null
    // case.
    const uint64_t key = mask | (extra != nullptr ? static_cast<uint64_t>(static_cast<uint32_t>(extra->m_ID)) << 32 : 0);
    auto found = std::lower_bound(m_Declarations.begin(), m_Declarations.end(), key,
                                  [](const std::pair<uint64_t, VertexDeclaration*>& entry, uint64_t k) { return entry.first < k; });
    if (found != m_Declarations.end() && found->first == key)
        return found->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(mask, extra);
    // Inserting at the lower bound keeps the vector sorted, which the binary search above depends
    // on.
    m_Declarations.insert(found, {key, declaration});
    return declaration;
}

VertexDeclaration* VertexFormat::CreateVertexDeclaration(uint32_t mask, const VertexFormat* extra) const
{
    // Streams are numbered mesh first, then extra, then defaults: with two mesh streams and a
    // one-stream extra, the extra's stream 0 becomes 2 and the first default stream is 3.
    int nextStream = GetStreamCount();
    ChannelInfo extraChannels[kShaderChannelCount] = {};
    if (extra != nullptr)
    {
        std::memcpy(extraChannels, extra->m_Layout.channels, sizeof(extraChannels));
        for (ChannelInfo& channel : extraChannels)
        {
            if (channel.IsValid())
                channel.stream = static_cast<uint8_t>(channel.stream + nextStream);
        }
        nextStream += extra->GetStreamCount();
    }
    const uint32_t defaultChannels = gGraphicsCaps.alwaysPresentVertexChannels;
    ChannelInfo channels[kShaderChannelCount] = {};
    int slotStreams[2] = {-1, -1};
    const ChannelInfo* lastTexCoord = nullptr;
    for (int c = 0; c < kShaderChannelCount && (1u << c) <= mask; ++c)
    {
        const ChannelInfo& candidate = extraChannels[c].IsValid() ? extraChannels[c] : m_Layout.channels[c];
        const bool isTexCoord = c >= kShaderChannelTexCoord0 && c <= kShaderChannelTexCoord3;
        if ((mask & (1u << c)) != 0)
        {
            if (candidate.IsValid())
                channels[c] = candidate;
            else if (isTexCoord && lastTexCoord != nullptr)
                channels[c] = *lastTexCoord;
            else if ((defaultChannels & (1u << c)) != 0)
            {
                int& slot = slotStreams[DefaultStreamSlotOf(c)];
                if (slot < 0)
                    slot = nextStream++;
                channels[c] = ChannelInfo{static_cast<uint8_t>(slot), kDefaultStreamOffsets[c], kChannelFormatColor, 4};
            }
        }
        // Runs for sets outside the mask too, so a request for set 2 alone can still read set 0.
        // The pointer stays valid because candidate refers to an array that outlives the loop.
        if (isTexCoord && candidate.IsValid())
            lastTexCoord = &candidate;
    }
    GfxDevice* device = m_UseRealDevice ? GetRealGfxDeviceUnchecked() : GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetVertexDeclaration(channels) : nullptr;
}

VertexFormat* MeshVertexFormatManager::GetVertexFormat(const ChannelInfo channels[kShaderChannelCount])
{
    VertexChannelLayout layout;
    std::memcpy(layout.channels, channels, sizeof(layout.channels));
    std::unique_ptr<VertexFormat>& format = m_Formats[layout];
    // Only a new layout takes an id. The format lives on the heap, so pointers held by callers
    // such as CachedVertexFormat survive growth of the map.
    if (format == nullptr)
        format = std::make_unique<VertexFormat>(++m_Counter, layout);
    return format.get();
}

VertexFormat* MeshVertexFormatManager::GetVertexFormatForChannels(uint32_t channels)
{
    // Zeroed because BuildDefaultChannelLayout leaves unmasked channels as they are, and the whole
    // array becomes the map key.
    ChannelInfo layout[kShaderChannelCount] = {};
    BuildDefaultChannelLayout(channels, kDefaultChannelFormats, layout);
    return GetVertexFormat(layout);
}

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    static MeshVertexFormatManager manager;
    return manager;
}

void AddDefaultVertexStreams(VertexStreamSource* streams, uint32_t& streamCount, uint32_t vertexCount, uint32_t wanted, uint32_t present)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    const uint32_t missing = wanted & ~present & gGraphicsCaps.alwaysPresentVertexChannels;
    bool slotUsed[2] = {false, false};
    // Same ascending order as CreateVertexDeclaration: with normal, colour and tangent missing,
    // slot 1 is appended first for the normal, slot 0 next for the colour, and the tangent adds
    // nothing.
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((missing & (1u << c)) == 0)
            continue;
        const int slot = DefaultStreamSlotOf(c);
        if (slotUsed[slot] || streamCount >= kMeshStreamLimit)
            continue;
        slotUsed[slot] = true;
        streams[streamCount++] = device->GetDefaultVertexStream(slot, static_cast<int>(vertexCount));
    }
}

void AddDefaultVertexStreamsForDrawRange(VertexStreamSource* streams, uint32_t& streamCount, const DrawBuffersRange& range,
                                         uint32_t wanted, uint32_t present)
{
    // Summed in 64 bits so that a negative base vertex can be clamped: 100 + 20 + 30 asks for 150
    // vertices, a sum below zero for 0.
    const int64_t vertexCount = static_cast<int64_t>(range.baseVertex) + range.firstVertex + range.vertexCount;
    AddDefaultVertexStreams(streams, streamCount, static_cast<uint32_t>(std::max<int64_t>(vertexCount, 0)), wanted, present);
}
