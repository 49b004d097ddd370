/*
 * Records render passes, blits and presents into a command buffer and later replays them on the
 * CPU. An encoder collects commands, its EndEncoding appends them to m_Work, and Commit passes the
 * buffer to the queue's worker thread, whose loop calls Execute. Replay applies clears, resolves,
 * texture copies, mipmaps and presents, while draw commands just stay recorded. A buffer has at
 * most one open encoder, which has to be ended before Commit so that Execute reads a list that no
 * longer changes. m_Mutex guards the status and the handlers, not the work list.
 */
#include "Platform/Metal/Commands.h"
#include "Platform/Metal/Layer.h"
#include "Platform/Metal/PixelFormats.h"

namespace mtl
{
namespace
{
void Clear(const TextureRef& texture, uint64_t level, uint64_t slice, const ClearColor& color, double depth, uint32_t stencil)
{
    if (texture == nullptr)
        return;
    unsigned char pixel[16];
    if (!EncodeClearValue(texture->GetPixelFormat(), color, depth, stencil, pixel))
        return;
    // Only the first bytesPerBlock bytes of pixel make up the pattern: with a 4-byte format, Fill
    // gets the 16-byte array and the length 4.
    const size_t bytes = size_t(GetPixelFormatLayout(texture->GetPixelFormat()).bytesPerBlock);
    texture->Fill(level, slice, pixel, bytes);
}

// Clears come before resolves because a resolve reads what the clear has just written.
void RunPass(const EncodedRenderPass& pass)
{
    const RenderPassDescriptor& descriptor = pass.descriptor;
    for (const RenderPassColorAttachmentDescriptor& color : descriptor.colorAttachments)
    {
        if (color.texture != nullptr && color.loadAction == LoadActionClear)
            Clear(color.texture, color.level, color.slice, color.clearColor, 1.0, 0);
    }
    if (descriptor.depthAttachment.loadAction == LoadActionClear)
        Clear(descriptor.depthAttachment.texture, descriptor.depthAttachment.level, descriptor.depthAttachment.slice, {}, descriptor.depthAttachment.clearDepth, 0);
    if (descriptor.stencilAttachment.loadAction == LoadActionClear)
        Clear(descriptor.stencilAttachment.texture, descriptor.stencilAttachment.level, descriptor.stencilAttachment.slice, {}, 1.0,
              descriptor.stencilAttachment.clearStencil);
    // Draws are recorded, not rasterised; the store actions finish the pass.
    for (const RenderPassColorAttachmentDescriptor& color : descriptor.colorAttachments)
    {
        if (color.texture != nullptr && color.storeAction == StoreActionMultisampleResolve && color.resolveTexture != nullptr)
            color.texture->ResolveInto(*color.resolveTexture);
    }
}

// An alternative added to BlitCommand also needs a branch here, or it is skipped without notice.
void RunBlit(const BlitCommand& blitCommand)
{
    if (const auto* copy = std::get_if<blit::CopyTexture>(&blitCommand))
    {
        if (copy->source != nullptr && copy->destination != nullptr)
            copy->source->CopyRegionTo(*copy->destination, copy->sourceSlice, copy->sourceLevel, copy->sourceOrigin, copy->sourceSize,
                                       copy->destinationSlice, copy->destinationLevel, copy->destinationOrigin);
    }
    else if (const auto* mipmaps = std::get_if<blit::GenerateMipmaps>(&blitCommand))
    {
        if (mipmaps->texture != nullptr)
            mipmaps->texture->GenerateMipmaps();
    }
}
}

RenderCommandEncoder::RenderCommandEncoder(CommandBuffer& owner, const RenderPassDescriptor& descriptor)
    : m_Owner(owner)
    , m_Pass(std::make_shared<EncodedRenderPass>())
{
    m_Pass->descriptor = descriptor;
    m_Pass->commands.reserve(256);
}

void RenderCommandEncoder::EndEncoding()
{
    if (m_Ended)
        return;
    m_Ended = true;
    // Read at the end so that a label set during encoding is picked up.
    m_Pass->label = GetLabel();
    m_Owner.EndRenderPass(m_Pass);
}

void BlitCommandEncoder::CopyFromTexture(TextureRef source, uint64_t sourceSlice, uint64_t sourceLevel, Origin sourceOrigin, Size sourceSize,
                                         TextureRef destination, uint64_t destinationSlice, uint64_t destinationLevel, Origin destinationOrigin)
{
    if (!m_Ended)
        m_Commands.emplace_back(blit::CopyTexture{std::move(source), sourceSlice, sourceLevel, sourceOrigin, sourceSize, std::move(destination),
                                                  destinationSlice, destinationLevel, destinationOrigin});
}

void BlitCommandEncoder::GenerateMipmapsForTexture(TextureRef texture)
{
    if (!m_Ended)
        m_Commands.emplace_back(blit::GenerateMipmaps{std::move(texture)});
}

void BlitCommandEncoder::EndEncoding()
{
    if (m_Ended)
        return;
    m_Ended = true;
    m_Owner.EndBlits(m_Commands);
}

RenderCommandEncoderRef CommandBuffer::RenderCommandEncoderWithDescriptor(const RenderPassDescriptor& descriptor)
{
    if (m_EncoderOpen || GetStatus() != CommandBufferStatusNotEnqueued)
        return nullptr;
    // Stays set until EndEncoding reports back; until then both encoder factories return null.
    m_EncoderOpen = true;
    return MakeRef<RenderCommandEncoder>(*this, descriptor);
}

BlitCommandEncoderRef CommandBuffer::NewBlitCommandEncoder()
{
    if (m_EncoderOpen || GetStatus() != CommandBufferStatusNotEnqueued)
        return nullptr;
    m_EncoderOpen = true;
    return MakeRef<BlitCommandEncoder>(*this);
}

void CommandBuffer::EndRenderPass(std::shared_ptr<EncodedRenderPass> pass)
{
    m_EncoderOpen = false;
    m_Work.push_back({std::move(pass), {}, nullptr});
}

void CommandBuffer::EndBlits(const std::vector<BlitCommand>& commands)
{
    m_EncoderOpen = false;
    m_Work.push_back({nullptr, commands, nullptr});
}

void CommandBuffer::PresentDrawable(DrawableRef drawable)
{
    // Runs at its place in the list, so call it after ending the pass that fills the drawable:
    // pass at index 0, present at index 1.
    if (drawable != nullptr && GetStatus() == CommandBufferStatusNotEnqueued)
        m_Work.push_back({nullptr, {}, std::move(drawable)});
}

void CommandBuffer::AddCompletedHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handlers.push_back(std::move(handler));
}

// The pointers are borrowed from m_Work and stay valid only while the command buffer lives.
std::vector<const EncodedRenderPass*> CommandBuffer::GetRenderPasses() const
{
    std::vector<const EncodedRenderPass*> passes;
    for (const Work& work : m_Work)
        if (work.pass != nullptr)
            passes.push_back(work.pass.get());
    return passes;
}

size_t CommandBuffer::CountDrawables() const
{
    size_t count = 0;
    for (const Work& work : m_Work)
        count += work.present != nullptr ? 1 : 0;
    return count;
}

void CommandBuffer::Commit()
{
    {
        // Check and change share one lock, so of two concurrent commits only one goes on.
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Status != CommandBufferStatusNotEnqueued)
            return;
        m_Status = CommandBufferStatusCommitted;
    }
    // The reference given to the worker keeps this buffer alive if the caller drops its own.
    // Without a worker, Execute runs on the calling thread and Commit returns with the work
    // completed.
    if (std::shared_ptr<QueueWorker> worker = m_Worker.lock())
        worker->Enqueue(CommandBufferRef(this));
    else
        Execute();
}

void CommandBuffer::Execute()
{
    for (const Work& work : m_Work)
    {
        if (work.pass != nullptr)
            RunPass(*work.pass);
        for (const BlitCommand& command : work.blits)
            RunBlit(command);
        if (work.present != nullptr)
            work.present->Present();
    }
    std::vector<Handler> handlers;
    {
        // Taking the list out lets handlers run unlocked; a handler that calls GetStatus would
        // otherwise block on the mutex this thread already holds.
        std::lock_guard<std::mutex> lock(m_Mutex);
        handlers.swap(m_Handlers);
    }
    for (Handler& handler : handlers)
        handler(*this);
    {
        // Set after the handlers, so a waiter wakes only once they have returned, and a handler
        // still reads Committed.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Status = CommandBufferStatusCompleted;
    }
    m_Completed.notify_all();
}

void CommandBuffer::WaitUntilCompleted()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // An uncommitted buffer has nobody to complete it, so waiting would not end.
    if (m_Status == CommandBufferStatusNotEnqueued)
        return;
    m_Completed.wait(lock, [this] { return m_Status == CommandBufferStatusCompleted; });
}

CommandBufferStatus CommandBuffer::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Status;
}

QueueWorker::QueueWorker()
    : m_Thread([this] { Run(); })
{
}

QueueWorker::~QueueWorker()
{
    {
        // Changed under the lock so the worker cannot miss the wake-up between testing m_Stop and
        // going to sleep.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void QueueWorker::Enqueue(CommandBufferRef buffer)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Pending.push_back(std::move(buffer));
    }
    m_Wake.notify_one();
}

void QueueWorker::Run()
{
    for (;;)
    {
        // Scoped to one turn, so the reference is released before the thread sleeps again.
        CommandBufferRef buffer;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_Stop || !m_Pending.empty(); });
            // What was committed still runs before the thread ends.
            if (m_Pending.empty())
                return;
            buffer = std::move(m_Pending.front());
            m_Pending.pop_front();
        }
        // Outside the lock, so other threads and completed handlers can enqueue meanwhile.
        buffer->Execute();
    }
}
}
