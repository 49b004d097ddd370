// The seeds of the GI data-file target: one well-formed file of each kind, as the target reads its
// input (a first byte with bit 7 set and the kind's version in its low bits puts the magic and the
// version in front of a kit object).
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/GIDataFileWriter.h"

namespace
{
bool WriteSeed(const std::string& path, uint8_t first, const std::vector<uint8_t>& file, size_t skip)
{
    std::ofstream out(path, std::ios::binary);
    out.put(char(first));
    out.write(reinterpret_cast<const char*>(file.data() + skip), std::streamsize(file.size() - skip));
    return bool(out);
}

std::vector<GIDataBlockBytes> Blocks(int count)
{
    std::vector<GIDataBlockBytes> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back({int16_t(i + 1), 0, std::vector<uint8_t>(size_t(16 + i), uint8_t(i))});
    return blocks;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    // Version index 0: iws, 1: rsc, 2: taw, 3: rpc; the written magic and version are dropped.
    struct KitSeed
    {
        const char* name;
        uint8_t index;
        int32_t version;
        size_t header;
        int blocks;
    };
    bool written = true;
    for (const KitSeed& seed : {KitSeed{"iws", 0, 15, 16, 6}, KitSeed{"rsc", 1, 32, 48, 3}, KitSeed{"taw", 2, 3, 16, 2}, KitSeed{"rpc", 3, 27, 128, 5}})
        written &= WriteSeed(folder + "/" + seed.name, uint8_t(0x80 | seed.index),
                             MakeGIKitObjectFile(seed.version, std::vector<uint8_t>(seed.header, 1), Blocks(seed.blocks)), 8);
    written &= WriteSeed(folder + "/vis", 0, MakeGIVisibilityFile(std::vector<uint8_t>(32, 5)), 0);
    written &= WriteSeed(folder + "/rnt", 0, MakeGITexelFile(2, 3, {1, 2, 3, 4, 5, 6}), 0);
    return written ? 0 : 1;
}
