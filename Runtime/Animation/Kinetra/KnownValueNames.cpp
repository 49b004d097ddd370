/*
 * Pairs a fixed list of value names with the CRC-32 of each, so that values can be looked up by
 * ID. Both accessors go through one call_once, which fills the shared table before a row is read;
 * after that the table is not written again.
 */
#include "Runtime/Animation/Kinetra/KnownValueNames.h"
#include <cstring>
#include <mutex>
#include "Runtime/Core/Foundation/Utilities/CRC32.h"

namespace kinetra
{
namespace
{
// The position in this list is the row number callers use: GravityWeight sits at index 43, the
// value of kGravityWeightKnownValue. Inserting or reordering names shifts those rows, and a list
// shorter than the count would leave null pointers for strlen to read.
const char* const kNames[kKnownValueNameCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC",
    "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime",
    "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI",
    "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition", "NextStateStartTime",
    "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight", "TransitionTime",
    "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR", "RightFoot.WeightT",
    "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ",
    "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ", "RightFootStableT", "RightFootStableQ",
    "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet",
    "LeftFootSafeX", "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY",
    "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve",
};

KnownValueName g_Table[kKnownValueNameCount];
std::once_flag g_BuildOnce;

void BuildTable()
{
    for (KnownValueName& row : g_Table)
        row = KnownValueName{};
    for (uint32_t i = 0; i < kKnownValueNameCount; ++i)
    {
        const char* name = kNames[i];
        // The hash covers the characters without the terminating zero.
        g_Table[i].id = CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name)));
        // The row keeps a pointer to the string literal, which outlives the table's users.
        g_Table[i].name = name;
    }
}
} // namespace

const KnownValueName* GetKnownValueNames()
{
    // Callers racing on the first use wait for the one that builds the table; once built, the
    // call is a flag check.
    std::call_once(g_BuildOnce, BuildTable);
    return g_Table;
}

// The row is not range-checked, so it must be below the count.
uint32_t GetKnownValueNameID(uint32_t row) { return GetKnownValueNames()[row].id; }
} // namespace kinetra
