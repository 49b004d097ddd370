// The seeds of the scene load target: a small hierarchy with a level manager, and shared assets
// whose preload list names a text asset, in each of the three ways in.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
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

std::string WriteScene(const std::string& path)
{
    SerializedFileWriter writer;
    ObjectSetWriter set;
    Object* manager = NewDefaultObject(kClassRenderSettings);
    {
        SceneBuilder builder;
        GameObject& root = builder.Create("Root");
        GameObject& child = builder.Create("Child", &root);
        set.Add(1, root);
        set.Add(2, SceneBuilder::TransformOf(root));
        set.Add(3, child);
        set.Add(4, SceneBuilder::TransformOf(child));
        set.Add(5, *manager);
        set.WriteTo(writer);
    }
    DestroyObject(manager);
    return writer.WriteToFile(path) ? ReadBack(path) : std::string();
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
    const std::string scene = WriteScene(folder + "/scene.tmp");
    const std::string shared = WriteSharedAssets(folder + "/shared.tmp");
    std::remove((folder + "/scene.tmp").c_str());
    std::remove((folder + "/shared.tmp").c_str());
    if (scene.empty() || shared.empty() || scene.size() > 0xFFFF)
        return 1;
    for (char mode = 0; mode < 3; ++mode)
    {
        std::ofstream out(folder + "/scene-mode" + std::to_string(int(mode)), std::ios::binary);
        out << mode << char(scene.size() & 0xFF) << char(scene.size() >> 8) << scene << shared;
        if (!out)
            return 1;
    }
    return 0;
}
