/*
 * Turns cooked meshes into a checked byte stream and back. Writing gathers the arrays in a Writer,
 * and Emit puts a header with counts, size and checksum in front. Reading goes the other way: Load
 * vets the header and checksum, then ReadCooked checks the counts, the exact payload size and
 * finally the values. The order of the put calls is the format, so the take calls must follow it
 * exactly. A failed read may leave the target mesh partly filled.
 */
#include "Platform/PhysicsKit/MeshFormat.h"
#include <cmath>
#include <cstring>

namespace physicskit
{
namespace
{
constexpr char kMagic[4] = {'O', 'P', 'K', 'M'};
// Load accepts this number alone, so raising it makes every stream written before unreadable.
constexpr uint16_t kVersion = 1;

struct Header
{
    char magic[4];
    uint16_t version;
    uint8_t kind;
    uint8_t platform;
    uint32_t vertexCount;
    uint32_t faceCount;  // triangles, or hull polygons
    uint32_t indexCount; // hull index bytes; 0 for triangles
    uint32_t payloadBytes;
    uint32_t checksum;
};
// The struct is written and read as raw memory, so its layout is the format: 4 + 2 + 1 + 1 + 5 * 4
// = 28 bytes.
static_assert(sizeof(Header) == 28, "the header has no padding");

uint32_t Checksum(const uint8_t* bytes, size_t count)
{
    // FNV-1a: xor first, then multiply, with unsigned wrap-around as part of the algorithm. An
    // empty payload hashes to this starting value.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Appends values to the payload.
struct Writer
{
    std::vector<uint8_t> bytes;
    template <typename T>
    void put(const T* values, size_t count)
    {
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(T) * count);
        // An empty vector may hand over a null pointer, which memcpy must not get even for zero
        // bytes.
        if (count != 0)
            std::memcpy(bytes.data() + at, values, sizeof(T) * count);
    }
    template <typename T>
    void put(const T& value)
    {
        put(&value, 1);
    }
};

// Takes values from the payload; fails when it runs out.
struct Reader
{
    // Only a reference: the payload vector must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    template <typename T>
    bool take(T* values, size_t count)
    {
        // Dividing what is left avoids an overflow in sizeof(T) * count. With 10 bytes left and
        // 4-byte values, 10 / 4 = 2, so a count of 3 is refused and nothing is consumed.
        if (count > (bytes.size() - at) / sizeof(T))
            return false;
        if (count != 0)
            std::memcpy(values, bytes.data() + at, sizeof(T) * count);
        at += sizeof(T) * count;
        return true;
    }
    template <typename T>
    bool take(std::vector<T>& values, size_t count)
    {
        // Checked before the resize, so a count the payload cannot back never allocates memory.
        if (count > (bytes.size() - at) / sizeof(T))
            return false;
        values.resize(count);
        return take(values.data(), count);
    }
};

bool Emit(CookedKind kind, PxPlatform::Enum platform, uint32_t vertexCount, uint32_t faceCount, uint32_t indexCount, const Writer& payload,
          PxOutputStream& stream)
{
    Header header;
    std::memcpy(header.magic, kMagic, 4);
    header.version = kVersion;
    header.kind = static_cast<uint8_t>(kind);
    header.platform = static_cast<uint8_t>(platform);
    header.vertexCount = vertexCount;
    header.faceCount = faceCount;
    header.indexCount = indexCount;
    header.payloadBytes = static_cast<uint32_t>(payload.bytes.size());
    header.checksum = Checksum(payload.bytes.data(), payload.bytes.size());
    if (stream.write(&header, sizeof(header)) != sizeof(header))
        return false;
    // The header is already out at this point; a short write here returns false but leaves it in
    // the stream.
    return payload.bytes.empty() || stream.write(payload.bytes.data(), header.payloadBytes) == header.payloadBytes;
}

// Reads the header and the payload it announces, checking magic, version, kind and checksum.
bool Load(PxInputStream& stream, CookedKind kind, Header& header, std::vector<uint8_t>& payload)
{
    // A short read counts as failure, so a stream must deliver each request whole in one call.
    // Bytes after the payload stay unread.
    if (stream.read(&header, sizeof(header)) != sizeof(header))
        return false;
    if (std::memcmp(header.magic, kMagic, 4) != 0 || header.version != kVersion || header.kind != static_cast<uint8_t>(kind))
        return false;
    // The largest payload the counts' limits allow; anything larger is not ours.
    constexpr uint32_t kMaxPayload = 12u * kMaxCookedVertices + 16u * kMaxCookedTriangles;
    // Tested before the resize, so a damaged size cannot ask for gigabytes. The bound is 28 * 2^24
    // = 469762048 bytes, which fits 32 bits.
    if (header.payloadBytes > kMaxPayload)
        return false;
    payload.resize(header.payloadBytes);
    if (header.payloadBytes != 0 && stream.read(payload.data(), header.payloadBytes) != header.payloadBytes)
        return false;
    return Checksum(payload.data(), payload.size()) == header.checksum;
}

bool AllFinite(const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}
} // namespace

bool WriteCooked(const CookedTriangles& mesh, PxPlatform::Enum platform, PxOutputStream& stream)
{
    Writer payload;
    payload.put(mesh.vertices.data(), mesh.vertices.size());
    payload.put(mesh.indices.data(), mesh.indices.size());
    // One entry per triangle is required: the reader expects 16 bytes per triangle, 12 for its
    // indices and 4 for this.
    payload.put(mesh.remap.data(), mesh.remap.size());
    return Emit(CookedKind::kTriangles, platform, static_cast<uint32_t>(mesh.vertices.size()), static_cast<uint32_t>(mesh.indices.size() / 3), 0,
                payload, stream);
}

bool WriteCooked(const CookedConvex& mesh, PxPlatform::Enum platform, PxOutputStream& stream)
{
    Writer payload;
    payload.put(mesh.vertices.data(), mesh.vertices.size());
    payload.put(mesh.polygons.data(), mesh.polygons.size());
    payload.put(mesh.indices.data(), mesh.indices.size());
    payload.put(mesh.mass);
    payload.put(mesh.inertia);
    payload.put(mesh.centerOfMass);
    return Emit(CookedKind::kConvex, platform, static_cast<uint32_t>(mesh.vertices.size()), static_cast<uint32_t>(mesh.polygons.size()),
                static_cast<uint32_t>(mesh.indices.size()), payload, stream);
}

bool ReadCooked(PxInputStream& stream, CookedTriangles& mesh)
{
    Header header;
    std::vector<uint8_t> bytes;
    if (!Load(stream, CookedKind::kTriangles, header, bytes))
        return false;
    // The lower bounds also guarantee that vertices[0] exists for the finite check below.
    if (header.vertexCount < 3 || header.vertexCount > kMaxCookedVertices || header.faceCount == 0 || header.faceCount > kMaxCookedTriangles ||
        header.indexCount != 0)
        return false;
    // Four vertices and four triangles need exactly 48 + 64 = 112 bytes. A match means the takes
    // below use up the payload with nothing left over.
    if (header.payloadBytes != 12ull * header.vertexCount + 16ull * header.faceCount)
        return false;
    Reader reader{bytes};
    if (!reader.take(mesh.vertices, header.vertexCount) || !reader.take(mesh.indices, 3ull * header.faceCount) ||
        !reader.take(mesh.remap, header.faceCount))
        return false;
    if (!AllFinite(&mesh.vertices[0].x, 3ull * mesh.vertices.size()))
        return false;
    for (uint32_t index : mesh.indices)
        if (index >= header.vertexCount)
            return false;
    return true;
}

bool ReadCooked(PxInputStream& stream, CookedConvex& mesh)
{
    Header header;
    std::vector<uint8_t> bytes;
    if (!Load(stream, CookedKind::kConvex, header, bytes))
        return false;
    // A tetrahedron is the smallest solid: 4 vertices, 4 faces, 3 indices each. The upper limits
    // follow from the types: hull indices are bytes, and mIndexBase has 16 bits.
    if (header.vertexCount < 4 || header.vertexCount > kMaxHullVertices || header.faceCount < 4 || header.faceCount > kMaxHullPolygons ||
        header.indexCount < 3ull * header.faceCount || header.indexCount > 0xFFFF)
        return false;
    const uint64_t expected = 12ull * header.vertexCount + sizeof(PxHullPolygon) * uint64_t(header.faceCount) + header.indexCount + 4 +
                              sizeof(PxMat33) + sizeof(PxVec3);
    if (header.payloadBytes != expected)
        return false;
    Reader reader{bytes};
    if (!reader.take(mesh.vertices, header.vertexCount) || !reader.take(mesh.polygons, header.faceCount) ||
        !reader.take(mesh.indices, header.indexCount) || !reader.take(&mesh.mass, 1) || !reader.take(&mesh.inertia, 1) ||
        !reader.take(&mesh.centerOfMass, 1))
        return false;
    if (!AllFinite(&mesh.vertices[0].x, 3ull * mesh.vertices.size()) || !AllFinite(&mesh.mass, 1) || !AllFinite(&mesh.inertia.column0.x, 9) ||
        !AllFinite(&mesh.centerOfMass.x, 3) || !(mesh.mass > 0.0f))
        return false;
    for (const PxHullPolygon& polygon : mesh.polygons)
    {
        // Summed in 32 bits, so a base of 65534 with 3 vertices gives 65537 and is refused instead
        // of wrapping to 1.
        if (!AllFinite(polygon.mPlane, 4) || polygon.mNbVerts < 3 || uint32_t(polygon.mIndexBase) + polygon.mNbVerts > header.indexCount)
            return false;
        // The plane's fourth value is a distance only if the normal has unit length; rounding up
        // to 0.001 is tolerated.
        const float length = PxVec3(polygon.mPlane[0], polygon.mPlane[1], polygon.mPlane[2]).magnitude();
        if (std::fabs(length - 1.0f) > 1e-3f)
            return false;
    }
    for (uint8_t index : mesh.indices)
        if (index >= header.vertexCount)
            return false;
    return true;
}
} // namespace physicskit
