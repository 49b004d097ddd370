#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

class BuildSettings;
class LoadSceneOperation;
class Transform;

// What happened during one test, in order: the probes' awakes and messages and the callbacks the
// tests register.
std::vector<std::string>& SceneEventLog();

// A stored scene component that notes "awake:<label>:<mode>" when it is awoken and
// "level:<label>:<index>" when it receives "OnLevelWasLoaded"; the label is its game object's name.
class SceneProbe : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(SceneProbe, Component, 311, false)
public:
    SceneProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void AwakeAfterLoad(int awakeMode) override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    std::string m_Label;
};

// One game object of a written scene: its name, its father (an earlier entry's index, -1 for a
// root) and whether it carries a probe.
struct StoredGameObject
{
    std::string name;
    int father;
    bool probe;
};

// Where the game objects of a written scene stand in its file: each followed by its transform (and
// probe), fathers before children; or the exact reverse.
enum class StoredSceneOrder
{
    kGameObjectsFirst,
    kComponentsFirst,
};

// What a written scene's transforms become before they are written: rect transforms instead of
// transforms, and links changed as a damaged file would store them (the game objects' transforms
// in entry order). The links are put back once the file is written.
struct StoredHierarchyEdit
{
    bool rectTransforms = false;
    std::function<void(const std::vector<Transform*>&)> damage;
};

// Each test writes its data files into its own folder (the current directory) and starts from an
// empty persistent manager, an empty scene registry and a dispatch table in which probes receive
// "OnLevelWasLoaded"; whatever the test loaded or made is destroyed afterwards. Loads run on the
// preload thread, so the suites are threaded ones.
class SceneLoadingThreadTest : public FilesTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a scene file: the game objects with their transforms (and probes) in the given order,
    // then one object of each extra class (managers and other objects stored as their class's
    // default).
    void WriteScene(const std::string& name, const std::vector<StoredGameObject>& gameObjects,
                    const std::vector<int>& extraClassIDs = {},
                    StoredSceneOrder order = StoredSceneOrder::kGameObjectsFirst,
                    const std::vector<std::string>& externals = {}, const StoredHierarchyEdit& edit = {});
    // Writes a shared-assets file whose preload data (local ID 1) lists the assets at the local IDs
    // preloaded (all of them by default); the assets are default objects of their classes at
    // local IDs 2, 3, ...
    void WriteSharedAssets(const std::string& name, const std::vector<int>& assetClassIDs,
                           const std::vector<std::string>& dependencies = {});
    // A build settings object in slot 10 with the scene list.
    BuildSettings& InstallBuildSettings(const std::vector<std::string>& scenes);

    // The live game objects' names, sorted.
    static std::vector<std::string> LiveGameObjectNames();
    static int CountLive(int classID);
    // Calls UpdatePreloading once per frame until the condition holds (or gives up); frames run.
    static int PumpFramesUntil(bool (*condition)(LoadSceneOperation&), LoadSceneOperation& operation, int maxFrames = 20000);
};
