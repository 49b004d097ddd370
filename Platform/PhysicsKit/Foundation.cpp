/*
 * Holds the kit's process-wide state, the one foundation and the faults tests can inject, along
 * with the creation calls, memory routing, error reports and tasks that build on it.
 * PxCreateFoundation comes first: operator new, Bullet's allocation hooks and Report all find the
 * caller's allocator and error callback through gFoundation. Whatever was allocated that way has
 * to be freed before PxFoundation::release, since freeing goes through the same pointer. Tasks
 * stand apart from it: one is submitted when its reference count reaches zero, and its release
 * then drops a reference on its continuation.
 */
#include <LinearMath/btAlignedAllocator.h>
#include <cstdarg>
#include <cstdio>
#include <new>
#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/KitTestHooks.h"

namespace
{
// Set by PxCreateFoundation and cleared by PxFoundation::release, so at most one foundation exists
// at a time.
physx::PxFoundation* gFoundation = nullptr;
// Read by the creation calls, which return null without a report when their fault is set.
physicskit::KitFaults gFaults;

// Bullet's memory comes from the foundation's allocator too (always 16-byte aligned).
void* BulletAllocate(size_t size, int alignment)
{
    // The allocator callback takes no alignment argument, so a stricter request gets null instead
    // of a block that might be misaligned.
    if (alignment > 16)
        return nullptr;
    return gFoundation->getAllocatorCallback().allocate(size, "Bullet", __FILE__, __LINE__);
}

void* BulletAllocateUnaligned(size_t size) { return gFoundation->getAllocatorCallback().allocate(size, "Bullet", __FILE__, __LINE__); }

void BulletFree(void* pointer)
{
    if (pointer != nullptr)
        gFoundation->getAllocatorCallback().deallocate(pointer);
}

// Reports through the current foundation. PxCreateFoundation makes its own check because at that
// point there may be none.
bool CheckVersion(uint32_t version, const char* call)
{
    if (version == physx::PX_PHYSICS_VERSION)
        return true;
    PHYSICSKIT_REPORT(physx::PxErrorCode::eINVALID_PARAMETER, "%s: version mismatch (0x%x, the kit is 0x%x)", call, version,
                      physx::PX_PHYSICS_VERSION);
    return false;
}
} // namespace

namespace physicskit
{
PxFoundation* CurrentFoundation() { return gFoundation; }

void Report(PxErrorCode::Enum code, const char* file, int line, const char* format, ...)
{
    // Without a foundation there is no callback to tell, so the message is dropped.
    if (gFoundation == nullptr)
        return;
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    // A longer message is cut at 1023 characters and still ends in a zero.
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    gFoundation->getErrorCallback().reportError(code, message, file, line);
}

bool CheckFinite(float value, const char* call)
{
    if (std::isfinite(value))
        return true;
    PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the value is not finite", call);
    return false;
}

bool CheckFinite(const PxVec3& value, const char* call)
{
    if (value.isFinite())
        return true;
    PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the vector is not finite", call);
    return false;
}

bool CheckPose(const PxTransform& pose, const char* call)
{
    if (pose.isSane())
        return true;
    PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the pose is not finite or its rotation is not a unit quaternion", call);
    return false;
}

void SetKitFaultsForTesting(const KitFaults& faults) { gFaults = faults; }
} // namespace physicskit

namespace physx
{
// A missing foundation and a null from the allocator both become std::bad_alloc, because a
// throwing operator new must not return null.
void* PxUserAllocated::operator new(size_t size)
{
    void* memory = gFoundation != nullptr ? gFoundation->getAllocatorCallback().allocate(size, "PhysicsKit", __FILE__, __LINE__) : nullptr;
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void PxUserAllocated::operator delete(void* pointer)
{
    if (pointer != nullptr)
        gFoundation->getAllocatorCallback().deallocate(pointer);
}

PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errorCallback)
{
    if (version != PX_PHYSICS_VERSION)
    {
        // Goes straight to the callback passed in, since Report stays silent while no foundation
        // exists.
        errorCallback.reportError(PxErrorCode::eINVALID_PARAMETER, "PxCreateFoundation: version mismatch", __FILE__, __LINE__);
        return nullptr;
    }
    if (gFoundation != nullptr)
    {
        errorCallback.reportError(PxErrorCode::eINVALID_OPERATION, "PxCreateFoundation: a foundation exists already", __FILE__, __LINE__);
        return nullptr;
    }
    if (gFaults.failFoundation)
        return nullptr;
    // Taken directly from the caller's allocator and filled by placement new, as PxUserAllocated's
    // operator new would need the foundation that is only now being made.
    void* memory = allocator.allocate(sizeof(PxFoundation), "PxFoundation", __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    gFoundation = new (memory) PxFoundation(allocator, errorCallback);
    // Installed only after gFoundation is set, because the hooks use it without a null test.
    btAlignedAllocSetCustom(BulletAllocateUnaligned, BulletFree);
    btAlignedAllocSetCustomAligned(BulletAllocate, BulletFree);
    return gFoundation;
}

void PxFoundation::release()
{
    // Null restores Bullet's default functions. Bullet memory still held here would later be freed
    // by a different function from the one that allocated it, so it must be gone by now.
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    btAlignedAllocSetCustom(nullptr, nullptr);
    // Fetched before the destructor runs, because the member holding it ends with the object.
    PxAllocatorCallback& allocator = *m_allocator;
    this->~PxFoundation();
    allocator.deallocate(this);
    gFoundation = nullptr;
}

PxPhysics* PxCreateBasePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale, bool, PxProfileZoneManager*)
{
    if (!CheckVersion(version, "PxCreateBasePhysics"))
        return nullptr;
    if (!scale.isValid())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxCreateBasePhysics: the tolerances scale is not valid");
        return nullptr;
    }
    if (gFaults.failPhysics)
        return nullptr;
    return new PxPhysics(foundation, scale);
}

// The optional modules: recorded, so the SDK can say which were asked for.
void PxRegisterArticulations(PxPhysics& physics) { physics.m_modules |= 1; }
// Each module has its own bit, so registering one twice or in another order gives the same mask.
void PxRegisterHeightFields(PxPhysics& physics) { physics.m_modules |= 2; }
void PxRegisterCloth(PxPhysics& physics) { physics.m_modules |= 4; }
void PxRegisterParticles(PxPhysics& physics) { physics.m_modules |= 8; }

// The extensions and the vehicle SDK keep no state of their own here (vehicles come with the
// controllers and wheels).
bool PxInitExtensions(PxPhysics&) { return !gFaults.failExtensions; }

PxFilterFlags PxDefaultSimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData, PxFilterObjectAttributes attributes1, PxFilterData,
                                              PxPairFlags& pairFlags, const void*, uint32_t)
{
    // One trigger is enough to make the pair report touches without being solved. The filter data
    // plays no part, and the returned 0 sets no filter flags.
    if ((attributes0 | attributes1) & PxFilterObjectFlag::eTRIGGER)
    {
        pairFlags = PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST;
        return 0;
    }
    pairFlags = PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT;
    return 0;
}

void PxCloseExtensions() {}

bool PxInitVehicleSDK(PxPhysics&) { return true; }

void PxCloseVehicleSDK() {}

PxCooking* PxCreateCooking(uint32_t version, PxFoundation&, const PxCookingParams& params)
{
    if (!CheckVersion(version, "PxCreateCooking") || gFaults.failCooking)
        return nullptr;
    return new PxCooking(params);
}

void PxCooking::release() { delete this; }

// ---- tasks ----

void PxLightCpuTask::setContinuation(PxTaskManager& taskManager, PxBaseTask* continuation)
{
    // The count starts at 1 for whoever sets the task up, so it cannot start before that reference
    // is removed. The continuation gains a reference as well: with two tasks ahead of it, it goes
    // from 1 to 3 and starts after all three are dropped.
    mTm = &taskManager;
    mRefCount.store(1);
    mCont = continuation;
    if (mCont != nullptr)
        mCont->addReference();
}

void PxLightCpuTask::addReference() { mRefCount.fetch_add(1); }

void PxLightCpuTask::removeReference()
{
    // fetch_sub returns the count before the subtraction, so 1 means this call took the last
    // reference, and just one thread can see that.
    if (mRefCount.fetch_sub(1) == 1)
        mTm->submitTask(*this);
}

int32_t PxLightCpuTask::getReference() const { return mRefCount.load(); }

void PxLightCpuTask::release()
{
    // The member is cleared before the reference is dropped, because that may run the continuation
    // at once. A second release then finds nothing to do.
    PxBaseTask* continuation = mCont;
    mCont = nullptr;
    if (continuation != nullptr)
        continuation->removeReference();
}

void PxTaskManager::submitTask(PxBaseTask& task)
{
    if (m_dispatcher != nullptr)
    {
        m_dispatcher->submitTask(task);
        return;
    }
    // With no dispatcher the task runs on the calling thread. Release follows run, so a
    // continuation starts only when the work is done, nested inside this call.
    task.run();
    task.release();
}
} // namespace physx
