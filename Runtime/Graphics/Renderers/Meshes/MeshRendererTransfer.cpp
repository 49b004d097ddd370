#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"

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
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshFilter)

template<class Kind>
void MeshRenderer::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", kMeshRendererStreamsFieldFlags);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshRenderer)
