/*
 * Turns caller-supplied point and triangle arrays into the kit's cooked form and hands it to an
 * output stream. Both cook calls take the same path: isValid rejects bad counts, strides and null
 * pointers, ReadPoints copies the points out and refuses non-finite ones, a cooked mesh is filled
 * in, and WriteCooked stores it for the target platform in m_params. Triangle meshes keep their
 * vertices as given and lose degenerate triangles, while convex meshes are rebuilt by Bullet's
 * hull computer. The checks must stay ahead of the work, because later steps index the arrays
 * without testing again. Input rejected before WriteCooked leaves the stream untouched.
 */
#include <LinearMath/btConvexHullComputer.h>
#include <cstring>
#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/MassProperties.h"
#include "Platform/PhysicsKit/MeshFormat.h"

namespace physicskit
{
namespace
{
// Copies bytes instead of casting the pointer, since a caller's stride need not keep a PxVec3
// aligned. The index is widened first so that the byte offset is computed in size_t.
PxVec3 PointAt(const PxBoundedData& points, uint32_t index)
{
    PxVec3 point;
    std::memcpy(&point, static_cast<const uint8_t*>(points.data) + size_t(index) * points.stride, sizeof(point));
    return point;
}

// Stops at the first bad point, so on false the output is only partly filled and must be
// discarded, as both callers do.
bool ReadPoints(const PxBoundedData& points, std::vector<PxVec3>& out, const char* call)
{
    out.resize(points.count);
    for (uint32_t i = 0; i < points.count; ++i)
    {
        out[i] = PointAt(points, i);
        if (!out[i].isFinite())
        {
            PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: point %u is not finite", call, i);
            return false;
        }
    }
    return true;
}

// The hull of the points: its vertices and its faces as counter-clockwise loops seen from outside.
struct Hull
{
    std::vector<PxVec3> vertices;
    std::vector<std::vector<uint32_t>> faces;
};

// Needs at least one point, because it takes the address of points[0]. The two zero arguments turn
// Bullet's shrinking off, so the hull is not pulled inside the points.
Hull ComputeHull(const std::vector<PxVec3>& points)
{
    btConvexHullComputer computer;
    computer.compute(&points[0].x, sizeof(PxVec3), static_cast<int>(points.size()), 0.0f, 0.0f);
    Hull hull;
    for (int i = 0; i < computer.vertices.size(); ++i)
        hull.vertices.push_back(FromBullet(computer.vertices[i]));
    for (int f = 0; f < computer.faces.size(); ++f)
    {
        std::vector<uint32_t> loop;
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const btConvexHullComputer::Edge* edge = first;
        // Each edge gives its target vertex, so a closed face lists every corner once. The size
        // test bounds the walk should the edges fail to lead back to the first one.
        do
        {
            loop.push_back(static_cast<uint32_t>(edge->getTargetVertex()));
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && loop.size() <= hull.vertices.size());
        hull.faces.push_back(std::move(loop));
    }
    return hull;
}

// At most limit of the points, spread out: each next one the farthest from those taken.
std::vector<PxVec3> SpreadSubset(const std::vector<PxVec3>& points, size_t limit)
{
    // Starts from the first point, so the list must not be empty. With x = 0, 1, 5, 9 and a limit
    // of 3 it takes 0, then 9 (squared distance 81), then 5 (16 from 9, against 1 for the point at
    // 1).
    std::vector<PxVec3> taken{points[0]};
    std::vector<float> nearest(points.size(), 3.4028235e38f);
    while (taken.size() < limit)
    {
        size_t farthest = 0;
        for (size_t i = 0; i < points.size(); ++i)
        {
            // nearest[i] is the squared distance from point i to the closest point taken so far.
            // Only the newest taken point can lower it, so one comparison per round is enough.
            nearest[i] = std::fmin(nearest[i], (points[i] - taken.back()).magnitudeSquared());
            if (nearest[i] > nearest[farthest])
                farthest = i;
        }
        taken.push_back(points[farthest]);
    }
    return taken;
}
} // namespace
} // namespace physicskit

namespace physx
{
using namespace physicskit;

bool PxTriangleMeshDesc::isValid() const
{
    // Three indices of 2 or 4 bytes. The stride may be larger, which lets a caller interleave
    // other data with the triangles.
    const uint32_t indexBytes = (flags & PxMeshFlag::e16_BIT_INDICES) ? 6 : 12;
    return points.count >= 3 && points.data != nullptr && points.stride >= sizeof(PxVec3) && triangles.count >= 1 && triangles.data != nullptr &&
           triangles.stride >= indexBytes && points.count <= kMaxCookedVertices && triangles.count <= kMaxCookedTriangles;
}

bool PxConvexMeshDesc::isValid() const
{
    // Four points are the fewest that can enclose a volume.
    return points.count >= 4 && points.data != nullptr && points.stride >= sizeof(PxVec3) && vertexLimit >= 4 && vertexLimit <= kMaxHullVertices;
}

bool PxCooking::cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const
{
    static const char* const kCall = "PxCooking::cookTriangleMesh";
    if (!desc.isValid())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the mesh description is not valid", kCall);
        return false;
    }
    CookedTriangles mesh;
    if (!ReadPoints(desc.points, mesh.vertices, kCall))
        return false;
    const bool shortIndices = (desc.flags & PxMeshFlag::e16_BIT_INDICES) != 0;
    const bool flip = (desc.flags & PxMeshFlag::eFLIPNORMALS) != 0;
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
    {
        const uint8_t* at = static_cast<const uint8_t*>(desc.triangles.data) + size_t(t) * desc.triangles.stride;
        uint32_t index[3];
        for (int k = 0; k < 3; ++k)
        {
            if (shortIndices)
            {
                uint16_t value;
                std::memcpy(&value, at + 2 * k, 2);
                index[k] = value;
            }
            else
                std::memcpy(&index[k], at + 4 * k, 4);
            // Must come before the vertex lookups below, which trust the index.
            if (index[k] >= desc.points.count)
            {
                PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: triangle %u uses vertex %u of %u", kCall, t, index[k], desc.points.count);
                return false;
            }
        }
        const PxVec3& a = mesh.vertices[index[0]];
        // The cross product's length is twice the triangle's area, which does as well here because
        // it is only compared with zero.
        const float area = (mesh.vertices[index[1]] - a).cross(mesh.vertices[index[2]] - a).magnitude();
        // Written as a negated test so that a NaN area is dropped too. A dropped triangle does not
        // fail the cooking unless none is left.
        if (index[0] == index[1] || index[1] == index[2] || index[0] == index[2] || !(area > 0.0f))
            continue;
        // Swapping two corners reverses the winding: 0, 1, 2 becomes 0, 2, 1, and the normal
        // points the other way.
        if (flip)
            std::swap(index[1], index[2]);
        mesh.indices.insert(mesh.indices.end(), index, index + 3);
        // Records which source triangle each kept one came from. If the second of three is
        // dropped, remap is {0, 2}.
        mesh.remap.push_back(t);
    }
    if (mesh.indices.empty())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: every triangle is degenerate", kCall);
        return false;
    }
    return WriteCooked(mesh, m_params.targetPlatform, stream);
}

bool PxCooking::cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream, PxConvexMeshCookingResult::Enum* condition) const
{
    static const char* const kCall = "PxCooking::cookConvexMesh";
    // Lets each failing path set the optional condition and return false in one statement.
    auto fail = [condition](PxConvexMeshCookingResult::Enum why) {
        if (condition != nullptr)
            *condition = why;
        return false;
    };
    if (!desc.isValid() || (desc.flags & PxConvexFlag::eCOMPUTE_CONVEX) == 0)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the description is not valid (hulls are computed from at least 4 points)", kCall);
        return fail(PxConvexMeshCookingResult::eFAILURE);
    }
    std::vector<PxVec3> points;
    if (!ReadPoints(desc.points, points, kCall))
        return fail(PxConvexMeshCookingResult::eFAILURE);
    Hull hull = ComputeHull(points);
    // The reduced hull is built from the first hull's own vertices, so no interior input point can
    // take up one of the limited places.
    if (hull.vertices.size() > desc.vertexLimit)
        hull = ComputeHull(SpreadSubset(hull.vertices, desc.vertexLimit));
    CookedConvex mesh;
    mesh.vertices = hull.vertices;
    std::vector<uint32_t> triangles;
    for (const std::vector<uint32_t>& face : hull.faces)
    {
        // The cap on the index total keeps both the face's vertex count and its index base within
        // the 16-bit fields they are stored in.
        if (face.size() < 3 || mesh.indices.size() + face.size() > 0xFFFF)
            continue;
        // Newell's normal of the loop and the plane through its centroid.
        PxVec3 normal(0.0f), centroid(0.0f);
        // Summing over all edges tolerates a loop that is not perfectly flat. For the unit square
        // (0,0), (1,0), (1,1), (0,1) in the xy plane the sum is (0, 0, 2): twice the area,
        // pointing at the viewer who sees it counter-clockwise.
        for (size_t i = 0; i < face.size(); ++i)
        {
            const PxVec3& p = hull.vertices[face[i]];
            const PxVec3& q = hull.vertices[face[(i + 1) % face.size()]];
            normal += PxVec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
            centroid += p;
        }
        if (!(normal.magnitude() > 0.0f))
            continue;
        normal = normal.getNormalized();
        centroid = centroid / float(face.size());
        PxHullPolygon polygon;
        polygon.mPlane[0] = normal.x;
        polygon.mPlane[1] = normal.y;
        polygon.mPlane[2] = normal.z;
        // Chosen so that n.x + d is zero on the face and negative inside, the form the convex ray
        // cast clips against. A face at x = 0.5 with normal (1, 0, 0) gets d = -0.5.
        polygon.mPlane[3] = -normal.dot(centroid);
        polygon.mNbVerts = static_cast<uint16_t>(face.size());
        // Read before the face's own indices are appended below, so it is where they start.
        polygon.mIndexBase = static_cast<uint16_t>(mesh.indices.size());
        mesh.polygons.push_back(polygon);
        // The narrowing to a byte relies on the vertex limit, which isValid holds to
        // kMaxHullVertices.
        for (uint32_t index : face)
            mesh.indices.push_back(static_cast<uint8_t>(index));
        // Splits the face into a fan around its first corner for the mass computation: a quad 0,
        // 1, 2, 3 gives 0, 1, 2 and 0, 2, 3.
        for (size_t i = 1; i + 1 < face.size(); ++i)
            triangles.insert(triangles.end(), {face[0], face[i], face[i + 1]});
    }
    const MassProperties mass = PolyhedronMass(mesh.vertices, triangles);
    // A closed solid has at least four faces and four vertices. The negated mass test also refuses
    // NaN.
    if (mesh.polygons.size() < 4 || mesh.vertices.size() < 4 || !(mass.mass > 0.0f) || mesh.polygons.size() > kMaxHullPolygons)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the points span no volume", kCall);
        return fail(PxConvexMeshCookingResult::eZERO_AREA_TEST_FAILED);
    }
    mesh.mass = mass.mass;
    mesh.inertia = mass.inertia;
    mesh.centerOfMass = mass.centerOfMass;
    if (!WriteCooked(mesh, m_params.targetPlatform, stream))
        return fail(PxConvexMeshCookingResult::eFAILURE);
    if (condition != nullptr)
        *condition = PxConvexMeshCookingResult::eSUCCESS;
    return true;
}
} // namespace physx
