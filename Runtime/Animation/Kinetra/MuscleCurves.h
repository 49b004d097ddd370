#pragma once
#include <cstdint>

namespace kinetra
{
// The 155 curve slots of a clip that animates a human: root motion, body, goals, muscles, finger
// muscles and translation DoFs, each slot bound to the curve of one fixed attribute name.
constexpr int32_t kMuscleCurveCount = 155;
constexpr int32_t kMotionCurveSlot = 0;       // MotionT.x … MotionQ.w
constexpr int32_t kRootCurveSlot = 7;         // RootT.x … RootQ.w
constexpr int32_t kGoalCurveSlot = 14;        // four goals, seven curves each
constexpr int32_t kTransformCurveCount = 7;   // t.x, t.y, t.z, q.x, q.y, q.z, q.w
constexpr int32_t kBodyMuscleCurveSlot = 42;  // the 52 muscles
constexpr int32_t kLeftFingerCurveSlot = 94;  // five fingers × four muscles
constexpr int32_t kRightFingerCurveSlot = 114;
constexpr int32_t kTranslationDoFCurveSlot = 134; // seven bones × x, y, z
constexpr int32_t kMuscleCurveNameSize = 128;

// A slot and the CRC-32 of its name, as two words: the slot low, the hash high.
struct MuscleCurveHash
{
    uint32_t slot;
    uint32_t hash;
};

// Slot order; empty until InitializeMuscleCurveNames. A name longer than 127 characters is cut.
extern char MuscleCurveNames[kMuscleCurveCount][kMuscleCurveNameSize];
// Sorted by hash, ascending; no two names share one.
extern MuscleCurveHash MuscleCurveHashes[kMuscleCurveCount];

// Builds the names and the hash table; the animation classes' initialisation calls it once.
void InitializeMuscleCurveNames();
// Every name back to the empty string (what program start leaves).
void ClearMuscleCurveNames();

// The slot whose name hashes to hash; -1 when none (or before the names are built).
int32_t FindMuscleCurveSlot(uint32_t hash);
} // namespace kinetra
