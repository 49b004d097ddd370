/*
 * Builds the fixed table that ties each human curve slot to an attribute name, plus a hash index
 * for finding the slot again. InitializeMuscleCurveNames fills the names block by block, hashes
 * them and sorts the index; FindMuscleCurveSlot then searches it by binary search. Both tables are
 * global, so lookups return -1 until the build has run.
 */
#include "Runtime/Animation/Kinetra/MuscleCurves.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"

namespace kinetra
{
char MuscleCurveNames[kMuscleCurveCount][kMuscleCurveNameSize];
MuscleCurveHash MuscleCurveHashes[kMuscleCurveCount];

namespace
{
// The order fixes the slots: each goal owns seven consecutive curves from kGoalCurveSlot on.
constexpr int32_t kGoalBones[kLimbGoalCount] = {kLeftFoot, kRightFoot, kLeftHand, kRightHand};
const char* const kFixedNames[2 * kTransformCurveCount] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y",
                                                           "MotionQ.z", "MotionQ.w", "RootT.x",   "RootT.y",   "RootT.z",
                                                           "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w"};

// The names exist empty from program start, before anything asks for them.
const bool kNamesCleared = (ClearMuscleCurveNames(), true);

void SetName(int32_t slot, const std::string& name)
{
    // The name goes through "%s" so that it is never read as a format; snprintf cuts it to fit and
    // always terminates it.
    std::snprintf(MuscleCurveNames[slot], kMuscleCurveNameSize, "%s", name.c_str());
}

void SetFingerNames(int32_t firstSlot, const char* hand)
{
    // Muscles vary fastest: from first slot 94, finger 2 and muscle 1 land on 94 + 2 * 4 + 1 =
    // 103.
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
        for (int32_t muscle = 0; muscle < kMusclesPerFinger; ++muscle)
            SetName(firstSlot + finger * kMusclesPerFinger + muscle,
                    std::string(hand) + GetFingerName(finger) + "." + GetFingerMuscleName(muscle));
}
} // namespace

void ClearMuscleCurveNames()
{
    for (char* name : MuscleCurveNames)
        name[0] = '\0';
}

void InitializeMuscleCurveNames()
{
    (void)kNamesCleared;
    for (int32_t slot = 0; slot < 2 * kTransformCurveCount; ++slot)
        SetName(slot, kFixedNames[slot]);
    for (int32_t goal = 0; goal < kLimbGoalCount; ++goal)
    {
        const std::string bone = GetHumanBoneName(kGoalBones[goal]);
        // Goal 2, the left hand, starts at 14 + 7 * 2 = 28, so its Q.x is slot 31.
        const int32_t first = kGoalCurveSlot + kTransformCurveCount * goal;
        const char* const lanes[] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
        for (int32_t lane = 0; lane < kTransformCurveCount; ++lane)
            SetName(first + lane, bone + lanes[lane]);
    }
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        SetName(kBodyMuscleCurveSlot + muscle, GetMuscleName(muscle));
    SetFingerNames(kLeftFingerCurveSlot, "LeftHand.");
    SetFingerNames(kRightFingerCurveSlot, "RightHand.");
    // The last DoF's z lands on 134 + 3 * 6 + 2 = 154, the final slot.
    for (int32_t dof = 0; dof < kTranslationDoFCount; ++dof)
    {
        const std::string bone = GetHumanBoneName(TranslationDoFBone(dof));
        const char* const lanes[] = {"TDOF.x", "TDOF.y", "TDOF.z"};
        for (int32_t lane = 0; lane < 3; ++lane)
            SetName(kTranslationDoFCurveSlot + 3 * dof + lane, bone + lanes[lane]);
    }
    // Has to follow all the naming above, because it hashes the stored text, after any cut.
    // Changing a name's spelling changes the hash it is found by.
    for (int32_t slot = 0; slot < kMuscleCurveCount; ++slot)
    {
        const char* name = MuscleCurveNames[slot];
        MuscleCurveHashes[slot] = {static_cast<uint32_t>(slot), CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name)))};
    }
    // Sorting breaks the link between position and slot, which is why each entry carries its slot.
    std::sort(std::begin(MuscleCurveHashes), std::end(MuscleCurveHashes),
              [](const MuscleCurveHash& a, const MuscleCurveHash& b) { return a.hash < b.hash; });
}

int32_t FindMuscleCurveSlot(uint32_t hash)
{
    const auto found = std::lower_bound(std::begin(MuscleCurveHashes), std::end(MuscleCurveHashes), hash,
                                        [](const MuscleCurveHash& entry, uint32_t value) { return entry.hash < value; });
    // lower_bound gives the first entry not below the hash, which may be a different one. The
    // empty-name test covers a table not yet built, whose zeroed entries would match a hash of 0,
    // and names cleared after a build.
    if (found == std::end(MuscleCurveHashes) || found->hash != hash || MuscleCurveNames[found->slot][0] == '\0')
        return -1;
    return static_cast<int32_t>(found->slot);
}
} // namespace kinetra
