/*
 * Stores mesh vertices as up to kMaxVertexStreams interleaved streams inside one memory block, and
 * converts them between layouts. The layout is computed first from channel masks and formats, then
 * a zeroed block is allocated and the channels both layouts share are copied into it one by one.
 * Layout fields and buffer are separate state: some calls change only one of them, so the size the
 * layout needs is checked against the bytes held before existing data is kept or byte-swapped. The
 * buffer is either owned or borrowed, and only an owned one is freed.
 */
#include "Runtime/Graphics/Meshes/VertexData.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include "Runtime/Core/Foundation/Color/HalfFloat.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

const ChannelFormat kDefaultChannelFormats[kShaderChannelCount] = {
    {kChannelFormatFloat, 3}, {kChannelFormatFloat, 3}, {kChannelFormatColor, 4}, {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 2}, {kChannelFormatFloat, 2}, {kChannelFormatFloat, 2}, {kChannelFormatFloat, 4}};
// Puts all channels in stream 0; the empty masks leave the other streams unused.
const uint32_t kStreamMasksSingleStream[kMaxVertexStreams] = {kAllChannelsMask, 0, 0, 0};
// 0x83 selects channels 0, 1 and 7, and 0x7C selects channels 2 to 6, so no channel is claimed
// twice. With the default formats the strides are 12 + 12 + 16 = 40 and 4 + 4 x 8 = 36 bytes.
const uint32_t kStreamMasksSplit[kMaxVertexStreams] = {0x83, 0x7C, 0, 0};

namespace
{
constexpr int kVertexDataAlignment = 32;
// Allocated past the end of the vertex data but not counted in m_DataSize, so each allocation and
// reallocation has to add it again.
constexpr uint32_t kVertexDataSpareBytes = 16;

uint32_t VertexChannelSize(const ChannelInfo& channel)
{
    return static_cast<uint32_t>(GetChannelFormatComponentSize(channel.format)) * channel.dimension;
}

// The sum is made in 64 bits so that a size close to the 32-bit limit does not wrap. The spare
// bytes are zeroed too.
uint8_t* AllocateZeroedVertexBlock(uint32_t size)
{
    const uint64_t total = static_cast<uint64_t>(size) + kVertexDataSpareBytes;
    auto* block = static_cast<uint8_t*>(MallocWithLabel(total, kVertexDataAlignment, kMemVertexData, 0, __FILE__, __LINE__));
    std::memset(block, 0, total);
    return block;
}

// Reads one component. Colour bytes map 0..255 to 0..1, and signed bytes are scaled by about
// 1/127, so 127 gives roughly 1.0. The default case is not reached for pairs that
// IsSupportedVertexConversion accepts.
float ConvertVertexComponentToFloat(int format, const uint8_t* source)
{
    switch (format)
    {
        case kChannelFormatFloat16:
        {
            uint16_t half;
            std::memcpy(&half, source, 2);
            return HalfToFloat(half);
        }
        case kChannelFormatColor: return static_cast<float>(*source) / 255.0f;
        case kChannelFormatByte: return static_cast<float>(static_cast<int8_t>(*source)) * 0.007874016f;
        default: return 0.0f;
    }
}

// One side of a conversion has to be float. Float to half is refused, as are equal formats, which
// CopyVertexChannels handles earlier with a plain copy.
bool IsSupportedVertexConversion(int sourceFormat, int destinationFormat)
{
    if (destinationFormat == kChannelFormatFloat)
        return sourceFormat == kChannelFormatFloat16 || sourceFormat == kChannelFormatColor || sourceFormat == kChannelFormatByte;
    if (sourceFormat == kChannelFormatFloat)
        return destinationFormat == kChannelFormatColor || destinationFormat == kChannelFormatByte;
    return false;
}

// Expects a pair that IsSupportedVertexConversion has accepted: any destination other than float
// or colour is written as a signed byte.
void ConvertVertexComponent(int sourceFormat, const uint8_t* source, int destinationFormat, uint8_t* destination)
{
    if (destinationFormat == kChannelFormatFloat)
    {
        const float value = ConvertVertexComponentToFloat(sourceFormat, source);
        std::memcpy(destination, &value, 4);
        return;
    }
    float value;
    std::memcpy(&value, source, 4);
    if (destinationFormat == kChannelFormatColor)
    {
        // The negated comparison also catches NaN, which becomes 0. In range, adding 0.5 rounds to
        // nearest: 0.5 gives 127.5 + 0.5 = 128.
        if (!(value >= 0.0f))
            *destination = 0;
        else if (value > 1.0f)
            *destination = 255;
        else
            *destination = static_cast<uint8_t>(value * 255.0f + 0.5f);
    }
    else
    {
        // Clamped first, then scaled: -1.0 gives -127, never -128.
        const float clamped = !(value >= -1.0f) ? -1.0f : (value > 1.0f ? 1.0f : value);
        // floor is needed because a cast alone truncates towards zero: -0.25 gives -31.75 + 0.5 =
        // -31.25, which must become -32 and not -31.
        const int8_t result = static_cast<int8_t>(std::floor(clamped * 127.0f + 0.5f));
        *destination = static_cast<uint8_t>(result);
    }
}
} // namespace

// Unknown formats have size 0, so they add nothing to a stride.
int GetChannelFormatComponentSize(int format)
{
    static constexpr int kComponentSizes[kChannelFormatCount] = {4, 2, 1, 1, 4};
    return format >= 0 && format < kChannelFormatCount ? kComponentSizes[format] : 0;
}

VertexData::~VertexData()
{
    FreeBuffer();
}

// Borrowed memory is only forgotten, not freed. Ownership goes back to true so that the next block
// stored here is released by default. Layout fields and m_DataSize are left alone.
void VertexData::FreeBuffer()
{
    if (m_Data != nullptr && m_OwnsData)
        FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
    m_OwnsData = true;
}

// Computes the layout only and does not touch m_Data, so a caller that still needs the old layout
// must save it first. A channel that is both dropped and defined stays. Channels that are kept but
// not defined retain their present format; defined ones take theirs from formats.
void VertexData::UpdateLayout(uint32_t vertexCount, uint32_t defineChannels, uint32_t dropChannels,
                              const uint32_t streamMasks[kMaxVertexStreams], const ChannelFormat formats[kShaderChannelCount])
{
    const uint32_t channels = ((m_CurrentChannels & ~dropChannels) | defineChannels) & kAllChannelsMask;
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint64_t position = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        // Channels already placed are masked out, so the first stream that lists a channel gets
        // it. A channel that no stream lists disappears from the layout.
        const uint32_t mask = streamMasks[s] & channels & ~m_CurrentChannels;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            ChannelInfo& channel = m_Channels[c];
            channel.stream = static_cast<uint8_t>(s);
            // Offsets and strides are stored in 8 bits, so one stream's vertex has to stay below
            // 256 bytes.
            channel.offset = static_cast<uint8_t>(stride);
            if ((defineChannels & (1u << c)) != 0)
            {
                channel.format = formats[c].format;
                channel.dimension = formats[c].dimension;
            }
            stride += VertexChannelSize(channel);
        }
        // Each stream starts on a 16-byte boundary. With strides 40 and 36 and 3 vertices, stream
        // 0 ends at 120, stream 1 starts at 128 and the total is 236.
        position = (position + 15) & ~uint64_t(15);
        stream.channelMask = mask;
        stream.offset = static_cast<uint32_t>(position);
        stream.stride = static_cast<uint8_t>(stride);
        position += static_cast<uint64_t>(stride) * vertexCount;
        m_VertexSize += stride;
    }
    // Absent channels are reset so that dimension 0 marks them as missing and two equal layouts
    // compare equal in Resize.
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    }
    m_DataSize = static_cast<uint32_t>(position);
}

// Derived from the streams rather than from m_DataSize, which ReplaceData and KeepHeldData can set
// independently. Spare bytes are not included.
uint64_t VertexData::ComputeLayoutSize() const
{
    uint64_t end = 0;
    for (const StreamInfo& stream : m_Streams)
    {
        if (stream.channelMask != 0)
            end = std::max(end, stream.offset + static_cast<uint64_t>(stream.stride) * m_VertexCount);
    }
    return end;
}

// Keeps the contents of channels that exist before and after, converting them if their format
// changed; new vertices and new channels read as zero. A count of 0 frees the buffer but keeps the
// new layout.
void VertexData::Resize(uint32_t vertexCount, uint32_t defineChannels, uint32_t dropChannels,
                        const uint32_t streamMasks[kMaxVertexStreams], const ChannelFormat formats[kShaderChannelCount])
{
    // UpdateLayout overwrites these fields, and the old values are needed to find the data in the
    // old block.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(m_Channels));
    std::memcpy(oldStreams, m_Streams, sizeof(m_Streams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    const uint32_t oldSize = m_DataSize;
    UpdateLayout(vertexCount, defineChannels, dropChannels, streamMasks, formats);

    if (vertexCount == 0)
    {
        FreeBuffer();
        return;
    }
    // Stream offsets are part of the comparison. Going from 3 to 4 vertices with strides 40 and 36
    // moves stream 1 from 128 to 160, so the block cannot just be extended and the channels are
    // copied instead.
    const bool sameLayout = std::memcmp(oldChannels, m_Channels, sizeof(m_Channels)) == 0 &&
                            std::memcmp(oldStreams, m_Streams, sizeof(m_Streams)) == 0;
    if (m_Data != nullptr && m_OwnsData && sameLayout)
    {
        const uint64_t total = static_cast<uint64_t>(m_DataSize) + kVertexDataSpareBytes;
        m_Data = static_cast<uint8_t*>(ReallocWithLabel(m_Data, total, kVertexDataAlignment, kMemVertexData, 0, __FILE__, __LINE__));
        // Clearing starts at the old data size, not after the old spare bytes, because those may
        // hold leftovers of vertices cut off by an earlier shrink.
        if (total > oldSize)
            std::memset(m_Data + oldSize, 0, total - oldSize);
        return;
    }
    uint8_t* block = AllocateZeroedVertexBlock(m_DataSize);
    if (m_Data != nullptr)
    {
        // m_Data still points at the old block while the members describe the new layout, so the
        // old block may be freed only after this copy.
        CopyVertexChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldStreams, oldChannels, m_Data,
                           m_Streams, m_Channels, block);
        FreeBuffer();
    }
    m_Data = block;
    m_OwnsData = true;
}

// The source must be a different object, because Clear runs before the source is read. Channels
// that the source lacks are ignored, and a source without data yields a layout with no buffer.
void VertexData::CopyWithChannels(const VertexData& source, uint32_t mask)
{
    Clear();
    uint32_t masks[kMaxVertexStreams];
    ChannelFormat formats[kShaderChannelCount];
    source.GetStreamMasks(masks);
    source.GetChannelFormats(formats);
    UpdateLayout(source.m_VertexCount, mask & source.m_CurrentChannels, 0, masks, formats);
    if (m_VertexCount == 0 || source.m_Data == nullptr)
        return;
    m_Data = AllocateZeroedVertexBlock(m_DataSize);
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        CopyVertexDataChannels(m_VertexCount, m_CurrentChannels, source, *this);
}

// Wraps the caller's memory as one tightly packed channel in stream 0. The memory must outlive the
// view and is not freed by it; a Resize to a non-zero count moves the contents into an owned
// block.
void VertexData::InitSingleChannelView(void* data, uint32_t vertexCount, int channel, ChannelFormat format)
{
    Clear();
    ChannelInfo& info = m_Channels[channel];
    info.format = format.format;
    info.dimension = format.dimension;
    const uint32_t stride = VertexChannelSize(info);
    m_Streams[0].channelMask = 1u << channel;
    m_Streams[0].stride = static_cast<uint8_t>(stride);
    m_CurrentChannels = 1u << channel;
    m_VertexCount = vertexCount;
    m_VertexSize = stride;
    m_DataSize = stride * vertexCount;
    m_Data = static_cast<uint8_t*>(data);
    m_OwnsData = false;
}

void VertexData::FillDefaultChannelData(uint32_t firstVertex, uint32_t vertexCount, uint32_t mask)
{
    if (m_Data == nullptr)
        return;
    // The range is cut at the vertex count, so asking for too many vertices is harmless to the
    // memory behind the buffer.
    const uint32_t end = std::min(firstVertex + vertexCount, m_VertexCount);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((mask & m_CurrentChannels & (1u << c)) == 0)
            continue;
        const uint32_t size = VertexChannelSize(m_Channels[c]);
        // The fill works bytewise: 0xFF makes a one-byte colour component 255, which reads as 1.0,
        // while zero bytes read as 0.0.
        const uint8_t value = c == kShaderChannelColor ? 0xFF : 0;
        for (uint32_t v = firstVertex; v < end; ++v)
            std::memset(MakeStrideIterator(c, v).pointer, value, size);
    }
}

// Reverses the bytes of float and half components in place, so a second call restores the data.
// Nothing is done when the buffer is smaller than the layout requires.
void VertexData::SwapEndianData()
{
    if (m_Data == nullptr || ComputeLayoutSize() > m_DataSize)
        return;
    for (const StreamInfo& stream : m_Streams)
    {
        if (stream.stride == 0 || m_VertexCount == 0)
            continue;
        for (uint32_t v = 0; v < m_VertexCount; ++v)
        {
            uint8_t* vertex = m_Data + stream.offset + static_cast<uint64_t>(v) * stream.stride;
            for (int c = 0; c < kShaderChannelCount; ++c)
            {
                if ((stream.channelMask & (1u << c)) == 0)
                    continue;
                const ChannelInfo& channel = m_Channels[c];
                const int componentSize = GetChannelFormatComponentSize(channel.format);
                if (channel.format == kChannelFormatFloat || channel.format == kChannelFormatFloat16)
                {
                    for (int k = 0; k < channel.dimension; ++k)
                        std::reverse(vertex + k * componentSize, vertex + (k + 1) * componentSize);
                }
                // The pointer walks through the vertex instead of using channel.offset. This
                // relies on channels being packed in ascending order without gaps, as UpdateLayout
                // lays them out, and it must also advance past channels that are not swapped.
                vertex += componentSize * channel.dimension;
            }
        }
    }
}

void VertexData::GetChannelFormats(ChannelFormat formats[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        formats[c] = ChannelFormat{m_Channels[c].format, m_Channels[c].dimension};
}

void VertexData::GetStreamMasks(uint32_t masks[kMaxVertexStreams]) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        masks[s] = m_Streams[s].channelMask;
}

// A missing channel or buffer gives a null pointer with stride 1, so callers have to test the
// pointer. Although the method is const, the pointer allows writing.
StrideIterator VertexData::MakeStrideIterator(int channel, uint32_t firstVertex) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (m_Data == nullptr || info.dimension == 0)
        return StrideIterator{nullptr, 1};
    const StreamInfo& stream = m_Streams[info.stream];
    return StrideIterator{m_Data + stream.offset + info.offset + static_cast<uint64_t>(firstVertex) * stream.stride, stream.stride};
}

// Ownership travels with the pointer, so a borrowed buffer stays borrowed in its new holder and no
// vertices are copied.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_OwnsData, other.m_OwnsData);
}

// Drops the layout as well as the buffer, whereas FreeData keeps the layout, the vertex count and
// m_DataSize.
void VertexData::Clear()
{
    FreeBuffer();
    std::fill(std::begin(m_Channels), std::end(m_Channels), ChannelInfo());
    for (StreamInfo& stream : m_Streams)
        stream = StreamInfo();
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

void VertexData::FreeData()
{
    FreeBuffer();
}

// Gives a zeroed block of the requested size for the caller to fill. The layout is neither changed
// nor compared with the size.
uint8_t* VertexData::ReplaceData(uint32_t size)
{
    FreeBuffer();
    m_DataSize = size;
    m_Data = AllocateZeroedVertexBlock(size);
    return m_Data;
}

// Keeps the current buffer if heldSize bytes cover the layout, and otherwise frees it and returns
// false. heldSize must be the number of bytes really present, since only the layout is checked
// against it.
bool VertexData::KeepHeldData(uint32_t heldSize)
{
    if (m_Data != nullptr && ComputeLayoutSize() <= heldSize)
    {
        m_DataSize = heldSize;
        return true;
    }
    FreeBuffer();
    return false;
}

// Each channel is located through its own stream on both sides, so the two layouts may group
// channels differently. The blocks must not overlap.
void CopyVertexChannels(uint32_t vertexCount, uint32_t mask, const StreamInfo* sourceStreams, const ChannelInfo* sourceChannels,
                        const uint8_t* sourceData, const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destinationData)
{
    if (sourceData == nullptr || destinationData == nullptr)
        return;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        if (from.dimension == 0 || to.dimension == 0)
            continue;
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        const uint8_t* source = sourceData + fromStream.offset + from.offset;
        uint8_t* destination = destinationData + toStream.offset + to.offset;
        const int sourceSize = GetChannelFormatComponentSize(from.format);
        const int destinationSize = GetChannelFormatComponentSize(to.format);
        // Only components present on both sides are copied; surplus source components are dropped
        // and surplus destination ones are zeroed. Three floats going to a four-component colour
        // convert three bytes and set the fourth to 0.
        const int common = std::min(from.dimension, to.dimension);
        if (from.format == to.format)
        {
            const int total = destinationSize * to.dimension;
            const int copied = destinationSize * common;
            for (uint32_t v = 0; v < vertexCount; ++v)
            {
                std::memcpy(destination, source, static_cast<size_t>(copied));
                if (total > copied)
                    std::memset(destination + copied, 0, static_cast<size_t>(total - copied));
                source += fromStream.stride;
                destination += toStream.stride;
            }
            continue;
        }
        // The channel is skipped with its destination bytes untouched, which in Resize leaves them
        // zero from the fresh block.
        if (!IsSupportedVertexConversion(from.format, to.format))
        {
            ErrorString("Unsupported conversion of vertex formats");
            continue;
        }
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            for (int k = 0; k < common; ++k)
                ConvertVertexComponent(from.format, source + k * sourceSize, to.format, destination + k * destinationSize);
            if (to.dimension > common)
                std::memset(destination + common * destinationSize, 0, static_cast<size_t>((to.dimension - common) * destinationSize));
            source += fromStream.stride;
            destination += toStream.stride;
        }
    }
}

void CopyVertexDataChannels(uint32_t vertexCount, uint32_t mask, const VertexData& source, VertexData& destination)
{
    CopyVertexChannels(vertexCount, mask, source.GetStreams(), source.GetChannels(), source.GetDataPtr(), destination.GetStreams(),
                       destination.GetChannels(), destination.GetDataPtr());
}

// Returns the stride of one interleaved vertex; offsets may be null when only that is wanted.
// Entries of channels outside the mask are not written. With the default formats, mask 0x83 gives
// offsets 0, 12 and 24 and stride 40.
uint32_t ComputeChannelOffsets(uint32_t mask, const ChannelFormat formats[kShaderChannelCount], uint8_t* offsets)
{
    uint32_t stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        if (offsets != nullptr)
            offsets[c] = static_cast<uint8_t>(stride);
        stride += static_cast<uint32_t>(GetChannelFormatComponentSize(formats[c].format)) * formats[c].dimension;
    }
    return stride;
}

uint32_t BuildDefaultChannelLayout(uint32_t mask, const ChannelFormat formats[kShaderChannelCount], ChannelInfo channels[kShaderChannelCount])
{
    // With an empty second mask the second format table is never read, so passing the same one
    // twice is fine.
    return BuildChannelLayoutFromTwoSources(mask, formats, 0, formats, channels);
}

// Lays out the union of both masks in stream 0, in channel order. Where both have a channel, the
// format from A wins. Entries outside the union keep their old contents, so the caller has to
// initialise them.
uint32_t BuildChannelLayoutFromTwoSources(uint32_t maskA, const ChannelFormat formatsA[kShaderChannelCount], uint32_t maskB,
                                          const ChannelFormat formatsB[kShaderChannelCount], ChannelInfo channels[kShaderChannelCount])
{
    uint32_t stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const uint32_t bit = 1u << c;
        if (((maskA | maskB) & bit) == 0)
            continue;
        const ChannelFormat& format = (maskA & bit) != 0 ? formatsA[c] : formatsB[c];
        channels[c].stream = 0;
        channels[c].offset = static_cast<uint8_t>(stride);
        channels[c].format = format.format;
        channels[c].dimension = format.dimension;
        stride += static_cast<uint32_t>(GetChannelFormatComponentSize(format.format)) * format.dimension;
    }
    return stride;
}
