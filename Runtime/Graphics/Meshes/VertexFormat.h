#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include "Runtime/GfxDevice/ChannelBindingMap.h"

class VertexDeclaration;

// One channel layout of the meshes, and the device declarations that read it.
class VertexFormat
{
public:
    explicit VertexFormat(const VertexChannelLayout& layout);

    const VertexChannelLayout& GetLayout() const { return m_Layout; }
    // Channels the layout holds.
    uint32_t GetAvailableChannels() const { return m_AvailableChannels; }
    // The number of streams the layout's channels use (highest stream + 1).
    int GetStreamCount() const { return m_StreamCount; }
    // The current device's declaration for this layout; the channels only extra holds come from
    // the streams that follow this layout's own.
    VertexDeclaration* GetVertexDeclaration(uint32_t wantedChannels, const VertexFormat* extra) const;

private:
    VertexChannelLayout m_Layout;
    uint32_t m_AvailableChannels = 0;
    int m_StreamCount = 0;
};

// Every layout the meshes use, created on first use and kept for the process.
class MeshVertexFormatManager
{
public:
    VertexFormat* GetVertexFormat(const ChannelInfo channels[kShaderChannelCount]);

private:
    std::map<VertexChannelLayout, std::unique_ptr<VertexFormat>> m_Formats;
};

MeshVertexFormatManager& GetMeshVertexFormatManager();
