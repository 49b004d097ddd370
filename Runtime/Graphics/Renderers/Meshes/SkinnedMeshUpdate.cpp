// The per-frame skinning of the skinned renderers: each one's record prepared on the main thread,
// then skinned on the device or by a geometry job writing the output vertex buffer; and the cloth
// variant, whose CPU result the physics module's cloth overwrites.
#include <algorithm>
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <cstddef>
#include <cstring>
#include <new>
#include "Runtime/Core/Foundation/Jobs/JobBatch.h"
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Skinning/SkinMeshInfo.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"

ORLEN_DEFINE_INTERFACE_SLOT(ISkinnedMeshSettings)

static_assert(offsetof(SkinMeshInfo, output) == 0, "the device writes a geometry job's output at the start of its user data");

namespace
{
// A weight must be above this to count as active, so zero and negative weights do not.
constexpr float kActiveBlendShapeWeight = 0.0001f;
constexpr int kNormalChannel = 1;
constexpr int kTangentChannel = 7;
constexpr int kDefaultBonesPerVertex = 4;
// The job records of a pass live on the stack while they fit: 24 renderers' worth.
constexpr size_t kStackJobRecordBytes = 1984;
// The stack size above rests on this: 24 records take 1920 bytes and fit, while 25 take 2000 and
// go to the heap.
static_assert(sizeof(GeometryJobInstruction) == 80, "a geometry job record is 80 bytes");


// The head is made on first use and linked to itself then, so callers need no set-up step. It
// stands for no renderer.
SkinnedMeshListNode& SkinnedMeshRendererListHead()
{
    static SkinnedMeshListNode head;
    if (head.prev == nullptr)
        head.MakeEmptyHead();
    return head;
}

// 1, 2 or 4 bones a vertex, from the renderer's quality or, for 0, the quality level's.
int BonesPerVertexOf(int quality)
{
    if (quality == 0)
        quality = GetISkinnedMeshSettings() != nullptr ? GetISkinnedMeshSettings()->GetQualityBlendWeights() : kDefaultBonesPerVertex;
    // Rounds down to a supported count: 3 gives 2, anything from 4 up gives 4, and negative values
    // give 1.
    return quality <= 1 ? 1 : quality < 4 ? 2 : 4;
}

// Returns the length of the prefix that reaches the last active weight, not how many are active.
// Weights {0, 50, 0, 20, 0} on a mesh with 5 channels give 4, so the zeros in between keep their
// channel indices. With 2 channels the same weights give 2.
int CountActiveBlendShapes(const dynamic_array<float>& weights, uint32_t channelCount)
{
    for (size_t i = std::min<size_t>(channelCount, weights.size()); i-- > 0;)
        if (weights[i] > kActiveBlendShapeWeight)
            return int(i) + 1;
    return 0;
}

// The offset of a stream-0 channel within a vertex, or -1 when the channel is absent or elsewhere.
int Stream0ChannelOffset(const VertexData& vertices, int channel)
{
    const ChannelInfo& info = vertices.GetChannel(channel);
    // Skinning rewrites stream 0 alone, so normals kept in another stream count as absent.
    return info.IsValid() && info.stream == 0 ? int(info.offset) : -1;
}
} // namespace

SkinnedMeshListNode& GetSkinnedMeshRendererList()
{
    return SkinnedMeshRendererListHead();
}

int CountSkinnedMeshRenderers()
{
    return CountInList(SkinnedMeshRendererListHead());
}

// Preparing -------------------------------------------------------------------------------------

SkinMeshInfo* SkinnedMeshRenderer::PrepareSkin(uint32_t options, JobBatch* jobBatch)
{
    SkinMeshInfo* info = PrepareSkinCommon(options, jobBatch);
    // The weights buffer is needed for device skinning alone. DispatchSkinning fetches it again
    // just before use.
    if (info != nullptr && info->skinOnDevice)
        info->skinWeightsBuffer = m_CachedMesh->GetSkinWeightsBuffer(info->bonesPerVertex);
    return info;
}

bool SkinnedMeshRenderer::FillSkinningMatricesAtOnce(SkinMeshInfo& info, int boneCount)
{
    // The no-scale matrix is the counterpart of the one UpdateTransformInfo draws with, so the two
    // have to change together. Without a root the vertices are skinned in world space and drawn
    // with the identity.
    Transform* root = GetActualRootBone();
    const Matrix4x4f worldToLocal = root != nullptr ? root->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
    return CalculateSkinningMatrices(worldToLocal, info.boneMatrices, boneCount);
}

// Builds one renderer's record on the main thread in three steps: decide whether bones apply and
// who skins, obtain the matrices now or from a job, then describe the source and output vertices.
// A null result means the renderer is skipped this time. Otherwise the record is the caller's to
// dispatch, and it is freed there or by its job.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkinCommon(uint32_t options, JobBatch* jobBatch)
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;

    // Made once and kept. If there is no device yet, the next call tries again.
    if (m_PoseBuffer == nullptr && m_Cloth == nullptr && gGraphicsCaps.hasGPUSkinning)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            m_PoseBuffer = device->CreateSkinPoseBuffer();

    int boneCount = int(mesh->GetBindPoses().size());
    const int activeBlendShapes = CountActiveBlendShapes(m_BlendShapeWeights, m_BlendShapeChannelCount);
    const SkinMeshJobFunction animatorJob = GetSkinMeshJobHook();
    bool skinBones = false;
    bool onDevice = false;
    // A mesh without bind poses or weights is no error: it goes on with no bones, and blend shapes
    // can still apply.
    if (boneCount == 0 || mesh->GetBoneWeights().empty())
        boneCount = 0;
    else
    {
        // Checked before any job reads the matrices with these indices.
        if (!mesh->CheckBoneIndicesBelow(boneCount))
        {
            if (IsFirstReportOfSkinFault(kSkinFaultInfluences, *mesh))
                ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
            return nullptr;
        }
        if (m_Bones.empty() && !IsBoundToAnimator())
            BindToAnimator();
        // A binding whose skeleton lacks the bones, or no skinning job, skins nothing.
        const bool animatorUsable = IsBoundToAnimator() && animatorJob != nullptr && m_SkeletonIndices.size() >= size_t(boneCount);
        // With neither bone transforms nor a usable binding the mesh keeps its rest pose instead
        // of being skipped.
        if (m_Bones.empty() && !animatorUsable)
            boneCount = 0;
        else
        {
            skinBones = true;
            // The device path is given matrices and bone weights but no blend shapes, so a single
            // active shape moves the renderer to the worker job.
            onDevice = (options & kSkinOnDeviceAllowed) != 0 && activeBlendShapes == 0 && CanSkinOnGPU();
        }
    }

    m_ChannelMask = mesh->GetChannelMask();
    const uint32_t vertexCount = mesh->GetVertexCount();
    SkinMeshInfo* info = AllocateSkinMeshInfo(boneCount, activeBlendShapes);
    info->boneCount = boneCount;
    info->blendShapeCount = activeBlendShapes;
    info->vertexCount = int32_t(vertexCount);
    info->skinOnDevice = onDevice;
    // The record reads the mesh's geometry block: it keeps it alive while the main thread edits.
    info->sharedMeshData = mesh->AcquireSharedMeshData();

    if (skinBones)
    {
        info->bonesPerVertex = BonesPerVertexOf(m_Quality);
        // The influences are asked for at the chosen number of bones per vertex, so that their
        // layout agrees with bonesPerVertex.
        info->influences = mesh->GetBoneWeights(info->bonesPerVertex);
        IAnimation* animation = GetIAnimation();
        // Bone transforms can be read at once. The Animator's pose is read at once too when there
        // is no animation module to supply a fence.
        if (!m_Bones.empty() || animation == nullptr)
        {
            if (!FillSkinningMatricesAtOnce(*info, boneCount))
            {
                // No job has the record yet, so it is freed here.
                FreeSkinMeshInfo(info);
                return nullptr;
            }
        }
        else
        {
            // The animator's pose is still being made: the bone matrices come from a job after it.
            SkinMeshJobInput* input = ORLEN_NEW(SkinMeshJobInput, kMemRenderer)();
            // The job's input takes a reference to the mesh data separate from the record's,
            // because bindPoses points into that block.
            SharedMeshData* shared = mesh->AcquireSharedMeshData();
            input->animator = m_BoundAnimator;
            // A raw pointer into the member list, which is why UnbindFromAnimator waits for the
            // bone-matrix job before clearing it.
            input->skeletonIndices = m_SkeletonIndices.data();
            input->rootBoneIndex = m_RootSkeletonIndex;
            input->sharedMeshData = shared;
            input->bindPoses = shared->m_BindPose.data();
            input->outputMatrices = info->boneMatrices;
            input->boneCount = boneCount;
            input->memoryLabel = kMemRenderer;
            // The bone job has to run after the animator has finished its pose. Without a fence
            // the empty handle means nothing to wait for.
            JobGroupHandle* poseFence = animation->GetEvaluationFence(m_BoundAnimator);
            const JobGroupHandle after = poseFence != nullptr ? *poseFence : JobGroupHandle();
            if (jobBatch != nullptr)
                jobBatch->ScheduleJob(m_BoneMatrixFence, animatorJob, input, after);
            else
                ScheduleJobDepends(m_BoneMatrixFence, animatorJob, input, after);
            // The new job becomes the animator's fence. A second renderer on the same animator is
            // then scheduled after this one, and whoever waits for the evaluation also waits until
            // the pose has been read.
            if (poseFence != nullptr)
                *poseFence = m_BoneMatrixFence;
            // Passed along in the record, so that skinning starts after its matrices are written.
            info->dependency = m_BoneMatrixFence;
        }
        // The vertices move with the bones: the drawing matrix and bounds follow each frame.
        m_TransformDirty = 1;
        MarkBoundsDirty();
    }
    else if (m_Cloth != nullptr)
    {
        // Cloth without bones still gets a matrix, the root's scale, so the simulation's input
        // vertices have their world size.
        Transform* root = GetActualRootBone();
        if (root != nullptr)
            root->GetWorldScaleMatrix4x4(info->boneMatrices[0]);
        else
            info->boneMatrices[0] = Matrix4x4f::identity;
    }
    else
        info->boneMatrices = nullptr;

    // Copies the weights up to the last active one, so later SetBlendShapeWeight calls do not
    // reach a running job. The shapes themselves stay in the mesh and are pointed to.
    if (activeBlendShapes > 0)
    {
        std::memcpy(info->blendWeights, m_BlendShapeWeights.data(), sizeof(float) * size_t(activeBlendShapes));
        info->blendShapes = &mesh->GetBlendShapeData();
    }

    const VertexData& vertices = mesh->GetVertexData();
    const StreamInfo& stream = vertices.GetStream(0);
    // Null when the mesh keeps no vertex data in memory; adding the offset to a null pointer is
    // avoided.
    info->source = vertices.GetDataPtr() != nullptr ? vertices.GetDataPtr() + stream.offset : nullptr;
    info->sourceStride = stream.stride;
    // The output has the same stride as the source, which lets Render put it in place of stream 0.
    info->destinationStride = stream.stride;
    // For example, 1000 vertices of 32 bytes need 32000 bytes.
    const uint32_t outputSize = vertexCount * stream.stride;

    // The buffer is sized here on the main thread, before DispatchSkinning hands it to a job.
    if ((options & kSkinKeepOutputBuffer) == 0)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            EnsureOutputVertexBuffer(*device, onDevice, outputSize);

    // The rest describes the layout for CPU skinning. The device path reads its offsets in
    // DispatchSkinning.
    if (onDevice)
        return info;
    const int normalOffset = Stream0ChannelOffset(vertices, kNormalChannel);
    const int tangentOffset = Stream0ChannelOffset(vertices, kTangentChannel);
    // The flag tells whether the channel exists and the offset is clamped: -1 becomes false with
    // offset 0, while a real offset of 12 becomes true with 12.
    info->hasNormals = normalOffset >= 0;
    info->normalOffset = std::max(normalOffset, 0);
    info->hasTangents = tangentOffset >= 0;
    info->tangentOffset = std::max(tangentOffset, 0);
    // With this flag the destination is the renderer's own array. Without it the destination is
    // left open here, and the device supplies it through the record's output when the geometry job
    // runs.
    if ((options & kSkinIntoCPUOutput) != 0)
    {
        m_CPUOutput.resize_uninitialized(outputSize);
        info->destination = m_CPUOutput.data();
    }
    return info;
}

void SkinnedMeshRenderer::EnsureOutputVertexBuffer(GfxDevice& device, bool deviceSkinning, uint32_t size)
{
    if (m_OutputVertexBuffer == nullptr)
    {
        m_OutputVertexBuffer = device.CreateVertexBuffer();
        m_OutputMode = 0;
        m_OutputSize = 0;
        if (m_OutputVertexBuffer == nullptr)
            return;
    }
    // The mode depends on who writes the buffer, so a renderer that moves between device and
    // worker skinning gets its buffer set up again even at the same size.
    const uint32_t mode = deviceSkinning ? 3 : gGraphicsCaps.skinnedOutputsUseMode1 ? 1 : 2;
    if (mode == m_OutputMode && size == m_OutputSize)
        return;
    device.UpdateVertexBuffer(m_OutputVertexBuffer, mode, 0, size, nullptr, 0);
    m_OutputMode = mode;
    m_OutputSize = size;
    // The old contents do not count after the buffer is set up anew, so the mesh's own vertices
    // are drawn until skinning fills it.
    m_HasSkinnedOutput = false;
}

// Dispatching ------------------------------------------------------------------------------------

void SkinnedMeshRenderer::WaitForGeometryJob()
{
    // Zero stands for no job. The fence is reset after the wait, so a second call returns at once.
    if (m_GeometryJobFence == 0)
        return;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->WaitGeometryJob(m_GeometryJobFence);
    m_GeometryJobFence = 0;
}

void SkinnedMeshRenderer::DispatchSkinning(SkinMeshInfo* info, bool lastDeviceSkinned, GfxDevice& device, GeometryJobInstruction* jobs,
                                           int& jobCount)
{
    // The job from the previous pass may still be writing the same output buffer.
    WaitForGeometryJob();
    if (info->skinOnDevice)
    {
        // The matrices are uploaded from this thread, so an Animator's bone job has to be finished
        // first.
        if (!info->dependency.IsEmpty())
            WaitForJobGroup(info->dependency);
        device.UpdateSkinPoseBuffer(m_PoseBuffer, info->boneMatrices, info->boneCount);
        const uint32_t streamChannels = m_CachedMesh->GetVertexData().GetStream(0).channelMask;
        MeshBuffers buffers;
        // This comes before the weights buffer is fetched, since it may upload changed geometry.
        m_CachedMesh->GetDrawBuffers(buffers, streamChannels, nullptr, 0);
        // Uploading changed geometry drops the mesh's skin buffers: the one prepared may be gone.
        info->skinWeightsBuffer = m_CachedMesh->GetSkinWeightsBuffer(info->bonesPerVertex);
        GpuSkinData data;
        data.skinWeights = info->skinWeightsBuffer;
        data.vertexCount = uint32_t(info->vertexCount);
        data.bonesPerVertex = info->bonesPerVertex;
        data.channelMask = streamChannels;
        data.lastOfPass = lastDeviceSkinned;
        // Stream 0 as the stored mesh lays it out: one stream may carry colours and UVs too.
        const VertexData& vertices = m_CachedMesh->GetVertexData();
        data.sourceStride = vertices.GetStream(0).stride;
        data.normalOffset = vertices.GetChannel(kShaderChannelNormal).offset;
        data.tangentOffset = vertices.GetChannel(kShaderChannelTangent).offset;
        device.SkinOnGPU(buffers.vertexStreamCount > 0 ? buffers.vertexStreams[0].buffer : nullptr, &data, m_PoseBuffer, m_OutputVertexBuffer);
        GfxDeviceStats::DrawCounters& stats = device.GetFrameStats().Draws();
        stats.skinningOperations += 1;
        stats.skinnedVertices += info->vertexCount;
        // No geometry job was given this record, so it is freed here. On the worker path
        // SkinMeshJob does that.
        FreeSkinMeshInfo(info);
        m_HasSkinnedOutput = true;
        return;
    }
    // Without an output buffer there is nowhere to skin into, so no job is added and the fence
    // stays zero.
    if (m_OutputVertexBuffer == nullptr)
    {
        FreeSkinMeshInfo(info);
        return;
    }
    m_GeometryJobFence = device.GetGeometryJobFences().Allocate();
    // The caller provides room for one instruction per record. The counter moves on only for
    // renderers that really use a job.
    GeometryJobInstruction& job = jobs[jobCount++];
    job = GeometryJobInstruction();
    job.fence = m_GeometryJobFence;
    // The output is the record's first member, so this address is also the record's own, and the
    // job gets the whole record through it.
    job.output = &info->output;
    job.vertexBuffer = m_OutputVertexBuffer;
    job.vertexOffset = 0;
    job.vertexSize = m_OutputSize;
    // Set before the job has run. That holds because Render waits for the fence before it draws
    // from the buffer.
    m_HasSkinnedOutput = true;
}

void SkinnedMeshRenderer::UpdateClothVertices(SkinMeshInfo& info)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr || m_Cloth == nullptr || m_CPUOutput.empty())
        return;
    uint8_t* output = m_CPUOutput.data();
    // Normals and tangents are passed as pointers into the same interleaved array, or null when
    // absent. With a normal offset of 12 and a stride of 32, the normal of vertex 2 is at byte 2 ×
    // 32 + 12 = 76.
    physics->UpdateClothVertices(m_Cloth, output, info.hasNormals ? output + info.normalOffset : nullptr,
                                 info.hasTangents ? output + info.tangentOffset : nullptr, info.destinationStride, 0);
}

// The passes ---------------------------------------------------------------------------------------

void UpdateSkinnedMeshes(int pass, dynamic_array<SkinnedMeshRenderer*>* prepared)
{
    const bool clothPass = pass == 0;
    SkinnedMeshListNode& list = SkinnedMeshRendererListHead();
    // An upper bound used for reserving: renderers of the other pass and skipped ones leave the
    // arrays shorter.
    const int listed = CountInList(list);
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinMeshInfo*> records(kMemTempAlloc);
    renderers.reserve(size_t(listed));
    records.reserve(size_t(listed));
    JobBatch batch(0, JobBatch::kNoMaximum);

    SkinMeshInfo* lastOnDevice = nullptr;
    const uint32_t options = clothPass ? kSkinIntoCPUOutput : kSkinOnDeviceAllowed;
    ForEachInList(list, [&](SkinnedMeshRenderer& renderer) {
        if ((renderer.GetCloth() != nullptr) != clothPass)
            return;
        SkinMeshInfo* info = renderer.PrepareSkin(options, &batch);
        if (info == nullptr)
            return;
        // The two arrays are filled together, so index i names the same renderer in both.
        renderers.push_back(&renderer);
        records.push_back(info);
        // Overwritten by each device-skinned record, so after the loop it names the last one. It
        // has to be known before dispatching, where that record alone is marked as the end of the
        // pass.
        if (info->skinOnDevice)
            lastOnDevice = info;
    });
    // The bone jobs have to be started before dispatching, because DispatchSkinning waits for them
    // on the device path.
    batch.Kick();

    if (!clothPass)
    {
        GfxDevice& device = GetGfxDevice();
        const size_t bytes = sizeof(GeometryJobInstruction) * records.size();
        alignas(16) uint8_t stackRecords[kStackJobRecordBytes];
        void* memory = bytes <= sizeof(stackRecords) ? stackRecords : ORLEN_MALLOC_ALIGNED(kMemTempAlloc, std::max<size_t>(bytes, 1), 16);
        GeometryJobInstruction* jobs = static_cast<GeometryJobInstruction*>(memory);
        int jobCount = 0;
        for (size_t i = 0; i < records.size(); ++i)
            renderers[i]->DispatchSkinning(records[i], records[i] == lastOnDevice, device, jobs, jobCount);
        // All geometry jobs go to the device in one call. jobCount can be below the number of
        // records, as device-skinned ones add none.
        device.ScheduleGeometryJobs(&SkinMeshJob, jobs, jobCount, false);
        if (memory != stackRecords)
            ORLEN_FREE(kMemTempAlloc, memory);
    }
    else
    {
        // The jobs free their records: what the cloth write-back needs of each is kept aside.
        dynamic_array<SkinMeshInfo> layouts(kMemTempAlloc);
        dynamic_array<JobGroupHandle> handles(kMemTempAlloc);
        layouts.resize_uninitialized(records.size());
        handles.resize_initialized(records.size(), JobGroupHandle());
        JobBatch clothBatch(0, JobBatch::kNoMaximum);
        for (size_t i = 0; i < records.size(); ++i)
        {
            // A plain copy of the struct: once the job has freed the record, its pointers must not
            // be followed. UpdateClothVertices reads only the flags, offsets and stride.
            layouts[i] = *records[i];
            clothBatch.ScheduleJob(handles[i], &SkinMeshJob, records[i], records[i]->dependency);
        }
        clothBatch.Kick();
        // Physics writes into the same CPU arrays as the jobs, so each job has to finish before
        // the write-back.
        for (size_t i = 0; i < records.size(); ++i)
            WaitForJobGroup(handles[i]);
        for (size_t i = 0; i < records.size(); ++i)
            renderers[i]->UpdateClothVertices(layouts[i]);
    }
    // The list is a temporary of this function, so the caller gets a copy. It leaves out renderers
    // whose preparation returned null.
    if (prepared != nullptr)
        prepared->assign(renderers.begin(), renderers.end());
}

void SkinnedMeshRenderer::FinishClothSkinning(GfxDevice* device, IPhysics* physics)
{
    if (m_CPUOutput.empty())
        return;
    if (device != nullptr && m_OutputVertexBuffer != nullptr)
    {
        // The two sizes can differ, for instance when the output buffer was not resized. The
        // smaller one keeps the copy inside both.
        const size_t bytes = std::min<size_t>(m_CPUOutput.size(), m_OutputSize);
        // If the device gives no memory, the renderer keeps its earlier output state and the
        // bounds are still updated.
        if (void* memory = device->BeginVertexBufferWrite(m_OutputVertexBuffer, 0, bytes))
        {
            std::memcpy(memory, m_CPUOutput.data(), bytes);
            device->EndVertexBufferWrite(m_OutputVertexBuffer, bytes);
            m_HasSkinnedOutput = true;
        }
    }
    if (physics != nullptr && m_Cloth != nullptr)
    {
        Transform* root = GetActualRootBone();
        const Matrix4x4f worldToLocal = root != nullptr ? root->GetWorldToLocalMatrix() : Matrix4x4f::identity;
        // The cloth's box is in world space and is brought into the root's space. Stored in m_AABB
        // with a real extent, it takes precedence over the mesh's box in UpdateLocalAABB.
        TransformAABB(physics->GetClothWorldBounds(m_Cloth), worldToLocal, m_AABB);
        MarkBoundsDirty();
    }
}

// Meant for the list that the cloth pass of UpdateSkinnedMeshes filled. The device and the physics
// module may each be missing, and the part that needs the missing one is left out.
void FinishClothSkinning(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    IPhysics* physics = GetIPhysics();
    for (SkinnedMeshRenderer* renderer : renderers)
        renderer->FinishClothSkinning(device, physics);
}
