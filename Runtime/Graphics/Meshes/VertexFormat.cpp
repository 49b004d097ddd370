#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"

VertexFormat::VertexFormat(const VertexChannelLayout& layout) : m_Layout(layout)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!layout.channels[c].IsValid())
            continue;
        m_AvailableChannels |= 1u << c;
        m_StreamCount = std::max(m_StreamCount, layout.channels[c].stream + 1);
    }
}

VertexDeclaration* VertexFormat::GetVertexDeclaration(uint32_t wantedChannels, const VertexFormat* extra) const
{
    (void)wantedChannels;
    VertexChannelLayout layout = m_Layout;
    if (extra != nullptr)
    {
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            const ChannelInfo& channel = extra->m_Layout.channels[c];
            if (layout.channels[c].IsValid() || !channel.IsValid())
                continue;
            layout.channels[c] = channel;
            layout.channels[c].stream = static_cast<uint8_t>(channel.stream + m_StreamCount);
        }
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetVertexDeclaration(layout.channels) : nullptr;
}

VertexFormat* MeshVertexFormatManager::GetVertexFormat(const ChannelInfo channels[kShaderChannelCount])
{
    VertexChannelLayout layout;
    std::memcpy(layout.channels, channels, sizeof(layout.channels));
    std::unique_ptr<VertexFormat>& format = m_Formats[layout];
    if (format == nullptr)
        format = std::make_unique<VertexFormat>(layout);
    return format.get();
}

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    static MeshVertexFormatManager manager;
    return manager;
}
