// Avatars read from serialised files. A read cut short loses the name before the bones, so the
// avatar it leaves is reported by the file and the path ID it was read from.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// Every test reads its files into a fresh persistent manager, and nothing it loads outlives it.
class AvatarFileTest : public testing::Test
{
protected:
    void SetUp() override { ResetPersistentManagerForTests(); }
    void TearDown() override
    {
        dynamic_array<Object*> live(kMemTempAlloc);
        CollectLiveObjectsOfClass(Avatar::kClassID, live, false);
        for (Object* object : live)
            if (object->IsPersistent())
                DestroyObject(object);
        ResetPersistentManagerForTests();
    }

    TemporaryFolder m_Folder;
};

// A root with one child bone.
std::vector<AvatarBone> TwoBones()
{
    std::vector<AvatarBone> bones(2);
    bones[1].parentIndex = 0;
    bones[1].pathHash = 77;
    bones[1].position = Vector3f(0, 2, 0);
    return bones;
}
} // namespace

TEST_F(AvatarFileTest, AnAvatarCutShortInItsFileIsReportedByItsNameOrElseByTheFileAndPathID)
{
    Avatar* source = ObjectCast<Avatar>(CreateObjectOfClass(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(source, nullptr);
    source->SetName("Hero Avatar");
    ASSERT_TRUE(source->SetBones(TwoBones()));
    const StoredObject stored = StoreObject(*source);
    DestroyObject(source);
    // The name: a 4-byte length, 11 characters and 1 byte of padding; then the bones.
    ASSERT_EQ(stored.bytes.size(), 16u + 4u + 2u * 48u);
    const struct
    {
        const char* cut;
        size_t keptBytes;
        std::string named; // empty: named by the file and path ID
    } cases[] = {
        {"within the name's length", 2, ""},
        {"within the name", 9, ""},
        {"within the bones", 16 + 4 + 48 + 10, "'Hero Avatar'"},
    };
    int64_t pathID = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cut);
        SerializedFileWriter writer;
        writer.AddType(Avatar::kClassID, stored.tree);
        std::vector<uint8_t> bytes(stored.bytes.begin(), stored.bytes.begin() + std::ptrdiff_t(c.keptBytes));
        writer.AddObjectBytes(++pathID, Avatar::kClassID, Avatar::kClassID, bytes);
        const std::string path = m_Folder.Join("avatars" + std::to_string(pathID) + ".assets");
        ASSERT_TRUE(writer.WriteToFile(path));

        LogCapture log;
        Object* loaded = ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), pathID));
        Avatar* avatar = ObjectCast<Avatar>(loaded);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->GetAvatarConstant(), nullptr);
        const std::string named = !c.named.empty() ? c.named : "at path ID " + std::to_string(pathID) + " of '" + path + "'";
        EXPECT_EQ(log.Count("Avatar " + named + " has corrupt stored data (no bones); it is left without skeleton."), 1)
            << ::testing::PrintToString(log.Messages());
    }
}
