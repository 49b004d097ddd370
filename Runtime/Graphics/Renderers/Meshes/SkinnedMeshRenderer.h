#pragma once
#include "Runtime/Files/Loading/Unloading/CollectorScanShortcut.h"
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshUsers.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

class GfxDevice;
class IPhysics;
class JobBatch;
class SkinnedMeshRenderer;
class Transform;
struct SkinMeshInfo;

// Options of SkinnedMeshRenderer::PrepareSkin.
enum SkinPrepareOptions : uint32_t
{
    kSkinKeepOutputBuffer = 1u << 0,    // do not (re)size the output vertex buffer
    kSkinIntoCPUOutput = 1u << 1,       // skin into the renderer's CPU output array (cloth)
    kSkinOnDeviceAllowed = 1u << 3,     // device skinning may be chosen
};

// One entry of the global list of skinned renderers taking part in the per-frame update.
struct SkinnedMeshListNode : IntrusiveListNode<SkinnedMeshListNode, SkinnedMeshRenderer>
{
    using IntrusiveListNode::IntrusiveListNode;
};

// Draws a mesh whose vertices follow bones: each frame its skinning record is prepared on the main
// thread (bone matrices from its bone transforms, or from the Animator that drives its skeleton),
// the vertices are skinned by the device or by a worker job straight into the renderer's output
// vertex buffer, and the renderer draws from that buffer. Blend shapes apply first. Main thread,
// except the jobs it schedules.
class SkinnedMeshRenderer : public Renderer
{
    ORLEN_DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer, false)
public:
    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    static void InitializeClass();
    static void CleanupClass();

    // Stored: the renderer's fields, then "m_Quality", "m_Mesh", "m_Bones", "m_BlendShapeWeights",
    // "m_RootBone" and "m_AABB".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // A mesh or bone reference that names an object of another class is reported as corrupt stored
    // data and let go; so is one that names no object, when the renderer was loaded from a file.
    void AwakeAfterLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    void AddToScene() override;
    void RemoveFromScene() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelBindingMap& channels) override;
    int GetMeshPoolID() const override;

    // The mesh of the renderer's reference, resolved (cached while it lives).
    Mesh* GetMesh() const { return m_CachedMesh; }
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(const PPtr<Transform>* bones, size_t count);
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    // Bones per vertex; 0 takes the quality level's.
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    // The weight of a blend-shape channel (the list grows to reach it; a negative index is ignored).
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    // The mesh's blend-shape channel count, kept since the mesh was last set or changed.
    uint32_t GetBlendShapeChannelCount() const { return m_BlendShapeChannelCount; }

    // The Animator binding.
    void BindToAnimator();
    void UnbindFromAnimator();
    static void OnAnimatorEvent(void* userData, Object* animator, int eventKind);
    bool IsBoundToAnimator() const { return m_BoundAnimator != nullptr; }
    Object* GetBoundAnimator() const { return m_BoundAnimator; }
    const dynamic_array<uint16_t>& GetSkeletonIndices() const { return m_SkeletonIndices; }
    uint16_t GetRootSkeletonIndex() const { return m_RootSkeletonIndex; }

    // The root bone's transform while it lives, else the transform of the renderer's bounds.
    Transform* GetActualRootBone() const;
    bool CanSkinOnGPU() const;
    // One world matrix per bone into out (n of them): from the Animator's pose when the renderer
    // has no bone transforms, else from the bone transforms (identity for a destroyed one).
    bool CalculateBoneWorldMatrices(Matrix4x4f* out, int boneCount);
    // worldToLocal × bone world matrix × bind pose, per bone.
    bool CalculateSkinningMatrices(const Matrix4x4f& worldToLocal, Matrix4x4f* out, int boneCount);

    // This frame's skinning record, or null when the renderer is skipped (no mesh, bad skin data,
    // failed matrices). jobBatch, when given, takes the bone-matrix job. Bad skin data ("Bone
    // influences do not match bones.", "Bones do not match bindpose.") is logged once, and again
    // only after the mesh, its geometry, its bind-pose count or the bones change.
    SkinMeshInfo* PrepareSkin(uint32_t options, JobBatch* jobBatch);
    SkinMeshInfo* PrepareSkinCommon(uint32_t options, JobBatch* jobBatch);
    void WaitForGeometryJob();
    // Skins a prepared record on the device, or appends the geometry job that skins it into the
    // output vertex buffer.
    void DispatchSkinning(SkinMeshInfo* info, bool lastDeviceSkinned, GfxDevice& device, GeometryJobInstruction* jobs, int& jobCount);
    void UpdateClothVertices(SkinMeshInfo& info);
    // The cloth's vertices into the output vertex buffer; the bounds become the cloth's.
    void FinishClothSkinning(GfxDevice* device, IPhysics* physics);

    // Device and cloth state read by the update and the tests.
    VertexBuffer* GetOutputVertexBuffer() const { return m_OutputVertexBuffer; }
    dynamic_array<uint8_t>& GetCPUOutput() { return m_CPUOutput; }
    uint32_t GetChannelMaskSnapshot() const { return m_ChannelMask; }
    void* GetCloth() const { return m_Cloth; }
    void SetCloth(void* cloth) { m_Cloth = cloth; }
    GpuSkinPoseBuffer* GetPoseBuffer() const { return m_PoseBuffer; }
    GeometryJobFence GetGeometryJobFence() const { return m_GeometryJobFence; }
    // Whether the output vertex buffer holds the vertices drawn (skinned at least once since the
    // mesh was set).
    bool HasSkinnedOutput() const { return m_HasSkinnedOutput; }

    // Message handlers (the mesh sends them to its users).
    void OnDidModifyMesh();
    void OnDidModifyMeshBounds();
    void OnDidModifyMeshDelete();

    SkinnedMeshListNode& GetListNode() { return m_ListNode; }

private:
    // The skin faults logged once per renderer (bits of m_LoggedSkinFaults).
    enum SkinFault : uint8_t
    {
        kSkinFaultInfluences = 1u << 0, // "Bone influences do not match bones."
        kSkinFaultBindPoses = 1u << 1,  // "Bones do not match bindpose."
    };
    // True the first time the fault is met with the mesh's present bind-pose count.
    bool IsFirstReportOfSkinFault(SkinFault fault, const Mesh& mesh);
    void LetGoOfDamagedReferences(bool loadedFromFile);
    void UpdateCachedMesh();
    void WaitForBoneMatrixJob();
    void ReleaseDeviceResources();
    void EnsureOutputVertexBuffer(GfxDevice& device, bool deviceSkinning, uint32_t size);
    bool FillSkinningMatricesAtOnce(SkinMeshInfo& info, int boneCount);

    MeshUserNode m_MeshUserNode{this};
    SkinnedMeshListNode m_ListNode{this};
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones{kMemRenderer};
    PPtr<Transform> m_RootBone;
    int32_t m_Quality = 0;
    dynamic_array<float> m_BlendShapeWeights{kMemRenderer};
    uint32_t m_BlendShapeChannelCount = 0;
    AABB m_AABB;

    Object* m_BoundAnimator = nullptr;
    dynamic_array<uint16_t> m_SkeletonIndices{kMemRenderer};
    uint16_t m_RootSkeletonIndex = 0;
    JobGroupHandle m_BoneMatrixFence;
    GeometryJobFence m_GeometryJobFence = 0;
    VertexBuffer* m_OutputVertexBuffer = nullptr;
    uint32_t m_OutputMode = 0;
    uint32_t m_OutputSize = 0;
    dynamic_array<uint8_t> m_CPUOutput{kMemRenderer};
    uint32_t m_ChannelMask = 0;
    void* m_Cloth = nullptr;
    GpuSkinPoseBuffer* m_PoseBuffer = nullptr;
    bool m_HasSkinnedOutput = false;
    // Cleared when the mesh, its geometry or the bones change.
    uint8_t m_LoggedSkinFaults = 0;
    size_t m_LoggedFaultBindPoseCount = 0;
};

// Skins every renderer of the global list that takes part in the pass: pass 1 (each frame, from the
// player loop) those without cloth, pass 0 (the cloth step) those with one. The prepared renderers
// go into prepared, when given.
void UpdateSkinnedMeshes(int pass, dynamic_array<SkinnedMeshRenderer*>* prepared);
// After the cloth step: the CPU outputs go into the output vertex buffers and the bounds follow
// the cloths.
void FinishClothSkinning(const dynamic_array<SkinnedMeshRenderer*>& renderers);
// The global list's head: renderers join it when they enter the scene and leave it when they leave.
SkinnedMeshListNode& GetSkinnedMeshRendererList();
int CountSkinnedMeshRenderers();

// What skinning reads of settings kept above the renderers; the player's composition installs it.
// Without one, skinning takes 4 bones a vertex and never skins on the device.
class ISkinnedMeshSettings
{
public:
    virtual ~ISkinnedMeshSettings() = default;
    // "blendWeights" of the quality level in force: 1, 2 or 4 bones a vertex.
    virtual int GetQualityBlendWeights() = 0;
    // The player setting "gpuSkinning".
    virtual bool IsGPUSkinningEnabled() = 0;
};
void SetISkinnedMeshSettings(ISkinnedMeshSettings* settings);
ISkinnedMeshSettings* GetISkinnedMeshSettings();

// Unloading's own scan of a SkinnedMeshRenderer, quicker than the reference transfer; the player's composition
// registers it with the collector.
CollectorScanShortcut GetSkinnedMeshRendererScanShortcut();

void RegisterClassCallbacks_SkinnedMeshRenderer();
