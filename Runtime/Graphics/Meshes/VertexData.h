#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"

// A mesh's vertex attributes: up to eight channels interleaved into up to four streams of one
// data block. Inside a stream the channels follow each other in channel order without gaps; each
// non-empty stream starts at the running size raised to a multiple of 16; the data size is the end
// of the last non-empty stream. The block is allocated with 16 spare bytes, 32-byte aligned and
// zero-filled, under label VertexData.

inline constexpr int kMaxVertexStreams = 4;
inline constexpr int kChannelFormatCount = 5;
inline constexpr uint32_t kAllChannelsMask = 0xFF;

// One channel's (format, dimension) pair.
struct ChannelFormat
{
    uint8_t format = 0;
    uint8_t dimension = 0;
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
};

// A pointer at one channel of one vertex and the byte step to the next vertex.
struct StrideIterator
{
    uint8_t* pointer = nullptr;
    uint32_t stride = 0;
};

// Position, normal, colour, four texture sets and tangent with their default formats.
extern const ChannelFormat kDefaultChannelFormats[kShaderChannelCount];
// Everything in stream 0, and the split assignment of skinned and blend-shape meshes.
extern const uint32_t kStreamMasksSingleStream[kMaxVertexStreams];
extern const uint32_t kStreamMasksSplit[kMaxVertexStreams];

// Bytes per component of a format code: 4, 2, 1, 1, 4; 0 past the table.
int GetChannelFormatComponentSize(int format);

class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Recomputes offsets, strides and the data size for (current minus drop) plus define; the
    // defined channels take their pairs from formats, the others keep theirs. The buffer is left.
    void UpdateLayout(uint32_t vertexCount, uint32_t defineChannels, uint32_t dropChannels,
                      const uint32_t streamMasks[kMaxVertexStreams], const ChannelFormat formats[kShaderChannelCount]);
    // The new layout, keeping (and converting) the channels present before and after.
    void Resize(uint32_t vertexCount, uint32_t defineChannels, uint32_t dropChannels,
                const uint32_t streamMasks[kMaxVertexStreams], const ChannelFormat formats[kShaderChannelCount]);
    // Replaces this block by one with the source's streams and formats restricted to mask.
    void CopyWithChannels(const VertexData& source, uint32_t mask);
    // A block describing an external array that holds only one channel in stream 0; not owned.
    void InitSingleChannelView(void* data, uint32_t vertexCount, int channel, ChannelFormat format);
    // Colour bytes 0xFF, everything else 0.
    void FillDefaultChannelData(uint32_t firstVertex, uint32_t vertexCount, uint32_t mask);
    // Reverses the bytes of every float and half component in place; a block shorter than its
    // layout (a damaged read, refused afterwards) is left as it is.
    void SwapEndianData();
    void GetChannelFormats(ChannelFormat formats[kShaderChannelCount]) const;
    void GetStreamMasks(uint32_t masks[kMaxVertexStreams]) const;
    // {null, 1} without a buffer or for an absent channel.
    StrideIterator MakeStrideIterator(int channel, uint32_t firstVertex) const;
    void Swap(VertexData& other);
    // Frees the buffer and zeroes every field.
    void Clear();
    // Frees the buffer, keeping the layout and the vertex count (a mesh dropping its CPU copy).
    void FreeData();
    // Replaces the buffer by a zeroed one of size bytes (plus the spare 16) and makes that the
    // data size: a stored block is read into it.
    uint8_t* ReplaceData(uint32_t size);
    // After a layout change with no new bytes: keeps the block when the layout fits in the
    // heldSize bytes it holds (answers true), else frees it.
    bool KeepHeldData(uint32_t heldSize);

    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    bool HasChannel(int channel) const { return (m_CurrentChannels & (1u << channel)) != 0; }
    uint8_t* GetDataPtr() const { return m_Data; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint64_t GetVertexSize() const { return m_VertexSize; }
    // The data size the layout needs: the end of the last non-empty stream.
    uint64_t ComputeLayoutSize() const;

private:
    void FreeBuffer();

    ChannelInfo m_Channels[kShaderChannelCount] = {};
    StreamInfo m_Streams[kMaxVertexStreams] = {};
    uint64_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    // A single-channel view over a caller's array does not free it.
    bool m_OwnsData = true;
};

// Copies each channel of mask for vertexCount vertices between two layouts, converting formats;
// an unsupported pair logs "Unsupported conversion of vertex formats" once for the channel and
// leaves its destination bytes as they were.
void CopyVertexChannels(uint32_t vertexCount, uint32_t mask, const StreamInfo* sourceStreams, const ChannelInfo* sourceChannels,
                        const uint8_t* sourceData, const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destinationData);
void CopyVertexDataChannels(uint32_t vertexCount, uint32_t mask, const VertexData& source, VertexData& destination);

// Offsets of the masked channels packed in channel order (offsets may be null); answers the stride.
uint32_t ComputeChannelOffsets(uint32_t mask, const ChannelFormat formats[kShaderChannelCount], uint8_t* offsets);
// Stream 0 records of the masked channels in channel order (others left as they are); the stride.
uint32_t BuildDefaultChannelLayout(uint32_t mask, const ChannelFormat formats[kShaderChannelCount], ChannelInfo channels[kShaderChannelCount]);
// The same over the union of both masks, a channel taking its pair from A when it is in mask A.
uint32_t BuildChannelLayoutFromTwoSources(uint32_t maskA, const ChannelFormat formatsA[kShaderChannelCount], uint32_t maskB,
                                          const ChannelFormat formatsB[kShaderChannelCount], ChannelInfo channels[kShaderChannelCount]);
