// The seeds of the avatar load target: the avatar of a small figure's hierarchy.
#include "Tools/AnimationContent/Fuzz/AnimationAssetSeeds.h"

int main(int argc, char** argv)
{
    const char* folder = SeedFolderArgument(argc, argv);
    if (folder == nullptr)
        return 2;
    EnsureAnimationAssetFuzzEnvironment();
    WriterObjects objects;
    Avatar* avatar = BuildAvatar(objects, *SeedHierarchy(objects).GetTransformComponent(), "Figure");
    if (avatar == nullptr)
        return 1;
    WriteAnimationAssetSeed(folder, "avatar", *avatar);
    return 0;
}
