#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
BaseAllocator& Physics2DHeap()
{
    return *GetMemoryManager().GetAllocatorForLabel(kMemPhysics2D);
}
} // namespace

// The world lives on the stack, so only what Box2D allocates itself (its block allocator's chunks,
// the broad-phase tree and buffers, the contact solver's arrays) can reach the engine's heap.
TEST(Box2DAllocation, AWorldSteppingABoxTakesItsMemoryUnderThe2DPhysicsLabelAndGivesItAllBack)
{
    BaseAllocator& heap = Physics2DHeap();
    const size_t bytesBefore = heap.GetAllocatedMemorySize();
    const int blocksBefore = heap.GetNumberOfAllocations();
    {
        b2World world(b2Vec2(0.0f, -9.81f));
        b2BodyDef ground;
        b2Body* floor = world.CreateBody(&ground);
        b2PolygonShape slab;
        slab.SetAsBox(10.0f, 0.5f);
        floor->CreateFixture(&slab, 0.0f);
        b2BodyDef falling;
        falling.type = b2_dynamicBody;
        falling.position.Set(0.0f, 1.2f);
        b2Body* box = world.CreateBody(&falling);
        b2PolygonShape cube;
        cube.SetAsBox(0.5f, 0.5f);
        box->CreateFixture(&cube, 1.0f);
        for (int i = 0; i < 30; ++i)
            world.Step(1.0f / 60.0f, 8, 3);
        EXPECT_EQ(world.GetContactCount(), 1) << "the box has come to rest on the slab";
        EXPECT_LT(box->GetPosition().y, 1.2f);
        EXPECT_GT(heap.GetAllocatedMemorySize(), bytesBefore);
        EXPECT_GT(heap.GetNumberOfAllocations(), blocksBefore);
    }
    EXPECT_EQ(heap.GetAllocatedMemorySize(), bytesBefore) << "the world has given back all it took";
    EXPECT_EQ(heap.GetNumberOfAllocations(), blocksBefore);
}

// A chain's vertices are cloned with b2Alloc and released with b2Free by the shape itself.
TEST(Box2DAllocation, AChainShapesClonedVerticesAreBlocksOfThe2DPhysicsHeap)
{
    const int blocksBefore = Physics2DHeap().GetNumberOfAllocations();
    {
        const b2Vec2 corners[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        b2ChainShape chain;
        chain.CreateLoop(corners, 4);
        ASSERT_NE(chain.m_vertices, nullptr);
        EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(chain.m_vertices), &Physics2DHeap());
        EXPECT_EQ(Physics2DHeap().GetNumberOfAllocations(), blocksBefore + 1);
    }
    EXPECT_EQ(Physics2DHeap().GetNumberOfAllocations(), blocksBefore);
}
