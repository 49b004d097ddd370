// Writes the seed corpus of the object-file fuzz targets into each folder given: files the content
// builder writes in every version it writes, in both byte orders, with and without type trees.
// Each holds two sample objects that refer to each other and to an external file, so a fuzzer
// starts from files that open and whose objects read.
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Persistence/StoredSample.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// The sample's stored bytes with its reference set to (fileID, pathID); the reference is the
// last field of the stored form.
std::vector<uint8_t> SampleBytes(int32_t seed, int32_t fileID, int64_t pathID)
{
    StoredSample sample(kMemDefault, kCreateObjectFromNonMainThread);
    sample.FillWithSampleValues(seed);
    sample.m_Target = PPtr<Object>(fileID);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(sample, bytes, 0);
    std::memcpy(bytes.data() + bytes.size() - 8, &pathID, 8);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool WriteSeed(const std::string& folder, uint32_t version, bool bigEndian, bool typeTrees)
{
    SerializedFileWriterSettings settings;
    settings.version = version;
    settings.bigEndian = bigEndian;
    settings.typeTrees = typeTrees;
    SerializedFileWriter writer(settings);
    StoredSample type(kMemDefault, kCreateObjectFromNonMainThread);
    writer.AddTypeOfObject(type);
    writer.AddObjectBytes(1, StoredSample::kClassID, StoredSample::kClassID, SampleBytes(0, 0, 5));
    writer.AddObjectBytes(5, StoredSample::kClassID, StoredSample::kClassID, SampleBytes(1, 1, 9));
    if (version >= 11)
        writer.AddScriptType(1, 12000);
    writer.AddExternal("sharedassets0.assets");
    char name[64];
    std::snprintf(name, sizeof(name), "/v%02u-%s-%s.assets", version, bigEndian ? "big" : "little",
                  typeTrees ? "trees" : "plain");
    return writer.WriteToFile(folder + name);
}
} // namespace

int main(int argc, char** argv)
{
    EnsureFoundationTestEnvironment(argc, argv);
    RegisterStoredSampleClass();
    int written = 0;
    for (int i = 1; i < argc; ++i)
    {
        for (uint32_t version = 2; version <= 15; ++version)
        {
            for (bool bigEndian : {false, true})
            {
                for (bool typeTrees : {false, true})
                {
                    if (!WriteSeed(argv[i], version, bigEndian, typeTrees))
                    {
                        std::fprintf(stderr, "could not write the seeds into %s\n", argv[i]);
                        return 1;
                    }
                    ++written;
                }
            }
        }
    }
    std::printf("%d seed files written\n", written);
    return 0;
}
