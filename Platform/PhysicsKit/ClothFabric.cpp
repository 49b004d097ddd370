// Cooking a cloth fabric: the mesh's edges become stretch constraints (vertical or horizontal by
// their angle to gravity), the far corners of two triangles sharing an edge a bending constraint,
// and every particle is tied to its nearest held particle.
#include <algorithm>
#include <cstring>
#include <map>
#include <queue>
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/KitInternal.h"

namespace physx
{
namespace
{
using namespace physicskit;

// Edges closer to gravity than 45 degrees hang; the others run across.
constexpr float kVerticalEdgeCosine = 0.70710677f;
// Serves two purposes: a tether with this anchor has no held particle, and an edge with this
// opposite corner has already made its bending pair. It cannot clash with a particle, as indices
// stay below a 32-bit count.
constexpr uint32_t kNoAnchor = 0xFFFFFFFFu;

// Tightly packed copies of the caller's strided buffers. The positions and inverse weights run in
// parallel, one per particle, and the triangles hold three indices each.
struct MeshView
{
    uint32_t particleCount;
    std::vector<PxVec3> positions;
    std::vector<float> inverseWeights;
    std::vector<uint32_t> triangles;
};

// Expects a description that has passed isValid, since it reads through both data pointers
// unchecked. On false the mesh is only partly filled and must be dropped.
bool ReadMesh(const PxClothMeshDesc& desc, MeshView& mesh)
{
    mesh.particleCount = desc.points.count;
    mesh.positions.resize(desc.points.count);
    mesh.inverseWeights.resize(desc.points.count);
    const uint8_t* points = static_cast<const uint8_t*>(desc.points.data);
    for (uint32_t i = 0; i < desc.points.count; ++i)
    {
        PxClothParticle particle;
        // Copied bytewise because the caller's stride may leave a particle unaligned; the index is
        // widened first so that a large mesh does not overflow 32 bits.
        std::memcpy(&particle, points + size_t(i) * desc.points.stride, sizeof(particle));
        // An inverse weight of zero is accepted: it marks a held particle, which FindTethers uses
        // as an anchor.
        if (!particle.pos.isFinite() || !std::isfinite(particle.invWeight) || particle.invWeight < 0.0f)
            return false;
        mesh.positions[i] = particle.pos;
        mesh.inverseWeights[i] = particle.invWeight;
    }
    const bool shortIndices = (desc.flags & PxClothMeshFlag::e16_BIT_INDICES) != 0;
    const uint8_t* triangles = static_cast<const uint8_t*>(desc.triangles.data);
    mesh.triangles.resize(size_t(desc.triangles.count) * 3);
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
        for (uint32_t corner = 0; corner < 3; ++corner)
        {
            uint32_t index = 0;
            const uint8_t* at = triangles + size_t(t) * desc.triangles.stride;
            if (shortIndices)
            {
                uint16_t value;
                std::memcpy(&value, at + corner * 2, 2);
                index = value;
            }
            else
                std::memcpy(&index, at + corner * 4, 4);
            // The cooking below indexes positions and neighbours by these values without further
            // checks, so a single stray index rejects the whole mesh.
            if (index >= desc.points.count)
                return false;
            mesh.triangles[size_t(t) * 3 + corner] = index;
        }
    return true;
}

// The smaller index goes into the high half, so both directions of an edge share one key: (7, 3)
// and (3, 7) each give 3 above and 7 below.
uint64_t EdgeKey(uint32_t a, uint32_t b) { return (uint64_t(std::min(a, b)) << 32) | std::max(a, b); }

// Each free particle's nearest held particle, by the shortest path along the edges (geodesic) or
// in a straight line.
std::vector<PxClothFabric::Tether> FindTethers(const MeshView& mesh, const std::vector<std::pair<uint32_t, uint32_t>>& edges, bool geodesic)
{
    // Particles that no held particle can reach along the edges keep this entry, so readers must
    // check the anchor before using the length.
    std::vector<PxClothFabric::Tether> tethers(mesh.particleCount, PxClothFabric::Tether{kNoAnchor, 0.0f});
    std::vector<uint32_t> held;
    for (uint32_t i = 0; i < mesh.particleCount; ++i)
        if (mesh.inverseWeights[i] == 0.0f)
            held.push_back(i);
    if (held.empty())
        return tethers;
    if (!geodesic)
    {
        // Compares every particle with every held one. A held particle finds itself at length 0,
        // and on equal lengths the lower index wins, because held is in ascending order and the
        // test is strict.
        for (uint32_t i = 0; i < mesh.particleCount; ++i)
            for (uint32_t anchor : held)
            {
                const float length = (mesh.positions[i] - mesh.positions[anchor]).magnitude();
                if (tethers[i].anchor == kNoAnchor || length < tethers[i].length)
                    tethers[i] = {anchor, length};
            }
        return tethers;
    }
    std::vector<std::vector<std::pair<uint32_t, float>>> neighbours(mesh.particleCount);
    for (const auto& edge : edges)
    {
        const float length = (mesh.positions[edge.first] - mesh.positions[edge.second]).magnitude();
        neighbours[edge.first].push_back({edge.second, length});
        neighbours[edge.second].push_back({edge.first, length});
    }
    using Entry = std::pair<float, uint32_t>;
    // Dijkstra's algorithm with the shortest distance on top; std::greater turns the queue's usual
    // largest-first order round.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (uint32_t anchor : held)
    {
        // All held particles start together at distance 0, so one run gives each reachable
        // particle its nearest anchor instead of one run per anchor.
        tethers[anchor] = {anchor, 0.0f};
        open.push({0.0f, anchor});
    }
    while (!open.empty())
    {
        const auto [distance, particle] = open.top();
        open.pop();
        // Entries in the queue are not updated when a shorter path turns up. A particle queued at
        // 5 and then at 3 is expanded at 3; the leftover 5 is longer than its tether and is
        // skipped here.
        if (distance > tethers[particle].length)
            continue;
        for (const auto& [next, length] : neighbours[particle])
        {
            const float through = distance + length;
            if (tethers[next].anchor == kNoAnchor || through < tethers[next].length)
            {
                // The anchor is handed on from the particle the path came through, so it always
                // names the held end of the path and not the neighbour.
                tethers[next] = {tethers[particle].anchor, through};
                open.push({through, next});
            }
        }
    }
    return tethers;
}
} // namespace

bool PxClothMeshDesc::isValid() const
{
    // The stride must cover three indices of 2 or 4 bytes.
    const uint32_t indexBytes = (flags & PxClothMeshFlag::e16_BIT_INDICES) ? 6u : 12u;
    return points.count > 0 && points.data != nullptr && points.stride >= sizeof(PxClothParticle) && triangles.count > 0 &&
           triangles.data != nullptr && triangles.stride >= indexBytes;
}

PxClothFabric* PxClothFabricCreate(PxPhysics&, const PxClothMeshDesc& desc, const PxVec3& gravityDirection, bool useGeodesicTether)
{
    MeshView mesh;
    if (!desc.isValid() || !ReadMesh(desc, mesh))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxClothFabricCreate: the mesh description is not usable");
        return nullptr;
    }
    PxClothFabric* fabric = new PxClothFabric();
    fabric->m_particleCount = mesh.particleCount;
    const PxVec3 down = gravityDirection.getNormalized();

    // Each edge once, in the order the triangles name them; the corner opposite its first triangle
    // waits for a second triangle to make a bending pair.
    std::map<uint64_t, uint32_t> oppositeCorner;
    // Kept beside the map because the map sorts by key, while the constraints should follow the
    // order of the triangles.
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    std::vector<std::pair<uint32_t, uint32_t>> bends;
    const size_t triangleCount = mesh.triangles.size() / 3;
    for (size_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t* corners = &mesh.triangles[t * 3];
        for (int e = 0; e < 3; ++e)
        {
            const uint32_t a = corners[e], b = corners[(e + 1) % 3], opposite = corners[(e + 2) % 3];
            // A triangle that names a corner twice has an edge without extent; its other edges are
            // still taken.
            if (a == b)
                continue;
            // The emplace leaves an existing entry alone, so added tells a first sighting from a
            // shared edge, and the entry still holds the first triangle's corner.
            const auto [entry, added] = oppositeCorner.emplace(EdgeKey(a, b), opposite);
            if (added)
                edges.push_back({a, b});
            else if (entry->second != opposite && entry->second != kNoAnchor)
            {
                // Triangles (0, 1, 2) and (2, 1, 3) share edge 1-2 and give the pair 0 and 3.
                // Marking the entry as used means a third triangle on the same edge adds no pair;
                // a repeat of the first triangle has the same opposite corner and does not use it
                // up.
                bends.push_back({entry->second, opposite});
                entry->second = kNoAnchor;
            }
        }
    }
    for (const auto& [a, b] : edges)
    {
        const PxVec3 delta = mesh.positions[b] - mesh.positions[a];
        const float length = delta.magnitude();
        // Scaling the cosine by the length avoids a division. With gravity along -y, an edge (3,
        // 4, 0) has 4 against 3.54 and is vertical, while (4, 3, 0) has 3 and is horizontal. Edges
        // of zero length count as horizontal.
        const bool vertical = length > 0.0f && std::fabs(delta.dot(down)) > kVerticalEdgeCosine * length;
        fabric->m_phases[vertical ? PxClothFabricPhaseType::eVERTICAL : PxClothFabricPhaseType::eHORIZONTAL].push_back({a, b, length});
    }
    // Corners already joined by an edge have a stretch constraint at that length, so they get no
    // bending one. This has to follow the triangle loop, when the map knows every edge.
    for (const auto& [a, b] : bends)
        if (oppositeCorner.find(EdgeKey(a, b)) == oppositeCorner.end())
            fabric->m_phases[PxClothFabricPhaseType::eBENDING].push_back({a, b, (mesh.positions[b] - mesh.positions[a]).magnitude()});
    fabric->m_tethers = FindTethers(mesh, edges, useGeodesicTether);
    return fabric;
}

void PxClothFabric::release() { releaseReference(); }

void PxClothFabric::releaseReference()
{
    // The object may be gone after this, so nothing here or in release may touch a member
    // afterwards.
    if (--m_references == 0)
        delete this;
}
} // namespace physx
