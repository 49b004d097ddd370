#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/PhysicsKit/DefaultCallbacks.h"

// What the kit's tests run on: an allocator that counts what is live, an error stream that keeps
// every report, a dispatcher that runs each task at once, and an SDK with one scene stepped 0.02 s.
namespace physicskit_test
{
using namespace physx;

struct CountingAllocator : PxDefaultAllocator
{
    void* allocate(size_t size, const char* typeName, const char* file, int line) override
    {
        ++live;
        return PxDefaultAllocator::allocate(size, typeName, file, line);
    }
    void deallocate(void* pointer) override
    {
        --live;
        PxDefaultAllocator::deallocate(pointer);
    }
    int live = 0;
};

struct RecordingErrors : PxErrorCallback
{
    struct Report
    {
        PxErrorCode::Enum code;
        std::string message;
    };
    void reportError(PxErrorCode::Enum code, const char* message, const char*, int) override { reports.push_back({code, message}); }
    bool has(PxErrorCode::Enum code) const
    {
        for (const Report& report : reports)
            if (report.code == code)
                return true;
        return false;
    }
    std::vector<Report> reports;
};

struct InlineDispatcher : PxInlineCpuDispatcher
{
    void submitTask(PxBaseTask& task) override
    {
        ++submitted;
        PxInlineCpuDispatcher::submitTask(task);
    }
    int submitted = 0;
};

// Keeps every event the scene reports, in arrival order.
struct RecordingEvents : PxSimulationEventCallback
{
    struct Contact
    {
        PxShape* shapes[2];
        PxPairFlags events;
        uint16_t flags;
        uint16_t headerFlags;
        std::vector<PxContactPairPoint> points;
    };
    void onConstraintBreak(PxConstraintInfo* constraints, uint32_t count) override { broken.insert(broken.end(), constraints, constraints + count); }
    void onWake(PxActor**, uint32_t) override {}
    void onSleep(PxActor**, uint32_t) override {}
    void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            Contact contact{{pairs[i].shapes[0], pairs[i].shapes[1]}, pairs[i].events, pairs[i].flags, header.flags, {}};
            contact.points.resize(pairs[i].contactCount);
            pairs[i].extractContacts(contact.points.data(), pairs[i].contactCount);
            contacts.push_back(contact);
        }
    }
    void onTrigger(PxTriggerPair* pairs, uint32_t count) override { triggers.insert(triggers.end(), pairs, pairs + count); }
    void clear()
    {
        contacts.clear();
        triggers.clear();
        broken.clear();
    }
    std::vector<Contact> contacts;
    std::vector<PxTriggerPair> triggers;
    std::vector<PxConstraintInfo> broken;
};

// Reports every touch of every pair with its points; triggers found and lost.
PxFilterFlags ReportEverything(PxFilterObjectAttributes a0, PxFilterData, PxFilterObjectAttributes a1, PxFilterData, PxPairFlags& flags,
                               const void*, uint32_t);

class KitTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A static box and a dynamic body (box or other geometry) with one shape each, in the scene.
    PxRigidStatic* AddStaticBox(const PxVec3& position, const PxVec3& halfExtents, PxShapeFlags flags = kDefaultFlags);
    PxRigidDynamic* AddDynamic(const PxVec3& position, const PxGeometry& geometry, PxShapeFlags flags = kDefaultFlags);
    // One simulate and blocking fetch of 0.02 s.
    void Step(int count = 1);
    PxShape* OnlyShape(PxRigidActor& actor);

    static constexpr PxShapeFlags kDefaultFlags = PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE | PxShapeFlag::eVISUALIZATION;

    CountingAllocator allocator;
    RecordingErrors errors;
    InlineDispatcher dispatcher;
    RecordingEvents events;
    PxFoundation* foundation = nullptr;
    PxPhysics* physics = nullptr;
    PxScene* scene = nullptr;
    PxMaterial* material = nullptr;
    PxSimulationFilterShader filterShader = ReportEverything;
};
} // namespace physicskit_test
