/*
 * Maps the stored fields of the mesh filter, the mesh renderer and the skinned mesh renderer to
 * their members. A transfer first runs the base class's fields and then the class's own, so one
 * function describes the stored layout for each transfer kind. State derived from these fields is
 * absent here; the skinned renderer rebuilds its own when it awakes.
 */
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"

namespace
{
// The filter's mesh is the asset an object depends on; the extra streams are a hidden field.
constexpr uint32_t kMeshFilterMeshFieldFlags = 0x800;
constexpr uint32_t kMeshRendererStreamsFieldFlags = 0x1;
} // namespace

template<class Kind>
void MeshFilter::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMeshFilterMeshFieldFlags);
}
// The template's body is visible in this source file alone, so its instantiation has to stand
// here, after the definition.
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshFilter)

template<class Kind>
void MeshRenderer::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", kMeshRendererStreamsFieldFlags);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshRenderer)

template<class Kind>
void SkinnedMeshRenderer::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality");
    // Just the reference is stored: AwakeAfterLoad resolves it into m_CachedMesh.
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones");
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    // A zero extent makes UpdateLocalAABB fall back on the mesh's bounds.
    transfer.Transfer(m_AABB, "m_AABB");
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(SkinnedMeshRenderer)
