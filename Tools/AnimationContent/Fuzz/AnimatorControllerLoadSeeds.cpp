// The seeds of the controller load target.
#include "Tools/AnimationContent/Fuzz/AnimationAssetSeeds.h"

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
    return 0;
}
