/*
 * Checks how materials of one archive are linked into a shared handle, and how their outputs pass
 * through the cache on disk. Materials created or requested before the same Pump() are linked in
 * one batch, after which the tests compare their handle records, identifiers and flags. The cache
 * test lets one material write an entry, edits the file, and tells from the pixels of later
 * materials whether it was read or generated anew. The last test hands the cache file parser bytes
 * built by hand and needs no service.
 */
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Shaders/Procedural/SubstanceCache.h"
#include "Runtime/Shaders/Procedural/Tests/ProceduralTestSupport.h"

namespace
{
// The example package has seven inputs: five in "Tinted", two in "Plain".
constexpr uint32_t kPackageInputs = 7;
} // namespace

TEST_F(ProceduralTest, EachInstanceOfAPrototypePushesThePackageAgain)
{
    ExamplePackage package;
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralMaterial* first = MakeMaterial(archive, package, 1, kProceduralLoadingGenerate);
    ProceduralMaterial* second = MakeMaterial(archive, package, 1, kProceduralLoadingGenerate);
    // Both materials are already waiting when the service gets to run, which is what puts them
    // into the same link.
    ASSERT_TRUE(Pump());
    SubstanceHandleRecord* record = first->GetData().record;
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(record, second->GetData().record) << "linked together into one handle";
    // A push brings in the whole package and not just the prototype used: the plain one has two
    // inputs, yet two pushes give 7 + 7 = 14.
    EXPECT_EQ(2 * kPackageInputs, KitEngineInputCount(record->handle)) << "the package pushed twice";
    // With a shared UID, setting or generating one instance could not be told from the other.
    EXPECT_NE(first->GetData().outputs[0].currentUID, second->GetData().outputs[0].currentUID);
    EXPECT_NE(first->GetData().inputs[0].internalIndex, second->GetData().inputs[0].internalIndex) << "each its own inputs";
    EXPECT_EQ(2, record->references.load()) << "one for each material";
    for (ProceduralMaterial* material : {first, second})
        EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), FirstPixel(material));
}

TEST_F(ProceduralTest, DifferentPrototypesOfAPackagePushItOnce)
{
    ExamplePackage package;
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralMaterial* tinted = MakeMaterial(archive, package, 0, kProceduralLoadingGenerate);
    ProceduralMaterial* plain = MakeMaterial(archive, package, 1, kProceduralLoadingGenerate);
    ASSERT_TRUE(Pump());
    ASSERT_NE(nullptr, tinted->GetData().record);
    EXPECT_EQ(tinted->GetData().record, plain->GetData().record);
    // No prototype is used twice here, so one push serves both materials and the count stays 5 + 2
    // = 7.
    EXPECT_EQ(kPackageInputs, KitEngineInputCount(tinted->GetData().record->handle));
    // The outputs differ in width, 4 for the tinted prototype and 2 for the plain one, so mixed up
    // outputs would show.
    EXPECT_EQ(4, TextureOf(tinted, 0)->GetDataWidth());
    EXPECT_EQ(2, TextureOf(plain, 0)->GetDataWidth());
    EXPECT_FALSE(archive->GetSharedData()->pushedAssembly) << "the link forgets what it pushed";
}

TEST_F(ProceduralTest, InputsWithoutADescriptionFailOnlyTheirMaterial)
{
    ExamplePackage package;
    SubstanceArchive* archive = MakeArchive(package);
    // Loading behaviour "nothing" makes no request at creation, which leaves time to add the stray
    // input below. The final false leaves this material's input UIDs unknown, for the check near
    // the end.
    ProceduralMaterial* good = MakeMaterial(archive, package, 1, kProceduralLoadingNothing, kProceduralFlagReadable, false);
    ProceduralMaterial* bad = MakeMaterial(archive, package, 0, kProceduralLoadingNothing);
    SubstanceInput stray;
    stray.name = "stray";
    // An identifier that no input of the package has, so the link finds no description for it.
    stray.internalIdentifier = 999;
    bad->GetData().inputs.push_back(stray);
    LogCapture log;
    // Both requests are made before the service runs, so that the failure happens in the batch
    // that also holds the good material.
    good->RequestGeneration();
    bad->RequestGeneration();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(1, log.Count("Failed to pack substances (SubstanceInputDesc)"));
    EXPECT_NE(0u, bad->GetData().flags & kProceduralFlagLinkFailed);
    EXPECT_EQ(nullptr, bad->GetData().record);
    ASSERT_NE(nullptr, good->GetData().record) << "the other material of the batch still gets the record";
    EXPECT_EQ(0u, good->GetData().flags & kProceduralFlagLinkFailed);
    // Its input UIDs were not known: they were read from a link of the package alone.
    const auto description = package.builder.Describe()[1];
    EXPECT_EQ(description.inputs[0].uid, good->GetData().inputs[0].internalIdentifier);
    EXPECT_EQ(description.inputs[1].uid, good->GetData().inputs[1].internalIdentifier);
    EXPECT_EQ(kProceduralUploadGenerated, TextureOf(good, 0)->GetOutputRecord().uploadState) << "an explicit request generates behaviour 0";
}

TEST_F(ProceduralTest, CachedOutputsAreReadBackCheckedAndBypassedWhenStale)
{
    ExamplePackage package;
    SubstanceArchive* archive = MakeArchive(package);
    // The hash names the cache entry. It stays the same for the whole test, so each material below
    // meets the same file.
    nextHash = Hash128(0x00010203040506F0ull, 0x08090A0B0C0D0E0Full);
    ProceduralMaterial* writer = MakeMaterial(archive, package, 1, kProceduralLoadingCache);
    ASSERT_TRUE(Pump());
    EXPECT_NE(0u, writer->GetData().flags & kProceduralFlagOutputsCached);

    const std::string entry = GetProceduralCacheEntryName(nextHash);
    EXPECT_EQ(32u, entry.size()) << "two hex digits a byte";
    // Each 64-bit half is written with its lowest byte first: 0x00010203040506F0 becomes f0 06 05
    // 04 03 02 01 00, and the second half begins with 0f.
    EXPECT_EQ("f0060504030201000f0e0d0c0b0a0908", entry);
    const std::string folder = GetCachingManager().GetCache().GetFolder(entry, false);
    const std::string file = AppendPathName(folder, GetProceduralCacheFileName(package.colour));
    ASSERT_TRUE(FileExists(file.c_str()));
    ASSERT_EQ(12u + 2 * 2 * 4, GetFileLength(file.c_str())) << "header and the 2 × 2 RGBA32 level";

    // Same length, other pixels: a material of the same hash shows them without generating.
    std::string bytes;
    ASSERT_TRUE(ReadStringFromFile(&bytes, file.c_str()));
    // Starting at 12 leaves the header intact, so the file still passes the checks. The generator
    // would give green, so 0x40 in a texture can only have come from the file.
    for (size_t i = 12; i < bytes.size(); ++i)
        bytes[i] = char(0x40);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), file.c_str()));
    ProceduralMaterial* reader = MakeMaterial(archive, package, 1, kProceduralLoadingCache);
    ASSERT_TRUE(Pump());
    EXPECT_EQ((std::vector<uint8_t>{0x40, 0x40, 0x40, 0x40}), FirstPixel(reader));

    // A changed input makes the cache stale: generated, and the file left as it was.
    const float later[4] = {1.5f, 0, 0, 0};
    ASSERT_TRUE(reader->SetInputByName("$time", later));
    // The flag is set by changing the input, before anything is requested.
    EXPECT_NE(0u, reader->GetData().flags & kProceduralFlagCacheStale);
    reader->RequestGeneration();
    ASSERT_TRUE(Pump());
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), FirstPixel(reader));
    std::string after;
    ASSERT_TRUE(ReadStringFromFile(&after, file.c_str()));
    // Storing these outputs would hand the result of the changed input to later materials with the
    // same hash, so the file must still hold the 0x40 bytes.
    EXPECT_EQ(bytes, after);

    // A file of the wrong length is deleted and the outputs generated (and stored) again.
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size() - 1, file.c_str()));
    ProceduralMaterial* regenerated = MakeMaterial(archive, package, 1, kProceduralLoadingCache);
    ASSERT_TRUE(Pump());
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), FirstPixel(regenerated));
    EXPECT_EQ(12u + 16u, GetFileLength(file.c_str())) << "written whole again";
}

TEST(ProceduralCacheFile, OnlyAWholeChainOfTheOutputsFormatIsTaken)
{
    struct Row
    {
        const char* what;
        uint16_t width, height;
        uint8_t mips;
        uint32_t n;
        // size_t(-1) is a marker for one byte missing and is tested for by value, not added to the
        // length.
        size_t extra; // bytes beyond the header and n
        int32_t format;
        bool valid;
    };
    // A 2 × 2 RGBA32 level takes 16 bytes and its 1 × 1 level 4 more, so the whole chain is 20 and
    // a third level does not exist. The PVRTC row takes 32 bytes for its 4 × 4 texels: 2 × 2
    // blocks of 8 bytes.
    const Row rows[] = {
        {"one RGBA32 level", 2, 2, 1, 16, 0, kTextureFormatRGBA32, true},
        {"the whole chain (mip count 0)", 2, 2, 0, 16 + 4, 0, kTextureFormatRGBA32, true},
        {"a PVRTC level of two blocks each way", 4, 4, 1, 32, 0, 33, true},
        {"a byte missing", 2, 2, 1, 16, size_t(-1), kTextureFormatRGBA32, false},
        {"a byte too many", 2, 2, 1, 16, 1, kTextureFormatRGBA32, false},
        {"n not the chain's size", 2, 2, 1, 12, 0, kTextureFormatRGBA32, false},
        {"more levels than the size has", 2, 2, 3, 16 + 4 + 1, 0, kTextureFormatRGBA32, false},
        {"no width", 0, 2, 1, 0, 0, kTextureFormatRGBA32, false},
    };
    for (const Row& row : rows)
    {
        // The 12-byte header has the low byte first: width and height in two bytes each, two
        // reserved bytes, the mip count, a zero, and n in four bytes.
        std::vector<uint8_t> bytes = {uint8_t(row.width), uint8_t(row.width >> 8), uint8_t(row.height), uint8_t(row.height >> 8), 9, 8, row.mips, 0,
                                      uint8_t(row.n), uint8_t(row.n >> 8), uint8_t(row.n >> 16), uint8_t(row.n >> 24)};
        // The header keeps claiming n bytes whatever is added or dropped here, so the parser has
        // to compare it with the real length.
        bytes.resize(12 + row.n + (row.extra == size_t(-1) ? 0 : row.extra), 0x33);
        if (row.extra == size_t(-1))
            bytes.pop_back();
        GeneratedImage image;
        EXPECT_EQ(row.valid, ParseCachedOutput(bytes.data(), bytes.size(), row.format, image)) << row.what;
        if (row.valid)
        {
            EXPECT_EQ(row.width, image.width);
            EXPECT_EQ(9, image.reserved0);
            EXPECT_EQ(8, image.reserved1);
            EXPECT_EQ(0x33, image.pixels[row.n - 1]);
        }
        else
        {
            EXPECT_EQ(nullptr, image.pixels) << row.what;
        }
        // Reached for rejected rows too, so Free() has to accept an image whose pixels are null.
        image.Free();
    }
}
