/*
 * Runs managed particle cases and checks on the native side, after each of them, which systems
 * still emit. Emitting looks up four systems by game object name through FindSystem and packs
 * their states into one short string. The managed steps share one hierarchy and build on each
 * other, so their order matters.
 */
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"

namespace
{
std::string RunParticleCase(const char* method)
{
    return RunManagedCaseTable("OrlenTests.Particles", "ParticleSystemCases", method);
}

// The live system on the game object of that name.
const ParticleSystem* FindSystem(const char* name)
{
    dynamic_array<int> systems(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(kClassParticleSystem, systems, false);
    for (int instanceID : systems)
    {
        const auto* system = static_cast<const ParticleSystem*>(FindInstanceIDInMap(instanceID));
        // The attachment check comes before GetGameObject, which hands back a reference and so has
        // no way to say "none".
        if (system != nullptr && system->IsAttached() && std::string(system->GetGameObject().GetName()) == name)
            return system;
    }
    return nullptr;
}

// Which of the hierarchy's systems still emit, in the order root, A, A1, below the gap.
std::string Emitting()
{
    std::string result;
    for (const char* name : {"PS Root", "PS A", "PS A1", "PS Below Gap"})
    {
        const ParticleSystem* system = FindSystem(name);
        // One letter per system: '-' not found, 'E' playing and not told to stop, 's' anything
        // else. "sssE" thus means the first three stopped and the fourth still emits.
        result += system == nullptr ? '-' : (system->GetState().playing && !system->GetState().stopEmitting ? 'E' : 's');
    }
    return result;
}
} // namespace

TEST(ParticleSystemBindings, PlayAndStopReachTheChildSystemsUpToAChildWithoutOne)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    ASSERT_EQ(RunParticleCase("BuildHierarchy"), "");
    EXPECT_EQ(Emitting(), "EEEE") << "played on awake";
    EXPECT_EQ(RunParticleCase("StopWithChildren"), "");
    EXPECT_EQ(Emitting(), "sssE") << "the system below the gap is not found";
    EXPECT_EQ(RunParticleCase("PlayTheRootAlone"), "");
    EXPECT_EQ(Emitting(), "EssE");
    EXPECT_EQ(RunParticleCase("CallsOnADestroyedSystemThrow"), "");
    EXPECT_EQ(Emitting(), "----");
}
