/*
 * Keeps a skinned renderer's references, bounds, Animator binding and bone matrices in step, and
 * draws the result. Loading or setting a mesh goes through UpdateCachedMesh, which drops whatever
 * was derived from the old mesh; messages from the mesh do the same for changed or deleted
 * geometry. Bone matrices come from the bone transforms or, when there are none, from the bound
 * Animator's pose. Two fences guard data that jobs use: one for the skeleton indices and one for
 * the output vertex buffer, and code that changes either waits first. Render swaps the skinned
 * buffer in once it holds vertices.
 */
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/MatrixArrayKernels.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/StoredReferenceFaults.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformPaths.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/Meshes/PropertyBlockSheet.h"

namespace
{
// The casts in these handlers rely on InitializeClass, which registers them under this class's ID.
void HandleSkinnedMeshModified(Component* receiver, int, MessageData*)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnDidModifyMesh();
}

void HandleSkinnedMeshBoundsModified(Component* receiver, int, MessageData*)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnDidModifyMeshBounds();
}

void HandleSkinnedMeshDeleted(Component* receiver, int, MessageData*)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnDidModifyMeshDelete();
}

// Unloading's scan: materials, the static-batch root, the mesh, the bones and the root bone.
void MarkSkinnedMeshRendererReferences(Object& object, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    // References are marked by instance ID without being resolved. A new reference field in the
    // class has to be marked here too, since this scan stands in for the reference transfer.
    const SkinnedMeshRenderer& renderer = static_cast<const SkinnedMeshRenderer&>(object);
    MarkOwningGameObjectIfLoaded(renderer, loadedFromFile, context);
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        MarkObjectReachable(renderer.GetMaterial(i).GetInstanceID(), context);
    MarkObjectReachable(renderer.GetStaticBatchRoot().GetInstanceID(), context);
    MarkObjectReachable(renderer.GetSharedMesh().GetInstanceID(), context);
    for (const PPtr<Transform>& bone : renderer.GetBones())
        MarkObjectReachable(bone.GetInstanceID(), context);
    MarkObjectReachable(renderer.GetRootBone().GetInstanceID(), context);
}

} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererSkinnedMesh, label, mode)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshBounds, &HandleSkinnedMeshBoundsModified, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kOnDidModifyMesh, &HandleSkinnedMeshModified, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleSkinnedMeshDeleted, kClassMesh);
}

// Empties the global list, so that no renderer's node stays linked to its static head.
void SkinnedMeshRenderer::CleanupClass()
{
    UnlinkAllInList(GetSkinnedMeshRendererList());
}

void SkinnedMeshRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    // Runs before UpdateCachedMesh, so that a damaged mesh reference is already gone when the mesh
    // is resolved.
    LetGoOfDamagedReferences(awakeMode == kAwakeLoadedFromFile);
    // The stored bones may be new.
    m_LoggedSkinFaults = 0;
    UpdateCachedMesh();
}

void SkinnedMeshRenderer::LetGoOfDamagedReferences(bool loadedFromFile)
{
    // The mesh is resolved right after in any case.
    LetGoOfDamagedReference(*this, m_Mesh, "mesh", loadedFromFile, true);
    LetGoOfDamagedReference(*this, m_RootBone, "root bone", loadedFromFile, false);
    // A bad bone becomes null, which skins as the identity, so the other bones keep their indices.
    DamagedReferenceList badBones("bone", "transform");
    for (size_t i = 0; i < m_Bones.size(); ++i)
    {
        std::string fault = StoredReferenceFault(m_Bones[i], loadedFromFile, false);
        if (fault.empty())
            continue;
        badBones.Add(Format("bone reference %zu", i), std::move(fault));
        m_Bones[i] = PPtr<Transform>();
    }
    // Reported once after the loop, so several bad bones go into a single list along with the
    // total bone count.
    badBones.Report(*this, m_Bones.size());
}

void SkinnedMeshRenderer::CleanupBeforeDestroy()
{
    // A geometry job may still write into the output buffer: it ends before the buffer goes.
    WaitForGeometryJob();
    // The animator holds this object as its callback's user data, so the callback has to be
    // removed before the object goes.
    UnbindFromAnimator();
    m_ListNode.Unlink();
    m_MeshUserNode.RemoveFromList();
    m_CachedMesh = nullptr;
    ReleaseDeviceResources();
    Renderer::CleanupBeforeDestroy();
}

// Gives the device buffers back and resets the recorded mode and size with them, so that
// EnsureOutputVertexBuffer starts afresh if the renderer is prepared again. Without a device the
// pointers are simply dropped.
void SkinnedMeshRenderer::ReleaseDeviceResources()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr)
    {
        device->DeleteVertexBuffer(m_OutputVertexBuffer);
        device->DeleteSkinPoseBuffer(m_PoseBuffer);
    }
    m_OutputVertexBuffer = nullptr;
    m_PoseBuffer = nullptr;
    m_OutputMode = 0;
    m_OutputSize = 0;
    m_HasSkinnedOutput = false;
}

void SkinnedMeshRenderer::AddToScene()
{
    Renderer::AddToScene();
    // A renderer added twice keeps its single place in the list, and so is skinned once per pass.
    if (!m_ListNode.IsLinked())
        m_ListNode.InsertBefore(GetSkinnedMeshRendererList());
}

void SkinnedMeshRenderer::RemoveFromScene()
{
    WaitForGeometryJob();
    m_ListNode.Unlink();
    Renderer::RemoveFromScene();
}

void SkinnedMeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_Mesh = mesh;
    UpdateCachedMesh();
}

// Brings everything that depends on the mesh in line with m_Mesh. If the reference still resolves
// to the cached mesh nothing happens, so the Animator binding and the skinned output survive
// setting the same mesh again.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == m_CachedMesh)
        return;
    WaitForGeometryJob();
    // A new skeleton: the binding's indices belong to the old mesh's bones.
    UnbindFromAnimator();
    m_CachedMesh = mesh;
    // The output buffer still holds the old mesh's vertices. Until the next skinning, Render draws
    // the new mesh's own stream 0.
    m_HasSkinnedOutput = false;
    m_LoggedSkinFaults = 0;
    m_BlendShapeChannelCount = mesh != nullptr ? uint32_t(mesh->GetBlendShapeData().channels.size()) : 0;
    // The node sits in one mesh's user list at a time, so it leaves the old list before it joins
    // the new one. A null mesh leaves it in none.
    m_MeshUserNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddUserAtFront(m_MeshUserNode);
    // UpdateTransformInfo picks its matrix by m_HasSkinnedOutput, which has just changed, so the
    // transform must be worked out again.
    m_TransformDirty = 1;
    MarkBoundsDirty();
}

void SkinnedMeshRenderer::OnDidModifyMesh()
{
    OnDidModifyMeshBounds();
    // New geometry may mend the skin or break it anew.
    m_LoggedSkinFaults = 0;
}

// Also the first half of OnDidModifyMesh. It takes the channel count anew and gives up the skinned
// output, so the mesh's own vertices are drawn until the next pass.
void SkinnedMeshRenderer::OnDidModifyMeshBounds()
{
    if (m_CachedMesh != nullptr)
        m_BlendShapeChannelCount = uint32_t(m_CachedMesh->GetBlendShapeData().channels.size());
    m_HasSkinnedOutput = false;
    m_TransformDirty = 1;
    MarkBoundsDirty();
}

// The mesh is going away, so the raw pointer is cleared after the running job ends and the binding
// made for its bones is dropped. m_Mesh keeps its reference, which a later UpdateCachedMesh can
// resolve again.
void SkinnedMeshRenderer::OnDidModifyMeshDelete()
{
    WaitForGeometryJob();
    UnbindFromAnimator();
    m_CachedMesh = nullptr;
    m_HasSkinnedOutput = false;
    m_BlendShapeChannelCount = 0;
    m_LoggedSkinFaults = 0;
}

int SkinnedMeshRenderer::GetMeshPoolID() const
{
    return m_CachedMesh != nullptr ? static_cast<int>(m_CachedMesh->GetMeshPoolID()) : 0;
}

// An empty list hands the skeleton over to the Animator, and a filled one makes the transforms its
// source, so this call can switch a renderer between the two.
void SkinnedMeshRenderer::SetBones(const PPtr<Transform>* bones, size_t count)
{
    WaitForBoneMatrixJob();
    m_Bones.assign(bones, bones + count);
    m_LoggedSkinFaults = 0;
}

// Keeps one bit per fault, so a broken renderer does not log every frame. With 30 bind poses the
// first influence fault returns true and the next ones false; when the count becomes 31 both bits
// are cleared and the fault is reported once more.
bool SkinnedMeshRenderer::IsFirstReportOfSkinFault(SkinFault fault, const Mesh& mesh)
{
    // Bind poses are set without a message to the users: a new count is new data.
    if (mesh.GetBindPoses().size() != m_LoggedFaultBindPoseCount)
    {
        m_LoggedSkinFaults = 0;
        m_LoggedFaultBindPoseCount = mesh.GetBindPoses().size();
    }
    if ((m_LoggedSkinFaults & fault) != 0)
        return false;
    m_LoggedSkinFaults |= fault;
    return true;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0)
        return;
    // Setting index 5 on a list of two makes it six long, with 0 at 2, 3 and 4. Weights past the
    // mesh's channel count are stored too, but skinning ignores them.
    if (size_t(index) >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized(size_t(index) + 1, 0.0f);
    m_BlendShapeWeights[size_t(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    return index >= 0 && size_t(index) < m_BlendShapeWeights.size() ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

// Bounds and drawing ----------------------------------------------------------------------------

void SkinnedMeshRenderer::UpdateLocalAABB()
{
    // A box of its own with any extent wins over the mesh's. That is how cloth bounds take effect,
    // since FinishClothSkinning writes them to m_AABB. Without a mesh m_AABB is used even when it
    // is empty.
    if (m_AABB.m_Extent != Vector3f(0, 0, 0) || m_CachedMesh == nullptr)
        SetLocalAABB(m_AABB);
    else
        SetLocalAABB(m_CachedMesh->GetLocalAABB());
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    // Bone-skinned vertices lie in the root bone's space without its scale; the rest pose (and
    // blend shapes alone) in the renderer's own.
    Transform* root = GetActualRootBone();
    // True when the drawn vertices came through bone matrices. Before the first skinning, or after
    // a mesh change, this is false and the rest pose is placed with the full matrix.
    const bool boneSkinned = m_HasSkinnedOutput && m_CachedMesh != nullptr && !m_CachedMesh->GetBindPoses().empty() &&
                             (IsBoundToAnimator() || !m_Bones.empty());
    if (root == nullptr)
    {
        m_TransformInfo.worldMatrix.SetIdentity();
        m_TransformInfo.transformType = 0;
    }
    else if (boneSkinned)
    {
        // FillSkinningMatricesAtOnce takes the vertices into the root's space with its scale left
        // out, so the scale is already in them. With a root scaled by 2, the full matrix here
        // would draw the mesh at twice its size.
        m_TransformInfo.worldMatrix = root->GetLocalToWorldMatrixNoScale();
        m_TransformInfo.transformType = 0;
    }
    else
        m_TransformInfo.transformType = root->GetLocalToWorldMatrix(m_TransformInfo.worldMatrix);
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // Needs both the matrix chosen above and the local box refreshed just before.
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelBindingMap& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // The output buffer is drawn only once its geometry job has written it.
    WaitForGeometryJob();
    if (m_CustomProperties != nullptr)
    {
        PropertyBlockSheet sheet(*m_CustomProperties);
        device.SetShaderProperties(sheet);
    }
    MeshBuffers buffers;
    if (!mesh->GetDrawBuffers(buffers, channels.GetChannelMask(), nullptr, 0) || buffers.indexBuffer == nullptr)
        return;
    // Skinning writes stream 0 with the mesh's own stride, so its buffer can be swapped in place.
    // The other streams and the index buffer stay the mesh's.
    if (m_HasSkinnedOutput && m_OutputVertexBuffer != nullptr && buffers.vertexStreamCount > 0)
        buffers.vertexStreams[0].buffer = m_OutputVertexBuffer;
    DrawMeshSubMeshBuffers(buffers, *mesh, channels, subsetIndex);
}

// The Animator binding ---------------------------------------------------------------------------

void SkinnedMeshRenderer::BindToAnimator()
{
    // A second call rebinds from scratch: the old callback and indices go first, and each early
    // return below leaves the renderer unbound.
    UnbindFromAnimator();
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    const dynamic_array<uint32_t>& boneHashes = mesh->GetBoneNameHashes();
    // Bone i of the hashes belongs to bind pose i, so lists of different length cannot be paired.
    if (boneHashes.size() != mesh->GetBindPoses().size())
    {
        if (IsFirstReportOfSkinFault(kSkinFaultBindPoses, *mesh))
            ErrorStringObject("Bones do not match bindpose.", mesh->GetInstanceID());
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    IAnimation* animation = GetIAnimation();
    // The Animator may sit on this object or on one above it.
    Component* animator = gameObject != nullptr ? GetComponentInParents(*gameObject, kClassAnimator) : nullptr;
    if (animator == nullptr || animation == nullptr)
        return;
    WaitForBoneMatrixJob();

    uint16_t rootIndex = 0;
    // With the Animator on this very object the root index stays 0. Otherwise the root is found in
    // the skeleton by a hash: the mesh's root bone name, or, when the mesh has none, the CRC32 of
    // this object's path below the Animator.
    if (animator->GetGameObjectPtr() != gameObject)
    {
        uint32_t rootHash = mesh->GetRootBoneNameHash();
        if (rootHash == 0)
        {
            const Transform* own = gameObject->GetTransformComponent();
            const Transform* animatorTransform = animator->GetGameObjectPtr()->GetTransformComponent();
            const std::string path = own != nullptr ? GetTransformPath(*own, animatorTransform) : std::string();
            rootHash = CRC32End(CRC32Update(CRC32Begin(), path.data(), path.size()));
        }
        if (rootHash == 0 || !animation->GetSkeletonIndices(animator, &rootHash, 1, &rootIndex))
            return;
    }
    m_RootSkeletonIndex = rootIndex;
    m_SkeletonIndices.resize_uninitialized(boneHashes.size());
    // If the lookup fails the renderer is still bound, but with an empty index list. Users of the
    // binding compare the list's size with the bone count, so it skins nothing, and the lookup is
    // not tried again each frame.
    if (!animation->GetSkeletonIndices(animator, boneHashes.data(), int32_t(boneHashes.size()), m_SkeletonIndices.data()))
        m_SkeletonIndices.clear();
    m_BoundAnimator = animator;
    // The callback is what ends the binding when the animator is cleared or destroyed, so the raw
    // pointer in m_BoundAnimator depends on it.
    animator->AddEvent(&SkinnedMeshRenderer::OnAnimatorEvent, this);
}

void SkinnedMeshRenderer::UnbindFromAnimator()
{
    if (m_BoundAnimator == nullptr)
        return;
    m_BoundAnimator->RemoveEvent(&SkinnedMeshRenderer::OnAnimatorEvent, this);
    // The job reads m_SkeletonIndices through a raw pointer, so it has to end before the list is
    // cleared.
    WaitForBoneMatrixJob();
    m_SkeletonIndices.clear();
    m_BoundAnimator = nullptr;
}

void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int eventKind)
{
    // A destroyed animator raises only its destruction event: the binding must not outlive it.
    if (eventKind == kObjectEventAnimatorClearing || eventKind == kObjectEventDestroyed)
        static_cast<SkinnedMeshRenderer*>(userData)->UnbindFromAnimator();
}

void SkinnedMeshRenderer::WaitForBoneMatrixJob()
{
    if (!m_BoneMatrixFence.IsEmpty())
        WaitForJobGroup(m_BoneMatrixFence);
    // Leaves an empty handle behind, so a repeated call has nothing to wait for.
    m_BoneMatrixFence = JobGroupHandle();
}

// Looks the root up among the existing objects by ID instead of resolving the reference. An ID
// that is zero, unknown, or names an object that is not a Transform leads to the fallback.
Transform* SkinnedMeshRenderer::GetActualRootBone() const
{
    const int rootID = m_RootBone.GetInstanceID();
    if (rootID != 0)
        if (Object* root = FindInstanceIDInMap(rootID))
            if (Transform* transform = ObjectCast<Transform>(root))
                return transform;
    return GetTransformForBounds();
}

bool SkinnedMeshRenderer::CanSkinOnGPU() const
{
    ISkinnedMeshSettings* settings = GetISkinnedMeshSettings();
    // Cloth rules the device out because its vertices have to reach the CPU output, where physics
    // overwrites them. PrepareSkinCommon tries to create the pose buffer before it asks.
    return m_Cloth == nullptr && m_PoseBuffer != nullptr && settings != nullptr && settings->IsGPUSkinningEnabled() &&
           gGraphicsCaps.hasGPUSkinning;
}

// Matrices ---------------------------------------------------------------------------------------

bool SkinnedMeshRenderer::CalculateBoneWorldMatrices(Matrix4x4f* out, int boneCount)
{
    Mesh* mesh = GetMesh();
    // No bone transforms but bind poses present means that the Animator owns the skeleton. The
    // binding is made on first use.
    if (m_Bones.empty() && mesh != nullptr && !mesh->GetBindPoses().empty())
    {
        if (!IsBoundToAnimator())
            BindToAnimator();
        const SkinMeshJobFunction job = GetSkinMeshJobHook();
        // A binding whose skeleton lacks the bones has no indices to read the pose with.
        if (!IsBoundToAnimator() || job == nullptr || m_SkeletonIndices.size() < size_t(boneCount))
            return false;
        SkinMeshJobInput* input = ORLEN_NEW(SkinMeshJobInput, kMemRenderer)();
        // No bind poses are handed over here, unlike in PrepareSkinCommon: the caller wants plain
        // world matrices and multiplies the bind poses in itself.
        input->animator = m_BoundAnimator;
        input->skeletonIndices = m_SkeletonIndices.data();
        input->rootBoneIndex = m_RootSkeletonIndex;
        input->outputMatrices = out;
        input->boneCount = boneCount;
        input->memoryLabel = kMemRenderer;
        // Called directly rather than scheduled, so the matrices are there when the function
        // returns.
        job(input);
        return true;
    }
    // Each bind pose needs an entry in the list, even a null one: 3 poses with 2 bones fail here.
    if (size_t(boneCount) > m_Bones.size())
        return false;
    bool anyResolved = false;
    for (int i = 0; i < boneCount; ++i)
    {
        if (Transform* bone = m_Bones[size_t(i)].Resolve())
        {
            bone->GetLocalToWorldMatrix(out[i]);
            anyResolved = true;
        }
        else
            out[i] = Matrix4x4f::identity;
    }
    // One live bone is enough. If none resolves, all the matrices are identity and the caller
    // skips the renderer rather than draw it collapsed onto its bind poses.
    return anyResolved;
}

bool SkinnedMeshRenderer::CalculateSkinningMatrices(const Matrix4x4f& worldToLocal, Matrix4x4f* out, int boneCount)
{
    Mesh* mesh = GetMesh();
    // The bind-pose count is checked first because the multiplication reads boneCount of them.
    if (mesh == nullptr || mesh->GetBindPoses().size() < size_t(boneCount) || !CalculateBoneWorldMatrices(out, boneCount))
        return false;
    // Works in place: out enters with the bone world matrices and leaves with the finished
    // skinning matrices.
    MultiplyMatrixArrayWithBase4x4(worldToLocal, out, mesh->GetBindPoses().data(), out, boneCount);
    return true;
}

void RegisterClassCallbacks_SkinnedMeshRenderer()
{
    RegisterClassCallbacks(SkinnedMeshRenderer::kClassID, &RegisterObjectClass<SkinnedMeshRenderer>, &SkinnedMeshRenderer::InitializeClass,
                           nullptr, &SkinnedMeshRenderer::CleanupClass);
}

// The scan function is local to this source file, so the collector gets it through this pointer.
CollectorScanShortcut GetSkinnedMeshRendererScanShortcut() { return &MarkSkinnedMeshRendererReferences; }
