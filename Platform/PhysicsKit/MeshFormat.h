#pragma once
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

// Cooked meshes in our byte format: a fixed little-endian header (magic "OPKM", version, kind,
// target platform, counts, payload size, FNV-1a checksum of the payload) and the payload. A
// reader checks every count, size, index and float before anything is built from them.
namespace physicskit
{
using namespace physx;

enum class CookedKind : uint8_t
{
    kTriangles = 1,
    kConvex = 2,
};

struct CookedTriangles
{
    std::vector<PxVec3> vertices;
    std::vector<uint32_t> indices; // three per triangle
    std::vector<uint32_t> remap;   // source triangle of each triangle
};

struct CookedConvex
{
    std::vector<PxVec3> vertices;
    std::vector<PxHullPolygon> polygons;
    std::vector<uint8_t> indices;
    float mass = 0.0f; // the volume (density 1)
    PxMat33 inertia;   // about the centre of mass, density 1
    PxVec3 centerOfMass;
};

// Limits a reader accepts: far above what a game mesh holds, low enough that sizes cannot overflow.
constexpr uint32_t kMaxCookedVertices = 1u << 24;
constexpr uint32_t kMaxCookedTriangles = 1u << 24;
constexpr uint32_t kMaxHullVertices = 256;
constexpr uint32_t kMaxHullPolygons = 1024;

bool WriteCooked(const CookedTriangles& mesh, PxPlatform::Enum platform, PxOutputStream& stream);
bool WriteCooked(const CookedConvex& mesh, PxPlatform::Enum platform, PxOutputStream& stream);
// False (nothing reported) when the bytes are not a mesh of that kind in our format.
bool ReadCooked(PxInputStream& stream, CookedTriangles& mesh);
bool ReadCooked(PxInputStream& stream, CookedConvex& mesh);
} // namespace physicskit
