#include <cstdio>
#include "Runtime/Player/Executable/SampleBundle.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

// OrlenSampleData <bundle folder>: writes the sample bundle the player runs on.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: OrlenSampleData <bundle folder>\n");
        return 2;
    }
    PlayerInitRuntime();
    InitPersistentManager();
    InitializeEngine();
    const bool written = WriteSampleBundle(argv[1]);
    PlayerCleanup(true);
    PlayerCleanupRuntime();
    return written ? 0 : 1;
}
