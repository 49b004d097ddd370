#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

// An asset that notes, when it is awoken after loading, its name and whether the watched
// instance ID was live at that moment.
class ResourceProbe : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(ResourceProbe, NamedObject, 293, false)
public:
    ResourceProbe(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    void AwakeAfterLoad(int awakeMode) override;

    template<class Kind>
    void Transfer(Kind& transfer) { Super::Transfer(transfer); }
    ORLEN_DECLARE_TRANSFER_SLOTS;

    struct Awake
    {
        std::string name;
        bool watchedWasLive;
    };
    static std::vector<Awake> s_Awakes;
    static int s_WatchedInstanceID;
};

// Each test writes its files into its own folder and starts from an empty persistent manager;
// the objects it loaded are destroyed afterwards.
class ResourcesFileTest : public FilesTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A stored object of the file: a probe, or an object of another class (stored as a named object).
    struct StoredAsset
    {
        int64_t localID;
        int classID;
        std::string name;
    };
    // Adds the assets to the writer; the writer's file gets them in ascending local ID.
    static void AddAssets(SerializedFileWriter& writer, const std::vector<StoredAsset>& assets);
    // The instance ID of (file, local ID) without loading.
    int InstanceIDOf(const std::string& path, int64_t localID);
    Object* Load(const std::string& path, int64_t localID);
};
