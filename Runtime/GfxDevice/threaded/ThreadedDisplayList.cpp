/*
 * Turns commands recorded on the client into lists that can be called again with fresh parameter
 * values. BeginRecording redirects the client's stream into a second context; EndRecording copies
 * those bytes into a list, restores the queue and calls the list once. On a queued call the patch
 * values travel in the stream behind the list's pointer and are later copied into the list's
 * bytes, while a direct call patches the bytes at once. Writer and reader must walk the patches in
 * the same order, as nothing in the stream labels the values.
 */
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/threaded/GfxCommandCoding.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

namespace
{
// Built-in names have one of the top two bits set: 0x40000005 gives 1 after the shift, a plain 5
// gives 0. -1 has every bit set and must be excluded first. The unsigned cast keeps the shift from
// copying the sign.
bool IsBuiltinName(int32_t nameID) { return nameID != -1 && (static_cast<uint32_t>(nameID) >> 30) != 0; }
int BuiltinIndex(int32_t nameID) { return nameID & kBuiltinNameIDIndexMask; }

// The value of one patch now, from the built-in block or the call's properties; what cannot be
// found is 0, a zero vector, the identity matrix or texture 0.
uint32_t ResolvePatchWord(const GpuProgramPatch& patch, const BuiltinParamBlock& builtins, const ShaderPropertySheet* properties, bool fromBuffers)
{
    // Buffers are looked up in the call's properties only, even if their name looks built-in. A
    // float is the x of a vector, and its bits are copied unchanged into the word.
    uint32_t word = 0;
    if (!fromBuffers && IsBuiltinName(patch.nameID))
    {
        const float value = builtins.GetVector(BuiltinIndex(patch.nameID)).x;
        std::memcpy(&word, &value, 4);
        return word;
    }
    if (properties == nullptr)
        return 0;
    if (fromBuffers)
    {
        ComputeBufferID buffer = 0;
        return properties->FindBuffer(patch.nameID, buffer) >= 0 ? buffer : 0;
    }
    Vector4f vector;
    if (properties->FindVector(patch.nameID, vector) < 0)
        return 0;
    std::memcpy(&word, &vector.x, 4);
    return word;
}

Vector4f ResolvePatchVector(const GpuProgramPatch& patch, const BuiltinParamBlock& builtins, const ShaderPropertySheet* properties)
{
    if (IsBuiltinName(patch.nameID))
        return builtins.GetVector(BuiltinIndex(patch.nameID));
    Vector4f vector(0.0f, 0.0f, 0.0f, 0.0f);
    // Returns a new zero vector instead of the local, so the result does not depend on what a
    // failed lookup left in it.
    if (properties == nullptr || properties->FindVector(patch.nameID, vector) < 0)
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    return vector;
}

Matrix4x4f ResolvePatchMatrix(const GpuProgramPatch& patch, const BuiltinParamBlock& builtins, const ShaderPropertySheet* properties)
{
    if (IsBuiltinName(patch.nameID))
        return builtins.GetMatrix(BuiltinIndex(patch.nameID));
    Matrix4x4f matrix;
    if (properties == nullptr || properties->FindMatrix(patch.nameID, matrix) < 0)
        return Matrix4x4f();
    return matrix;
}

// Texture patches keep the unit and sampler the recording wrote; only the texture changes.
TextureID ResolvePatchTexture(const GpuProgramPatch& patch, const BuiltinParamBlock& builtins, const ShaderPropertySheet* properties)
{
    if (IsBuiltinName(patch.nameID))
        return builtins.textures[BuiltinIndex(patch.nameID)].boundTextureID;
    TextureID texture = 0;
    if (properties == nullptr || properties->FindTexture(patch.nameID, texture) < 0)
        return 0;
    return texture;
}

// Calls each action with every patch of the five lists in order and its value's size.
template<class Action>
void ForEachPatch(const GpuProgramPatchLists& patches, Action action)
{
    // The order of the lists and the size given for each are the format of the values in the
    // stream. Changing either affects WritePatchValues and ApplyPatchValues alike. The second
    // argument is the list's number, 0 to 4.
    for (const GpuProgramPatch& patch : patches.floats)
        action(patch, 0, 4);
    for (const GpuProgramPatch& patch : patches.vectors)
        action(patch, 1, 16);
    for (const GpuProgramPatch& patch : patches.matrices)
        action(patch, 2, 64);
    for (const GpuProgramPatch& patch : patches.textures)
        action(patch, 3, static_cast<int>(sizeof(GfxTextureBinding)));
    for (const GpuProgramPatch& patch : patches.buffers)
        action(patch, 4, 4);
}

// Writes the value of a patch into destination (of the patch's size).
void ResolvePatch(const GpuProgramPatch& patch, int list, const BuiltinParamBlock& builtins, const ShaderPropertySheet* properties,
                  const uint8_t* recorded, uint8_t* destination)
{
    // Only textures, the default case, read the recorded value; for the other lists it may be
    // null.
    switch (list)
    {
        case 0:
        case 4:
        {
            const uint32_t word = ResolvePatchWord(patch, builtins, properties, list == 4);
            std::memcpy(destination, &word, 4);
            break;
        }
        case 1:
        {
            const Vector4f vector = ResolvePatchVector(patch, builtins, properties);
            std::memcpy(destination, &vector, 16);
            break;
        }
        case 2:
        {
            const Matrix4x4f matrix = ResolvePatchMatrix(patch, builtins, properties);
            std::memcpy(destination, matrix.m_Data, 64);
            break;
        }
        default:
        {
            GfxTextureBinding binding;
            std::memcpy(&binding, recorded, sizeof(binding));
            binding.texture = ResolvePatchTexture(patch, builtins, properties);
            std::memcpy(destination, &binding, sizeof(binding));
            break;
        }
    }
}
}

// Copies the recorded bytes, so the recording's stream can be reset afterwards. The called lists
// arrive with a reference already taken on each, which the destructor gives back.
ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client, const void* bytes, size_t size, const GpuProgramPatchLists& patches, bool shadersSet,
                                         const bool stageActive[kShaderStageCount], int32_t stencilRefBits, std::vector<ThreadedDisplayList*> calledLists)
    : m_Client(client), m_Bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size), m_Patches(patches),
      m_ShadersSet(shadersSet), m_StencilRefBits(stencilRefBits), m_CalledLists(std::move(calledLists))
{
    // The size has to come from the member: the parameter is only a pointer, despite its array
    // notation.
    std::memcpy(m_StageActive, stageActive, sizeof(m_StageActive));
    // The recorded texture bindings, read by calls while the worker may be patching the bytes.
    for (const GpuProgramPatch& patch : m_Patches.textures)
    {
        GfxTextureBinding binding;
        std::memcpy(&binding, m_Bytes.data() + patch.bufferOffset, sizeof(binding));
        m_TextureBindings.push_back(binding);
    }
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    for (ThreadedDisplayList* list : m_CalledLists)
        list->Release(kMemGfxDevice);
}

void ThreadedDisplayList::WritePatchValues(ThreadedRingStream& stream, const ShaderPropertySheet* properties) const
{
    const BuiltinParamBlock& builtins = m_Client.GetBuiltinParamValues();
    size_t texture = 0;
    ForEachPatch(m_Patches, [&](const GpuProgramPatch& patch, int list, int size) {
        // Reserves a whole slot, which may be larger than the value. The texture counter moves
        // only for list 3 and so follows the order in which the constructor stored the bindings.
        uint8_t* destination = static_cast<uint8_t*>(stream.GetWriteDataPointer(gfxstream::SlotSize(size), 4));
        const void* recorded = list == 3 ? static_cast<const void*>(&m_TextureBindings[texture++]) : nullptr;
        ResolvePatch(patch, list, builtins, properties, static_cast<const uint8_t*>(recorded), destination);
    });
}

// Overwrites the list's own bytes without going through a stream. Call uses it only while the
// client is not serializing, right before the list runs on this thread.
void ThreadedDisplayList::PatchInPlace(const ShaderPropertySheet* properties)
{
    const BuiltinParamBlock& builtins = m_Client.GetBuiltinParamValues();
    size_t texture = 0;
    ForEachPatch(m_Patches, [&](const GpuProgramPatch& patch, int list, int) {
        const void* recorded = list == 3 ? static_cast<const void*>(&m_TextureBindings[texture++]) : nullptr;
        ResolvePatch(patch, list, builtins, properties, static_cast<const uint8_t*>(recorded), m_Bytes.data() + patch.bufferOffset);
    });
}

// The counterpart of WritePatchValues: it has to read each slot, in the same order and size, or
// the next command would be read from the wrong place. Only the value's own size is copied into
// the list, not the slot's padding.
void ThreadedDisplayList::ApplyPatchValues(ThreadedRingStream& stream)
{
    ForEachPatch(m_Patches, [&](const GpuProgramPatch& patch, int, int size) {
        const void* value = stream.GetReadDataPointer(gfxstream::SlotSize(size), 4);
        std::memcpy(m_Bytes.data() + patch.bufferOffset, value, static_cast<size_t>(size));
    });
}

void ThreadedDisplayList::Call(const ShaderPropertySheet* properties)
{
    if (m_Client.IsSerializing())
    {
        // Held for the queue until the worker reads the call, or by the list being recorded for its life.
        Retain();
        // Inside a recording the pointer and the current patch values become part of the outer
        // list's bytes. They are not added to its patches, so the inner list gets these same
        // values whenever the outer one is called.
        if (m_Client.IsRecordingList())
            m_Client.GetCurrentContext().calledLists.push_back(this);
        ThreadedRingStream& stream = m_Client.GetCommandStream();
        gfxstream::WriteCommand(stream, kGfxCmdCallDisplayList);
        gfxstream::WriteField<ThreadedDisplayList*>(stream, this);
        WritePatchValues(stream, properties);
    }
    else if (m_Client.GetWorker() != nullptr)
    {
        // The bytes have to be patched before CallImmediate runs them.
        PatchInPlace(properties);
        m_Client.GetWorker()->CallImmediate(this);
    }
    else
        ErrorString("A display list cannot be called on a device client without a worker");
    AfterCall();
}

void ThreadedDisplayList::AfterCall()
{
    // If the list set no shaders, the caller's active stages still hold. The stencil bits are set
    // in any case, and since a recording starts them at 0, a list that never sets them leaves 0.
    if (m_ShadersSet)
        m_Client.SetActiveShaderStages(m_StageActive);
    m_Client.SetStencilRefBits(m_StencilRefBits);
}

// ---- recording on the client ----

bool GfxDeviceClient::BeginRecording()
{
    ++m_RecordingDepth;
    m_IsRecording = true;
    ClientRecordingContext& previous = *m_CurrentContext;
    ClientRecordingContext& recording = m_Contexts[1];
    // The recording starts with the shader stages active so far, so commands that depend on them
    // are recorded correctly before any shader is set.
    std::memcpy(recording.stageActive, previous.stageActive, sizeof(recording.stageActive));
    recording.shadersSet = false;
    recording.stencilRefBits = 0;
    m_CurrentContext = &recording;
    m_CommandStream = &recording.stream;
    // Forced on even for a forwarding client, which would otherwise carry out the commands instead
    // of recording them.
    m_Serialize = true;
    return true;
}

bool GfxDeviceClient::EndRecording(GfxDisplayList** outList, const ShaderPropertySheet* properties)
{
    ClientRecordingContext& recording = *m_CurrentContext;
    // The end marker has to be in the stream before the bytes are copied, since it is what makes a
    // replay return to its caller.
    WriteBareCommand(kGfxCmdEndDisplayList);
    ThreadedDisplayList* list = ORLEN_NEW(ThreadedDisplayList, kMemGfxDevice)(*this, recording.stream.GetBuffer(), static_cast<size_t>(recording.stream.GetCurrentSize()),
                                                                             recording.patches, recording.shadersSet, recording.stageActive, recording.stencilRefBits,
                                                                             std::move(recording.calledLists));
    recording.calledLists.clear();
    // Saved before the context is reset for the next recording, because it decides the result at
    // the end.
    const bool invalid = recording.invalid;
    recording.invalid = false;
    recording.shadersSet = false;
    std::memset(recording.stageActive, 0, sizeof(recording.stageActive));
    recording.stencilRefBits = 0;
    recording.stream.ResetGrowable();
    recording.patches = GpuProgramPatchLists();

    --m_RecordingDepth;
    m_IsRecording = m_RecordingDepth > 0;
    // Back to the state outside a recording: a threaded client queues again unless its context is
    // acquired, and a forwarding one goes back to direct calls. This and the two lines after it
    // must precede the call below, or the list would be written into the recording context.
    m_Serialize = m_RecordingDepth > 0 || (m_Threaded && m_ContextAcquireCount == 0);
    m_CurrentContext = &m_Contexts[0];
    m_CommandStream = &m_CurrentContext->stream;

    // The recorded commands have not run yet.
    list->Call(properties);
    // The list has been called by now, so even an invalid recording takes effect once. On a queued
    // call the reference taken by Call keeps the list alive after this release, until the worker
    // has read it.
    if (invalid)
    {
        list->Release(kMemGfxDevice);
        *outList = nullptr;
        return false;
    }
    *outList = list;
    return true;
}
