/*
 * Finds, opens and reads the precomputed GI files, each named by a GUID and an extension for its
 * kind. Each Load function passes its extension and reader to LoadGIFile, which builds the path,
 * opens the file through OpenGIFile and runs the reader on a stream. The readers check stored
 * lengths against the bytes left in the file before allocating for them, and a reader that fails
 * releases what it had built and returns null. The caller owns a loaded object and must free it
 * with the release function of its type, since the allocators differ.
 */
#include "Runtime/GI/GIDataFiles.h"
#include <limits>
#include "Platform/GIKit/GeoMemory.h"
#include <new>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileTypes.h"
#include "Runtime/GI/OrlenGeoStream.h"

namespace
{
constexpr uint32_t kGIFileOpenFlags = 3;
constexpr int kAlwaysRead = -1;

bool ReadInt32(Geo::IGeoStream& stream, int32_t& value)
{
    return stream.Read(&value, sizeof(value), 1) == 1;
}

// Bytes still in the file after the stream's position.
uint64_t Remaining(const Geo::IGeoStream& stream, uint64_t fileSize)
{
    return stream.GetPosition() < fileSize ? fileSize - stream.GetPosition() : 0;
}

// A kit object: magic and version, the fixed header, then the blocks in stored order, each kept
// when its mask bit (kAlwaysRead: always) is in the mask and skipped otherwise.
template<class Object>
Object* ReadKitObject(Geo::IGeoStream& stream, uint64_t fileSize, const int (&blockBits)[Object::kBlockCount], uint32_t mask)
{
    uint32_t magic = 0;
    int32_t version = 0;
    if (stream.Read(&magic, sizeof(magic), 1) != 1 || stream.Read(&version, sizeof(version), 1) != 1)
        return nullptr;
    if (magic != Enlighten::kPrecomputedObjectMagic || version != Object::kVersion)
        return nullptr;
    Object* object = Enlighten::NewPrecomputedObject<Object>();
    if (object == nullptr)
        return nullptr;
    // Reading in units of one byte makes the returned count comparable with the header's size, so
    // a short header counts as failure.
    bool failed = stream.Read(object->header, 1, Object::kHeaderBytes) != Object::kHeaderBytes;
    for (size_t i = 0; i < Object::kBlockCount && !failed; ++i)
    {
        Enlighten::DataBlock& block = object->blocks[i];
        if (stream.Read(&block.type, sizeof(block.type), 1) != 1 || stream.Read(&block.secondWord, sizeof(block.secondWord), 1) != 1 ||
            !ReadInt32(stream, block.length) || block.length < 0)
        {
            failed = true;
            break;
        }
        // Bits are numbers, not masks: a block with bit 2 is kept when the mask contains 4.
        const bool wanted = blockBits[i] == kAlwaysRead || (mask & (1u << blockBits[i])) != 0;
        if (!wanted)
        {
            // A skipped block keeps its type and second word, but its length becomes 0 so that it
            // never claims data it does not have.
            stream.SetPosition(stream.GetPosition() + uint64_t(block.length));
            block.length = 0;
            continue;
        }
        if (block.length == 0)
            continue;
        // A length the file cannot hold allocates nothing.
        if (uint64_t(block.length) > Remaining(stream, fileSize))
        {
            failed = true;
            break;
        }
        block.data = Geo::AlignedMalloc(size_t(block.length), 16);
        failed = block.data == nullptr || stream.Read(block.data, 1, size_t(block.length)) != size_t(block.length);
    }
    // Every kind fails on a read that came up short (the albedo workspace too: a block cut off
    // would otherwise come back with bytes never read).
    if (failed || !stream.IsOk())
    {
        // Failures inside the loop end here too, so the object is released in one place along with
        // the blocks read so far.
        Enlighten::ReleasePrecomputedObject(object);
        return nullptr;
    }
    Enlighten::ConvertEndian(Enlighten::kConvertNone, *object);
    return object;
}

// Width and height, both at least 0, and their product of 4-byte values within the file.
bool ReadTexelSize(Geo::IGeoStream& stream, uint64_t fileSize, int32_t& width, int32_t& height, uint64_t& count)
{
    if (!ReadInt32(stream, width) || !ReadInt32(stream, height) || width < 0 || height < 0)
        return false;
    // Both sides are below 2^31, so the 64-bit product cannot overflow. With 100 bytes left, 25
    // values fit: 5 × 5 passes and 5 × 6 does not.
    count = uint64_t(width) * uint64_t(height);
    return count <= Remaining(stream, fileSize) / 4;
}

// Sets out to null first without releasing what it held. A file that does not open returns false.
// One that opens but cannot be read returns false with an error, or, when quiet, true with out
// still null; a caller that passes quiet therefore has to check out as well as the result.
template<class Object>
bool LoadGIFile(Object*& out, const std::string& folder, const Hash128& guid, const std::string& extension, bool quiet,
                Object* (*reader)(Geo::IGeoStream&, uint64_t))
{
    out = nullptr;
    const std::string relative = GetGIFileRelativePath(guid, extension);
    FileAccessor accessor;
    if (!OpenGIFile(accessor, folder, relative, quiet))
        return false;
    OrlenGeoStream stream(accessor);
    out = reader(stream, accessor.Size());
    accessor.Close();
    if (out != nullptr)
        return true;
    if (quiet)
        return true;
    ErrorString(Format("Failed reading from: '%s'.\n", relative.c_str()));
    return false;
}

// For example, "iws" with solver index 1 gives "iws.sse", and with -1 "iws.neo".
std::string SuffixedExtension(const char* tag, int solverIndex)
{
    return std::string(tag) + "." + GetGIFileSolverSuffix(solverIndex);
}
} // namespace

// Header and texels share one block, as ReadNormalTexture lays them out, so a single free releases
// both.
void ReleaseNormalTexture(RadiosityNormalTexture* texture)
{
    Geo::AlignedFree(texture);
}

// The values are a separate allocation and are freed before the map that points to them. Null is
// accepted, as is a map without values.
void ReleaseChartIdMap(ChartIdMap* map)
{
    if (map == nullptr)
        return;
    if (map->values != nullptr)
        ORLEN_FREE(kMemGI, map->values);
    ORLEN_FREE(kMemGI, map);
}

// Index -1 selects "neo", the same suffix as index 5; any other index outside 0 to 5 gives "nil".
const char* GetGIFileSolverSuffix(int solverIndex)
{
    static const char* const kSuffixes[] = {"ref", "sse", "nil", "ps3", "nil", "neo"};
    if (solverIndex == -1)
        return "neo";
    return solverIndex >= 0 && solverIndex < 6 ? kSuffixes[solverIndex] : "nil";
}

// Files are spread over folders named by the first two characters of the GUID's text: one that
// starts with "ab12" and has the extension "vis" lies in folder "ab", under its full text plus
// ".vis".
std::string GetGIFileRelativePath(const Hash128& guid, const std::string& extension)
{
    const std::string text = Hash128ToString(guid);
    return AppendPathName(text.substr(0, 2), AppendPathNameExtension(text, extension));
}

// Only these three kinds depend on the solver, so "rsc" becomes "rsc.neo" while "vis" stays as it
// is. The Load functions for the same three kinds take the solver index into account; the others
// ignore it.
std::string GetGIFileExtensionOfKind(const std::string& kind)
{
    return kind == "iws" || kind == "rsc" || kind == "rpc" ? SuffixedExtension(kind.c_str(), -1) : kind;
}

// An absolute folder is used as given; a relative one is made absolute only after joining.
std::string MakeGIFilePath(const std::string& folder, const std::string& relativePath)
{
    const std::string joined = AppendPathName(folder, relativePath);
    return IsAbsoluteFilePath(folder.c_str()) ? joined : ToAbsolutePath(joined.c_str());
}

bool OpenGIFile(FileAccessor& accessor, const std::string& folder, const std::string& relativePath, bool quiet)
{
    if (accessor.Open(MakeGIFilePath(folder, relativePath).c_str(), kFileOpenRead, kGIFileOpenFlags))
        return true;
    // Data inside an archive may sit in its "Lightmaps" folder two levels up.
    static const std::string kArchive = "archive:/";
    // For "archive:/a/b/c" the second attempt looks in "archive:/a/Lightmaps". It runs only after
    // the folder itself has failed, so a file found there takes precedence.
    if (folder.compare(0, kArchive.size(), kArchive) == 0)
    {
        const std::string lightmaps = AppendPathName(DeleteLastPathNameComponent(DeleteLastPathNameComponent(folder)), "Lightmaps");
        if (accessor.Open(MakeGIFilePath(lightmaps, relativePath).c_str(), kFileOpenRead, kGIFileOpenFlags))
            return true;
    }
    if (!quiet)
        ErrorString(Format("Failed opening GI file: '%s'.\n", relativePath.c_str()));
    return false;
}

Enlighten::InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint64_t fileSize)
{
    // Mask 4 selects bit 2, so only the first and fourth of the six blocks are loaded; the others
    // come back with length 0.
    static const int kBits[6] = {kAlwaysRead, 0, 1, 2, 3, 4};
    return ReadKitObject<Enlighten::InputWorkspace>(stream, fileSize, kBits, 4);
}

Enlighten::RadSystemCore* ReadSystemCore(Geo::IGeoStream& stream, uint64_t fileSize)
{
    // With mask 0 only the first block is loaded, and the other two are skipped.
    static const int kBits[3] = {kAlwaysRead, 0, 1};
    return ReadKitObject<Enlighten::RadSystemCore>(stream, fileSize, kBits, 0);
}

Enlighten::TextureAlbedoWorkspaceMaterialData* ReadAlbedoWorkspace(Geo::IGeoStream& stream, uint64_t fileSize)
{
    // Mask 1 covers bit 0, so both blocks are loaded.
    static const int kBits[2] = {kAlwaysRead, 0};
    return ReadKitObject<Enlighten::TextureAlbedoWorkspaceMaterialData>(stream, fileSize, kBits, 1);
}

Enlighten::RadProbeSetCore* ReadProbeSetCore(Geo::IGeoStream& stream, uint64_t fileSize)
{
    // No block here is marked as always read, and the bits do not follow the stored order: the
    // second block has bit 3. With all mask bits set, all five are loaded.
    static const int kBits[5] = {0, 3, 1, 2, 4};
    return ReadKitObject<Enlighten::RadProbeSetCore>(stream, fileSize, kBits, 0xFFFFFFFFu);
}

// This format has no magic or version, just a length and that many bytes. A length of 0 is valid
// and returns a record without data; a negative length, or one beyond the end of the file, returns
// null before anything is allocated.
Enlighten::PrecomputedVisibilityData* ReadVisibility(Geo::IGeoStream& stream, uint64_t fileSize)
{
    int32_t length = 0;
    if (!ReadInt32(stream, length) || length < 0 || uint64_t(length) > Remaining(stream, fileSize))
        return nullptr;
    void* record = Geo::AlignedMalloc(sizeof(Enlighten::PrecomputedVisibilityData), 16);
    if (record == nullptr)
        return nullptr;
    auto* data = new (record) Enlighten::PrecomputedVisibilityData();
    data->length = length;
    if (length > 0)
    {
        data->data = Geo::AlignedMalloc(size_t(length), 16);
        if (data->data == nullptr || stream.Read(data->data, 1, size_t(length)) != size_t(length) || !stream.IsOk())
        {
            Enlighten::ReleaseVisibilityData(data);
            return nullptr;
        }
    }
    return data;
}

RadiosityNormalTexture* ReadNormalTexture(Geo::IGeoStream& stream, uint64_t fileSize)
{
    int32_t width = 0, height = 0;
    uint64_t count = 0;
    if (!ReadTexelSize(stream, fileSize, width, height, count))
        return nullptr;
    // One allocation holds the struct and the texels right behind it, so texels must never be
    // freed separately. A 4 × 4 texture adds 64 bytes to the struct's size.
    void* block = Geo::AlignedMalloc(sizeof(RadiosityNormalTexture) + size_t(count) * 4, 16);
    if (block == nullptr)
        return nullptr;
    auto* texture = static_cast<RadiosityNormalTexture*>(block);
    texture->width = width;
    texture->height = height;
    texture->texels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block) + sizeof(RadiosityNormalTexture));
    // For an empty texture the count is 0, the comparison does not hold, and a texture without
    // texels is returned.
    if (stream.Read(texture->texels, 4, size_t(count)) < size_t(count))
    {
        ReleaseNormalTexture(texture);
        return nullptr;
    }
    return texture;
}

ChartIdMap* ReadChartIdMap(Geo::IGeoStream& stream, uint64_t fileSize)
{
    auto* map = new (ORLEN_MALLOC(kMemGI, sizeof(ChartIdMap))) ChartIdMap();
    uint64_t count = 0;
    if (!ReadTexelSize(stream, fileSize, map->width, map->height, count))
    {
        ReleaseChartIdMap(map);
        return nullptr;
    }
    // An empty map is a valid result: its sizes are kept and no values are allocated, so users
    // must check the count before reading values.
    if (count == 0)
        return map;
    map->values = static_cast<uint32_t*>(ORLEN_MALLOC(kMemGI, size_t(count) * 4));
    if (stream.Read(map->values, 4, size_t(count)) < size_t(count))
    {
        ReleaseChartIdMap(map);
        return nullptr;
    }
    return map;
}

bool LoadInputWorkspaceFile(Enlighten::InputWorkspace*& out, const std::string& folder, const Hash128& guid, int solverIndex, bool quiet)
{
    return LoadGIFile(out, folder, guid, SuffixedExtension("iws", solverIndex), quiet, &ReadInputWorkspace);
}

bool LoadVisibilityFile(Enlighten::PrecomputedVisibilityData*& out, const std::string& folder, const Hash128& guid, int, bool quiet)
{
    return LoadGIFile(out, folder, guid, "vis", quiet, &ReadVisibility);
}

bool LoadSystemCoreFile(Enlighten::RadSystemCore*& out, const std::string& folder, const Hash128& guid, int solverIndex, bool quiet)
{
    return LoadGIFile(out, folder, guid, SuffixedExtension("rsc", solverIndex), quiet, &ReadSystemCore);
}

bool LoadNormalTextureFile(RadiosityNormalTexture*& out, const std::string& folder, const Hash128& guid, int, bool quiet)
{
    return LoadGIFile(out, folder, guid, "rnt", quiet, &ReadNormalTexture);
}

bool LoadChartIdMapFile(ChartIdMap*& out, const std::string& folder, const Hash128& guid, int, bool quiet)
{
    return LoadGIFile(out, folder, guid, "ecm", quiet, &ReadChartIdMap);
}

bool LoadAlbedoWorkspaceFile(Enlighten::TextureAlbedoWorkspaceMaterialData*& out, const std::string& folder, const Hash128& guid, int,
                             bool quiet)
{
    return LoadGIFile(out, folder, guid, "taw", quiet, &ReadAlbedoWorkspace);
}

bool LoadProbeSetCoreFile(Enlighten::RadProbeSetCore*& out, const std::string& folder, const Hash128& guid, int solverIndex, bool quiet)
{
    return LoadGIFile(out, folder, guid, SuffixedExtension("rpc", solverIndex), quiet, &ReadProbeSetCore);
}
