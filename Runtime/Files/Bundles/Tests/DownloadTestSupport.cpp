/*
 * Builds the byte patterns, checksums and sample bundle that the download tests hold against what
 * a download delivers. WriteSampleBundle fills a serialised file object by object, sets a plain
 * resource file beside it and returns the packed container, with the CRCOfFiles value of both
 * files in crc. Tests read the unpacked files back with ReadThroughFileLayer and compare them as
 * strings, the form TextOfBytes gives the expected bytes.
 */
#include "Runtime/Files/Bundles/Tests/DownloadTestSupport.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Tools/ContentBuilder/BundleWriter.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "common/runtime/StandInClasses.gen.h"

std::vector<uint8_t> PatternOf(size_t size, uint32_t seed)
{
    const std::string text = PatternBytes(size, seed);
    return std::vector<uint8_t>(text.begin(), text.end());
}

uint32_t CRCOfFiles(const std::vector<WebStreamFile>& files)
{
    // One running CRC passes through all the files, so their order counts but their names and
    // boundaries do not: {1, 2} then {3} gives the same value as {1, 2, 3}.
    uint32_t crc = CRC32Begin();
    for (const WebStreamFile& file : files)
        crc = CRC32Update(crc, file.bytes.data(), file.bytes.size());
    return CRC32End(crc);
}

std::string ReadThroughFileLayer(const std::string& path)
{
    std::string text;
    // The marker keeps a failed read apart from an empty file, which gives an empty string.
    return ReadStringFromFile(&text, path.c_str()) ? text : "<unreadable>";
}

std::string TextOfBytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> WriteSampleBundle(const WebStreamDescription& container, const std::string& text,
                                       const std::vector<uint8_t>& resource, uint32_t& crc)
{
    SerializedFileWriter file;
    BundleObjectDescription bundleObject;
    bundleObject.name = "sample";
    bundleObject.assetBundleName = "sample";
    // The prefab's slice: the script, its game objects and transforms; the text's: the script and itself.
    bundleObject.preloadTable = {7, 2, 3, 4, 5, 7, 6};
    // The numbers are slice start, slice length and asset ID: 0, 5, 2 covers 7, 2, 3, 4, 5 for
    // object 2, and 5, 2, 6 covers 7, 6 for object 6.
    bundleObject.container = {{"assets/figure.prefab", 0, 5, 2}, {"assets/readme.txt", 5, 2, 6}};
    bundleObject.mainAsset = {"", 0, 5, 2};
    AddBundleObject(file, 1, bundleObject);

    SceneBuilder builder;
    GameObject& figure = builder.Create("Figure");
    GameObject& arm = builder.Create("Arm", &figure);
    ObjectSetWriter prefab;
    prefab.Add(2, figure);
    prefab.Add(3, SceneBuilder::TransformOf(figure));
    prefab.Add(4, arm);
    prefab.Add(5, SceneBuilder::TransformOf(arm));
    prefab.WriteTo(file);
    TextAsset readme(kMemDefault, kCreateObjectFromNonMainThread);
    readme.AssignScriptText(text);
    file.AddObject(6, readme);
    StandIn::MonoScript script(kMemDefault, kCreateObjectFromNonMainThread);
    file.AddObject(7, script);

    BundleDescription description;
    description.serializedFileName = "CAB-sample";
    description.plainFiles = {{"CAB-sample.resource", resource}};
    description.container = container;
    // Taken over the unpacked contents, serialised file first, so the value does not depend on
    // whether the container is compressed.
    crc = CRCOfFiles({{description.serializedFileName, file.Build()}, description.plainFiles.front()});
    return WriteBundleContainer(description, file);
}
