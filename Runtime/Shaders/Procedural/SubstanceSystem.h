#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Platform/ProceduralKit/SubstanceKit.h"
#include "Platform/Shell/Semaphore.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterialData.h"

class ProceduralMaterial;
class Texture2D;

// One request or result between the main thread and the generation thread: its type, then a
// pointer, or two integers and a block of four words.
struct SubstanceCommand
{
    int32_t type = 0;
    void* pointer = nullptr;
    int32_t a = 0;
    int32_t b = 0;
    uint32_t block[4] = {0, 0, 0, 0};
};

enum SubstanceCommandType : int32_t
{
    kSubstanceCommandAddHandleUser = 0,      // R: render handle, material ID
    kSubstanceCommandApplyIdleBudget = 1,    // R: data copy
    kSubstanceCommandReportError = 2,        // S: material ID, code, message
    kSubstanceCommandLinkPending = 3,        // R
    kSubstanceCommandNothing = 4,            // any
    kSubstanceCommandEnableGeneration = 5,   // R
    kSubstanceCommandGenerate = 6,           // R: data copy
    kSubstanceCommandGenerateAfterLink = 7,  // S: material ID
    kSubstanceCommandRequestLink = 8,        // R: data copy
    kSubstanceCommandLinkedGenerate = 9,     // S: data copy
    kSubstanceCommandReleaseKitHandle = 10,  // R: render handle
    kSubstanceCommandApplyData = 11,         // S: data copy
    kSubstanceCommandOutputReady = 12,       // S: material ID, texture ID, GeneratedImage
    kSubstanceCommandWaitFence = 13,         // R: fence
    kSubstanceCommandNothingGenerated = 14,  // S: material ID
};

class SubstanceSystem;

// A growable array of commands under the Substance label. Storage grows to twice its capacity
// (at least 1); after a run a queue of at most 32 commands keeps it, a longer one frees it.
class SubstanceCommandQueue
{
public:
    SubstanceCommandQueue() = default;
    ~SubstanceCommandQueue();
    SubstanceCommandQueue(const SubstanceCommandQueue&) = delete;
    SubstanceCommandQueue& operator=(const SubstanceCommandQueue&) = delete;

    void Append(const SubstanceCommand& command);
    // Runs the commands in order, new ones appended meanwhile included.
    void Execute(SubstanceSystem& system);
    void Swap(SubstanceCommandQueue& other);
    bool IsEmpty() const { return m_Count == 0; }
    size_t GetCount() const { return m_Count; }
    size_t GetCapacity() const { return m_Capacity; }
    const SubstanceCommand& operator[](size_t index) const { return m_Commands[index]; }
    // Frees what the commands own without running them (shutdown).
    void Dispose();

private:
    SubstanceCommand* m_Commands = nullptr;
    MemoryLabel m_Label = kMemSubstance;
    size_t m_Count = 0;
    size_t m_Capacity = 0;
};

// The linked data and render handle that every material linked in one batch shares.
class SubstanceHandleRecord
{
public:
    static constexpr int32_t kIdleBudgetLevel = 4;

    // 32-byte aligned; null when memory runs out.
    static SubstanceHandleRecord* Create();

    void Retain() { references.fetch_add(1, std::memory_order_relaxed); }
    // At the last reference: leaves the handle users and the active record, releases the render
    // handle, frees the linked data unless the package owns it, frees the record.
    void Release();
    // An own 32-byte aligned copy; false when memory runs out.
    bool CopyLinkedData(const uint8_t* data, uint32_t size);

    const uint8_t* linkedData = nullptr;
    uint32_t linkedSize = 0;
    KitEngineHandle* handle = nullptr;
    std::atomic<int32_t> references{0};
    std::atomic<int32_t> pendingOutputs{0};
    bool packageOwned = false;
    int32_t budgetLevel = 0;
    int32_t idleBudgetLevel = kIdleBudgetLevel;
};

// What SubstanceSystem::WaitForPendingWork reports: output receives done × scale / total.
struct SubstanceWaitProgress
{
    float* output = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
};

// The procedural-material service: a generation thread that links packages and renders outputs
// through the kit, and the main thread's integration of the results. Main-thread data: queue A,
// the waiting outputs, the animated list, the texture-input conversion request. Generation-thread
// data: queue B, the pending-link list, the current generation, the budget calls.
class SubstanceSystem
{
public:
    static constexpr size_t kMaxIntegratedMaterialsPerUpdate = 40;
    static constexpr size_t kKeptQueueCapacity = 32;

    SubstanceSystem();
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // Main thread, once a frame (skipAnimation 0) and from the preload step while busy.
    void Update(bool skipAnimation);
    bool IsBusy() const;
    void WaitForPendingWork(SubstanceWaitProgress* progress);

    void QueueGeneration(ProceduralMaterial& material, bool releaseBudget);
    void QueueLink(ProceduralMaterial& material);
    void RegisterAnimatedMaterial(ProceduralMaterial& material);
    void ReleaseKitHandle(KitEngineHandle* handle);
    void ActivateHandle(SubstanceHandleRecord* record);
    // Generation thread: posted as a result; main thread: logged at once.
    void ReportError(const char* message, int32_t materialID, uint32_t code);
    void AdoptCachedImages(std::map<int32_t, GeneratedImage>& images);
    void ApplyMemoryBudget(SubstanceHandleRecord& record, bool active, bool raiseLevel);
    static uint64_t GetSubstanceMemoryBudget(int32_t level);

    // The asset and scene loads count themselves (preload thread).
    void CountLoad() { m_LoadCounter.fetch_add(1, std::memory_order_relaxed); }
    int32_t GetLoadCounter() const { return m_LoadCounter.load(std::memory_order_relaxed); }

    // The command dispatcher both threads run.
    void ExecuteCommand(const SubstanceCommand& command);

    // Results: the generation thread holds the lock across the posts of one generation.
    void LockResults();
    void UnlockResults() { m_ResultLock.store(0, std::memory_order_release); }
    void PostResult(const SubstanceCommand& command); // the lock held

    // Generation thread: the outputs of the pass being selected, by current UID.
    std::map<uint32_t, ProceduralOutputRecord>& GetOutputLookup() { return m_OutputLookup; }
    const KitEngineContext& GetEngineContext() const { return m_EngineContext; }
    // Generation thread: asks the main thread for an image input's pixels and waits for them.
    // False when the service stops meanwhile.
    bool RequestTextureInput(int32_t materialID, int32_t textureInstanceID, ProceduralImageInput& target);
    void SetProcessingUnits(int32_t setting) { m_ProcessingUnits = setting; }
    int32_t GetProcessingUnits() const { return m_ProcessingUnits; }

    // The materials each render handle serves (for the budget release and the record's release).
    void AddHandleUser(KitEngineHandle* handle, int32_t materialID);
    void RemoveHandleUser(KitEngineHandle* handle, int32_t materialID);
    void RemoveHandle(KitEngineHandle* handle);
    std::set<int32_t> GetHandleUsers(KitEngineHandle* handle) const;
    void ClearActiveRecord(SubstanceHandleRecord* record);

    // Linking (SubstanceLinking.cpp), generation thread.
    void PackSubstances(std::vector<ProceduralMaterialData*>& list);
    static void LinkerCallback(uint32_t kind, uint32_t oldUID, uint32_t newUID);

    // For tests and diagnostics.
    const SubstanceCommandQueue& GetRequestQueue() const { return m_QueueA; }
    size_t GetWaitingOutputCount() const { return size_t(m_WaitingOutputCount.load()); }
    const std::vector<int32_t>& GetAnimatedMaterials() const { return m_AnimatedMaterials; }
    int32_t GetPendingCommandCount() const { return m_PendingCommands.load(); }
    int32_t GetOutstandingFenceCount() const { return m_OutstandingFences.load(); }
    bool IsGenerationEnabled() const { return m_GenerationEnabled.load() != 0; }
    SubstanceHandleRecord* GetActiveRecord() const { return m_ActiveRecord.load(); }
    bool IsGenerationThreadBusy() const { return m_ThreadBusy.load() != 0; }

private:
    static void* GenerationThreadEntry(void* self);
    void GenerationLoop();
    void AppendRequest(const SubstanceCommand& command);
    void DisposeCommand(const SubstanceCommand& command);

    void GenerateMaterial(ProceduralMaterialData* data);
    void LinkPendingMaterials();
    void ApplyLinkResult(ProceduralMaterialData* data);
    void ConvertPendingTextureInput();
    void IntegrateWaitingOutputs();
    void RunAnimations();
    void LogError(int32_t materialID, uint32_t code, const char* message);
    bool RequestQueued(int32_t type, int32_t materialID) const;

    static void* OnKitAllocate(size_t size, size_t alignment, void* user);
    static void OnKitRelease(void* block, void* user);
    static void OnKitOutput(KitEngineHandle* handle, uint32_t outputUID, const KitOutputImage& image, void* user);

    // Generation-thread block.
    Thread m_Thread;
    Semaphore m_WakeSemaphore;
    Semaphore m_ResultSemaphore;
    Semaphore m_ConversionSemaphore;
    std::atomic<bool> m_Quit{false};

    SubstanceCommandQueue m_QueueA;
    SubstanceCommandQueue m_QueueB;
    std::atomic<int32_t> m_ThreadBusy{0};
    SubstanceCommandQueue m_Results;
    std::atomic<int32_t> m_ResultLock{0};
    std::atomic<int32_t> m_ResultWaiter{0};
    std::atomic<int32_t> m_PendingCommands{0};
    std::atomic<int32_t> m_LinkRequests{0};
    std::atomic<int32_t> m_LoadCounter{0};

    std::vector<ProceduralMaterialData*> m_PendingLinks;
    std::atomic<int32_t> m_PendingLinkCount{0}; // its size, for the main thread's progress
    ProceduralMaterialData* m_CurrentGeneration = nullptr;
    std::map<int32_t, GeneratedImage> m_CurrentOutputs; // texture instance ID → image
    std::map<uint32_t, ProceduralOutputRecord> m_OutputLookup;

    std::map<int32_t, std::vector<std::pair<int32_t, GeneratedImage>>> m_WaitingOutputs;
    std::atomic<int32_t> m_WaitingOutputCount{0};
    std::atomic<int32_t> m_OutstandingFences{0};
    std::atomic<int32_t> m_GenerationEnabled{0};

    // The texture-input conversion request.
    int32_t m_ConversionMaterialID = 0;
    PPtr<Texture2D> m_ConversionTexture;
    ProceduralImageInput* m_ConversionTarget = nullptr;
    std::atomic<int32_t> m_ConversionRequested{0};

    std::vector<int32_t> m_AnimatedMaterials;
    std::atomic<SubstanceHandleRecord*> m_ActiveRecord{nullptr};
    int32_t m_ProcessingUnits = 0;
    mutable Mutex m_HandleUsersLock;
    std::map<KitEngineHandle*, std::set<int32_t>> m_HandleUsers;
    bool m_Waiting = false;

    KitEngineContext m_EngineContext{};
};

SubstanceSystem* GetSubstanceSystem();
// The service and its generation thread (tests; nothing in the player creates one).
SubstanceSystem* CreateSubstanceSystem();
void DestroySubstanceSystem();

// The kit's allocation: Substance label, null with "Could not allocate memory in OnMalloc
// (SubstanceSystem)" when memory runs out.
void* OnMalloc(size_t size, size_t alignment);
