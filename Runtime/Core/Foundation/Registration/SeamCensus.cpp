#include "Runtime/Core/Foundation/Registration/SeamCensus.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
constexpr int kMaxSeams = 256;
struct Census
{
    SeamCensusEntry entries[kMaxSeams] = {};
    int count = 0;
};
constinit Census s_Census;

// Every library's folder, relative to the checkout, as the build lists them.
struct LibraryFolder
{
    const char* folder;
    const char* library;
};
constexpr LibraryFolder kLibraryFolders[] = {
#include "common/runtime/LibraryFolders.gen.inc"
};
} // namespace

SeamCensusRegistration::SeamCensusRegistration(const char* name, const char* file, SeamKind kind)
{
    if (s_Census.count >= kMaxSeams)
    {
        // Runs during static construction, before the log exists: say why on stderr, then stop.
        std::fputs("Too many seams: the seam census holds 256 entries\n", stderr);
        if (ShouldExitOnFatalError())
            std::exit(-1);
        __builtin_trap();
    }
    s_Census.entries[s_Census.count++] = SeamCensusEntry{name, file, kind};
}

int GetSeamCensusCount() { return s_Census.count; }

const SeamCensusEntry& GetSeamCensusEntry(int index) { return s_Census.entries[index]; }

const SeamCensusEntry* FindSeamCensusEntry(const char* name)
{
    for (int i = 0; i < s_Census.count; ++i)
        if (std::strcmp(s_Census.entries[i].name, name) == 0)
            return &s_Census.entries[i];
    return nullptr;
}

const char* GetSeamKindName(SeamKind kind)
{
    switch (kind)
    {
        case SeamKind::kInterface: return "interface";
        case SeamKind::kHook: return "hook";
        case SeamKind::kTestHook: return "test hook";
        case SeamKind::kRegistry: return "registry";
    }
    return "?";
}

const char* GetSeamLibrary(const SeamCensusEntry& entry)
{
    // The longest folder that holds the file: a library's folder may hold another's sub-folder.
    const char* best = "";
    size_t bestLength = 0;
    for (const LibraryFolder& library : kLibraryFolders)
    {
        const size_t length = std::strlen(library.folder);
        const char* found = std::strstr(entry.file, library.folder);
        if (found == nullptr || length <= bestLength || found[length] != '/')
            continue;
        if (found != entry.file && found[-1] != '/')
            continue;
        best = library.library;
        bestLength = length;
    }
    return best;
}
