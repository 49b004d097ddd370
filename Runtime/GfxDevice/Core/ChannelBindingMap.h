#pragma once
#include <cstdint>
#include <cstring>

// Mesh vertex channels: a channel mask has bit n for channel n.
enum ShaderChannel : int32_t
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTexCoord2 = 5,
    kShaderChannelTexCoord3 = 6,
    kShaderChannelTangent = 7,
    kShaderChannelCount = 8,
};

// Component formats of a vertex channel (the GL layer's vertex-format table has the same order).
enum VertexChannelFormat : uint8_t
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2, // four unsigned normalised bytes
    kChannelFormatByte = 3,
    kChannelFormatUInt32 = 4,
};
int GetVertexChannelFormatSize(int format);

// Where one channel lives in a mesh's vertex streams; dimension 0 means the channel is absent.
struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = kChannelFormatFloat;
    uint8_t dimension = 0;
    bool IsValid() const { return dimension != 0; }
};
static_assert(sizeof(ChannelInfo) == 4);

// The eight channels of a vertex layout, compared byte-wise by the declaration caches.
struct VertexChannelLayout
{
    ChannelInfo channels[kShaderChannelCount];
    bool operator<(const VertexChannelLayout& other) const { return std::memcmp(channels, other.channels, sizeof(channels)) < 0; }
    bool operator==(const VertexChannelLayout& other) const { return std::memcmp(channels, other.channels, sizeof(channels)) == 0; }
};
static_assert(sizeof(VertexChannelLayout) == 32);

// The channel of a shader's vertex-input name ("VERTEX", "NORMAL", "COLOR", "TEXCOORD",
// "TEXCOORD1" to "TEXCOORD3", "TANGENT", any letter case); -1 for any other name.
int FindShaderChannelName(const char* name);

// The vertex inputs a program reads: which mesh channel feeds which vertex input.
class ChannelBindingMap
{
public:
    static constexpr int kMaxInputs = 28;
    static constexpr uint8_t kNoChannel = 0xFF;

    // Bits of the flags word of an applied pass.
    static constexpr uint32_t kAllowsBatching = 1u << 0;

    ChannelBindingMap() { Reset(); }
    void Reset()
    {
        m_InputMask = 0;
        m_ChannelMask = 0;
        m_Flags = kAllowsBatching;
        std::memset(m_Channels, kNoChannel, sizeof(m_Channels));
    }
    // input -1 only marks the channel as used.
    void Bind(int channel, int input)
    {
        if (input != -1 && input >= 0 && input < kMaxInputs)
        {
            m_Channels[input] = static_cast<uint8_t>(channel);
            m_InputMask |= 1u << input;
        }
        m_ChannelMask |= 1u << channel;
    }
    uint32_t GetInputMask() const { return m_InputMask; }
    // Bit i set when some input reads channel i.
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    // The channel bound to an input, kNoChannel when none.
    uint8_t GetChannel(int input) const { return m_Channels[input]; }
    // Bit 0: draws of the pass may be collected into one batched call (set unless a pass says otherwise).
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }

private:
    uint32_t m_InputMask;
    uint32_t m_ChannelMask;
    uint32_t m_Flags;
    uint8_t m_Channels[kMaxInputs];
};
