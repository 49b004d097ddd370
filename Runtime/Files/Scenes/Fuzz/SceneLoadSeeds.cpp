// The seeds of the scene load target: a small hierarchy with a level manager, and shared assets
// whose preload list names a text asset, in each of the three ways in; the same hierarchy stored
// with each kind of loop or broken link a damaged file can hold; and a canvas holding a chain of
// rect transforms, each the only child of the one before, as deep as a seed's scene may be.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Files/Scenes/ScenesClasses.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
Object* NewDefaultObject(int classID)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return object;
}

std::string ReadBack(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Root > Child, as stored: the links are changed just before writing and put back afterwards.
struct StoredDamage
{
    const char* name;
    bool rectTransforms;
    void (*damage)(Transform& root, Transform& child);
};

// Marks the child's scale, so that the child count stored right after it can be overwritten.
const float kCountMarker[3] = {1234.5f, 2345.25f, 3456.125f};

const StoredDamage kDamages[] = {
    {"", false, nullptr},
    {"-self-child", false, [](Transform&, Transform& child) { child.GetChildrenInternal().push_back(&child); }},
    {"-self-child-rect", true, [](Transform&, Transform& child) { child.GetChildrenInternal().push_back(&child); }},
    {"-ancestor-child", false, [](Transform& root, Transform& child) { child.GetChildrenInternal().push_back(&root); }},
    {"-father-loop", true, [](Transform& root, Transform& child) { root.SetFatherInternal(&child); }},
    {"-self-father", false, [](Transform& root, Transform&) { root.SetFatherInternal(&root); }},
    {"-child-count", false,
     [](Transform& root, Transform&) { root.SetLocalScale(Vector3f(kCountMarker[0], kCountMarker[1], kCountMarker[2])); }},
};

void OverwriteMarkedChildCount(std::string& bytes)
{
    const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(kCountMarker), sizeof(kCountMarker)));
    const int32_t count = 0x7FFFFFFF;
    if (at != std::string::npos && at + sizeof(kCountMarker) + sizeof(count) <= bytes.size())
        std::memcpy(&bytes[at + sizeof(kCountMarker)], &count, sizeof(count));
}

std::string WriteScene(const std::string& path, const StoredDamage& damage)
{
    SerializedFileWriter writer;
    ObjectSetWriter set;
    Object* manager = NewDefaultObject(kClassRenderSettings);
    {
        SceneBuilder builder;
        GameObject& root = builder.Create("Root");
        GameObject& child = builder.Create("Child", &root);
        if (damage.rectTransforms)
        {
            SceneBuilder::ReplaceTransformByRect(root);
            SceneBuilder::ReplaceTransformByRect(child);
        }
        Transform& rootTransform = SceneBuilder::TransformOf(root);
        Transform& childTransform = SceneBuilder::TransformOf(child);
        set.Add(1, root);
        set.Add(2, rootTransform);
        set.Add(3, child);
        set.Add(4, childTransform);
        set.Add(5, *manager);
        if (damage.damage != nullptr)
            damage.damage(rootTransform, childTransform);
        set.WriteTo(writer);
        // The builder's tear-down walks the hierarchy it made.
        rootTransform.SetFatherInternal(nullptr);
        rootTransform.GetChildrenInternal().clear();
        rootTransform.GetChildrenInternal().push_back(&childTransform);
        childTransform.SetFatherInternal(&rootTransform);
        childTransform.GetChildrenInternal().clear();
    }
    DestroyObject(manager);
    std::string bytes = writer.WriteToFile(path) ? ReadBack(path) : std::string();
    if (std::strcmp(damage.name, "-child-count") == 0)
        OverwriteMarkedChildCount(bytes);
    return bytes;
}

// The input's two length bytes bound a scene file.
constexpr size_t kMaxSceneBytes = 0xFFFF;

std::string WriteDeepCanvasScene(const std::string& path, int depth)
{
    SerializedFileWriter writer;
    ObjectSetWriter set;
    Object* manager = NewDefaultObject(kClassRenderSettings);
    {
        SceneBuilder builder;
        GameObject& root = builder.Create("Canvas");
        SceneBuilder::ReplaceTransformByRect(root);
        // The canvas class as the scene library knows it (its stand-in when the UI is not linked).
        auto* canvas = static_cast<Component*>(NewDefaultObject(kClassCanvas));
        root.AttachComponent(*canvas);
        set.Add(1, root);
        set.Add(2, SceneBuilder::TransformOf(root));
        set.Add(3, *canvas);
        set.Add(4, *manager);
        GameObject* father = &root;
        for (int level = 0; level < depth; ++level)
        {
            GameObject& link = builder.Create("Link", father);
            SceneBuilder::ReplaceTransformByRect(link);
            set.Add(5 + 2 * int64_t(level), link);
            set.Add(6 + 2 * int64_t(level), SceneBuilder::TransformOf(link));
            father = &link;
        }
        set.WriteTo(writer);
    }
    DestroyObject(manager);
    std::string bytes = writer.WriteToFile(path) ? ReadBack(path) : std::string();
    std::remove(path.c_str());
    return bytes;
}

// The deepest chain whose scene still fits a seed.
std::string WriteDeepestCanvasScene(const std::string& path)
{
    int fits = 0;
    int tooDeep = 1;
    while (WriteDeepCanvasScene(path, tooDeep).size() <= kMaxSceneBytes)
    {
        fits = tooDeep;
        tooDeep *= 2;
    }
    while (tooDeep - fits > 1)
    {
        const int depth = (fits + tooDeep) / 2;
        (WriteDeepCanvasScene(path, depth).size() <= kMaxSceneBytes ? fits : tooDeep) = depth;
    }
    return fits > 0 ? WriteDeepCanvasScene(path, fits) : std::string();
}

bool WriteSeeds(const std::string& folder, const std::string& name, const std::string& scene, const std::string& shared)
{
    if (scene.empty() || scene.size() > kMaxSceneBytes)
        return false;
    for (char mode = 0; mode < 3; ++mode)
    {
        std::ofstream out(folder + "/scene" + name + "-mode" + std::to_string(int(mode)), std::ios::binary);
        out << mode << char(scene.size() & 0xFF) << char(scene.size() >> 8) << scene << shared;
        if (!out)
            return false;
    }
    return true;
}

std::string WriteSharedAssets(const std::string& path)
{
    SerializedFileWriter writer;
    ObjectSetWriter set;
    PreloadData* preloadData = static_cast<PreloadData*>(NewDefaultObject(PreloadData::kClassID));
    Object* asset = NewDefaultObject(kClassTextAsset);
    preloadData->m_Assets.push_back(PPtr<Object>(asset->GetInstanceID()));
    set.Add(PreloadData::kLocalIDInSharedAssets, *preloadData);
    set.Add(2, *asset);
    set.WriteTo(writer);
    DestroyObject(preloadData);
    DestroyObject(asset);
    return writer.WriteToFile(path) ? ReadBack(path) : std::string();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    RegisterScenesClasses();
    EnsurePersistenceTestEnvironment();
    const std::string folder = argv[1];
    const std::string shared = WriteSharedAssets(folder + "/shared.tmp");
    std::remove((folder + "/shared.tmp").c_str());
    if (shared.empty())
        return 1;
    for (const StoredDamage& damage : kDamages)
    {
        const std::string scene = WriteScene(folder + "/scene.tmp", damage);
        std::remove((folder + "/scene.tmp").c_str());
        if (!WriteSeeds(folder, damage.name, scene, shared))
            return 1;
    }
    return WriteSeeds(folder, "-deep-canvas", WriteDeepestCanvasScene(folder + "/scene.tmp"), shared) ? 0 : 1;
}
