// The seeds of the avatar load target: a small jointed figure's hierarchy.
#include <cstdio>
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"

// Sets six bones on a new avatar and writes its stored form into the folder given as the one
// argument.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    EnsureAnimationAssetFuzzEnvironment();
    std::vector<AvatarBone> bones(6);
    // Each parent index is lower than its bone's own, because SetBones refuses a bone before its
    // parent: 1 and 4 hang from 0, 2 and 3 from 1, and 5 from 4.
    const int32_t parents[] = {-1, 0, 1, 1, 0, 4};
    for (size_t i = 0; i < bones.size(); ++i)
    {
        bones[i].parentIndex = parents[i];
        bones[i].pathHash = AnimatorStringToHash(("Bone" + std::to_string(i)).c_str());
        bones[i].position = Vector3f(0.0f, float(i), 0.0f);
    }
    Avatar* avatar = static_cast<Avatar*>(CreateObjectOfClass(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    avatar->SetName("Figure");
    if (!avatar->SetBones(bones))
        return 1;
    WriteAnimationAssetSeed(argv[1], "avatar", *avatar);
    DestroyObject(avatar);
    return 0;
}
