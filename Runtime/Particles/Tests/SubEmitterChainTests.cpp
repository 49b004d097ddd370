#include <algorithm>
#include <random>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/SubEmitterChains.h"
#include "Runtime/Particles/Tests/ParticleTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

// The longest sub-emitter chain a prewarm simulates: one walk over the systems, kept until a
// sub-emitter changes.
namespace
{
class SubEmitterChainTest : public ParticleSystemTest
{
protected:
    // An inactive system (it plays only when a test asks), its own emission off.
    ParticleSystem& MakeChainSystem(float lifetime, bool active = false)
    {
        ParticleSystem& system = MakeSystem("Chain", active);
        system.GetEmissionModule().enabled = false;
        system.GetInitialModule().startLifetime.scalar = lifetime;
        system.GetSubModule().enabled = true;
        return system;
    }
    std::vector<ParticleSystem*> MakeSystems(int count, float lifetime)
    {
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < count; ++i)
            systems.push_back(&MakeChainSystem(lifetime));
        return systems;
    }
    static void SetSlot(ParticleSystem& parent, int slot, ParticleSystem* child)
    {
        SubModule& sub = parent.GetSubModule();
        SubEmitterSlot* slots[6] = {&sub.subEmitterBirth,     &sub.subEmitterBirth1, &sub.subEmitterCollision,
                                    &sub.subEmitterCollision1, &sub.subEmitterDeath, &sub.subEmitterDeath1};
        *slots[slot] = PPtr<ParticleSystem>(child);
    }
    // The systems the walk enters while body runs.
    template<class Body>
    static uint64_t VisitsOf(Body&& body)
    {
        const uint64_t before = CountSubEmitterChainVisits();
        body();
        return CountSubEmitterChainVisits() - before;
    }
};

// What the walk over every chain gave, the system's lifetime counted once per chain through it:
// the reference on small graphs.
float ReferenceChainLifetime(const ParticleSystem& system, float x, std::vector<const ParticleSystem*>& path)
{
    path.push_back(&system);
    ParticleSystem* children[6];
    const int count = system.GetSubModule().GetAllSubEmitters(children);
    float longest = 0.0f;
    for (int c = 0; c < count; ++c)
    {
        if (std::find(path.begin(), path.end(), children[c]) != path.end())
            continue;
        const float y = x + children[c]->GetInitialModule().startLifetime.ValueRange().highest;
        longest = std::max({longest, y, ReferenceChainLifetime(*children[c], y, path)});
    }
    path.pop_back();
    return longest;
}

float ReferenceChainLifetime(const ParticleSystem& system, float x)
{
    std::vector<const ParticleSystem*> path;
    return ReferenceChainLifetime(system, x, path);
}

struct ChainShape
{
    const char* name;
    int width;      // systems a layer
    int slotsEach;  // slots naming each system of the next layer
};

// Six slots naming the next system hold 6^n chains; two systems a layer, each naming both of the
// next, 2^n: each system is entered once, twice the systems twice the visits.
TEST_F(SubEmitterChainTest, TheWalkEntersEachSystemOnceHoweverManyChainsThroughIt)
{
    const ChainShape kShapes[] = {{"six slots naming the next", 1, 6}, {"a chain of diamonds", 2, 1}};
    for (const ChainShape& shape : kShapes)
    {
        SCOPED_TRACE(shape.name);
        uint64_t visits[2] = {};
        for (int size = 0; size < 2; ++size)
        {
            const int layers = 1 + (4 << size);
            std::vector<std::vector<ParticleSystem*>> layer;
            for (int l = 0; l < layers; ++l)
                layer.push_back(MakeSystems(shape.width, 1.0f));
            for (int l = 0; l + 1 < layers; ++l)
                for (ParticleSystem* parent : layer[size_t(l)])
                    for (int c = 0; c < shape.width; ++c)
                        for (int s = 0; s < shape.slotsEach; ++s)
                            SetSlot(*parent, c * shape.slotsEach + s, layer[size_t(l) + 1][size_t(c)]);
            ParticleSystem& top = *layer[0][0];
            float lifetime = 0.0f;
            visits[size] = VisitsOf([&] { lifetime = top.SubEmitterChainLifetime(0.5f); });
            EXPECT_FLOAT_EQ(lifetime, 0.5f + float(layers - 1)) << layers << " layers";
            EXPECT_EQ(visits[size], uint64_t(1 + (layers - 1) * shape.width)) << layers << " layers";
            m_Scene = std::make_unique<SceneBuilder>();
        }
        EXPECT_EQ(visits[1] - 1, 2 * (visits[0] - 1)) << "the walk grows as the graph";
    }
}

// Without a cycle the kept results give what the walk over every chain gave. Lifetimes in
// quarter seconds sum exactly in any order.
TEST_F(SubEmitterChainTest, WithoutACycleTheLongestChainIsTheOneEveryChainsWalkFinds)
{
    std::mt19937 random(156);
    for (int graph = 0; graph < 200; ++graph)
    {
        const int count = 2 + int(random() % 7);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < count; ++i)
            systems.push_back(&MakeChainSystem(0.25f * float(random() % 40)));
        // Slots name later systems only, some none, some the same twice.
        for (int i = 0; i + 1 < count; ++i)
            for (int slot = 0; slot < 6; ++slot)
                if (random() % 3 != 0)
                    SetSlot(*systems[size_t(i)], slot, systems[size_t(i + 1 + int(random() % uint32_t(count - i - 1)))]);
        for (int i = 0; i < count; ++i)
        {
            const float x = 0.25f * float(random() % 8);
            EXPECT_EQ(systems[size_t(i)]->SubEmitterChainLifetime(x), ReferenceChainLifetime(*systems[size_t(i)], x))
                << "graph " << graph << ", system " << i;
        }
        m_Scene = std::make_unique<SceneBuilder>();
    }
}

// In a cycle the systems that reach each other count each lifetime once: never less than the
// longest chain that repeats no system.
TEST_F(SubEmitterChainTest, InACycleEachSystemThatReachesTheOthersCountsOnce)
{
    // Top (1) -> B (2); B <-> C (4), B <-> E (16); C -> D (8). The chains from Top that repeat no
    // system: Top B C D (1+2+4+8) and Top B E (1+2+16). B, C and E are one group: 2+4+16 once,
    // then D.
    ParticleSystem& top = MakeChainSystem(1.0f);
    ParticleSystem& b = MakeChainSystem(2.0f);
    ParticleSystem& c = MakeChainSystem(4.0f);
    ParticleSystem& d = MakeChainSystem(8.0f);
    ParticleSystem& e = MakeChainSystem(16.0f);
    SetSlot(top, 0, &b);
    SetSlot(b, 0, &c);
    SetSlot(b, 1, &e);
    SetSlot(c, 0, &b);
    SetSlot(c, 4, &d);
    SetSlot(e, 5, &b);
    EXPECT_EQ(ReferenceChainLifetime(top, 1.0f), 19.0f);
    EXPECT_EQ(top.SubEmitterChainLifetime(1.0f), 1.0f + 2.0f + 4.0f + 16.0f + 8.0f);
    EXPECT_EQ(c.SubEmitterChainLifetime(4.0f), 4.0f + 2.0f + 16.0f + 8.0f) << "the group's others, then D";
    EXPECT_EQ(d.SubEmitterChainLifetime(8.0f), 0.0f) << "no sub-emitter";

    // Random graphs with cycles: the bound is never below the longest chain that repeats no system
    // nor above every reachable lifetime summed.
    std::mt19937 random(1560);
    for (int graph = 0; graph < 200; ++graph)
    {
        m_Scene = std::make_unique<SceneBuilder>();
        const int count = 2 + int(random() % 6);
        std::vector<ParticleSystem*> systems;
        float total = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            systems.push_back(&MakeChainSystem(0.25f * float(random() % 40)));
            total += systems.back()->GetInitialModule().startLifetime.scalar;
        }
        for (ParticleSystem* system : systems)
            for (int slot = 0; slot < 6; ++slot)
                if (random() % 3 == 0)
                    SetSlot(*system, slot, systems[random() % uint32_t(count)]);
        const float bound = systems[0]->SubEmitterChainLifetime(0.0f);
        EXPECT_GE(bound, ReferenceChainLifetime(*systems[0], 0.0f)) << "graph " << graph;
        EXPECT_LE(bound, total) << "graph " << graph;
    }
}

// A prewarm asks each time its system plays anew: the walk runs again only after a sub-emitter
// changed.
TEST_F(SubEmitterChainTest, PlayingAgainWalksNothingUntilASlotChanges)
{
    ParticleSystem& top = MakeChainSystem(1.0f, true);
    top.GetSettings().looping = true;
    top.GetSettings().prewarm = true;
    std::vector<ParticleSystem*> chain = MakeSystems(20, 2.0f);
    SetSlot(top, 0, chain[0]);
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        SetSlot(*chain[i], 4, chain[i + 1]);
    const auto playAnew = [&] {
        top.Stop();
        top.Play();
    };
    EXPECT_EQ(VisitsOf(playAnew), 21u);
    EXPECT_EQ(VisitsOf(playAnew), 0u) << "nothing changed";
    EXPECT_FLOAT_EQ(top.SubEmitterChainLifetime(1.0f), 41.0f);

    ParticleSystem& longer = MakeChainSystem(30.0f);
    SetSlot(*chain[10], 5, &longer);
    EXPECT_GT(VisitsOf(playAnew), 0u) << "a slot changed";
    EXPECT_FLOAT_EQ(top.SubEmitterChainLifetime(1.0f), 1.0f + 11.0f * 2.0f + 30.0f) << "through the new slot";
    EXPECT_EQ(VisitsOf(playAnew), 0u);
}

// A chain living longer than an update catches up is prewarmed for that long, with one warning.
TEST_F(SubEmitterChainTest, AChainLivingPastTheLongestCatchUpIsPrewarmedForItOnce)
{
    ParticleSystem& top = MakeChainSystem(1.0f, true);
    top.GetSettings().looping = true;
    top.GetSettings().prewarm = true;
    std::vector<ParticleSystem*> chain = MakeSystems(3, kParticleLongestCatchUp);
    SetSlot(top, 0, chain[0]);
    SetSlot(*chain[0], 2, chain[1]);
    SetSlot(*chain[1], 3, chain[2]);
    LogCapture log;
    for (int play = 0; play < 2; ++play)
    {
        float length = 0.0f;
        ASSERT_TRUE(top.PrewarmSetup(0.0f, length));
        EXPECT_LE(length, kParticleLongestCatchUp + ParticleFixedStep()) << "play " << play;
        EXPECT_GE(length, kParticleLongestCatchUp) << "play " << play;
    }
    EXPECT_EQ(log.CountContaining("has a sub-emitter chain living 300001 s, longer than a prewarm simulates; it is prewarmed for "
                                  "100000 s."),
              1);
}
} // namespace
