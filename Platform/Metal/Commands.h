/*
 * Defines the attachments, the recorded commands and the classes that carry them from encoder to
 * worker thread. A CommandQueue owns one QueueWorker and makes command buffers that refer to it
 * weakly; a buffer hands out one encoder at a time. Encoders turn each call into a small struct
 * inside a std::variant, and ending one gives its list to the buffer. Commit then queues the
 * buffer, and the worker executes buffers in the order they were enqueued. Recorded structs hold
 * references to their textures, buffers and states, so these last as long as the recording.
 */
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>
#include "Platform/Metal/Layer.h"
#include "Platform/Metal/States.h"

namespace mtl
{
// With the defaults a pass leaves the texture as it is: it is cleared only for LoadActionClear and
// resolved only for StoreActionMultisampleResolve.
struct RenderPassColorAttachmentDescriptor
{
    TextureRef texture;
    uint64_t level = 0;
    uint64_t slice = 0;
    uint64_t depthPlane = 0;
    LoadAction loadAction = LoadActionDontCare;
    StoreAction storeAction = StoreActionDontCare;
    TextureRef resolveTexture;
    ClearColor clearColor{0.0, 0.0, 0.0, 1.0};
};
struct RenderPassDepthAttachmentDescriptor
{
    TextureRef texture;
    uint64_t level = 0;
    uint64_t slice = 0;
    LoadAction loadAction = LoadActionDontCare;
    StoreAction storeAction = StoreActionDontCare;
    // 1.0 is the far end of Metal's depth range, so after a clear nearer geometry passes a
    // less-than test.
    double clearDepth = 1.0;
};
struct RenderPassStencilAttachmentDescriptor
{
    TextureRef texture;
    uint64_t level = 0;
    uint64_t slice = 0;
    LoadAction loadAction = LoadActionDontCare;
    StoreAction storeAction = StoreActionDontCare;
    uint32_t clearStencil = 0;
};
struct RenderPassDescriptor
{
    // Bounds the array below; unused slots keep a null texture and are skipped when the pass runs.
    static constexpr int kMaxColorAttachments = 8;
    RenderPassColorAttachmentDescriptor colorAttachments[kMaxColorAttachments];
    RenderPassDepthAttachmentDescriptor depthAttachment;
    RenderPassStencilAttachmentDescriptor stencilAttachment;
};

// The commands a render encoder records, one type each.
namespace command
{
struct SetRenderPipelineState { RenderPipelineStateRef state; };
struct SetDepthStencilState { DepthStencilStateRef state; };
struct SetStencilReferenceValue { uint32_t value; };
struct SetCullMode { CullMode mode; };
struct SetFrontFacingWinding { Winding winding; };
// Filled by position from SetDepthBias; reordering the three floats would compile and swap their
// meaning.
struct SetDepthBias { float depthBias, slopeScale, clamp; };
struct SetTriangleFillMode { TriangleFillMode mode; };
struct SetViewport { Viewport viewport; };
struct SetScissorRect { ScissorRect rect; };
// offset and index share a type, so their order here must match the braces in SetVertexBuffer.
struct SetVertexBuffer { BufferRef buffer; uint64_t offset, index; };
struct SetFragmentBuffer { BufferRef buffer; uint64_t offset, index; };
struct SetVertexTexture { TextureRef texture; uint64_t index; };
struct SetFragmentTexture { TextureRef texture; uint64_t index; };
struct SetVertexSamplerState { SamplerStateRef sampler; uint64_t index; };
struct SetFragmentSamplerState { SamplerStateRef sampler; uint64_t index; };
struct DrawPrimitives { PrimitiveType primitiveType; uint64_t vertexStart, vertexCount; };
struct DrawIndexedPrimitives { PrimitiveType primitiveType; uint64_t indexCount; IndexType indexType; BufferRef indexBuffer; uint64_t indexBufferOffset; };
}
using RenderCommand = std::variant<command::SetRenderPipelineState, command::SetDepthStencilState, command::SetStencilReferenceValue,
                                   command::SetCullMode, command::SetFrontFacingWinding, command::SetDepthBias, command::SetTriangleFillMode,
                                   command::SetViewport, command::SetScissorRect, command::SetVertexBuffer, command::SetFragmentBuffer,
                                   command::SetVertexTexture, command::SetFragmentTexture, command::SetVertexSamplerState,
                                   command::SetFragmentSamplerState, command::DrawPrimitives, command::DrawIndexedPrimitives>;

// One render pass as encoded: its attachments and what was recorded into it.
struct EncodedRenderPass
{
    RenderPassDescriptor descriptor;
    // Kept in call order, since a state applies to the draws recorded after it.
    std::vector<RenderCommand> commands;
    // Empty until EndEncoding copies the encoder's label.
    std::string label;
};

class CommandBuffer;

// Each setter or draw call appends one command to the pass, and nothing is checked or run at this
// point. Calls after EndEncoding are dropped.
class RenderCommandEncoder : public Object
{
public:
    RenderCommandEncoder(CommandBuffer& owner, const RenderPassDescriptor& descriptor);
    void SetRenderPipelineState(RenderPipelineStateRef state) { Record(command::SetRenderPipelineState{std::move(state)}); }
    void SetDepthStencilState(DepthStencilStateRef state) { Record(command::SetDepthStencilState{std::move(state)}); }
    void SetStencilReferenceValue(uint32_t value) { Record(command::SetStencilReferenceValue{value}); }
    void SetCullMode(CullMode mode) { Record(command::SetCullMode{mode}); }
    void SetFrontFacingWinding(Winding winding) { Record(command::SetFrontFacingWinding{winding}); }
    void SetDepthBias(float depthBias, float slopeScale, float clamp) { Record(command::SetDepthBias{depthBias, slopeScale, clamp}); }
    void SetTriangleFillMode(TriangleFillMode mode) { Record(command::SetTriangleFillMode{mode}); }
    void SetViewport(const Viewport& viewport) { Record(command::SetViewport{viewport}); }
    void SetScissorRect(const ScissorRect& rect) { Record(command::SetScissorRect{rect}); }
    void SetVertexBuffer(BufferRef buffer, uint64_t offset, uint64_t index) { Record(command::SetVertexBuffer{std::move(buffer), offset, index}); }
    void SetFragmentBuffer(BufferRef buffer, uint64_t offset, uint64_t index) { Record(command::SetFragmentBuffer{std::move(buffer), offset, index}); }
    void SetVertexTexture(TextureRef texture, uint64_t index) { Record(command::SetVertexTexture{std::move(texture), index}); }
    void SetFragmentTexture(TextureRef texture, uint64_t index) { Record(command::SetFragmentTexture{std::move(texture), index}); }
    void SetVertexSamplerState(SamplerStateRef sampler, uint64_t index) { Record(command::SetVertexSamplerState{std::move(sampler), index}); }
    void SetFragmentSamplerState(SamplerStateRef sampler, uint64_t index) { Record(command::SetFragmentSamplerState{std::move(sampler), index}); }
    void DrawPrimitives(PrimitiveType type, uint64_t vertexStart, uint64_t vertexCount) { Record(command::DrawPrimitives{type, vertexStart, vertexCount}); }
    void DrawIndexedPrimitives(PrimitiveType type, uint64_t indexCount, IndexType indexType, BufferRef indexBuffer, uint64_t indexBufferOffset)
    {
        Record(command::DrawIndexedPrimitives{type, indexCount, indexType, std::move(indexBuffer), indexBufferOffset});
    }
    // Hands the pass to the command buffer; the encoder takes nothing more.
    void EndEncoding();
    bool HasEnded() const { return m_Ended; }
    const EncodedRenderPass& GetPass() const { return *m_Pass; }

private:
    // The struct type selects the variant alternative. The setters pass temporaries, so forwarding
    // moves the references they hold instead of copying them. Dropping late commands matters
    // because the pass is then shared with the command buffer, and the worker may be reading it.
    template<class Command>
    void Record(Command&& recorded)
    {
        if (!m_Ended)
            m_Pass->commands.emplace_back(std::forward<Command>(recorded));
    }
    // A plain reference: the command buffer has to live at least until EndEncoding.
    CommandBuffer& m_Owner;
    // Handed to the command buffer as it is when the encoding ends.
    std::shared_ptr<EncodedRenderPass> m_Pass;
    bool m_Ended = false;
};
using RenderCommandEncoderRef = Ref<RenderCommandEncoder>;

// What a blit encoder records.
namespace blit
{
// One size serves both sides, so the copy does not scale. Slice comes before level on each side,
// in the same order as CopyFromTexture takes them.
struct CopyTexture
{
    TextureRef source;
    uint64_t sourceSlice, sourceLevel;
    Origin sourceOrigin;
    Size sourceSize;
    TextureRef destination;
    uint64_t destinationSlice, destinationLevel;
    Origin destinationOrigin;
};
struct GenerateMipmaps { TextureRef texture; };
}
using BlitCommand = std::variant<blit::CopyTexture, blit::GenerateMipmaps>;

// Collects blits and hands them over as a copy, so GetCommands still returns them after
// EndEncoding. Later calls are ignored.
class BlitCommandEncoder : public Object
{
public:
    explicit BlitCommandEncoder(CommandBuffer& owner) : m_Owner(owner) {}
    void CopyFromTexture(TextureRef source, uint64_t sourceSlice, uint64_t sourceLevel, Origin sourceOrigin, Size sourceSize, TextureRef destination,
                         uint64_t destinationSlice, uint64_t destinationLevel, Origin destinationOrigin);
    void GenerateMipmapsForTexture(TextureRef texture);
    void EndEncoding();
    const std::vector<BlitCommand>& GetCommands() const { return m_Commands; }

private:
    CommandBuffer& m_Owner;
    std::vector<BlitCommand> m_Commands;
    bool m_Ended = false;
};
using BlitCommandEncoderRef = Ref<BlitCommandEncoder>;

class QueueWorker;
using CommandBufferRef = Ref<CommandBuffer>;

// Status only moves upwards; the values have gaps, so don't use them as an index.
enum CommandBufferStatus : uint64_t
{
    CommandBufferStatusNotEnqueued = 0,
    CommandBufferStatusCommitted = 2,
    CommandBufferStatusCompleted = 4,
};

// Work encoded for the GPU. After commit the queue's worker thread runs it in order (load and
// store actions, resolves, blits, presents) and then calls the completed handlers there.
class CommandBuffer : public Object
{
public:
    using Handler = std::function<void(CommandBuffer&)>;
    // Weak, because the worker's pending list holds buffers; a strong pointer back would form a
    // cycle and keep the thread running after its queue is gone.
    explicit CommandBuffer(std::weak_ptr<QueueWorker> worker) : m_Worker(std::move(worker)) {}

    // Null while another encoder of this buffer is still open or after commit.
    RenderCommandEncoderRef RenderCommandEncoderWithDescriptor(const RenderPassDescriptor& descriptor);
    BlitCommandEncoderRef NewBlitCommandEncoder();
    void PresentDrawable(DrawableRef drawable);
    void AddCompletedHandler(Handler handler);
    void Commit();
    // Returns at once if the buffer was never committed. Must not be called from a completed
    // handler, since completion is set only after the handlers return.
    void WaitUntilCompleted();
    CommandBufferStatus GetStatus() const;

    // What was encoded, in order: render passes and blits interleaved as they were ended.
    struct Work
    {
        // At most one of the three is filled per entry; Execute looks at them in the order pass,
        // blits, present.
        std::shared_ptr<EncodedRenderPass> pass;
        std::vector<BlitCommand> blits;
        DrawableRef present;
    };
    const std::vector<Work>& GetEncodedWork() const { return m_Work; }
    // The render passes alone.
    std::vector<const EncodedRenderPass*> GetRenderPasses() const;
    size_t CountDrawables() const;

    // Run by the queue's worker (or by Commit when the queue is gone).
    void Execute();

private:
    friend class RenderCommandEncoder;
    friend class BlitCommandEncoder;
    void EndRenderPass(std::shared_ptr<EncodedRenderPass> pass);
    void EndBlits(const std::vector<BlitCommand>& commands);

    std::weak_ptr<QueueWorker> m_Worker;
    std::vector<Work> m_Work;
    std::vector<Handler> m_Handlers;
    bool m_EncoderOpen = false;
    // Guards m_Status and m_Handlers, which two threads touch; m_Work and m_EncoderOpen belong to
    // the encoding thread until Commit.
    mutable std::mutex m_Mutex;
    std::condition_variable m_Completed;
    CommandBufferStatus m_Status = CommandBufferStatusNotEnqueued;
};

// The queue's thread: runs committed command buffers one after another.
class QueueWorker
{
public:
    QueueWorker();
    ~QueueWorker();
    void Enqueue(CommandBufferRef buffer);

private:
    void Run();
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<CommandBufferRef> m_Pending;
    bool m_Stop = false;
    // Declared last: the thread starts in the constructor and uses the members above at once, so
    // they have to be built first.
    std::thread m_Thread;
};

class CommandQueue : public Object
{
public:
    CommandQueue() : m_Worker(std::make_shared<QueueWorker>()) {}
    CommandBufferRef NewCommandBuffer() { return MakeRef<CommandBuffer>(m_Worker); }

private:
    // The lasting owner of the worker: destroying the queue runs what is pending and joins the
    // thread.
    std::shared_ptr<QueueWorker> m_Worker;
};
using CommandQueueRef = Ref<CommandQueue>;
}
