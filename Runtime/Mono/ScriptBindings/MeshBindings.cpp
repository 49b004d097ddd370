/*
 * Moves mesh data between managed arrays or lists and the native mesh. Access to vertex and index
 * data first passes ReadableMeshOrLog, which raises for a missing mesh and logs for an unreadable
 * one; a refused getter then returns an empty array and a refused setter changes nothing. Getters
 * allocate a new managed array and copy into it, so later edits by the script reach the mesh only
 * through a setter. Setters hand the mesh a pointer to the managed elements together with their
 * count.
 */
#include "Runtime/Mono/ScriptBindings/MeshBindings.h"
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingLists.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// The mesh when it is readable; else the refusal is logged with its name and the answer is null.
Mesh* ReadableMeshOrLog(ScriptingObjectArg<Mesh> self, const char* refusal)
{
    // A null or destroyed mesh raises here, so a null result has one meaning for callers: the mesh
    // exists but is not readable.
    Mesh* mesh = self.GetNativeOrThrow();
    if (mesh->GetIsReadable())
        return mesh;
    // The refusal text is used as a format string with the mesh name as its one argument, so it
    // must hold exactly one %s.
    ErrorStringObject(Format(refusal, mesh->GetName()), mesh->GetInstanceID());
    return nullptr;
}

// Gives a pointer to the first element of the managed array itself, not to a copy. T must have the
// size and layout of the array's element type, because the elements are then read as a plain run
// of T. A null array gives a null pointer.
template<class T>
const T* MeshBindingElements(ScriptingArrayPtr array)
{
    return array != nullptr ? static_cast<const T*>(GetScriptingArrayElementPtr(array, 0, sizeof(T))) : nullptr;
}

// Counts elements, not floats or bytes: an array of 4 Vector3 values gives 4, not 12.
uint32_t MeshBindingLength(ScriptingArrayPtr array) { return static_cast<uint32_t>(GetScriptingArrayLength(array)); }

ScriptingArrayPtr NewMeshBindingArray(ScriptingClassPtr elementClass, int elementSize, uint32_t count)
{
    return NewScriptingArray(elementClass, elementSize, static_cast<int>(count));
}

// One element per vertex of a float channel, elementSize bytes each, at the channel's stride.
ScriptingArrayPtr CopyMeshChannel(const Mesh& mesh, int channel, ScriptingClassPtr elementClass, int elementSize)
{
    const VertexData& vertices = mesh.GetVertexData();
    const ChannelInfo& info = vertices.GetChannel(channel);
    // Dimension 0 means that the mesh does not have this channel. The script gets an empty array,
    // not null and not an array of zeros.
    if (info.dimension == 0)
        return NewMeshBindingArray(elementClass, elementSize, 0);
    const uint8_t* data = vertices.GetDataPtr();
    const StreamInfo& stream = vertices.GetStream(info.stream);
    // With no vertex data the count falls to 0 whatever the mesh reports, so the loop does not run
    // and the null source below is not read.
    const uint32_t count = data != nullptr ? mesh.GetVertexCount() : 0;
    ScriptingArrayPtr array = NewMeshBindingArray(elementClass, elementSize, count);
    // The channel's first value lies at the start of its stream plus its offset within a vertex.
    // With stream offset 0, channel offset 12 and stride 32, vertex 0 is read at byte 12 and
    // vertex 2 at byte 76.
    const uint8_t* source = count != 0 ? data + stream.offset + info.offset : nullptr;
    // The source moves by the whole stride because other channels may lie between the values,
    // while the managed array is packed. The bytes are copied as they are, so the stored format
    // must already match the element type.
    for (uint32_t v = 0; v < count; ++v, source += stream.stride)
        std::memcpy(GetScriptingArrayElementPtr(array, static_cast<int>(v), elementSize), source, static_cast<size_t>(elementSize));
    return array;
}

// Managed int elements and native uint32_t indices are both 4 bytes wide, so one block copy is
// enough: 6 indices are 24 bytes.
ScriptingArrayPtr CopyMeshIndices(const dynamic_array<uint32_t>& indices)
{
    ScriptingArrayPtr array = NewMeshBindingArray(GetCommonScriptingClasses().int32, 4, static_cast<uint32_t>(indices.size()));
    // An empty result has no element 0 to copy to, so the empty array is returned as allocated.
    if (!indices.empty())
        std::memcpy(GetScriptingArrayElementPtr(array, 0, 4), indices.data(), indices.size() * 4);
    return array;
}

// Shared by uv (set 0) and uv2 (set 1). It goes through ExtractUVs, which is told how many
// components to write, and not through the raw copy of CopyMeshChannel.
ScriptingArrayPtr MeshUVArray(ScriptingObjectArg<Mesh> self, int set, const char* refusal)
{
    ScriptingClassPtr vector2 = GetCommonScriptingClasses().vector2;
    Mesh* mesh = ReadableMeshOrLog(self, refusal);
    // The null test must come first, as the channel test reads the mesh. An unreadable mesh and
    // one without this UV set both give an empty array, but only the first is logged.
    if (mesh == nullptr || !mesh->GetVertexData().HasChannel(kShaderChannelTexCoord0 + set))
        return NewMeshBindingArray(vector2, sizeof(Vector2f), 0);
    ScriptingArrayPtr array = NewMeshBindingArray(vector2, sizeof(Vector2f), mesh->GetVertexCount());
    // The 2 is the number of floats written per vertex and must agree with Vector2f: 4 vertices
    // fill 8 floats. A mesh with no vertices is skipped, since its array has no element 0.
    if (mesh->GetVertexCount() != 0)
        mesh->ExtractUVs(set, static_cast<float*>(GetScriptingArrayElementPtr(array, 0, sizeof(Vector2f))), 2);
    return array;
}

// Each text is shared by the getter and the setters of its property, so reading and writing are
// refused in the same words.
constexpr const char* kVerticesRefusal = "Not allowed to access vertices on mesh '%s'";
constexpr const char* kNormalsRefusal = "Not allowed to access normals on mesh '%s'";
constexpr const char* kTangentsRefusal = "Not allowed to access tangents on mesh '%s'";
constexpr const char* kUVRefusal = "Not allowed to access uv on mesh '%s'";
constexpr const char* kUV2Refusal = "Not allowed to access uv2 on mesh '%s'";
constexpr const char* kColorsRefusal = "Not allowed to access colors on mesh '%s'";
constexpr const char* kTrianglesRefusal = "Not allowed to access triangles on mesh '%s'";
} // namespace

// Builds the native mesh for a wrapper that already exists. The order matters: the mesh is reset
// to its defaults, then bound, and woken last, so AwakeAfterLoad runs on an initialised mesh that
// already has its wrapper.
void Mesh_CUSTOM_Internal_Create(ScriptingObjectPtr wrapper)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    BindScriptingWrapper(wrapper, *mesh);
    mesh->AwakeAfterLoad(kAwakeCreatedFromCode);
}

// Makes no readability check here, unlike the calls that read or replace vertex data.
void Mesh_CUSTOM_Clear(ScriptingObjectArg<Mesh> self, bool keepVertexLayout) { self.GetNativeOrThrow()->Clear(keepVertexLayout); }

ScriptingArrayPtr Mesh_Get_Custom_PropVertices(ScriptingObjectArg<Mesh> self)
{
    Mesh* mesh = ReadableMeshOrLog(self, kVerticesRefusal);
    // An empty array and not null, so a script that loops over the result needs no special case.
    if (mesh == nullptr)
        return NewMeshBindingArray(GetCommonScriptingClasses().vector3, sizeof(Vector3f), 0);
    return CopyMeshChannel(*mesh, kShaderChannelVertex, GetCommonScriptingClasses().vector3, sizeof(Vector3f));
}

void Mesh_Set_Custom_PropVertices(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr values)
{
    // Nothing is done on a refusal, which has already been logged, so the mesh keeps its old
    // vertices.
    if (Mesh* mesh = ReadableMeshOrLog(self, kVerticesRefusal))
        mesh->SetVertices(MeshBindingElements<Vector3f>(values), MeshBindingLength(values));
}

void Mesh_CUSTOM_SetVerticesInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, kVerticesRefusal))
    {
        // The list is opened only once the mesh is known to be readable. The view supplies both
        // the element pointer and the count, and is used at once, within this call.
        const ScriptingListView items = ReadScriptingList(list);
        mesh->SetVertices(ScriptingListElements<Vector3f>(items), items.count);
    }
}

ScriptingArrayPtr Mesh_Get_Custom_PropNormals(ScriptingObjectArg<Mesh> self)
{
    Mesh* mesh = ReadableMeshOrLog(self, kNormalsRefusal);
    if (mesh == nullptr)
        return NewMeshBindingArray(GetCommonScriptingClasses().vector3, sizeof(Vector3f), 0);
    // A readable mesh without normals also gives an empty array, through the dimension test in
    // CopyMeshChannel, and nothing is logged for it.
    return CopyMeshChannel(*mesh, kShaderChannelNormal, GetCommonScriptingClasses().vector3, sizeof(Vector3f));
}

void Mesh_Set_Custom_PropNormals(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr values)
{
    // The element count goes along with the pointer, leaving it to the mesh to compare it with its
    // vertex count.
    if (Mesh* mesh = ReadableMeshOrLog(self, kNormalsRefusal))
        mesh->SetNormals(MeshBindingElements<Vector3f>(values), MeshBindingLength(values));
}

void Mesh_CUSTOM_SetNormalsInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, kNormalsRefusal))
    {
        const ScriptingListView items = ReadScriptingList(list);
        mesh->SetNormals(ScriptingListElements<Vector3f>(items), items.count);
    }
}

ScriptingArrayPtr Mesh_Get_Custom_PropTangents(ScriptingObjectArg<Mesh> self)
{
    Mesh* mesh = ReadableMeshOrLog(self, kTangentsRefusal);
    if (mesh == nullptr)
        return NewMeshBindingArray(GetCommonScriptingClasses().vector4, sizeof(Vector4f), 0);
    // Tangents have four components, so 16 bytes are copied per vertex where positions and normals
    // take 12.
    return CopyMeshChannel(*mesh, kShaderChannelTangent, GetCommonScriptingClasses().vector4, sizeof(Vector4f));
}

void Mesh_CUSTOM_SetTangentsInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, kTangentsRefusal))
    {
        const ScriptingListView items = ReadScriptingList(list);
        // The list's items must be Vector4 values; read as a narrower type, each tangent after the
        // first would start at the wrong float.
        mesh->SetTangents(ScriptingListElements<Vector4f>(items), items.count);
    }
}

ScriptingArrayPtr Mesh_Get_Custom_PropUv(ScriptingObjectArg<Mesh> self) { return MeshUVArray(self, 0, kUVRefusal); }

void Mesh_Set_Custom_PropUv(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr values)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, kUVRefusal))
        mesh->SetUVs(0, MeshBindingElements<Vector2f>(values), MeshBindingLength(values));
}

ScriptingArrayPtr Mesh_Get_Custom_PropUv2(ScriptingObjectArg<Mesh> self) { return MeshUVArray(self, 1, kUV2Refusal); }

void Mesh_Set_Custom_PropUv2(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr values)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, kUV2Refusal))
        mesh->SetUVs(1, MeshBindingElements<Vector2f>(values), MeshBindingLength(values));
}

// One entry for UV lists of different widths. The channel picks the UV set, and dimension must be
// the number of floats in one list item.
void Mesh_CUSTOM_SetUVInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list, int32_t channel, int32_t dimension)
{
    Mesh* mesh = ReadableMeshOrLog(self, "Not allowed to access uvs on mesh '%s'");
    if (mesh == nullptr)
        return;
    // A null list is handled before ReadScriptingList and handed on as zero UVs for that set.
    if (list == nullptr)
    {
        mesh->SetUVs(channel, nullptr, 0);
        return;
    }
    const ScriptingListView items = ReadScriptingList(list);
    // The items are passed as bare floats, but the count stays in items: 4 items of dimension 3
    // are passed as count 4 with 12 floats behind the pointer.
    mesh->SetUVsWithDimension(channel, ScriptingListElements<float>(items), dimension, items.count);
}

// The bounds are stored apart from the vertex data, so they can be read even when the mesh is not
// readable. The value is written into the caller's AABB.
void Mesh_CUSTOM_INTERNAL_get_bounds(ScriptingObjectArg<Mesh> self, AABB& bounds) { bounds = self.GetNativeOrThrow()->GetLocalAABB(); }

ScriptingArrayPtr Mesh_Get_Custom_PropColors32(ScriptingObjectArg<Mesh> self)
{
    ScriptingClassPtr color32 = GetCommonScriptingClasses().color32;
    Mesh* mesh = ReadableMeshOrLog(self, kColorsRefusal);
    // As with UVs, a missing colour channel quietly gives an empty array, while an unreadable mesh
    // is logged first.
    if (mesh == nullptr || !mesh->GetVertexData().HasChannel(kShaderChannelColor))
        return NewMeshBindingArray(color32, sizeof(ColorRGBA32), 0);
    ScriptingArrayPtr array = NewMeshBindingArray(color32, sizeof(ColorRGBA32), mesh->GetVertexCount());
    // ExtractColors32 writes one ColorRGBA32 per vertex, so the array has to be allocated with the
    // full vertex count beforehand.
    if (mesh->GetVertexCount() != 0)
        mesh->ExtractColors32(static_cast<ColorRGBA32*>(GetScriptingArrayElementPtr(array, 0, sizeof(ColorRGBA32))));
    return array;
}

void Mesh_CUSTOM_SetColors32Internal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, kColorsRefusal))
    {
        const ScriptingListView items = ReadScriptingList(list);
        mesh->SetColors32(ScriptingListElements<ColorRGBA32>(items), items.count);
    }
}

void Mesh_CUSTOM_RecalculateBounds(ScriptingObjectArg<Mesh> self)
{
    // On a refusal the bounds stay as they were; the same holds for the normals in
    // RecalculateNormals.
    if (Mesh* mesh = ReadableMeshOrLog(self, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh->RecalculateBounds();
}

void Mesh_CUSTOM_RecalculateNormals(ScriptingObjectArg<Mesh> self)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, "Not allowed to call RecalculateNormals() on mesh '%s'"))
        mesh->RecalculateNormals();
}

ScriptingArrayPtr Mesh_Get_Custom_PropTriangles(ScriptingObjectArg<Mesh> self)
{
    // Stays empty when the mesh is refused, so a refusal and a mesh without indices leave by the
    // same path, and both give an empty array.
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    if (Mesh* mesh = ReadableMeshOrLog(self, kTrianglesRefusal))
        mesh->GetTriangles(indices);
    return CopyMeshIndices(indices);
}

void Mesh_Set_Custom_PropTriangles(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr indices)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, kTrianglesRefusal))
    {
        // Setting the count first makes submesh 0 the only one, so the whole mesh is described by
        // the indices written next. In the other order the new indices would be stored while the
        // old submesh layout still stood.
        mesh->SetSubMeshCount(1, true);
        mesh->SetTriangles(MeshBindingElements<uint32_t>(indices), MeshBindingLength(indices), 0, kMeshTopologyTriangles);
    }
}

void Mesh_CUSTOM_SetTrianglesInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list, int32_t subMesh)
{
    if (Mesh* mesh = ReadableMeshOrLog(self, "Not allowed to call SetTriangles() on mesh '%s'"))
    {
        const ScriptingListView items = ReadScriptingList(list);
        // Replaces the indices of the given submesh only. Unlike the triangles property, this does
        // not set the submesh count first.
        mesh->SetTriangles(ScriptingListElements<uint32_t>(items), items.count, static_cast<uint32_t>(subMesh), kMeshTopologyTriangles);
    }
}

ScriptingArrayPtr Mesh_CUSTOM_GetIndices(ScriptingObjectArg<Mesh> self, int32_t subMesh)
{
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    // Reads a single submesh, where the triangles getter passes no submesh at all. The indices
    // come back as the mesh gives them, with nothing here to tell the script their topology.
    if (Mesh* mesh = ReadableMeshOrLog(self, "Not allowed to call GetIndices() on mesh '%s'"))
        mesh->GetIndices(indices, static_cast<uint32_t>(subMesh));
    return CopyMeshIndices(indices);
}
