// The seeds of the clip load target.
#include <cstdio>
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"

// Makes the shared seed clip in memory and writes its stored form into the folder given as the one
// argument; any other argument count exits with 2.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    EnsureAnimationAssetFuzzEnvironment();
    AnimationClip* clip = AnimationClip::Create(AnimationSeedClip());
    WriteAnimationAssetSeed(argv[1], "clip", *clip);
    DestroyObject(clip);
    return 0;
}
