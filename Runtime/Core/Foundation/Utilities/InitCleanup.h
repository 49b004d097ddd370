#pragma once
#include <cstdint>

// The start-up list: static objects register an initialisation and a clean-up function with an
// order while static constructors run; the engine runs the initialisations once at start, sorted
// by order (ascending; equal orders in no promised order), and the clean-ups once at shutdown, from
// the last entry of the sorted table to the first. Main thread only.
//
// The table is fixed-size and constant-initialised, so registering works from any static
// constructor, whatever the order in which translation units start.

using InitCleanupFunction = void (*)(void* userData);

class InitCleanupList
{
public:
    static constexpr int kMaxEntries = 350;

    constexpr InitCleanupList() = default;

    // Either function may be null. A registration beyond kMaxEntries stops the process at once.
    void Register(InitCleanupFunction initialize, InitCleanupFunction cleanup, int order, void* userData);
    void ExecuteInitializations();
    void ExecuteCleanups();
    int GetCount() const { return m_Count; }

private:
    struct Entry
    {
        int order = 0;
        void* userData = nullptr;
        InitCleanupFunction initialize = nullptr;
        InitCleanupFunction cleanup = nullptr;
        bool initialized = false;
    };

    Entry m_Entries[kMaxEntries] = {};
    int m_Count = 0;
};

// The engine's own list.
InitCleanupList& GetInitCleanupList();

void RegisterInitCleanupFunctions(InitCleanupFunction initialize, InitCleanupFunction cleanup, int order,
                                  void* userData = nullptr);
void ExecuteInitializations();
void ExecuteCleanups();

// Whether a fatal check should exit the process with code -1 instead of trapping; false here.
bool ShouldExitOnFatalError();

// A static object of this type registers its functions while static constructors run:
//   static InitCleanupRegistration s_Registration(&InitializeThing, &CleanupThing, 10);
struct InitCleanupRegistration
{
    InitCleanupRegistration(InitCleanupFunction initialize, InitCleanupFunction cleanup, int order,
                            void* userData = nullptr)
    {
        RegisterInitCleanupFunctions(initialize, cleanup, order, userData);
    }
};
