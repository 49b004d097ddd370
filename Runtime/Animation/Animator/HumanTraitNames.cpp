/*
 * Fills two process-wide name lists from the human name table and hands them out by reference.
 * BuildHumanTraitNames must run before the getters have anything to show, and both it and
 * FreeHumanTraitNames invalidate references to the strings inside.
 */
#include "Runtime/Animation/Animator/HumanTraitNames.h"
#include "Runtime/Animation/Kinetra/Human.h"

namespace
{
std::vector<std::string> gMuscleNames;
std::vector<std::string> gBoneNames;

constexpr int32_t kBodyBoneNames = 24;
constexpr const char* kSides[] = {"Left ", "Right "};
} // namespace

void BuildHumanTraitNames()
{
    using namespace kinetra;
    // Empties both lists first, so building twice does not append the names twice.
    FreeHumanTraitNames();
    for (int32_t m = 0; m < kMuscleCount; ++m)
        gMuscleNames.emplace_back(GetMuscleName(m));
    // After the 52 body muscles, the left hand takes 52 to 71 and the right 72 to 91.
    for (const char* side : kSides)
        for (int32_t f = 0; f < kFingerCount; ++f)
            for (int32_t m = 0; m < kMusclesPerFinger; ++m)
                gMuscleNames.push_back(std::string(side) + GetFingerName(f) + " " + GetFingerMuscleName(m));
    for (int32_t b = 0; b < kBodyBoneNames; ++b)
        gBoneNames.emplace_back(GetHumanBoneName(b));
    // Left phalanges land at 24 to 38, right ones at 39 to 53.
    for (const char* side : kSides)
        for (int32_t f = 0; f < kFingerCount; ++f)
            for (int32_t p = 0; p < kPhalanxCount; ++p)
                gBoneNames.push_back(std::string(side) + GetFingerName(f) + " " + GetPhalanxName(p));
}

void FreeHumanTraitNames()
{
    gMuscleNames = {};
    gBoneNames = {};
}

const std::vector<std::string>& GetHumanTraitMuscleNames() { return gMuscleNames; }
const std::vector<std::string>& GetHumanTraitBoneNames() { return gBoneNames; }
