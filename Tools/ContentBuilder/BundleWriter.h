#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/SerializedFileWriter.h"
#include "Tools/ContentBuilder/WebStreamWriter.h"

// Writes asset-bundle containers: the bundle's serialised file (which holds its bundle object and
// its assets) as the first contained file, then any plain files (".resource" data and the like),
// in a web-stream container of the described kind. The serialised file's name decides the
// bundle's folder under "archive:/" ("CAB-...", "BuildPlayer-...", "CustomAssetBundle-...").
// The bundle object (class 142) as stored, with its references as local IDs in its own file (0 is
// no object); the content builder sits below the engine's bundle class and writes its stored form
// directly.
struct BundleObjectDescription
{
    struct Entry
    {
        std::string path;
        int32_t preloadIndex = 0;
        int32_t preloadSize = 0;
        int64_t assetLocalID = 0;
    };

    std::string name;
    std::vector<int64_t> preloadTable;
    std::vector<Entry> container; // in stored order; the reader sorts by path
    Entry mainAsset;
    uint32_t runtimeCompatibility = 1;
    std::string assetBundleName;
    std::vector<std::string> dependencies;
    bool isStreamedSceneAssetBundle = false;
};

// Adds the bundle object at localID, with its stored type.
void AddBundleObject(SerializedFileWriter& writer, int64_t localID, const BundleObjectDescription& bundle);

struct BundleDescription
{
    std::string serializedFileName = "CAB-bundle";
    std::vector<WebStreamFile> plainFiles;
    WebStreamDescription container;
};

std::vector<uint8_t> WriteBundleContainer(const BundleDescription& description, const SerializedFileWriter& serializedFile);
