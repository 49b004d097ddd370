#pragma once
#include <cstdint>
#include <memory>
#include "Samples/SampleApp/SampleAppSceneWriter.h"

// What an app written with a soak holds beyond the app, for the soaks that load things: a third
// scene for the additive load, and a resource for the resource load. Written only with a soak, so
// the intact app stays as it is.
namespace SampleAppSoakContent
{
// The scene: build index 2, "level1" over "sharedassets2.assets". Its two roots: kSceneRoot holds
// a lit cube of its own mesh, material and texture (with the app's touch orbit) kSceneDistance in
// front of the menu's camera, and kSceneCanvas an overlay canvas with a text.
inline constexpr const char* kScenePath = "Assets/Scenes/Soak.orlen";
inline constexpr int kSceneBuildIndex = 2;
inline constexpr const char* kSceneRoot = "Soak Scene";
inline constexpr const char* kSceneCanvas = "Soak Canvas";
inline constexpr float kSceneDistance = 4.0f;
// The resource: a cube game object of its own mesh, material and texture in "resources.assets",
// listed under this path.
inline constexpr const char* kResourcePath = "soak/cube";
inline constexpr const char* kResourcesFile = "resources.assets";

class Writer
{
public:
    // Makes the scene's and the resource's objects, the text with the built-in font (stored under
    // that local ID); false, after printing why, when an asset or a script could not be made.
    bool Make(WriterObjects& objects, const SampleAppWriting::AppUI& ui, int64_t fontLocalID);
    // The scene's path and the resource for the global managers.
    void AddTo(SampleBundleOptions& managerOptions) const;
    // "mainData"'s reference to the resource, through its external `fileID`.
    void AddTargets(ObjectSetWriter& mainData, int32_t fileID) const;
    bool Write(const SampleFileSet& files) const;
    // The scene's objects go back to inactive, as they were made.
    ~Writer();

private:
    ObjectSetWriter m_Scene;
    int64_t m_SceneLocalID = 1;
    std::unique_ptr<SampleAppWriting::SceneBuilder> m_Builder;
    ObjectSetWriter m_SceneAssets;
    ObjectSetWriter m_Resources;
    GameObject* m_Resource = nullptr;
    int64_t m_ResourceLocalID = 0;
};
} // namespace SampleAppSoakContent
