#include "Runtime/Physics/Cooking/MeshCooking.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Transform/TransformTypes.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"
#include "Runtime/Physics/Cooking/MemoryStream.h"
#include "Runtime/Player/Services/WeldVertices.h"

namespace
{
void LogCookingError(const std::string& message, Mesh& mesh)
{
    ErrorStringObject(message + " " + GetMeshDescriptionForMessages(mesh), mesh.GetInstanceID());
}
} // namespace

std::string GetMeshDescriptionForMessages(Mesh& mesh)
{
    std::string description;
    Object* owner = PPtr<Object>(mesh.GetOwnerInstanceID()).Resolve();
    const std::string path = owner != nullptr ? GetHierarchyPathMessage(owner) : std::string();
    if (!path.empty())
        description = path + ", ";
    return description + "Mesh asset path \"\" Mesh name \"" + mesh.GetName() + "\"";
}

const char* GetTopologyName(int32_t topology)
{
    static const char* const kNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
    return topology >= 0 && topology <= 5 ? kNames[topology] : "Unknown type";
}

bool ExtractCollisionMeshData(Mesh& mesh, CollisionMeshData& data)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.GetIsReadable())
    {
        LogCookingError("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.", mesh);
        return false;
    }
    data.vertices.resize_uninitialized(vertexCount);
    mesh.ExtractVertices(data.vertices.data());
    data.triangles.clear();
    for (uint32_t subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
    {
        const SubMesh& record = mesh.GetSubMesh(subMesh);
        const uint16_t* indices = mesh.GetSubMeshIndexPointer(subMesh);
        if (indices == nullptr)
        {
            LogCookingError(Format("Failed getting triangles. Submesh %u has no indices.", subMesh), mesh);
            return false;
        }
        if (record.topology == kMeshTopologyTriangles)
            data.triangles.append_range(indices, indices + record.indexCount);
        else if (record.topology == kMeshTopologyTriangleStrip)
        {
            const size_t at = data.triangles.size();
            data.triangles.resize_uninitialized(at + 3 * size_t(CountTrianglesInStrip(indices, record.indexCount)));
            ConvertStripToTriangles(indices, record.indexCount, data.triangles.data() + at);
        }
        else
        {
            std::string message = Format("Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use either \"%s\" or \"%s\".",
                                         subMesh, GetTopologyName(record.topology), "TriangleStrip", "Triangles");
            if (record.topology == kMeshTopologyQuads)
                message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
            LogCookingError(message, mesh);
            return false;
        }
    }
    data.remap.clear();
    if (!WeldVertices(data.vertices, data.triangles, data.remap))
    {
        // Nothing to weld: every vertex keeps its index.
        data.remap.resize_uninitialized(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i)
            data.remap[i] = static_cast<uint16_t>(i);
    }
    return true;
}

bool CookMesh(const physx::PxCooking& cooking, Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformKind, physx::PxOutputStream& stream)
{
    CollisionMeshData data;
    if (!ExtractCollisionMeshData(mesh, data))
        return false;
    if (transformKind != 0)
        for (Vector3f& vertex : data.vertices)
            vertex = scale.MultiplyVector3(vertex);
    if (convex)
    {
        physx::PxConvexMeshDesc desc;
        desc.points = {static_cast<uint32_t>(data.vertices.size()), sizeof(Vector3f), data.vertices.data()};
        desc.flags = physx::PxConvexFlag::eCOMPUTE_CONVEX;
        desc.vertexLimit = 256;
        return cooking.cookConvexMesh(desc, stream);
    }
    physx::PxTriangleMeshDesc desc;
    desc.points = {static_cast<uint32_t>(data.vertices.size()), sizeof(Vector3f), data.vertices.data()};
    desc.triangles = {static_cast<uint32_t>(data.triangles.size() / 3), 3 * sizeof(uint16_t), data.triangles.data()};
    desc.flags = physx::PxMeshFlag::e16_BIT_INDICES;
    if (transformKind & kOddNegativeScaleTransform)
        desc.flags |= physx::PxMeshFlag::eFLIPNORMALS;
    desc.convexEdgeThreshold = 0.001f;
    return cooking.cookTriangleMesh(desc, stream);
}

void* CreateKitMeshFromMesh(physx::PxPhysics& physics, const physx::PxCooking& cooking, Mesh& mesh, bool convex, const Matrix4x4f& scale,
                            int transformKind)
{
    MemoryStream stream(0u);
    if (!CookMesh(cooking, mesh, convex, scale, transformKind, stream))
        return nullptr;
    if (convex)
        return physics.createConvexMesh(stream);
    return physics.createTriangleMesh(stream);
}

void CookMeshForPlatform(physx::PxCooking& cooking, Mesh& mesh, bool convex, uint32_t platform, dynamic_array<uint8_t>& bytes)
{
    const physx::PxCookingParams saved = cooking.getParams();
    physx::PxCookingParams forPlatform = saved;
    forPlatform.targetPlatform = static_cast<physx::PxPlatform::Enum>(platform);
    cooking.setParams(forPlatform);
    MemoryStream stream(0u);
    if (CookMesh(cooking, mesh, convex, Matrix4x4f(), 0, stream))
        bytes.assign(stream.GetData(), stream.GetData() + stream.GetWrittenLength());
    else
        bytes.clear();
    cooking.setParams(saved);
}

void* CreateKitMeshFromBakedData(physx::PxPhysics& physics, bool convex, const uint8_t* bytes, uint32_t size)
{
    MemoryStream stream(bytes, size);
    if (convex)
        return physics.createConvexMesh(stream);
    return physics.createTriangleMesh(stream);
}
