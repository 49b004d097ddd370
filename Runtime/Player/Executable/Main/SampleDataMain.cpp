#include <cstdio>
#include <cstring>
#include "Runtime/Player/Executable/SampleBundle.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

// OrlenSampleData <bundle folder> [-omit <global manager class>]: writes the sample bundle the
// player runs on.
int main(int argc, char** argv)
{
    const bool omits = argc == 4 && std::strcmp(argv[2], "-omit") == 0;
    if (argc != 2 && !omits)
    {
        std::fprintf(stderr, "usage: OrlenSampleData <bundle folder> [-omit <global manager class>]\n");
        return 2;
    }
    PlayerInitRuntime();
    InitPersistentManager();
    InitializeEngine();
    const bool written = WriteSampleBundle(argv[1], omits ? argv[3] : "");
    PlayerCleanup(true);
    PlayerCleanupRuntime();
    return written ? 0 : 1;
}
