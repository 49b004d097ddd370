// The seeds of the web-stream feed target: stored and LZMA containers of two files, fed a byte,
// a few hundred bytes and a chunk at a time, and the small stored stream whose one directory
// entry claims 0xFFFFFF00 bytes (with its size in the header and without), and the LZMA stream
// whose header claims a 4 GiB dictionary.
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Tools/ContentBuilder/WebStreamWriter.h"

namespace
{
std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    const std::string text = PatternBytes(size, seed);
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool WriteSeed(const std::string& path, uint8_t pieceByte, const std::vector<uint8_t>& container)
{
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(pieceByte));
    out.write(reinterpret_cast<const char*>(container.data()), std::streamsize(container.size()));
    return bool(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<WebStreamFile> files = {{"CAB-5", Pattern(3000, 1)}, {"CAB-5.resource", Pattern(200, 2)}};
    WebStreamDescription stored;
    stored.compressed = false;
    WebStreamDescription compressed;
    compressed.lzmaPreset = 1;
    const std::vector<uint8_t> storedContainer = WriteWebStream(stored, files);
    const std::vector<uint8_t> compressedContainer = WriteWebStream(compressed, files);
    // An LZMA header claiming a 4 GiB dictionary for 4 GiB of data, which once had the decoder
    // allocate the dictionary whole.
    std::vector<uint8_t> lzma = CompressLzmaAlone(BuildWebStreamDataStream(files).bytes, 1);
    std::fill(lzma.begin() + 1, lzma.begin() + 9, 0xFF);
    std::vector<uint8_t> hugeDictionary = WriteWebStreamHeader(compressed, uint32_t(lzma.size()));
    hugeDictionary.insert(hugeDictionary.end(), lzma.begin(), lzma.end());
    const std::vector<uint8_t> hugeEntry =
        WriteWebStream(stored, BuildWebStreamDirectory({{"CAB-huge", 64, 0xFFFFFF00u}}));
    // Without a size in the header the entry is accepted, and the stream ends inside it.
    WebStreamDescription unknownLength = stored;
    unknownLength.fileSize = 0;
    const std::vector<uint8_t> hugeEntryUnknownLength =
        WriteWebStream(unknownLength, BuildWebStreamDirectory({{"CAB-huge", 64, 0xFFFFFF00u}}));
    bool ok = true;
    ok &= WriteSeed(folder + "/stored-bytewise", 0, storedContainer);
    ok &= WriteSeed(folder + "/stored-whole", 200, storedContainer);
    ok &= WriteSeed(folder + "/lzma-pieces", 127, compressedContainer);
    ok &= WriteSeed(folder + "/lzma-whole", 200, compressedContainer);
    ok &= WriteSeed(folder + "/huge-entry", 200, hugeEntry);
    ok &= WriteSeed(folder + "/huge-entry-unknown-length", 200, hugeEntryUnknownLength);
    ok &= WriteSeed(folder + "/huge-dictionary", 200, hugeDictionary);
    return ok ? 0 : 1;
}
