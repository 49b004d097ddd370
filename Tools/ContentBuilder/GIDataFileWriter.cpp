/*
 * Lays out three kinds of file in memory by appending values to a growing byte vector in stored
 * order. The builders append through the two local helpers, so AppendGIDataValues alone decides
 * how a value becomes bytes.
 */
#include "Tools/ContentBuilder/GIDataFileWriter.h"

namespace
{
template<class T>
void Append(std::vector<uint8_t>& out, const T& value)
{
    AppendGIDataValues(out, &value, 1);
}

void AppendBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    AppendGIDataValues(out, bytes.data(), bytes.size());
}
} // namespace

std::vector<uint8_t> MakeGIKitObjectFile(int32_t version, const std::vector<uint8_t>& header, const std::vector<GIDataBlockBytes>& blocks)
{
    std::vector<uint8_t> out;
    Append(out, uint32_t(0xAD105174u));
    Append(out, version);
    AppendBytes(out, header);
    for (const GIDataBlockBytes& block : blocks)
    {
        // The header went out without a length, but each block carries its own, so an empty block
        // still takes 8 bytes: 2 + 2 + 4.
        Append(out, block.type);
        Append(out, block.secondWord);
        Append(out, int32_t(block.bytes.size()));
        AppendBytes(out, block.bytes);
    }
    return out;
}

std::vector<uint8_t> MakeGIVisibilityFile(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out;
    Append(out, int32_t(bytes.size()));
    AppendBytes(out, bytes);
    return out;
}

std::vector<uint8_t> MakeGITexelFile(int32_t width, int32_t height, const std::vector<uint32_t>& values)
{
    std::vector<uint8_t> out;
    Append(out, width);
    Append(out, height);
    for (uint32_t value : values)
        Append(out, value);
    return out;
}
