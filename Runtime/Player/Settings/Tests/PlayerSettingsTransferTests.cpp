/*
 * Checks how PlayerSettings is stored and read back along three paths. Linear tests save an object
 * to bytes and load those bytes into an object, with no layout information in between. File tests
 * write the object with SerializedFileWriter and load it through the persistent manager, which is
 * shared state, so their fixture resets it before and after each test. Tests of older data write a
 * small class that calls itself PlayerSettings but has other fields, and read it by matching field
 * names. The former names must already be registered by PlayerSettings::InitializeClass, which the
 * test level runs first.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Player/Settings/Tests/PlayerSettingsTestSupport.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// The settings are not const because writing runs the transfer code, which can change the object:
// saving a target resolution of 1 writes 1 and leaves 6 in the object. A second call can therefore
// return other bytes than the first.
std::vector<uint8_t> StreamOf(PlayerSettings& settings)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(settings, bytes, 0);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ReadStream(PlayerSettings& settings, const std::vector<uint8_t>& stream)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.append_range(stream.data(), stream.data() + stream.size());
    LoadObjectFromBytes(settings, bytes, 0);
}

// Describes the stored layout as the transfer code reports it for this object, so the tests
// compare against what is really written and not against a second hand-kept list.
TypeTree TreeOf(Object& object)
{
    TypeTree tree;
    BuildTypeTreeOfObject(object, tree, 0);
    return tree;
}

// Every test starts from an empty persistent manager in a folder of its own.
class PlayerSettingsFileTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ResetPersistentManagerForTests();
    }
    void TearDown() override
    {
        // The objects are gathered first and destroyed afterwards, so the search is over before
        // the set of live objects changes. Only persistent ones are taken: objects a test made
        // with NewPlayerSettings are destroyed by that test.
        dynamic_array<Object*> live(kMemTempAlloc);
        CollectLiveObjectsOfClass(0, live, false);
        for (Object* object : live)
        {
            if (object->IsPersistent())
                DestroyObject(object);
        }
        // Comes after the loop, while the manager still knows the objects being destroyed, and
        // before the base class ends the file test, so no loaded object or path carries over into
        // the next test.
        ResetPersistentManagerForTests();
        FilesTest::TearDown();
    }

    // Turns the path and local ID into an instance ID and resolves that, which loads the object
    // from the file. The tests check the result for null before use and do not destroy it;
    // TearDown does, as it is persistent.
    PlayerSettings* LoadSettings(const std::string& path, int64_t localID = 1)
    {
        return ObjectCast<PlayerSettings>(
            ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), localID)));
    }
};
} // namespace

// The linear stream holds no field names, so order, type and alignment are the whole format.
// Swapping two neighbouring ints such as defaultScreenWidth and defaultScreenHeight would still
// read without an error but exchange their values. A change to the transfer code that alters this
// list changes the stored format.
TEST(PlayerSettingsTransferTest, TheStoredLayoutIsTheFieldsInOrderWithTheirAlignments)
{
    PlayerSettings* settings = NewPlayerSettings();
    const TypeTree tree = TreeOf(*settings);
    EXPECT_STREQ(tree.Root().Type(), "PlayerSettings");
    EXPECT_EQ(tree.Root().GetNode()->version, 7);

    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        // Only the flag of the field's own node counts, so an alignment set on a node below it
        // does not show in the list. "AndroidProfiler bool align" means one byte plus padding,
        // which puts the next int at byte 4.
        const bool aligns = (field.GetNode()->metaFlags & kMetaAlignAfter) != 0;
        fields.push_back(std::string(field.Name()) + " " + field.Type() + (aligns ? " align" : ""));
    }
    const std::vector<std::string> expected = {
        "AndroidProfiler bool align", "defaultScreenOrientation int", "targetDevice int", "targetResolution int",
        "useOnDemandResources bool align", "accelerometerFrequency int align", "companyName string",
        "productName string", "defaultCursor PPtr<Texture2D>", "cursorHotspot Vector2f",
        "reservedByteAfterCursor bool align", "defaultScreenWidth int", "defaultScreenHeight int",
        "defaultScreenWidthWeb int", "defaultScreenHeightWeb int", "m_RenderingPath int", "m_MobileRenderingPath int",
        "m_ActiveColorSpace int", "m_MTRendering bool", "m_MobileMTRendering bool", "m_Stereoscopic3D bool align",
        "iosShowActivityIndicatorOnLoading int", "androidShowActivityIndicatorOnLoading int",
        "iosAppInBackgroundBehavior int", "displayResolutionDialog int", "iosAllowHTTPDownload bool",
        "allowedAutorotateToPortrait bool", "allowedAutorotateToPortraitUpsideDown bool",
        "allowedAutorotateToLandscapeRight bool", "allowedAutorotateToLandscapeLeft bool", "useOSAutorotation bool",
        "use32BitDisplayBuffer bool", "disableDepthAndStencilBuffers bool align", "defaultIsFullScreen bool",
        "defaultIsNativeResolution bool", "runInBackground bool", "captureSingleScreen bool",
        "Override IPod Music bool", "Prepare IOS For Recording bool", "submitAnalytics bool", "usePlayerLog bool",
        "bakeCollisionMeshes bool", "forceSingleInstance bool", "resizableWindow bool",
        "reservedByteAfterResizableWindow bool", "gpuSkinning bool", "xboxPIXTextureCapture bool",
        "xboxEnableAvatar bool", "xboxEnableKinect bool", "xboxEnableKinectAutoTracking bool",
        "xboxEnableFitness bool", "visibleInBackground bool align", "macFullscreenMode int",
        "d3d9FullscreenMode int", "d3d11FullscreenMode int align", "xboxSpeechDB unsigned int",
        "xboxEnableHeadOrientation bool", "xboxEnableGuest bool align", "n3dsDisableStereoscopicView bool",
        "n3dsEnableSharedListOpt bool", "n3dsEnableVSync bool align", "xboxOneResolution int align",
        "ps3SplashScreen PPtr<Texture2D>", "videoMemoryForVertexBuffers int", "psp2PowerMode int",
        "psp2AcquireBGM bool align", "wiiUTVResolution int", "wiiUGamePadMSAA int", "wiiUSupportsNunchuk bool",
        "wiiUSupportsClassicController bool", "wiiUSupportsBalanceBoard bool", "wiiUSupportsMotionPlus bool",
        "wiiUSupportsProController bool", "wiiUAllowScreenCapture bool align", "wiiUControllerCount int",
        "m_SupportedAspectRatios AspectRatios", "bundleIdentifier string", "bundleVersion string",
        "preloadedAssets vector", "metroEnableIndependentInputSource bool",
        "metroEnableLowLatencyPresentationAPI bool", "xboxOneDisableKinectGpuReservation bool align",
        "virtualRealitySupported bool align", "cloudProjectId string", "projectName string", "organizationId string",
        "cloudEnabled bool",
    };
    EXPECT_EQ(fields, expected);

    std::vector<std::string> ratios;
    uint32_t hotspotFlags = 0;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        if (std::string(field.Name()) == "cursorHotspot")
            hotspotFlags = field.GetNode()->metaFlags;
        if (std::string(field.Name()) != "m_SupportedAspectRatios")
            continue;
        // The ratios are children of one field, so the list above shows just their parent; their
        // names and order need this second walk.
        for (TypeTreeIterator ratio = field.FirstChild(); !ratio.IsNull(); ratio = ratio.NextSibling())
            ratios.push_back(std::string(ratio.Name()) + " " + ratio.Type());
    }
    EXPECT_EQ(ratios, (std::vector<std::string>{"4:3 bool", "5:4 bool", "16:10 bool", "16:9 bool", "Others bool"}));
    // The mask leaves the other flags of the node out of the comparison.
    EXPECT_EQ(hotspotFlags & 0x200000u, 0x200000u);
    DestroyObject(settings);
}

TEST(PlayerSettingsTransferTest, EveryStoredFieldRoundTripsThroughTheLinearStream)
{
    PlayerSettings* settings = NewPlayerSettings();
    const TypeTree tree = TreeOf(*settings);
    for (int seed : {1, 2})
    {
        const std::vector<uint8_t> stream = SynthesizeStoredStream(tree, seed);
        ReadStream(*settings, stream);
        // Equal bytes show that each stored value reached a field and came back from it. This
        // holds only for streams whose target resolution is neither 1 nor 2, since those values
        // change on reading.
        EXPECT_EQ(StreamOf(*settings), stream) << seed;
    }
    // The aspect ratios land in their own bytes whatever the memory order.
    settings->m_SupportedAspectRatios = AspectRatios{true, false, false, false, false};
    // The first member in memory is the one stored last, as "Others". A copy that followed memory
    // order would set ratio4x3 in the reading object instead.
    const std::vector<uint8_t> others = StreamOf(*settings);
    PlayerSettings* copy = NewPlayerSettings();
    ReadStream(*copy, others);
    EXPECT_TRUE(copy->m_SupportedAspectRatios.others);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.ratio4x3);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.ratio16x9);
    DestroyObject(copy);
    DestroyObject(settings);
}

TEST(PlayerSettingsTransferTest, AStoredTargetResolutionOfOneOrTwoIsConvertedInEveryKind)
{
    struct Row
    {
        int32_t stored;
        int32_t read;
    };
    // Only 1 and 2 change: 1 becomes 6 and 2 becomes 0. The rows for 6 and 0 show that a converted
    // value stays as it is when it passes through again, and the row for -1 that negative values
    // are left alone.
    const Row rows[] = {{1, 6}, {2, 0}, {0, 0}, {3, 3}, {6, 6}, {-1, -1}};
    for (const Row& row : rows)
    {
        PlayerSettings* writer = NewPlayerSettings();
        writer->m_TargetResolution = row.stored;
        const std::vector<uint8_t> stream = StreamOf(*writer);
        // Written as it was; the conversion applies to the object right after the field.
        int32_t written = 0;
        // Byte 12 is where targetResolution starts: the aligned bool takes bytes 0 to 3, the
        // orientation 4 to 7 and the target device 8 to 11. A new field ahead of it moves this
        // offset.
        std::memcpy(&written, stream.data() + 12, sizeof(written));
        EXPECT_EQ(written, row.stored);
        EXPECT_EQ(writer->m_TargetResolution, row.read);

        // The stream still holds the unconverted value, so a new object shows that reading
        // converts by itself, without help from the writer.
        PlayerSettings* reader = NewPlayerSettings();
        ReadStream(*reader, stream);
        EXPECT_EQ(reader->m_TargetResolution, row.read) << row.stored;
        DestroyObject(reader);
        DestroyObject(writer);
    }
}

TEST(PlayerSettingsTransferTest, TheRemapPassVisitsTheCursorTheSplashScreenAndEachPreloadedAsset)
{
    class RecordingFunctor final : public GenerateIDFunctor
    {
    public:
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
        {
            seen.push_back(instanceID);
            // A changed ID makes the write-back visible: the cursor goes in as 2 and must hold -2
            // afterwards, which merely visiting the reference would not achieve.
            return -instanceID;
        }
        std::vector<int32_t> seen;
    };
    PlayerSettings* settings = NewPlayerSettings();
    settings->m_DefaultCursor.SetInstanceID(2);
    settings->m_Ps3SplashScreen.SetInstanceID(4);
    settings->m_PreloadedAssets.push_back(PPtr<Object>(6));
    settings->m_PreloadedAssets.push_back(PPtr<Object>(8));
    RecordingFunctor functor;
    IdRemap remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    settings->RedirectTransferIdRemap(remap);
    // The order is that of the stored fields, with the preloaded assets last and in their own
    // order.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{2, 4, 6, 8}));
    EXPECT_EQ(settings->m_DefaultCursor.GetInstanceID(), -2);
    EXPECT_EQ(settings->m_PreloadedAssets[1].GetInstanceID(), -8);
    DestroyObject(settings);
}

TEST_F(PlayerSettingsFileTest, EveryStoredFieldRoundTripsThroughFilesOfEitherByteOrder)
{
    PlayerSettings* source = NewPlayerSettings();
    ReadStream(*source, SynthesizeStoredStream(TreeOf(*source), 1));
    // Loading makes the settings consistent; the expected stream is what that leaves.
    source->CheckConsistency();
    const std::vector<uint8_t> expected = StreamOf(*source);
    // The expected bytes are the same for both passes because byte order belongs to the file
    // alone. One of the two files differs from the machine's order, so its multi-byte values must
    // be swapped on loading to match.
    for (bool bigEndian : {false, true})
    {
        SerializedFileWriterSettings fileSettings;
        fileSettings.bigEndian = bigEndian;
        SerializedFileWriter writer(fileSettings);
        writer.AddObject(1, *source);
        // Each byte order gets its own file name, since the manager lives through both passes and
        // identifies an object by path and local ID.
        const std::string path = m_Folder.Join(bigEndian ? "big.assets" : "little.assets");
        ASSERT_TRUE(writer.WriteToFile(path));
        PlayerSettings* loaded = LoadSettings(path);
        ASSERT_NE(loaded, nullptr) << bigEndian;
        EXPECT_EQ(StreamOf(*loaded), expected) << bigEndian;
        EXPECT_EQ(loaded->m_CompanyName, source->m_CompanyName);
        EXPECT_EQ(loaded->m_BundleIdentifier, source->m_BundleIdentifier);
        EXPECT_EQ(loaded->m_XboxSpeechDB, source->m_XboxSpeechDB);
        EXPECT_EQ(loaded->m_CursorHotspot.y, source->m_CursorHotspot.y);
    }
    DestroyObject(source);
}

TEST_F(PlayerSettingsFileTest, TheDefaultCursorRefersToATextureOfTheSameFile)
{
    PlayerSettings* source = NewPlayerSettings();
    source->Reset();
    // A marker instance ID locates the reference in the stream; it becomes local ID 2 of the file.
    constexpr int32_t kMarker = 0x5E7C0DE1;
    source->m_DefaultCursor.SetInstanceID(kMarker);
    std::vector<uint8_t> bytes = StreamOf(*source);
    size_t position = 0;
    // The search goes byte by byte because strings of varying length, such as the company name,
    // are stored ahead of the cursor.
    while (position + 4 <= bytes.size() && std::memcmp(bytes.data() + position, &kMarker, 4) != 0)
        ++position;
    // Also catches a marker that was not found: the loop then ends at size - 3, and size + 9 is
    // not below size. Where it is found, the cursor hotspot follows the 12 bytes of the reference,
    // so the strict comparison holds.
    ASSERT_LT(position + 12, bytes.size());
    const int32_t fileID = 0;
    const int64_t localID = 2;
    // A stored reference is a 4-byte file ID followed by an 8-byte local ID. File ID 0 stands for
    // the file that holds the reference, so this one names object 2 next to the settings.
    std::memcpy(bytes.data() + position, &fileID, 4);
    std::memcpy(bytes.data() + position + 4, &localID, 8);

    SerializedFileWriter writer;
    // The object goes in as patched bytes, which say nothing about their layout, so its type is
    // added from the live object while that still exists.
    writer.AddTypeOfObject(*source);
    writer.AddObjectBytes(1, PlayerSettings::kClassID, PlayerSettings::kClassID, bytes);
    Object* texture = CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault);
    writer.AddObject(2, *texture);
    // Both objects are gone before the file is written and loaded, so the texture found at the end
    // has to come from the file.
    DestroyObject(texture);
    DestroyObject(source);
    const std::string path = m_Folder.Join("mainData");
    ASSERT_TRUE(writer.WriteToFile(path));

    PlayerSettings* loaded = LoadSettings(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_DefaultCursor.GetInstanceID(), GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 2));
    // The texture classes lie above the settings: the reference resolves to an object of their class.
    const Object* cursor = ResolveInstanceIDToObject(loaded->m_DefaultCursor.GetInstanceID());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetClassID(), kClassTexture2D);
}

namespace
{
// Settings stored before five fields were renamed.
class OldNamedPlayerSettings : public Object
{
public:
    // The stored tree gets the name of the current class, so only the field names set this layout
    // apart.
    static constexpr const char* kClassName = "PlayerSettings";
    OldNamedPlayerSettings() : Object(kMemDefault, kCreateObjectFromNonMainThread) {}

    LabelledString m_Identifier = "com.example.old";
    LabelledString m_Version = "3.1";
    bool m_Statistics = false;
    int32_t m_WebWidth = 640;
    int32_t m_WebHeight = 480;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // These calls define the old stored layout; the names are the former ones and must stay as
        // they are.
        transfer.Transfer(m_WebWidth, "defaultWebScreenWidth");
        transfer.Transfer(m_WebHeight, "defaultWebScreenHeight");
        transfer.Transfer(m_Statistics, "enableHWStatistics");
        // The two ints and the bool end at byte 9; the alignment moves the identifier to byte 12.
        transfer.Align();
        transfer.Transfer(m_Identifier, "iPhoneBundleIdentifier");
        transfer.Transfer(m_Version, "iPhoneBundleVersion");
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(OldNamedPlayerSettings)
} // namespace

TEST_F(PlayerSettingsFileTest, DataStoredUnderTheFormerNamesIsReadIntoTheCurrentFields)
{
    RegisterMatchingReadTables();
    OldNamedPlayerSettings old;
    TypeTree oldTree;
    BuildTypeTreeOfObject(old, oldTree, 0, sizeof(OldNamedPlayerSettings));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(old, bytes, 0);
    SerializedFileWriter writer;
    // Stores the old tree under the current class ID, so loading creates a PlayerSettings and has
    // to match the tree's fields to it by name.
    writer.AddType(PlayerSettings::kClassID, oldTree);
    writer.AddObjectBytes(1, PlayerSettings::kClassID, PlayerSettings::kClassID, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const std::string path = m_Folder.Join("old.assets");
    ASSERT_TRUE(writer.WriteToFile(path));

    PlayerSettings* loaded = LoadSettings(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_BundleIdentifier, "com.example.old");
    EXPECT_EQ(loaded->m_BundleVersion, "3.1");
    // enableHWStatistics arrives here, and the web sizes 640 and 480 in the fields whose names now
    // end in Web.
    EXPECT_FALSE(loaded->m_SubmitAnalytics);
    EXPECT_EQ(loaded->m_DefaultScreenWidthWeb, 640);
    EXPECT_EQ(loaded->m_DefaultScreenHeightWeb, 480);
    // Fields the data lacks keep what the new object had.
    EXPECT_EQ(loaded->m_DefaultScreenWidth, 1024);
    EXPECT_TRUE(loaded->m_UsePlayerLog);
}

namespace
{
// Settings stored before the cloud fields existed (a few of the older fields suffice).
class PlayerSettingsBeforeCloud : public Object
{
public:
    static constexpr const char* kClassName = "PlayerSettings";
    PlayerSettingsBeforeCloud() : Object(kMemDefault, kCreateObjectFromNonMainThread) {}

    LabelledString m_ProductName = "Orlen AR";
    LabelledString m_BundleVersion = "2.0";

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(m_ProductName, "productName");
        transfer.Transfer(m_BundleVersion, "bundleVersion");
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(PlayerSettingsBeforeCloud)
} // namespace

TEST(PlayerSettingsTransferTest, AReadWhoseStoredTypeLacksTheCloudFieldsKeepsThem)
{
    RegisterMatchingReadTables();
    PlayerSettingsBeforeCloud stored;
    TypeTree storedTree;
    BuildTypeTreeOfObject(stored, storedTree, 0, sizeof(PlayerSettingsBeforeCloud));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(stored, bytes, 0);

    PlayerSettings* current = NewPlayerSettings();
    // These values are set on the object before the read, so finding them afterwards shows that a
    // missing field is left untouched and not cleared.
    current->m_CloudProjectId = "kept-project";
    current->m_ProjectName = "kept-name";
    current->m_OrganizationId = "kept-organization";
    current->m_CloudEnabled = true;
    MemoryCacheReader reader(bytes.data(), bytes.size());
    // Calls the matching read directly, without a file or the persistent manager. The tree
    // describes the two stored strings, and the range covers exactly the bytes saved above.
    ReadObjectWithMatchingRead(*current, storedTree.Root(), reader, 0, bytes.size(), 0);
    EXPECT_EQ(current->m_ProductName, "Orlen AR");
    EXPECT_EQ(current->m_BundleVersion, "2.0");
    EXPECT_EQ(current->m_CloudProjectId, "kept-project");
    EXPECT_EQ(current->m_ProjectName, "kept-name");
    EXPECT_EQ(current->m_OrganizationId, "kept-organization");
    EXPECT_TRUE(current->m_CloudEnabled);
    DestroyObject(current);
}
