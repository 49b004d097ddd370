// The seeds of the controller load target: the seed controller of named states, and the same with
// blend trees of every kind on one float parameter beside its trigger, so that what the target
// plays starts from trees a byte away from damage to their parameter (its type turned to the
// trigger's, say, which leaves the controller no float at all).
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Tools/AnimationContent/Fuzz/AnimationAssetSeeds.h"

namespace
{
// The seed controller with a "Speed" float: "Idle" a 1-D node on it over a cartesian 2-D node and a
// direct node (Speed, none), "Move" a directional 2-D node over a polar one (both axes on Speed).
kinetra::ControllerDescription BlendedSeedController()
{
    kinetra::ControllerDescription d = DescribeController(SeedController());
    const uint32_t speed = AnimatorStringToHash("Speed"), turn = speed;
    d.parameters.push_back({speed, kinetra::kFloatType, 0.5f});
    kinetra::StateMachineDescription& machine = d.stateMachines[0];

    kinetra::BlendTreeDescription& idle = machine.states[0].blendTrees[0];
    idle.nodes.assign(3, kinetra::BlendNodeDescription());
    const uint32_t a = idle.Leaf(0), b = idle.Leaf(1), c = idle.Leaf(0, 0.5f);
    idle.nodes[0].firstParameter = speed;
    idle.nodes[0].thresholds = {0, 1};
    idle.nodes[0].children = {1, 2};
    idle.nodes[1].kind = kinetra::kCartesianGradient2D;
    idle.nodes[1].firstParameter = speed;
    idle.nodes[1].secondParameter = turn;
    idle.nodes[1].positions = {{0, 0}, {1, 0}, {0, 1}};
    idle.nodes[1].children = {a, b, c};
    idle.nodes[2].kind = kinetra::kDirectWeights;
    idle.nodes[2].directParameters = {speed, 0xFFFFFFFFu};
    idle.nodes[2].children = {a, b};

    kinetra::BlendTreeDescription& move = machine.states[1].blendTrees[0];
    move.nodes.assign(2, kinetra::BlendNodeDescription());
    const uint32_t left = move.Leaf(0), right = move.Leaf(1);
    move.nodes[0].kind = kinetra::kDirectional2D;
    move.nodes[0].firstParameter = speed;
    move.nodes[0].secondParameter = turn;
    move.nodes[0].positions = {{-1, 0}, {1, 0}, {0, 1}};
    move.nodes[0].children = {1, left, right};
    move.nodes[1].kind = kinetra::kPolarGradient2D;
    move.nodes[1].firstParameter = turn;
    move.nodes[1].secondParameter = speed;
    move.nodes[1].positions = {{0, 1}, {1, 0}};
    move.nodes[1].children = {left, right};
    return d;
}
} // namespace

int main(int argc, char** argv)
{
    const char* folder = SeedFolderArgument(argc, argv);
    if (folder == nullptr)
        return 2;
    EnsureAnimationAssetFuzzEnvironment();
    WriterObjects objects;
    AnimationClip* idle = BuildAnimationClip(objects, "Idle", SeedClip());
    AnimationClip* move = BuildAnimationClip(objects, "Move", SeedClip());
    AnimatorController* controller = BuildAnimatorController(objects, "Seed", SeedController(), {idle, move});
    if (controller == nullptr)
        return 1;
    WriteAnimationAssetSeed(folder, "controller", *controller);
    const char* fault = nullptr;
    AnimatorController* blended = objects.Keep(AnimatorController::Create(BlendedSeedController(), {idle, move}, &fault));
    if (blended == nullptr)
    {
        std::fprintf(stderr, "the blended seed controller does not build: %s\n", fault != nullptr ? fault : "out of memory");
        return 1;
    }
    blended->SetName("Blended");
    WriteAnimationAssetSeed(folder, "controller-blended", *blended);
    return 0;
}
