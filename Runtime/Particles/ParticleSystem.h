#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Particles/Modules/BySpeedModules.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemRecords.h"

struct ParticleRenderData;
class ParticleSystemRenderer;

// Emits and simulates the particles of one game object: the system's settings, its runtime state,
// the main and the staging storage (particles a parent emits into it) and the sixteen modules. The
// particle manager updates every listed system once a frame on the worker threads; everything
// else here is main-thread work.
class ParticleSystem : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(ParticleSystem, Component, false)
public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    // Creates the particle manager and the mesh message handlers; CleanupClass destroys it.
    static void InitializeClass();
    // "OnDidModifyMesh" and "OnDidModifyMeshDelete" for the mesh shape, after the particle jobs.
    static void RegisterMessageHandlers();
    static void CleanupClass();

    // Component's fields, the settings flat, then the sixteen modules, each read followed by its
    // consistency step; reads also recompute whether the closed form is allowed.
    template<class Kind>
    void Transfer(Kind& transfer);
    // At the awake after a read: a stored maxNumParticles past the bound is logged once with the
    // system's name.
    void ReportStoredBudgetPastBound();
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void ResetFromContext() override { EnsureRenderer(); }
    // Waits for the jobs, stops and clears, leaves the manager list.
    void Deactivate(int deactivateMode) override;

    // Playback ---------------------------------------------------------------------------------
    // Starts or resumes; nothing on an inactive game object.
    void Play(bool withPrewarm = true);
    // No more emission; the particles live on and the system is dropped once they are gone.
    void Stop();
    void Clear(bool updateBounds);
    // Advances by time seconds at once and leaves the system paused.
    void Simulate(bool restart, float time);

    // Visibility (from the renderer) -------------------------------------------------------------
    void BecameInvisible();
    void BecameVisible();
    void Cull();
    // The system may be culled and later recomputed from its age alone.
    bool IsProcedural() const;
    // The same with the renderer's stretch given (the update job passes the facts it was handed).
    bool IsProceduralFor(bool stretchedRenderer) const;
    // The settings-and-modules part of that test.
    bool ComputeSupportsProcedural() const;

    // Data for the renderer and the modules --------------------------------------------------------
    uint64_t GetParticleCount() const { return m_Particles.GetCount(); }
    ParticleStorage& GetParticles() { return m_Particles; }
    ParticleStorage& GetStagedParticles() { return m_StagedParticles; }
    // Colours and sizes of [first, end) with the colour, size and sheet modules applied.
    void PrepareRenderData(const ParticleStorage& storage, ParticleRenderData& data, uint64_t first, uint64_t end);
    void GetTileCounts(int32_t& tilesX, int32_t& tilesY) const;
    void EnableAngularVelocity();
    void EnableRotationAxes();
    // Room for n more particles at the end, never beyond the initial module's budget nor the
    // system's share of the shared budget; the first new index.
    uint64_t AddParticles(ParticleStorage& storage, uint64_t n);
    // The last particle moves into slot i; the caller resizes to the final count.
    void KillParticle(ParticleStorage& storage, uint64_t i, uint64_t& count);
    // Adds the renderer this system needs when its game object has none.
    void EnsureRenderer();
    ParticleSystemRenderer* GetRenderer() const;

    // The update (ParticleSystemUpdate.cpp) ------------------------------------------------------
    void AddToManager();
    void RemoveFromManager();
    bool IsInManager() const { return m_ManagerIndex >= 0; }
    void SetManagerIndex(int32_t index) { m_ManagerIndex = index; }
    int32_t GetManagerIndex() const { return m_ManagerIndex; }
    // Main thread, before the frame's jobs.
    void PrepareUpdate(bool fixedStep, float dt);
    // The job of one system (userData is the system).
    static void UpdateJob(void* userData);
    void Update(ParticleStorage& storage, bool fixedStep, bool closedForm, int64_t rayBudget, float dt);
    // Main thread, after the jobs: staged particles merged, the renderer's box.
    void FinishUpdate();
    // The three in one go on the calling thread.
    void UpdateImmediate(bool fixedStep, bool closedForm, int64_t rayBudget, float dt);
    // The reservation when the system joins the manager list.
    uint64_t EstimateMaxParticles();
    // At most what this system's own emission starts in an update of dt seconds.
    uint64_t EstimateEmittedIn(float dt) const;
    void SetJobTimeStep(float dt) { m_JobTimeStep = dt; }
    float GetJobTimeStep() const { return m_JobTimeStep; }

    // The shared budget (SharedParticleBudget.h); main thread ----------------------------------
    // The share given back down to what both storages hold, then grown by up to `more` particles
    // (never past the system's own bound) as far as the budget has room.
    void ClaimParticleShare(uint64_t more);
    // The share given back down to what both storages hold.
    void SettleParticleShare();
    uint64_t GetParticleShare() const { return m_ParticleShare; }
    uint64_t GetHeldParticleCount() const { return m_Particles.GetCount() + m_StagedParticles.GetCount(); }

    // The world-collision rays this system may cast in a frame (AssignRaycastBudgets).
    struct CollisionBudget
    {
        int32_t qualitySeen = 0;
        int32_t skipInterval = 0;  // frames without rays between two with them
        int32_t skipCountdown = 0;
        int64_t rayBudget = 0;     // this frame's
        bool takesPart = false;    // in this frame's share-out
    };
    CollisionBudget& GetCollisionBudget() { return m_CollisionBudget; }

    // Sub-emitters (ParticleSystemSubEmitters.cpp) ------------------------------------------------
    // The per-frame copies of the children's emission data, children marked as sub-emitters; the
    // number of sub-emitters of all kinds.
    int BuildSubEmitterData(ParticleSystemState& state);
    // One child's emission at particle i: at once into its staging storage, or queued for the main
    // thread (dropped when the queue is full).
    void EmitSubEmitter(float& interval, float& carry, SubEmitterData& entry, const ParticleSystemSettings& settings,
                        ParticleSystemState& state, const ParticleStorage& storage, int kind, int index, uint64_t i, float childTime,
                        float step, float cycleEnd);
    // The kind's children emit once at particle i, as deaths and collisions do.
    void EmitEventSubEmitters(const ParticleStorage& storage, int kind, uint64_t i);
    // The particle's position and total velocity in world space.
    void GetParticleWorldState(const ParticleSystemSettings& settings, const ParticleSystemState& state, const ParticleStorage& storage,
                               uint64_t i, Vector3f& position, Vector3f& velocity) const;
    void FlushPendingSubEmissions(ParticleSystemState& state);
    // Run on the child: the parent's record becomes particles here.
    void EmitFromParent(const PendingSubEmission& record, bool intoStaging);
    // An upper bound of the particles born and dying in this frame.
    uint64_t EstimatePendingCapacity(bool fixedStep, float dt);
    // The longest life down the sub-emitter chains after x seconds (SubEmitterChains.h); 0 when
    // the system names none.
    float SubEmitterChainLifetime(float x) const;
    SubEmitterChainCache& GetChainCache() const { return m_ChainCache; }

    // Settings, state and modules ----------------------------------------------------------------
    ParticleSystemSettings& GetSettings() { return m_Settings; }
    const ParticleSystemSettings& GetSettings() const { return m_Settings; }
    ParticleSystemState& GetState() { return m_State; }
    const ParticleSystemState& GetState() const { return m_State; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    const InitialModule& GetInitialModule() const { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return m_SizeModule; }
    RotationModule& GetRotationModule() { return m_RotationModule; }
    ColorModule& GetColorModule() { return m_ColorModule; }
    UVModule& GetUVModule() { return m_UVModule; }
    VelocityModule& GetVelocityModule() { return m_VelocityModule; }
    ForceModule& GetForceModule() { return m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return m_CollisionModule; }
    SubModule& GetSubModule() { return m_SubModule; }
    const SubModule& GetSubModule() const { return m_SubModule; }

    // The steps of an update, public for the tests that drive them one at a time.
    static float ComputeStepSize(bool fixedStep, float scaledDelta);
    static void ConsumeStartDelay(float& delay, float& time);
    void AdvanceTime(float step);
    void StepLoop(ParticleStorage& storage, uint64_t first, bool closedForm, float h);
    void StepParticles(ParticleStorage& storage, uint64_t first, float step);
    void UpdateModules(ParticleStorage& storage, uint64_t first, uint64_t end, float dt);
    void IntegrateParticles(ParticleStorage& storage, uint64_t first, float step);
    void EmitAtEmitter(ParticleStorage& storage, uint64_t rate, uint64_t total, float cycleTime, float step, float offset);
    void StartParticles(const Matrix4x4f& emitter, ParticleStorage& storage, uint64_t first, float interval, float carry,
                        const Vector3f& inheritedVelocity, float step, float cycleTime, float offset, uint64_t rate);
    // Reads the state's renderer facts (CaptureRendererFacts), not the components: it runs on the
    // update job too.
    void UpdateBounds(const ParticleStorage& storage);
    // On the main thread, before anything that may run UpdateBounds.
    void CaptureRendererFacts();
    void MergeStagedParticles();
    // Prewarm and catch-up (ParticleSystemPrewarm.cpp).
    bool PrewarmSetup(float time, float& simulationLength);
    void QueueEmissionRecord(uint64_t rate, uint64_t total, float cycleTime, float step);
    void EmitRecordsClosedForm(ParticleStorage& storage);

private:
    void Prewarm();
    // The length `storage` may grow to when it asks for `wanted`: what the share leaves beside the
    // other storage. Outside a frame's jobs the share first grows from the budget's free room; a cut
    // is noted for FinishUpdate to report.
    uint64_t LengthWithinShare(const ParticleStorage& storage, uint64_t wanted);
    // The emitter matrix new particles start from: identity when simulating in local space.
    Matrix4x4f EmitterMatrix() const;

    ParticleStorage m_Particles;
    ParticleStorage m_StagedParticles;
    ParticleSystemSettings m_Settings;
    ParticleSystemState m_State;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule m_SizeModule;
    RotationModule m_RotationModule;
    ColorModule m_ColorModule;
    UVModule m_UVModule;
    VelocityModule m_VelocityModule;
    ForceModule m_ForceModule;
    ExternalForcesModule m_ExternalForcesModule;
    ClampVelocityModule m_ClampVelocityModule;
    SizeBySpeedModule m_SizeBySpeedModule;
    RotationBySpeedModule m_RotationBySpeedModule;
    ColorBySpeedModule m_ColorBySpeedModule;
    CollisionModule m_CollisionModule;
    SubModule m_SubModule;
    float m_JobTimeStep = 1.0f;
    CollisionBudget m_CollisionBudget;
    int32_t m_ManagerIndex = -1;
    uint64_t m_ParticleShare = 0; // of the shared budget
    mutable SubEmitterChainCache m_ChainCache;
    bool m_PrewarmCutReported = false;
};

void RegisterClassCallbacks_ParticleSystem();
