/*
 * Passes skinning work to a single SkinningGLES helper that the device creates on first use and
 * then keeps. A pose buffer from CreateSkinPoseBuffer is filled by UpdateSkinPoseBuffer and then
 * read by SkinOnGPU. Null buffers are ignored throughout, so callers needn't test for them.
 */
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/SkinningGLES.h"

// The device's four skinning operations over transform feedback.

SkinningGLES& GfxDeviceGLES::GetSkinning()
{
    if (m_Skinning == nullptr)
        m_Skinning = std::make_unique<SkinningGLES>(*this);
    return *m_Skinning;
}

GpuSkinPoseBuffer* GfxDeviceGLES::CreateSkinPoseBuffer()
{
    // Without transform feedback the result is null, and the other methods here accept that null
    // and do nothing.
    if (!gGraphicsCaps.hasTransformFeedback)
        return nullptr;
    return ORLEN_NEW(TransformFeedbackSkinPoseBuffer, kMemGfxDevice)();
}

void GfxDeviceGLES::DeleteSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer)
{
    // The cast restores the type used at allocation, and the memory label must match the one given
    // to ORLEN_NEW.
    if (poseBuffer != nullptr)
        ORLEN_DELETE(static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), kMemGfxDevice);
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount)
{
    if (poseBuffer != nullptr && boneMatrices != nullptr && boneCount > 0)
        GetSkinning().UploadSkinPose(*static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), boneMatrices, boneCount);
}

void GfxDeviceGLES::SkinOnGPU(VertexBuffer* sourceBuffer, const GpuSkinData* skinData, GpuSkinPoseBuffer* poseBuffer, VertexBuffer* destinationBuffer)
{
    if (sourceBuffer == nullptr || skinData == nullptr || poseBuffer == nullptr || destinationBuffer == nullptr)
        return;
    // The stream as the mesh lays it out; without a layout, the skinned channels packed: position,
    // then normal, then tangent.
    const uint32_t mask = skinData->channelMask;
    const bool normals = (mask & (1u << kShaderChannelNormal)) != 0;
    SkinSourceLayout source{skinData->sourceStride, skinData->normalOffset, skinData->tangentOffset};
    // Offsets follow from which channels are present. Position, normal and tangent give a stride
    // of 12 + 12 + 16 = 40 with the tangent at 24; position and tangent alone give 28 with the
    // tangent at 12. The normal offset is 12 in both cases and has meaning only if the mask
    // includes normals.
    if (source.stride == 0)
        source = {12u + (normals ? 12u : 0u) + ((mask & (1u << kShaderChannelTangent)) != 0 ? 16u : 0u), 12, uint8_t(normals ? 24 : 12)};
    GetSkinning().SkinOnGPU(sourceBuffer, source, skinData->skinWeights, *static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), destinationBuffer,
                            static_cast<int>(skinData->vertexCount), skinData->bonesPerVertex, mask, skinData->lastOfPass);
}
