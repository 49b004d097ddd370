#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
// The real audio manager replaces its stand-in: its entry must be in before the class list runs.
void EnsureAudioTestEnvironment()
{
    RegisterAudioClasses();
    EnsureObjectModelTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureAudioTestEnvironment);
