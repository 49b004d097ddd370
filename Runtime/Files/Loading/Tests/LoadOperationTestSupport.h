#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

// Stored assets for the load tests (class IDs no engine class uses; the early one registers as a
// kind of animation clip, which the load operation integrates as soon as it is read). Each counts
// its after-load steps; the main-thread one records its mode.
class LoadProbeAsset : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(LoadProbeAsset, NamedObject, 305, false)
public:
    LoadProbeAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoadThreaded() override { threadedAwakes.fetch_add(1); }
    void AwakeAfterLoad(int awakeMode) override;

    int32_t m_Value = 0;
    std::atomic<int> threadedAwakes{0};
    std::atomic<int> awakes{0};
    int lastAwakeMode = -1;
    // Every main-thread after-load step takes this long (tests of the time budget).
    static std::atomic<int> awakeDurationMs;
};

class LoadProbeEarlyAsset : public LoadProbeAsset
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(LoadProbeEarlyAsset, LoadProbeAsset, 306, false)
public:
    using LoadProbeAsset::LoadProbeAsset;
};

// A file system in a temporary folder and the classes above; the persistent manager is replaced
// with an empty one after each test. Every read goes through the read manager's thread, so the
// suites that use it are threaded ones.
class LoadOperationThreadTest : public FilesTest
{
protected:
    struct StoredProbe
    {
        int64_t localID;
        bool early; // LoadProbeEarlyAsset rather than LoadProbeAsset
        int32_t value;
    };

    void SetUp() override;
    void TearDown() override;

    // Writes the probes into a new file of the folder and returns their instance IDs, in order.
    std::vector<int32_t> WriteProbeFile(const std::string& name, const std::vector<StoredProbe>& probes);
    // The integrated object of the ID, or null when it is not in the instance-ID map.
    static LoadProbeAsset* IntegratedProbe(int32_t instanceID);

    std::vector<int32_t> m_Written;
};
