// The seeds of the bundle load target: the serialised file of a bundle with a script and two text
// assets, in the versions the writer writes, and one whose bundle depends on itself through a
// long chain of names.
#include <cstdio>
#include <string>
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Files/Bundles/AssetBundlesClasses.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/BundleWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"
#include "common/runtime/StandInClasses.gen.h"

namespace
{
bool WriteSeed(const std::string& path, uint32_t version, const std::vector<std::string>& dependencies)
{
    SerializedFileWriterSettings settings;
    settings.version = version;
    SerializedFileWriter file(settings);
    BundleObjectDescription bundle;
    bundle.name = "fuzz";
    bundle.assetBundleName = "fuzz";
    bundle.preloadTable = {3, 2, 4};
    bundle.container = {{"assets/readme.txt", 0, 2, 2}, {"assets/notes.txt", 1, 2, 4}, {"assets/notes.txt", 2, 1, 4}};
    bundle.mainAsset = {"", 0, 2, 2};
    bundle.dependencies = dependencies;
    AddBundleObject(file, 1, bundle);
    TextAsset text(kMemDefault, kCreateObjectFromNonMainThread);
    StandIn::MonoScript script(kMemDefault, kCreateObjectFromNonMainThread);
    file.AddObject(2, text);
    file.AddObject(3, script);
    file.AddObject(4, text);
    return file.WriteToFile(path);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    RegisterAssetBundlesClasses();
    EnsurePersistenceTestEnvironment();
    const std::string folder = argv[1];
    bool ok = true;
    for (uint32_t version : {9u, 14u, 15u})
        ok &= WriteSeed(folder + "/bundle-v" + std::to_string(version), version, {"shared"});
    std::vector<std::string> chain = {"fuzz"};
    for (int i = 0; i < 50; ++i)
        chain.push_back("fuzz");
    ok &= WriteSeed(folder + "/bundle-self", 15, chain);
    return ok ? 0 : 1;
}
