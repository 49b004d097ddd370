// The seeds of the clip load target.
#include "Tools/AnimationContent/Fuzz/AnimationAssetSeeds.h"

// Returns 2 for wrong arguments and 1 when the clip does not build, which BuildAnimationClip has
// by then logged with its reason.
int main(int argc, char** argv)
{
    const char* folder = SeedFolderArgument(argc, argv);
    if (folder == nullptr)
        return 2;
    EnsureAnimationAssetFuzzEnvironment();
    WriterObjects objects;
    AnimationClip* clip = BuildAnimationClip(objects, "Step", SeedClip());
    if (clip == nullptr)
        return 1;
    WriteAnimationAssetSeed(folder, "clip", *clip);
    return 0;
}
