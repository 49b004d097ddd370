// The seeds of the controller load target.
#include <cstdio>
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"

// Builds a controller over two separate clips made from the same description and writes its stored
// form into the folder given as the one argument.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    EnsureAnimationAssetFuzzEnvironment();
    AnimationClip* idle = AnimationClip::Create(AnimationSeedClip());
    AnimationClip* move = AnimationClip::Create(AnimationSeedClip());
    AnimatorController* controller = AnimatorController::Create(AnimationSeedController(), {idle, move});
    if (controller == nullptr)
        return 1;
    WriteAnimationAssetSeed(argv[1], "controller", *controller);
    // Goes before the clips, which the controller was built over.
    DestroyObject(controller);
    DestroyObject(move);
    DestroyObject(idle);
    return 0;
}
