#pragma once
#include <cstdint>
#include "Samples/SampleApp/SampleBundleParts.h"

class GameObject;

// What an app written with a soak holds beyond the app, for the soaks that load things: a third
// scene for the additive load, and a resource for the resource load. Written only with a soak, so
// the intact app stays as it is.
namespace SampleAppSoakContent
{
// The scene: build index 2, "level1" over "sharedassets2.assets"; its one root game object holds
// a lit cube of its own mesh, material and texture, kSceneDistance in front of the menu's camera.
inline constexpr const char* kScenePath = "Assets/Scenes/Soak.orlen";
inline constexpr int kSceneBuildIndex = 2;
inline constexpr const char* kSceneRoot = "Soak Scene";
inline constexpr float kSceneDistance = 4.0f;
// The resource: a cube game object of its own mesh, material and texture in "resources.assets",
// listed under this path.
inline constexpr const char* kResourcePath = "soak/cube";
inline constexpr const char* kResourcesFile = "resources.assets";

class Writer
{
public:
    // Makes the scene's and the resource's objects; false, after printing why, when an asset could
    // not be made.
    bool Make(WriterObjects& objects);
    // The scene's path and the resource for the global managers.
    void AddTo(SampleBundleOptions& managerOptions) const;
    // "mainData"'s reference to the resource, through its external `fileID`.
    void AddTargets(ObjectSetWriter& mainData, int32_t fileID) const;
    bool Write(const SampleFileSet& files) const;

private:
    ObjectSetWriter m_Scene;
    ObjectSetWriter m_SceneAssets;
    ObjectSetWriter m_Resources;
    GameObject* m_Resource = nullptr;
    int64_t m_ResourceLocalID = 0;
};
} // namespace SampleAppSoakContent
