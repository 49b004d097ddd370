#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/HumanBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"

using namespace kinetra;

namespace
{
// One layer playing a state with one clip.
ControllerDescription OneState()
{
    ControllerDescription d;
    d.layers.emplace_back();
    StateDescription& state = d.stateMachines.emplace_back().states.emplace_back();
    state.blendTreeIndices = {0};
    state.blendTrees.emplace_back().Leaf(0);
    return d;
}

ClipDescription OneCurve()
{
    ClipDescription d;
    d.streamCurves = {{ClipCurveSegment::Linear(0, 0, 1, 1), ClipCurveSegment::Constant(1, 1)}};
    d.stopTime = 1.0f;
    return d;
}
} // namespace

// A builder whose allocation fails refuses what it was building, frees what it had made (the
// allocator checks) and reports it; it never writes through the null block.
TEST(BuilderAllocationFailure, EachFailedAllocationIsARefusal)
{
    SkeletonBuilder avatar({-1, 0, 1, 2});
    SkeletonBuilder rootChain({-1, 0});
    HumanBuilder human(true);
    const struct
    {
        const char* what;
        size_t failing;
        std::function<bool(memory::Allocator&, const char**)> build; // true when something was built
    } cases[] = {
        {"controller block", 0,
         [](memory::Allocator& a, const char** fault) {
             ControllerConstant* built = BuildControllerConstant(OneState(), 1, a, fault);
             DestroyBuiltConstant(built, a);
             return built != nullptr;
         }},
        {"blend-tree block", 0,
         [](memory::Allocator& a, const char** fault) {
             BlendTreeData* built = BuildBlendTree(OneState().stateMachines[0].states[0].blendTrees[0], 1, a, fault);
             DestroyBuiltConstant(built, a);
             return built != nullptr;
         }},
        {"clip block", 0,
         [](memory::Allocator& a, const char** fault) {
             ClipConstant* built = BuildClipConstant(OneCurve(), a, fault);
             DestroyClipConstant(built, a);
             return built != nullptr;
         }},
        {"avatar constant", 0,
         [&](memory::Allocator& a, const char**) {
             AvatarConstant* built = CreateAvatarConstant(&avatar.Get(), nullptr, nullptr, nullptr, &rootChain.Get(), 1, xform(), a);
             DestroyAvatarConstant(built, a);
             return built != nullptr;
         }},
        {"avatar root-motion map", 1,
         [&](memory::Allocator& a, const char**) {
             AvatarConstant* built = CreateAvatarConstant(&avatar.Get(), nullptr, nullptr, nullptr, &rootChain.Get(), 1, xform(), a);
             DestroyAvatarConstant(built, a);
             return built != nullptr;
         }},
        {"avatar human-to-avatar map", 1,
         [&](memory::Allocator& a, const char**) {
             AvatarConstant* built = CreateAvatarConstant(&avatar.Get(), nullptr, nullptr, &human.Human(), nullptr, -1, xform(), a);
             DestroyAvatarConstant(built, a);
             return built != nullptr;
         }},
        {"avatar avatar-to-human map", 2,
         [&](memory::Allocator& a, const char**) {
             AvatarConstant* built = CreateAvatarConstant(&avatar.Get(), nullptr, nullptr, &human.Human(), nullptr, -1, xform(), a);
             DestroyAvatarConstant(built, a);
             return built != nullptr;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            KinetraTestAllocator sound;
            const char* fault = nullptr;
            EXPECT_TRUE(c.build(sound, &fault)) << (fault != nullptr ? fault : "") << ": the case builds when memory is there";
            EXPECT_GT(sound.Allocations(), c.failing) << "the failing allocation is one the build makes";
        }
        KinetraTestAllocator failing;
        failing.FailAllocation(c.failing);
        const char* fault = nullptr;
        EXPECT_FALSE(c.build(failing, &fault));
        if (std::string(c.what).find("avatar") == std::string::npos)
        {
            EXPECT_STREQ(fault, "out of memory");
        }
    }
}
