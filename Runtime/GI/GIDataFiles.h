#pragma once
#include <cstdint>
#include <string>
#include "Platform/GIKit/GeoStream.h"
#include "Platform/GIKit/PrecomputedData.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"

class FileAccessor;

// The realtime GI's precomputed data: one file per kind and GUID in the scene's GI data folder, at
// "<first two digits>/<32 digits>.<tag>[.<solver suffix>]", read through OrlenGeoStream. Every
// length a file gives is checked against the file before anything is allocated for it.

// A system's normal texture: width, height and the texel pointer in a 16-byte head, the texels
// right behind it in the same block (from the kit's allocator).
struct RadiosityNormalTexture
{
    int32_t width;
    int32_t height;
    uint32_t* texels;
};
static_assert(sizeof(RadiosityNormalTexture) == 16, "the head of a normal texture is 16 bytes");

// A system's chart per texel of its albedo image (engine memory, label GI).
struct ChartIdMap
{
    uint32_t* values = nullptr; // null when width × height is 0
    int32_t width = 0;
    int32_t height = 0;
};

void ReleaseNormalTexture(RadiosityNormalTexture* texture);
void ReleaseChartIdMap(ChartIdMap* map);

// Index -1 and 5 "neo"; 0-4 "ref", "sse", "nil", "ps3", "nil"; others "nil".
const char* GetGIFileSolverSuffix(int solverIndex);
std::string GetGIFileRelativePath(const Hash128& guid, const std::string& extension);
// The extension a file of the kind ("iws", "vis", "rsc", "rnt", "ecm", "taw", "rpc") is read under:
// the input workspace, the system core and the probe-set core carry the solver suffix of -1.
std::string GetGIFileExtensionOfKind(const std::string& kind);
// Joined, and made absolute unless the folder already is.
std::string MakeGIFilePath(const std::string& folder, const std::string& relativePath);
// Opens for reading; a folder "archive:/…/X/Y" is tried again as "archive:/…/Lightmaps". Unless
// quiet, a failure reports "Failed opening GI file: '%s'.\n".
bool OpenGIFile(FileAccessor& accessor, const std::string& folder, const std::string& relativePath, bool quiet);

// The readers of one file's contents (fileSize bounds every length); null on any failure, with
// all they allocated released.
Enlighten::InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint64_t fileSize);
Enlighten::RadSystemCore* ReadSystemCore(Geo::IGeoStream& stream, uint64_t fileSize);
Enlighten::TextureAlbedoWorkspaceMaterialData* ReadAlbedoWorkspace(Geo::IGeoStream& stream, uint64_t fileSize);
Enlighten::RadProbeSetCore* ReadProbeSetCore(Geo::IGeoStream& stream, uint64_t fileSize);
Enlighten::PrecomputedVisibilityData* ReadVisibility(Geo::IGeoStream& stream, uint64_t fileSize);
RadiosityNormalTexture* ReadNormalTexture(Geo::IGeoStream& stream, uint64_t fileSize);
ChartIdMap* ReadChartIdMap(Geo::IGeoStream& stream, uint64_t fileSize);

// One per kind: open the GUID's file in the folder and read it. On success out owns a new object;
// on failure it is null and, unless quiet, "Failed reading from: '%s'.\n" (or the open's message)
// is reported and the answer is false. Quiet failed reads answer true with a null object.
bool LoadInputWorkspaceFile(Enlighten::InputWorkspace*& out, const std::string& folder, const Hash128& guid, int solverIndex, bool quiet);
bool LoadVisibilityFile(Enlighten::PrecomputedVisibilityData*& out, const std::string& folder, const Hash128& guid, int solverIndex,
                        bool quiet);
bool LoadSystemCoreFile(Enlighten::RadSystemCore*& out, const std::string& folder, const Hash128& guid, int solverIndex, bool quiet);
bool LoadNormalTextureFile(RadiosityNormalTexture*& out, const std::string& folder, const Hash128& guid, int solverIndex, bool quiet);
bool LoadChartIdMapFile(ChartIdMap*& out, const std::string& folder, const Hash128& guid, int solverIndex, bool quiet);
bool LoadAlbedoWorkspaceFile(Enlighten::TextureAlbedoWorkspaceMaterialData*& out, const std::string& folder, const Hash128& guid,
                             int solverIndex, bool quiet);
bool LoadProbeSetCoreFile(Enlighten::RadProbeSetCore*& out, const std::string& folder, const Hash128& guid, int solverIndex, bool quiet);
