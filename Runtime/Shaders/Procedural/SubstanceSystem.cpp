/*
 * Generates procedural textures on one worker thread and carries work between it and the engine's
 * main thread as small commands. Requests gather in m_QueueA; Update swaps them into m_QueueB when
 * the worker is idle, and the worker runs them and posts its answers to m_Results under the result
 * lock. A later Update runs those answers, which park finished images per material until
 * IntegrateWaitingOutputs uploads a limited number of materials and queues a fence. Both
 * directions go through ExecuteCommand, and atomic counters tell IsBusy whether anything is still
 * in flight. Engine handles live in reference-counted records whose last release goes back through
 * the service if it still exists.
 */
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"

namespace
{
SubstanceSystem* s_SubstanceSystem = nullptr;

constexpr uint64_t kBudget64MiB = 0x4000000;
// Image inputs are taken up to this edge; larger textures give the red image.
constexpr int kMaximumImageInputEdge = 8192;

// GenerateMaterial writes the image into the block with memcpy and ImageFromBlock reads it back,
// so a larger GeneratedImage would overrun the block; this stops the build instead.
static_assert(sizeof(GeneratedImage) <= sizeof(SubstanceCommand::block), "a generated image travels in a command's block");

// The copy is shallow: the result and the command's block hold the same pixel pointer, so just one
// of them may be freed or passed on.
GeneratedImage ImageFromBlock(const SubstanceCommand& command)
{
    GeneratedImage image;
    std::memcpy(&image, command.block, sizeof(image));
    return image;
}

// Commands and lists hold instance IDs rather than pointers because a material can be destroyed
// while its work is under way. A null result means it is gone, and callers have to handle that.
ProceduralMaterial* FindLiveMaterial(int32_t instanceID) { return ObjectCast<ProceduralMaterial>(FindInstanceIDInMap(instanceID)); }

// The worker gets its own copy of the material's data, so the main thread can go on editing the
// original. Whoever holds the copy last must end it with DeleteDataCopy, which uses the same
// memory label.
ProceduralMaterialData* NewDataCopy(const ProceduralMaterialData& data) { return ORLEN_NEW(ProceduralMaterialData, kMemSubstance)(data); }
void DeleteDataCopy(void* data) { ORLEN_DELETE(static_cast<ProceduralMaterialData*>(data), kMemSubstance); }

// Dispose uses this list to decide which pointers to delete as data copies. A new command type
// that carries a copy has to be added here, or its copy leaks when the queue is disposed of.
bool CarriesDataCopy(int32_t type)
{
    return type == kSubstanceCommandApplyIdleBudget || type == kSubstanceCommandGenerate || type == kSubstanceCommandRequestLink ||
           type == kSubstanceCommandLinkedGenerate || type == kSubstanceCommandApplyData;
}
} // namespace

// Failure is reported and returned as null instead of stopping the program, so the caller must
// check the result.
void* OnMalloc(size_t size, size_t alignment)
{
    void* block = MallocWithLabel(size, static_cast<int>(alignment), kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (block == nullptr)
        ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return block;
}

void GeneratedImage::Free()
{
    if (pixels != nullptr)
        ORLEN_FREE(kMemSubstance, pixels);
    // Clearing the pointer makes a second Free on the same object do nothing.
    // IntegrateWaitingOutputs relies on this when its last loop passes over entries that were
    // already freed.
    pixels = nullptr;
}

SubstanceSystem* GetSubstanceSystem() { return s_SubstanceSystem; }

SubstanceSystem* CreateSubstanceSystem()
{
    // A repeated call hands back the existing service instead of starting a second worker thread.
    if (s_SubstanceSystem == nullptr)
        s_SubstanceSystem = new SubstanceSystem();
    return s_SubstanceSystem;
}

void DestroySubstanceSystem()
{
    // Records released while the service goes away release their render handles themselves.
    SubstanceSystem* system = s_SubstanceSystem;
    // The pointer is cleared before the delete so that a handle record released during destruction
    // gets null from GetSubstanceSystem and does not call into a half-destroyed service.
    s_SubstanceSystem = nullptr;
    delete system;
}

// Command queues -------------------------------------------------------------------------------

SubstanceCommandQueue::~SubstanceCommandQueue()
{
    if (m_Commands != nullptr)
        ORLEN_FREE(m_Label, m_Commands);
}

// Capacity doubles from one, so five appends to a new queue allocate room for 1, 2, 4 and then 8
// commands. Growing moves the array, so a reference to an element does not survive an Append.
void SubstanceCommandQueue::Append(const SubstanceCommand& command)
{
    if (m_Count == m_Capacity)
    {
        const size_t capacity = std::max<size_t>(1, m_Capacity * 2);
        auto* grown = static_cast<SubstanceCommand*>(ORLEN_MALLOC(m_Label, capacity * sizeof(SubstanceCommand)));
        if (m_Count > 0)
            std::memcpy(static_cast<void*>(grown), m_Commands, m_Count * sizeof(SubstanceCommand));
        if (m_Commands != nullptr)
            ORLEN_FREE(m_Label, m_Commands);
        m_Commands = grown;
        m_Capacity = capacity;
    }
    m_Commands[m_Count++] = command;
}

// Runs the commands in the order they were added, including those added meanwhile, then empties
// the queue. Payloads are not freed here; each case in ExecuteCommand deals with its own.
void SubstanceCommandQueue::Execute(SubstanceSystem& system)
{
    // A command may append to this queue: the count is read again and the copy is taken first.
    for (size_t i = 0; i < m_Count; ++i)
    {
        const SubstanceCommand command = m_Commands[i];
        system.ExecuteCommand(command);
    }
    // An ordinary buffer is kept for the next round, while one that held an unusually long run of
    // commands is given back so a single burst does not pin its memory.
    const bool keep = m_Count <= SubstanceSystem::kKeptQueueCapacity;
    m_Count = 0;
    if (!keep)
    {
        ORLEN_FREE(m_Label, m_Commands);
        m_Commands = nullptr;
        m_Capacity = 0;
    }
}

// Exchanges the buffers without copying commands. The label moves with its buffer because the
// memory must be freed under the label it was allocated with.
void SubstanceCommandQueue::Swap(SubstanceCommandQueue& other)
{
    std::swap(m_Commands, other.m_Commands);
    std::swap(m_Label, other.m_Label);
    std::swap(m_Count, other.m_Count);
    std::swap(m_Capacity, other.m_Capacity);
}

// Drops commands without running them and frees what their pointers own. The payload's real type
// is known just from the command type, so each owning type needs its own branch. The array itself
// stays until the destructor.
void SubstanceCommandQueue::Dispose()
{
    for (size_t i = 0; i < m_Count; ++i)
    {
        const SubstanceCommand& command = m_Commands[i];
        if (CarriesDataCopy(command.type))
            DeleteDataCopy(command.pointer);
        else if (command.type == kSubstanceCommandReportError)
            delete static_cast<std::string*>(command.pointer);
        else if (command.type == kSubstanceCommandOutputReady)
            ImageFromBlock(command).Free();
        else if (command.type == kSubstanceCommandReleaseKitHandle)
            KitEngineRelease(static_cast<KitEngineHandle*>(command.pointer));
    }
    m_Count = 0;
}

// Handle records -------------------------------------------------------------------------------

SubstanceHandleRecord* SubstanceHandleRecord::Create()
{
    // The storage is allocated by hand for its 32-byte alignment and so that running out of memory
    // gives null. Release therefore has to call the destructor and free the block itself instead
    // of using delete.
    void* block = MallocWithLabel(sizeof(SubstanceHandleRecord), 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    return block != nullptr ? new (block) SubstanceHandleRecord() : nullptr;
}

// Drops one reference, and the caller that drops the last one tears the record down. After this
// call the caller must not touch the record again.
void SubstanceHandleRecord::Release()
{
    // fetch_sub returns the count from before the subtraction, so 1 means this was the last
    // reference; with 3 holders the first two calls see 3 and 2 and return here.
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr)
    {
        // The user list is dropped before the engine handle is released, because a later handle
        // could get the same address and would then inherit the old users.
        if (handle != nullptr)
            system->RemoveHandle(handle);
        // Must happen before the memory is freed; otherwise the next ActivateHandle would read a
        // dead record as the previous one.
        system->ClearActiveRecord(this);
    }
    if (handle != nullptr)
    {
        if (system != nullptr)
            system->ReleaseKitHandle(handle);
        else
            KitEngineRelease(handle);
    }
    // Data that belongs to a package is left to its owner; a block made by CopyLinkedData is the
    // record's own and ends here.
    if (!packageOwned && linkedData != nullptr)
        ORLEN_FREE(kMemSubstance, const_cast<uint8_t*>(linkedData));
    this->~SubstanceHandleRecord();
    ORLEN_FREE(kMemSubstance, this);
}

// Gives the record its own copy of the data and clears packageOwned so that Release frees it. When
// memory runs out it returns false and leaves the fields as they were.
bool SubstanceHandleRecord::CopyLinkedData(const uint8_t* data, uint32_t size)
{
    auto* copy = static_cast<uint8_t*>(MallocWithLabel(size, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy == nullptr)
        return false;
    std::memcpy(copy, data, size);
    linkedData = copy;
    linkedSize = size;
    packageOwned = false;
    return true;
}

// The service ---------------------------------------------------------------------------------

SubstanceSystem::SubstanceSystem()
{
    // The last member comes back as the user argument of the callbacks, which is how the static
    // OnKitOutput finds this object.
    m_EngineContext = KitEngineContext{&OnKitAllocate, &OnKitRelease, &OnKitOutput, this};
    // Generation starts enabled: the first hand-over carries the switch.
    AppendRequest(SubstanceCommand{kSubstanceCommandEnableGeneration});
    m_Thread.SetName("SubstanceGeneration");
    // The thread starts last, once the context is filled and the first request is queued. It then
    // sleeps until an Update hands over a batch.
    m_Thread.Run(&GenerationThreadEntry, this);
}

SubstanceSystem::~SubstanceSystem()
{
    // The flag is set before the signals so that a thread woken by one of them already sees it.
    // The worker may be asleep for a batch, for a texture conversion or for the result lock, hence
    // three semaphores.
    m_Quit.store(true);
    m_WakeSemaphore.Signal();
    m_ConversionSemaphore.Signal();
    m_ResultSemaphore.Signal();
    // The queues and image maps are used by the worker without a lock, so they can be emptied just
    // after it has ended.
    m_Thread.WaitForExit(true);
    m_QueueA.Dispose();
    m_QueueB.Dispose();
    m_Results.Dispose();
    // These copies were taken out of their commands by the link request case, so disposing of the
    // queues does not reach them.
    for (ProceduralMaterialData* data : m_PendingLinks)
        DeleteDataCopy(data);
    m_PendingLinks.clear();
    for (auto& [texture, image] : m_CurrentOutputs)
        image.Free();
    for (auto& [material, entries] : m_WaitingOutputs)
    {
        for (auto& [texture, image] : entries)
            image.Free();
    }
}

void* SubstanceSystem::GenerationThreadEntry(void* self)
{
    static_cast<SubstanceSystem*>(self)->GenerationLoop();
    return nullptr;
}

void SubstanceSystem::GenerationLoop()
{
    for (;;)
    {
        m_WakeSemaphore.WaitForSignal();
        if (m_Quit.load())
            return;
        // m_QueueB belongs to the worker while m_ThreadBusy is 1. The release store after the
        // batch pairs with the acquire in Update, so the main thread sees the emptied queue before
        // it swaps again.
        m_QueueB.Execute(*this);
        m_ThreadBusy.store(0, std::memory_order_release);
    }
}

// m_QueueA has no lock, so requests must come from the thread that calls Update. The count rises
// here and falls at the end of ExecuteCommand, so a command counts as pending while it waits and
// while it runs.
void SubstanceSystem::AppendRequest(const SubstanceCommand& command)
{
    m_PendingCommands.fetch_add(1);
    m_QueueA.Append(command);
}

// Sleeps instead of spinning while Update holds the lock. The second try after raising the waiter
// flag closes a gap: if the holder let go before the flag was up, it saw no waiter and sent no
// signal, and sleeping then could last forever.
void SubstanceSystem::LockResults()
{
    for (;;)
    {
        int32_t expected = 0;
        if (m_ResultLock.compare_exchange_strong(expected, 1, std::memory_order_acquire))
            return;
        m_ResultWaiter.store(1);
        // The holder may have let go between the two tries: a signal left over is harmless.
        expected = 0;
        if (m_ResultLock.compare_exchange_strong(expected, 1, std::memory_order_acquire))
            return;
        m_ResultSemaphore.WaitForSignal();
    }
}

// The caller must hold the result lock. Several posts under one lock are seen together by the next
// Update.
void SubstanceSystem::PostResult(const SubstanceCommand& command)
{
    m_PendingCommands.fetch_add(1);
    m_Results.Append(command);
}

// Parked images and fences have counters of their own because the command that created them may
// already be finished and no longer counted.
bool SubstanceSystem::IsBusy() const
{
    // A link request counted but not yet followed by its command 3 (the next Update appends it)
    // is work too: its command 8 may already have run, leaving the material in the pending-link
    // list with no command counted.
    return m_PendingCommands.load() > 0 || m_WaitingOutputCount.load() > 0 || m_OutstandingFences.load() > 0 || m_LinkRequests.load() > 0;
}

// Drives the service and has to be called regularly. Results run before the hand-over so that
// requests they append, such as a generation following a link, can leave with the same batch.
void SubstanceSystem::Update(bool skipAnimation)
{
    // The counter is emptied in one step, so five link requests lead to one link command. It is
    // appended after the requests themselves, and the worker has therefore collected them all when
    // it links.
    if (m_LinkRequests.exchange(0) > 0)
        AppendRequest(SubstanceCommand{kSubstanceCommandLinkPending});

    int32_t free = 0;
    // A single try, not a wait: when the worker is posting, the results stay for a later Update
    // and the frame is not held up.
    if (m_ResultLock.compare_exchange_strong(free, 1, std::memory_order_acquire))
    {
        m_Results.Execute(*this);
        m_ResultLock.store(0, std::memory_order_release);
        int32_t waiting = 1;
        if (m_ResultWaiter.compare_exchange_strong(waiting, 0))
            m_ResultSemaphore.Signal();
    }

    int32_t idle = 0;
    // The empty check comes first so that the busy flag is not taken without a batch to clear it.
    // While the worker is busy, requests keep gathering in m_QueueA.
    if (!m_QueueA.IsEmpty() && m_ThreadBusy.compare_exchange_strong(idle, 1, std::memory_order_acq_rel))
    {
        m_QueueA.Swap(m_QueueB);
        m_WakeSemaphore.Signal();
    }

    ConvertPendingTextureInput();

    // Animation is held back while WaitForPendingWork runs, so the wait does not also advance
    // animated materials.
    if (!m_Waiting && !skipAnimation && IsPlaying())
        RunAnimations();

    IntegrateWaitingOutputs();
}

void SubstanceSystem::RunAnimations()
{
    const TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
    for (size_t i = 0; i < m_AnimatedMaterials.size();)
    {
        ProceduralMaterial* material = FindLiveMaterial(m_AnimatedMaterials[i]);
        if (material == nullptr)
        {
            // Erasing moves the next ID into place i, so the index stays put; advancing it would
            // skip that material for this round.
            m_AnimatedMaterials.erase(m_AnimatedMaterials.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        material->UpdateAnimation(now);
        ++i;
    }
}

// Uploads finished images in portions to spread the cost over several updates. The limit counts
// materials, not images, so a material with eight textures uses one step and its textures change
// together.
void SubstanceSystem::IntegrateWaitingOutputs()
{
    size_t handled = 0;
    for (auto it = m_WaitingOutputs.begin(); it != m_WaitingOutputs.end() && handled < kMaxIntegratedMaterialsPerUpdate; ++handled)
    {
        std::vector<std::pair<int32_t, GeneratedImage>>& entries = it->second;
        ProceduralMaterial* material = FindLiveMaterial(it->first);
        if (material != nullptr)
        {
            for (auto& [textureID, image] : entries)
            {
                if (ProceduralTexture* texture = ObjectCast<ProceduralTexture>(FindInstanceIDInMap(textureID)))
                    texture->UploadGeneratedImage(image);
                else
                    image.Free();
                // Lowered image by image here and by the whole list in the branch for a dead
                // material. Both must match the one added for every stored image, or IsBusy would
                // never settle.
                m_WaitingOutputCount.fetch_sub(1);
            }
            ProceduralMaterialData& data = material->GetData();
            if ((data.flags & kProceduralFlagLinkedInBatch) != 0)
            {
                data.flags &= ~kProceduralFlagLinkedInBatch;
                if (data.record != nullptr)
                    data.record->pendingOutputs.fetch_sub(1);
            }
            // Called once per integrated material, not once per image; a generation without images
            // reaches the same call through the NothingGenerated command.
            material->LowerGenerationRequests();
        }
        else
        {
            m_WaitingOutputCount.fetch_sub(static_cast<int32_t>(entries.size()));
        }
        for (auto& [textureID, image] : entries)
            image.Free();
        it = m_WaitingOutputs.erase(it);
    }
    // Once the last waiting image is handled, a fence goes to the worker, which waits until the
    // device reaches it. The fence counter rises before the request is queued and keeps IsBusy
    // true until that wait is over.
    if (handled > 0 && m_WaitingOutputCount.load() == 0)
    {
        m_OutstandingFences.fetch_add(1);
        GfxDevice* device = GetGfxDeviceUnchecked();
        SubstanceCommand fence{kSubstanceCommandWaitFence};
        fence.block[0] = device != nullptr ? device->InsertCPUFence() : 0;
        AppendRequest(fence);
    }
}

// Runs on the worker for requests and on the main thread for results. A case that receives an
// owning pointer must free it or pass it on, since the queue forgets it afterwards.
void SubstanceSystem::ExecuteCommand(const SubstanceCommand& command)
{
    switch (command.type)
    {
        case kSubstanceCommandAddHandleUser:
            AddHandleUser(static_cast<KitEngineHandle*>(command.pointer), command.a);
            break;
        case kSubstanceCommandApplyIdleBudget:
        {
            auto* data = static_cast<ProceduralMaterialData*>(command.pointer);
            if (data->record != nullptr && data->record->handle != nullptr)
                ApplyMemoryBudget(*data->record, false, false);
            DeleteDataCopy(data);
            break;
        }
        case kSubstanceCommandReportError:
        {
            auto* message = static_cast<std::string*>(command.pointer);
            LogError(command.a, static_cast<uint32_t>(command.b), message->c_str());
            delete message;
            break;
        }
        case kSubstanceCommandLinkPending:
            LinkPendingMaterials();
            break;
        case kSubstanceCommandEnableGeneration:
            // Set when the worker runs the first batch; until then GenerateMaterial discards what
            // it is given.
            m_GenerationEnabled.store(1);
            break;
        case kSubstanceCommandGenerate:
            GenerateMaterial(static_cast<ProceduralMaterialData*>(command.pointer));
            break;
        case kSubstanceCommandGenerateAfterLink:
            if (ProceduralMaterial* material = FindLiveMaterial(command.a))
                QueueGeneration(*material, true);
            break;
        case kSubstanceCommandRequestLink:
            // Ownership moves from the command to m_PendingLinks, where the copy stays until the
            // link command handles the whole list at once.
            m_PendingLinks.push_back(static_cast<ProceduralMaterialData*>(command.pointer));
            m_PendingLinkCount.store(static_cast<int32_t>(m_PendingLinks.size()));
            break;
        case kSubstanceCommandLinkedGenerate:
        {
            // The ID is read first because ApplyLinkResult deletes the data. The material is then
            // looked up again and asked to generate with its freshly linked data.
            const int32_t materialID = static_cast<ProceduralMaterialData*>(command.pointer)->instanceID;
            ApplyLinkResult(static_cast<ProceduralMaterialData*>(command.pointer));
            if (ProceduralMaterial* material = FindLiveMaterial(materialID))
                QueueGeneration(*material, false);
            break;
        }
        case kSubstanceCommandReleaseKitHandle:
            KitEngineRelease(static_cast<KitEngineHandle*>(command.pointer));
            break;
        case kSubstanceCommandApplyData:
            ApplyLinkResult(static_cast<ProceduralMaterialData*>(command.pointer));
            break;
        case kSubstanceCommandOutputReady:
            // The list takes over the pixels. Images for the same material gather under one key,
            // with a as the material and b as the texture.
            m_WaitingOutputs[command.a].emplace_back(command.b, ImageFromBlock(command));
            m_WaitingOutputCount.fetch_add(1);
            break;
        case kSubstanceCommandWaitFence:
            if (GfxDevice* device = GetGfxDeviceUnchecked())
                device->WaitOnCPUFence(command.block[0]);
            m_OutstandingFences.fetch_sub(1);
            break;
        case kSubstanceCommandNothingGenerated:
            if (ProceduralMaterial* material = FindLiveMaterial(command.a))
                material->LowerGenerationRequests();
            break;
        default:
            break;
    }
    // Lowered last, so follow-up work has been counted before this command stops counting and
    // IsBusy does not see a false zero in between.
    m_PendingCommands.fetch_sub(1);
}

// A material that has been destroyed is reported as INVALID and without an object to point at.
void SubstanceSystem::LogError(int32_t materialID, uint32_t code, const char* message)
{
    ProceduralMaterial* material = FindLiveMaterial(materialID);
    ErrorStringObject(Format("%s Material(%s) Error Code (%u)", message, material != nullptr ? material->GetName() : "INVALID", code),
                      material != nullptr ? materialID : 0);
}

void SubstanceSystem::ReportError(const char* message, int32_t materialID, uint32_t code)
{
    // On the main thread the message is logged at once. Posting it could also block for good,
    // because Update holds the result lock while it runs results.
    if (CurrentThreadIsMainThread())
    {
        LogError(materialID, code, message);
        return;
    }
    SubstanceCommand report{kSubstanceCommandReportError};
    // The text is copied to the heap because the caller's buffer may be gone when the result runs;
    // the ReportError case deletes it.
    report.pointer = new std::string(message);
    report.a = materialID;
    // The code travels as a signed number and is cast back before logging, so 4294967295 is stored
    // as -1 and printed as 4294967295 again.
    report.b = static_cast<int32_t>(code);
    LockResults();
    PostResult(report);
    UnlockResults();
}

// Looks just at m_QueueA, so a request already handed to the worker is not found and a new one may
// be queued behind it. The type must be one that carries a data copy, since the pointer is read as
// such.
bool SubstanceSystem::RequestQueued(int32_t type, int32_t materialID) const
{
    for (size_t i = 0; i < m_QueueA.GetCount(); ++i)
    {
        const SubstanceCommand& command = m_QueueA[i];
        if (command.type == type && static_cast<const ProceduralMaterialData*>(command.pointer)->instanceID == materialID)
            return true;
    }
    return false;
}

// Either queues a generation or, with releaseBudget, puts the handle back on its idle budget. A
// material without a handle record is sent to be linked first, and the link result leads back
// here.
void SubstanceSystem::QueueGeneration(ProceduralMaterial& material, bool releaseBudget)
{
    ProceduralMaterialData& data = material.GetData();
    if ((data.flags & kProceduralFlagLinkFailed) != 0)
        return;
    if (data.record == nullptr)
    {
        // The flag must be set before QueueLink copies the data, because LinkPendingMaterials
        // reads it from that copy to decide whether to generate in play mode.
        if (IsPlaying() && !GeneratesAtLoad(data.loadingBehavior))
            data.flags |= kProceduralFlagGenerationRequested;
        QueueLink(material);
        return;
    }
    if (!releaseBudget)
    {
        if (RequestQueued(kSubstanceCommandGenerate, material.GetInstanceID()))
        {
            // The request already in the queue will lower the count for itself, so the duplicate
            // takes its own share back here.
            material.LowerGenerationRequests();
            return;
        }
        AppendRequest(SubstanceCommand{kSubstanceCommandGenerate, NewDataCopy(data)});
        return;
    }
    // Materials that share the handle drop their converted input images too. GetHandleUsers
    // returns a copy, so no lock is held while they are cleared.
    for (int32_t user : GetHandleUsers(data.record->handle))
    {
        if (ProceduralMaterial* sharing = FindLiveMaterial(user))
        {
            for (ProceduralImageInput& image : sharing->GetData().imageInputs)
                image.Clear();
        }
    }
    // Done separately because this material may not be in the user list yet: it is added by a
    // command that the worker still has to run.
    for (ProceduralImageInput& image : data.imageInputs)
        image.Clear();
    // One idle command per record is enough, whichever of its materials asked, so the comparison
    // is on the record and not on the material.
    for (size_t i = 0; i < m_QueueA.GetCount(); ++i)
    {
        const SubstanceCommand& command = m_QueueA[i];
        if (command.type == kSubstanceCommandApplyIdleBudget && static_cast<const ProceduralMaterialData*>(command.pointer)->record == data.record)
            return;
    }
    AppendRequest(SubstanceCommand{kSubstanceCommandApplyIdleBudget, NewDataCopy(data)});
}

void SubstanceSystem::QueueLink(ProceduralMaterial& material)
{
    ProceduralMaterialData& data = material.GetData();
    if ((data.flags & kProceduralFlagLinkFailed) != 0 || data.record != nullptr)
        return;
    // A baked material is never linked (PackSubstances skips it): its request would come back
    // without a handle record and be queued again, a round that never ends.
    if (data.loadingBehavior == kProceduralLoadingBaked)
        return;
    if (RequestQueued(kSubstanceCommandRequestLink, material.GetInstanceID()))
        return;
    AppendRequest(SubstanceCommand{kSubstanceCommandRequestLink, NewDataCopy(data)});
    // Raised after the request is in the queue; the next Update turns it into a link command that
    // sits behind the request.
    m_LinkRequests.fetch_add(1);
}

void SubstanceSystem::RegisterAnimatedMaterial(ProceduralMaterial& material)
{
    if ((material.GetData().flags & kProceduralFlagAnimated) == 0)
        return;
    const int32_t id = material.GetInstanceID();
    // An ID is listed once, so registering twice does not animate a material twice per update.
    // Dead IDs are removed by RunAnimations.
    if (std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), id) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(id);
}

// The worker may be using the engine while it is busy, so a release from the main thread is queued
// behind its batch. On the worker itself, or while it is idle, the handle is released at once.
void SubstanceSystem::ReleaseKitHandle(KitEngineHandle* handle)
{
    if (CurrentThreadIsMainThread() && m_ThreadBusy.load() > 0)
        AppendRequest(SubstanceCommand{kSubstanceCommandReleaseKitHandle, handle});
    else
        KitEngineRelease(handle);
}

// Levels 0, 1 and 2 give 64, 128 and 256 MiB, and a negative level counts as 0. The values 0 and 1
// returned for higher levels are not sizes in the same sense; ApplyMemoryBudget replaces 1 for an
// active handle.
uint64_t SubstanceSystem::GetSubstanceMemoryBudget(int32_t level)
{
    switch (level)
    {
        case 0: return kBudget64MiB;
        case 1: return kBudget64MiB * 2;
        case 2: return kBudget64MiB * 4;
        case 3: return 0;
        default: return level < 0 ? kBudget64MiB : 1;
    }
}

// Sends processing units and memory budget to the engine in one call. Active handles use
// budgetLevel and others idleBudgetLevel. Failures are logged and do not stop the caller.
void SubstanceSystem::ApplyMemoryBudget(SubstanceHandleRecord& record, bool active, bool raiseLevel)
{
    SubstanceHardResources resources{};
    // With 8 processors and m_ProcessingUnits at 2, units 0 to 3 are used and the rest skipped; at
    // 1 just unit 0 is used. The lower bound keeps one unit on a single-processor machine, where 1
    // / 2 gives 0.
    const int half = std::max(1, GetProcessorCount() / 2);
    for (int unit = 0; unit < kKitProcessingUnitSlots; ++unit)
    {
        const bool skip = (m_ProcessingUnits == 1 && unit > 0) || (m_ProcessingUnits == 2 && unit >= half);
        resources.SetProcessingUnit(unit, skip ? kKitSkipProcessingUnit : kKitUseProcessingUnit);
    }
    // Raised before the budget is read, so an active handle going from level 0 to 1 asks for 128
    // MiB in this same call.
    if (raiseLevel)
        ++record.budgetLevel;
    uint64_t budget = GetSubstanceMemoryBudget(active ? record.budgetLevel : record.idleBudgetLevel);
    if (active && budget == 1)
        budget = kBudget64MiB;
    resources.SetMemoryBudget(budget);
    if (KitEngineSetResources(record.handle, 0, &resources, nullptr, 0) != kKitOK)
        ErrorString("Failed to set substance memory budget");
    // The render call follows the new setting so that the engine takes it up. It is left out when
    // the level is being raised.
    if (!raiseLevel && KitEngineRender(record.handle, 0) != kKitOK)
        ErrorString("Failed to update substance memory budget");
}

// Keeps one handle on the active budget at a time. The previous one drops to its idle budget
// first, unless both records share a handle, which would then be lowered just to be raised again.
void SubstanceSystem::ActivateHandle(SubstanceHandleRecord* record)
{
    SubstanceHandleRecord* previous = m_ActiveRecord.exchange(nullptr);
    if (previous != nullptr && previous->handle != record->handle)
        ApplyMemoryBudget(*previous, false, false);
    ApplyMemoryBudget(*record, true, false);
    m_ActiveRecord.store(record);
}

void SubstanceSystem::ClearActiveRecord(SubstanceHandleRecord* record)
{
    // Clears the pointer just when it still names this record; if another record has become active
    // meanwhile, the exchange fails and leaves it alone.
    SubstanceHandleRecord* expected = record;
    m_ActiveRecord.compare_exchange_strong(expected, nullptr);
}

// The lock is needed because the worker adds users while the main thread reads them in
// QueueGeneration. The set ignores a material that is added twice.
void SubstanceSystem::AddHandleUser(KitEngineHandle* handle, int32_t materialID)
{
    MutexGuard guard(m_HandleUsersLock);
    m_HandleUsers[handle].insert(materialID);
}

void SubstanceSystem::RemoveHandleUser(KitEngineHandle* handle, int32_t materialID)
{
    MutexGuard guard(m_HandleUsersLock);
    const auto found = m_HandleUsers.find(handle);
    if (found != m_HandleUsers.end())
        found->second.erase(materialID);
}

void SubstanceSystem::RemoveHandle(KitEngineHandle* handle)
{
    MutexGuard guard(m_HandleUsersLock);
    m_HandleUsers.erase(handle);
}

std::set<int32_t> SubstanceSystem::GetHandleUsers(KitEngineHandle* handle) const
{
    MutexGuard guard(m_HandleUsersLock);
    const auto found = m_HandleUsers.find(handle);
    // Returns a copy, so the caller can walk it after the lock is released; an unknown handle
    // gives an empty set.
    return found != m_HandleUsers.end() ? found->second : std::set<int32_t>();
}

// Takes over the images and replaces any already held for the same texture. GenerateMaterial
// empties m_CurrentOutputs at its start, so images have to be adopted after that point to be
// posted with the result.
void SubstanceSystem::AdoptCachedImages(std::map<int32_t, GeneratedImage>& images)
{
    for (auto& [texture, image] : images)
    {
        GeneratedImage& slot = m_CurrentOutputs[texture];
        slot.Free();
        slot = image;
    }
    // The pixels now belong to m_CurrentOutputs; entries left here would be second owners of the
    // same memory.
    images.clear();
}

// Takes ownership of data: it is deleted if generation is off and otherwise handed to the main
// thread with the results.
void SubstanceSystem::GenerateMaterial(ProceduralMaterialData* data)
{
    if (m_GenerationEnabled.load() == 0)
    {
        DeleteDataCopy(data);
        return;
    }
    m_CurrentGeneration = data;
    for (auto& [texture, image] : m_CurrentOutputs)
        image.Free();
    m_CurrentOutputs.clear();
    const bool produced = GenerateOutputs(*data, m_CurrentOutputs);
    const int32_t materialID = data->instanceID;
    // The whole answer is posted under one lock, data first. A material with three textures gives
    // four commands, and Update sees none or all of them, so the new data is in place before its
    // images are parked.
    LockResults();
    PostResult(SubstanceCommand{kSubstanceCommandApplyData, data});
    if (produced && !m_CurrentOutputs.empty())
    {
        for (const auto& [texture, image] : m_CurrentOutputs)
        {
            SubstanceCommand output{kSubstanceCommandOutputReady};
            output.a = materialID;
            output.b = texture;
            std::memcpy(output.block, &image, sizeof(image));
            PostResult(output);
        }
    }
    else
    {
        // With no image to integrate, nothing else would lower the material's request count, so
        // this command does it.
        SubstanceCommand nothing{kSubstanceCommandNothingGenerated};
        nothing.a = materialID;
        PostResult(nothing);
        for (auto& [texture, image] : m_CurrentOutputs)
            image.Free();
    }
    UnlockResults();
    // The pixels were passed to the posted commands or freed above, so the entries are dropped
    // without freeing them.
    m_CurrentOutputs.clear();
    m_CurrentGeneration = nullptr;
}

// Links the collected materials as one batch and then returns each data copy to the main thread,
// either just to be applied or to be applied and followed by a generation.
void SubstanceSystem::LinkPendingMaterials()
{
    if (!m_PendingLinks.empty())
        PackSubstances(m_PendingLinks);
    bool generateAfterLink = false;
    int32_t lastMaterialID = 0;
    for (ProceduralMaterialData* data : m_PendingLinks)
    {
        // An entry the link left without a handle record has nothing to generate: command 9
        // would only queue its link again.
        const bool skipGeneration = (data->flags & kProceduralFlagLinkFailed) != 0 || data->record == nullptr ||
                                    (IsPlaying() && (data->flags & kProceduralFlagGenerationRequested) == 0 && !GeneratesAtLoad(data->loadingBehavior));
        // Everything needed from data is read before it is posted, because the main thread may
        // delete it as soon as the lock is released.
        lastMaterialID = data->instanceID;
        if (!skipGeneration && GeneratesAtLoad(data->loadingBehavior))
            generateAfterLink = true;
        LockResults();
        PostResult(SubstanceCommand{skipGeneration ? kSubstanceCommandApplyData : kSubstanceCommandLinkedGenerate, data});
        UnlockResults();
    }
    // One command serves the whole batch. It is posted after the individual results, so it runs
    // once they have been applied.
    if (generateAfterLink)
    {
        SubstanceCommand generate{kSubstanceCommandGenerateAfterLink};
        generate.a = lastMaterialID;
        LockResults();
        PostResult(generate);
        UnlockResults();
    }
    // The posted commands own the copies now, so the pointers are dropped without deleting them.
    m_PendingLinks.clear();
    m_PendingLinkCount.store(0);
}

// Merges the worker's copy into the live material, if there still is one, and deletes the copy in
// either case.
void SubstanceSystem::ApplyLinkResult(ProceduralMaterialData* data)
{
    if (ProceduralMaterial* material = FindLiveMaterial(data->instanceID))
    {
        ProceduralMaterialData& own = material->GetData();
        // Compared before CopyFrom, while the material still has its old record; afterwards a new
        // link could not be told from an old one.
        const bool newlyLinked = data->record != nullptr && own.record != data->record;
        // Input values may have been changed while the worker held its copy. They are saved here
        // and put back after the copy, so an older value does not win.
        const std::vector<SubstanceInput> previous = own.inputs;
        own.CopyFrom(*data);
        material->RestoreInputValues(previous);
        std::vector<PPtr<ProceduralTexture>>& textures = material->GetTextures();
        // The two lists are matched by position, and the loop stops at the shorter one.
        for (size_t i = 0; i < textures.size() && i < own.outputs.size(); ++i)
        {
            if (ProceduralTexture* texture = textures[i])
            {
                texture->SetOutputRecord(own.outputs[i]);
                if (texture->GetDataWidth() != 0)
                    own.outputs[i].generatedBefore = 1;
            }
        }
        if (newlyLinked && own.record->handle != nullptr)
            AppendRequest(SubstanceCommand{kSubstanceCommandAddHandleUser, own.record->handle, material->GetInstanceID()});
    }
    DeleteDataCopy(data);
}

// Blocks the caller until the main thread has converted the texture, so it must not be called on
// the thread that runs Update. The target has to stay alive during the wait, and one request fits
// at a time.
bool SubstanceSystem::RequestTextureInput(int32_t materialID, int32_t textureInstanceID, ProceduralImageInput& target)
{
    if (m_Quit.load())
        return false;
    m_ConversionMaterialID = materialID;
    m_ConversionTexture = PPtr<Texture2D>(textureInstanceID);
    m_ConversionTarget = &target;
    // The release store comes after the other conversion fields are written. The main thread takes
    // the flag with acquire and so sees the complete request.
    m_ConversionRequested.store(1, std::memory_order_release);
    m_ConversionSemaphore.WaitForSignal();
    // The destructor also signals this semaphore, so waking up does not prove that a conversion
    // took place.
    return !m_Quit.load() && target.HasImage();
}

void SubstanceSystem::ConvertPendingTextureInput()
{
    int32_t requested = 1;
    // Taking the flag from 1 to 0 claims the request, so it is answered once and an Update without
    // a request returns here.
    if (!m_ConversionRequested.compare_exchange_strong(requested, 0, std::memory_order_acq_rel))
        return;
    ProceduralImageInput& target = *m_ConversionTarget;
    Texture2D* texture = m_ConversionTexture.Resolve();
    bool extracted = false;
    if (texture != nullptr)
    {
        const int width = texture->GetDataWidth();
        const int height = texture->GetDataHeight();
        const bool keepsPixels = texture->GetTextureData() != nullptr;
        // The image is made at the texture's size and checked against it before the kit sees it.
        if (keepsPixels && width > 0 && height > 0 && width <= kMaximumImageInputEdge && height <= kMaximumImageInputEdge)
        {
            target.width = width;
            target.height = height;
            // Four bytes per pixel: a 256 by 128 texture needs 131072 bytes in rows of 1024. The
            // product is formed in size_t, and the view below points into this buffer, so it must
            // not be resized while the view is in use.
            target.pixels.assign(size_t(width) * size_t(height) * 4, 0);
            ImageReference view(width, height, width * 4, kTextureFormatRGBA32, target.pixels.data());
            extracted = view.IsValid() && texture->ExtractImage(view, 0);
            if (extracted)
                FlipImageY(view);
        }
        if (!extracted)
        {
            ProceduralMaterial* material = FindLiveMaterial(m_ConversionMaterialID);
            const char* name = material != nullptr ? material->GetName() : "";
            if (!keepsPixels)
                ErrorStringObject(Format("ProceduralMaterial(%s): Unexpected error (Texture input is not in RAM), try a reimport", name),
                                  texture->GetInstanceID());
            else
                ErrorStringObject(Format("ProceduralMaterial(%s): Texture input is compressed in undecompressable format, you should switch "
                                         "it to RAW, then reimport the material",
                                         name),
                                  texture->GetInstanceID());
        }
    }
    // The waiting generation still gets an image: a buffer that is already there is painted red at
    // its size, otherwise a single red pixel is made. A texture that no longer exists comes here
    // without an error message.
    if (!extracted)
    {
        if (!target.HasImage())
        {
            target.width = target.height = 1;
            target.pixels.assign(4, 0);
        }
        ImageReference view(target.width, target.height, target.width * 4, kTextureFormatRGBA32, target.pixels.data());
        const uint8_t red[4] = {255, 0, 0, 255};
        ClearImage(view, red, 3);
    }
    target.textureInstanceID = m_ConversionTexture.GetInstanceID();
    // Signalled last, because from here on the waiting thread may read the target.
    m_ConversionSemaphore.Signal();
}

// Polls until nothing is in flight. On the main thread it has to call Update itself, since
// results, uploads and texture conversions happen there and the worker may be waiting for one. On
// another thread it relies on the main thread to keep updating.
void SubstanceSystem::WaitForPendingWork(SubstanceWaitProgress* progress)
{
    m_Waiting = true;
    float n = static_cast<float>(m_PendingLinkCount.load());
    if (progress != nullptr)
        progress->total += n;
    while (IsBusy())
    {
        if (CurrentThreadIsMainThread())
            Update(false);
        const float current = static_cast<float>(m_PendingLinkCount.load());
        if (progress != nullptr)
        {
            // Progress grows by the links finished since the last pass. With 4 pending at the
            // start and 1 now, done becomes 3 of 4 and a scale of 1 reports 0.75. A total of zero
            // reports 1 instead of dividing by it.
            progress->done = std::min(progress->done + n - current, progress->total);
            if (progress->output != nullptr)
                *progress->output = progress->total == 0.0f ? 1.0f : progress->done * progress->scale / progress->total;
        }
        n = current;
        Thread::Sleep(0.001);
    }
    m_Waiting = false;
}

// The engine's memory comes from the same label that OnKitRelease and GeneratedImage::Free use,
// which is why output pixels can be kept and freed later without copying them.
void* SubstanceSystem::OnKitAllocate(size_t size, size_t alignment, void*) { return OnMalloc(size, alignment); }

void SubstanceSystem::OnKitRelease(void* block, void*) { ORLEN_FREE(kMemSubstance, block); }

// Called by the engine with a finished output. The pixels are taken over, not copied, and filed
// under the texture that m_OutputLookup gives for the output.
void SubstanceSystem::OnKitOutput(KitEngineHandle*, uint32_t outputUID, const KitOutputImage& image, void* user)
{
    auto& system = *static_cast<SubstanceSystem*>(user);
    const auto found = system.m_OutputLookup.find(outputUID);
    if (found == system.m_OutputLookup.end())
    {
        // An output that no texture asked for still arrives with its own memory, which would leak
        // if it were not freed here.
        ORLEN_FREE(kMemSubstance, image.pixels);
        return;
    }
    GeneratedImage generated;
    generated.pixels = static_cast<uint8_t*>(image.pixels);
    generated.width = image.width;
    generated.height = image.height;
    generated.mipCount = image.mipCount;
    GeneratedImage& slot = system.m_CurrentOutputs[found->second.textureInstanceID];
    // If the same texture is delivered twice, the later image replaces the earlier one, whose
    // pixels are freed first.
    slot.Free();
    slot = generated;
}
