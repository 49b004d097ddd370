/*
 * Saves generated texture outputs to files in the download cache and reads them back on a later
 * load. Loading validates each file, passes the good images to the substance system, deletes
 * unusable files and reports the package UIDs it read. Storing takes that same set and skips those
 * outputs, so files just read are not written again. Both sides update the entry's list of file
 * names along with the files and delete the folder when the list ends up empty.
 */
#include "Runtime/Shaders/Procedural/SubstanceCache.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Platform/Shell/ExtendedAttributes.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

namespace
{
constexpr size_t kCacheHeaderBytes = 12;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Bytes are put together low byte first and widened before the shift, so neither alignment nor the
// machine's byte order matters: hex 54 00 00 00 reads as 84.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

int ChainMipCount(const GeneratedImage& image)
{
    // A mip count of 0 stands for the full chain down to 1x1, so a 256x256 image with 0 gives 9.
    return image.mipCount != 0 ? image.mipCount : CalculateMipMapCount3D(image.width, image.height, 1);
}

void RemoveName(std::vector<std::string>& names, const std::string& name) { names.erase(std::remove(names.begin(), names.end(), name), names.end()); }

bool WriteCachedOutput(DownloadCache& cache, const std::string& path, const GeneratedImage& image, int32_t storedFormat)
{
    const int mips = ChainMipCount(image);
    const int64_t chain = CalculateMipChainSize64(image.width, image.height, static_cast<TextureFormat>(storedFormat), mips);
    // The size must fit the header's 32-bit field, and space is requested before anything is
    // written. A full 4x4 chain at four bytes a pixel is 64 + 16 + 4 = 84 bytes, which makes a
    // 96-byte file.
    if (chain <= 0 || chain > int64_t(UINT32_MAX) || !cache.FreeSpace(uint64_t(chain) + kCacheHeaderBytes))
        return false;
    std::vector<uint8_t> bytes(kCacheHeaderBytes + size_t(chain));
    const uint32_t n = static_cast<uint32_t>(chain);
    bytes[0] = uint8_t(image.width);
    bytes[1] = uint8_t(image.width >> 8);
    bytes[2] = uint8_t(image.height);
    bytes[3] = uint8_t(image.height >> 8);
    bytes[4] = image.reserved0;
    bytes[5] = image.reserved1;
    // The resolved count goes in, so an image whose own count is 0 is stored with its actual
    // number of levels.
    bytes[6] = static_cast<uint8_t>(mips);
    bytes[7] = 0;
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = uint8_t(n >> (8 * i));
    std::memcpy(bytes.data() + kCacheHeaderBytes, image.pixels, n);
    if (!WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()))
        return false;
    // Runs after the write because the attribute belongs to the file, which has to exist first.
    OrlenSetExcludeFromBackup(path.c_str(), 1);
    return true;
}
} // namespace

std::string GetProceduralCacheEntryName(const Hash128& hash)
{
    std::string name;
    // Zero padding keeps two digits for small bytes, so 0a ff gives "0aff" and different hashes
    // cannot share a name.
    for (uint8_t byte : hash.bytes)
        name += Format("%02x", byte);
    return name;
}

std::string GetProceduralCacheFileName(uint32_t packageUID) { return Format("%u.cache", packageUID); }

bool ParseCachedOutput(const uint8_t* bytes, size_t size, int32_t storedFormat, GeneratedImage& image)
{
    if (size < kCacheHeaderBytes)
        return false;
    // Fields are read into a local, so image stays untouched on every failure; on success the
    // caller owns the pixels and frees them.
    GeneratedImage read;
    read.width = ReadU16(bytes);
    read.height = ReadU16(bytes + 2);
    read.reserved0 = bytes[4];
    read.reserved1 = bytes[5];
    read.mipCount = bytes[6];
    const uint32_t n = ReadU32(bytes + 8);
    if (size != size_t(n) + kCacheHeaderBytes || read.width == 0 || read.height == 0 || !IsValidTextureFormat(static_cast<TextureFormat>(storedFormat)))
        return false;
    const int fullChain = CalculateMipMapCount3D(read.width, read.height, 1);
    // A 4x4 image has at most 3 levels, so a stored count of 4 is refused before a chain size is
    // worked out from it.
    if (read.mipCount > fullChain)
        return false;
    // The pixels must be the whole chain the upload will read.
    if (CalculateMipChainSize64(read.width, read.height, static_cast<TextureFormat>(storedFormat), ChainMipCount(read)) != int64_t(n))
        return false;
    read.pixels = static_cast<uint8_t*>(OnMalloc(n, 16));
    if (read.pixels == nullptr)
        return false;
    std::memcpy(read.pixels, bytes + kCacheHeaderBytes, n);
    image = read;
    return true;
}

bool ReadCachedOutput(const std::string& path, const ProceduralOutputRecord& output, GeneratedImage& image)
{
    const uint64_t length = GetFileLength(path.c_str());
    // The length is bounded before it sizes the buffer: less than a header or more than 2 GiB
    // counts as unreadable.
    if (!FileExists(path.c_str()) || length < kCacheHeaderBytes || length > (uint64_t(1) << 31))
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!ReadFromFile(path.c_str(), bytes.data(), 0, length))
        return false;
    return ParseCachedOutput(bytes.data(), bytes.size(), output.storedFormat, image);
}

bool LoadOutputsFromCache(ProceduralMaterialData& data, std::set<uint32_t>& loaded)
{
    if (!UsesOutputCache(data.loadingBehavior) || (data.flags & kProceduralFlagCacheStale) != 0)
        return false;
    DownloadCache& cache = GetCachingManager().GetCache();
    const std::string folder = cache.GetFolder(GetProceduralCacheEntryName(data.hash), false);
    std::vector<std::string> names;
    if (folder.empty() || !ReadEntryInfo(folder, nullptr, &names) || names.empty())
        return false;
    std::map<int32_t, GeneratedImage> images;
    bool everyOutput = true;
    for (const ProceduralOutputRecord& output : data.outputs)
    {
        // An output with no texture is passed over and does not count against a full hit.
        if (output.textureInstanceID == 0)
            continue;
        const std::string name = GetProceduralCacheFileName(output.packageUID);
        const std::string path = AppendPathName(folder, name);
        GeneratedImage image;
        if (ReadCachedOutput(path, output, image))
        {
            images[output.textureInstanceID] = image;
            loaded.insert(output.packageUID);
        }
        else
        {
            // A missing or unusable file leaves the entry together with its name, and the result
            // turns false even if the other outputs load.
            DeleteFileOrDirectory(path.c_str());
            RemoveName(names, name);
            everyOutput = false;
        }
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->AdoptCachedImages(images);
    // Pixels allocated by ParseCachedOutput are released here whether or not a system was there to
    // take them, so AdoptCachedImages has to copy, or take out of the map, whatever it keeps.
    for (auto& [texture, image] : images)
        image.Free();
    if (names.empty())
    {
        DeleteFileOrDirectory(folder.c_str());
        return false;
    }
    const uint64_t now = GetCacheTime();
    WriteEntryInfo(folder, names, now);
    cache.TouchEntry(folder, now);
    return everyOutput;
}

void StoreOutputsToCache(ProceduralMaterialData& data, const std::map<int32_t, GeneratedImage>& outputs, const std::set<uint32_t>& loaded)
{
    if (!UsesOutputCache(data.loadingBehavior) || (data.flags & (kProceduralFlagOutputsCached | kProceduralFlagCacheStale)) != 0)
        return;
    DownloadCache& cache = GetCachingManager().GetCache();
    const std::string folder = cache.GetFolder(GetProceduralCacheEntryName(data.hash), true);
    if (folder.empty())
        return;
    std::vector<std::string> names;
    // Starting from the names already recorded keeps files of an earlier partial store listed when
    // the info is rewritten.
    ReadEntryInfo(folder, nullptr, &names);
    for (const auto& [texture, image] : outputs)
    {
        const ProceduralOutputRecord* output = data.FindOutputByTexture(texture);
        if (output == nullptr || loaded.count(output->packageUID) != 0 || image.pixels == nullptr)
            continue;
        const std::string name = GetProceduralCacheFileName(output->packageUID);
        const std::string path = AppendPathName(folder, name);
        if (FileExists(path.c_str()) && (output->uploadState == kProceduralUploadBaked || output->uploadState == kProceduralUploadGenerated))
            continue;
        if (WriteCachedOutput(cache, path, image, output->storedFormat))
        {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        else
        {
            // A failed write can leave part of a file behind, so the file and its name go
            // together.
            DeleteFileOrDirectory(path.c_str());
            RemoveName(names, name);
        }
    }
    if (names.empty())
    {
        DeleteFileOrDirectory(folder.c_str());
        return;
    }
    WriteEntryInfoNow(folder, names);
    // Set once the entry info is written; later calls then return at the top.
    data.flags |= kProceduralFlagOutputsCached;
}
