/*
 * Runs the transform's single Transfer routine through several kinds of transfer: linear write and
 * read, type tree building, id remapping and the type-tolerant read. The linear tests save a
 * transform to bytes, check sizes or fixed offsets, then load the bytes into another transform or
 * back into the same one. Loading fills in the reader's own father and children but leaves the
 * transforms at the other end as they were. Tests that end with such one-sided links therefore
 * undo them by hand.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/Transform/TransformTransfer.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/StandaloneTransforms.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// The result can only be read back with the same options, because they decide which fields are
// present.
dynamic_array<uint8_t> Write(Transform& transform, uint32_t options)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    MemoryCacheWriter writer(bytes);
    LinearWrite transfer(options);
    transfer.GetCursor().InitWrite(writer);
    transform.Transfer(transfer);
    // EndWrite is a step of the write as well as a check, so it has to stay ahead of the return.
    EXPECT_TRUE(transfer.GetCursor().EndWrite());
    return bytes;
}

void Read(Transform& transform, const dynamic_array<uint8_t>& bytes, uint32_t options)
{
    MemoryCacheReader reader(bytes);
    LinearRead transfer(options, transform.GetMemoryLabel());
    transfer.GetCursor().InitRead(reader, 0, bytes.size());
    transform.Transfer(transfer);
    // Comparing the end position with the size catches a read that takes fewer or more bytes than
    // the write produced, even when the values look right.
    EXPECT_EQ(transfer.GetCursor().EndRead(), bytes.size());
}

} // namespace

TEST(TransformTransferTest, LinearLayoutIsTenFloatsThenChildrenAndFather)
{
    StandaloneTransforms transforms;
    Transform& father = transforms.Make();
    // The components are mostly distinct, so a swapped field or axis shows up. The rotation is of
    // unit length: 0.36 + 0.64 = 1.
    Transform& transform = transforms.Make(&father, {4.0f, 5.0f, 6.0f}, Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), {-1.0f, 2.0f, 3.0f});
    Transform& a = transforms.Make(&transform);
    Transform& b = transforms.Make(&transform);

    const dynamic_array<uint8_t> bytes = Write(transform, 0);
    // m_GameObject (12), 10 floats (40), count (4), two children (24), father (12).
    ASSERT_EQ(bytes.size(), 12u + 40u + 4u + 24u + 12u);
    float floats[10];
    std::memcpy(floats, bytes.data() + 12, sizeof(floats));
    // Stored order is rotation, position, scale, whereas Make takes the position first.
    const float expected[10] = {0.0f, 0.6f, 0.0f, 0.8f, 4.0f, 5.0f, 6.0f, -1.0f, 2.0f, 3.0f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(floats[i], expected[i]) << i;
    int32_t count;
    std::memcpy(&count, bytes.data() + 52, 4);
    EXPECT_EQ(count, 2);
    // A reference takes 12 bytes and begins with the instance ID. The children start at 12 + 40 +
    // 4 = 56, and the father follows two of them at 56 + 24 = 80.
    int32_t firstChild;
    std::memcpy(&firstChild, bytes.data() + 56, 4);
    EXPECT_EQ(firstChild, a.GetInstanceID());
    int32_t fatherID;
    std::memcpy(&fatherID, bytes.data() + 80, 4);
    EXPECT_EQ(fatherID, father.GetInstanceID());

    Transform& copy = transforms.Make();
    // Fills the world matrix cache before the read; otherwise the validity check further down
    // would have nothing to observe.
    copy.GetLocalToWorldMatrix();
    Read(copy, bytes, 0);
    EXPECT_EQ(copy.GetLocalPosition(), transform.GetLocalPosition());
    EXPECT_EQ(copy.GetLocalRotation(), transform.GetLocalRotation());
    EXPECT_EQ(copy.GetLocalScale(), transform.GetLocalScale());
    // The kind is not among the 92 bytes, so it has to be worked out from the scale read: (-1, 2,
    // 3) is non-uniform (2) and mirrored by one negative axis (4), giving 6.
    EXPECT_EQ(copy.GetScaleKind(), 6);
    EXPECT_EQ(copy.GetParent(), &father);
    ASSERT_EQ(copy.GetChildrenCount(), 2);
    EXPECT_EQ(&copy.GetChild(0), &a);
    EXPECT_EQ(&copy.GetChild(1), &b);
    EXPECT_TRUE(copy.IsWorldMatrixCacheValid()); // reading leaves the cache alone
    // The copy lists a and b although they belong to transform, so both of its links are dropped
    // directly, without touching the other ends.
    copy.GetChildrenInternal().clear();
    copy.SetFatherInternal(nullptr);
}

TEST(TransformTransferTest, CloneOptionLeavesOutTheHierarchy)
{
    StandaloneTransforms transforms;
    Transform& father = transforms.Make();
    Transform& transform = transforms.Make(&father, {1.0f, 2.0f, 3.0f}, Quaternionf::identity, Vector3f::one);
    const dynamic_array<uint8_t> bytes = Write(transform, kTransferInMemoryCopy);
    // Only the ten floats remain: the game object reference goes too, along with the child count,
    // children and father.
    EXPECT_EQ(bytes.size(), 40u);
    Transform& copy = transforms.Make();
    Read(copy, bytes, kTransferInMemoryCopy);
    EXPECT_EQ(copy.GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy.GetParent(), nullptr);
}

TEST(TransformTransferTest, MissingChildReadsAsNullAndTheConsistencyPassRemovesIt)
{
    StandaloneTransforms transforms;
    Transform& transform = transforms.Make();
    Transform& child = transforms.Make(&transform);
    dynamic_array<uint8_t> bytes = Write(transform, 0);
    const int32_t missing = -999998;
    // Overwrites just the ID of the first child reference, at offset 56, with one that no object
    // here is meant to have.
    std::memcpy(bytes.data() + 56, &missing, 4);
    Read(transform, bytes, 0);
    ASSERT_EQ(transform.GetChildrenCount(), 1);
    // An unresolved child keeps its slot as null. The raw list is inspected because GetChild
    // returns a reference, which cannot stand for null.
    EXPECT_EQ(transform.GetChildrenInternal()[0], nullptr);
    // Capturing starts after the read, so the single entry expected below comes from the
    // consistency pass.
    LogCapture log;
    transform.CheckConsistency();
    EXPECT_EQ(transform.GetChildrenCount(), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "CheckConsistency: Transform child can't be loaded");
    // The pass removed only the parent's entry; the child still names transform as its father.
    child.SetFatherInternal(nullptr);
}

TEST(TransformTransferTest, TypeTree)
{
    StandaloneTransforms transforms;
    Transform& transform = transforms.Make();
    TypeTree tree;
    TreeBuild transfer(tree, 0, &transform, sizeof(Transform));
    // The root field is opened and closed here because Transfer describes only the members beneath
    // it.
    transfer.BeginField("Base", "Transform", &transform, 0);
    transform.Transfer(transfer);
    transfer.EndField();
    EXPECT_NE(DescribeTypeTreeOutline(tree).find("Quaternionf m_LocalRotation size 16 flags 0x200800"), std::string::npos);
    EXPECT_NE(DescribeTypeTreeOutline(tree).find("float x size 4 flags 0x0"), std::string::npos);
    // Size -1 marks a length that varies with the number of children, unlike the fixed 16 bytes of
    // four floats or the 12 of a reference.
    EXPECT_NE(DescribeTypeTreeOutline(tree).find("vector m_Children size -1 flags 0x10041"), std::string::npos);
    EXPECT_NE(DescribeTypeTreeOutline(tree).find("PPtr<Transform> m_Father size 12 flags 0x10001"), std::string::npos);
}

TEST(TransformTransferTest, IdRemapWritesBackAndResolves)
{
    StandaloneTransforms transforms;
    Transform& transform = transforms.Make();
    Transform& child = transforms.Make(&transform);
    Transform& replacement = transforms.Make();
    struct Functor : GenerateIDFunctor
    {
        int from, to;
        std::vector<uint32_t> flags;
        // Records the flags of each reference visited and changes only the one ID, so the other
        // references pass through unaltered.
        int32_t GenerateInstanceID(int32_t id, uint32_t metaFlags) override
        {
            flags.push_back(metaFlags);
            return id == from ? to : id;
        }
    } functor;
    functor.from = child.GetInstanceID();
    functor.to = replacement.GetInstanceID();
    IdRemap transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    transform.Transfer(transfer);
    EXPECT_EQ(&transform.GetChild(0), &replacement);
    // The transform has no father here, yet that reference is still visited, which keeps the
    // indices below fixed.
    ASSERT_EQ(functor.flags.size(), 3u); // game object, child, father
    EXPECT_EQ(functor.flags[1], 0x10041u);
    EXPECT_EQ(functor.flags[2], 0x10001u);
    // The list now holds replacement while child still points up at transform, so each side is
    // cleared separately.
    transform.GetChildrenInternal().clear();
    child.SetFatherInternal(nullptr);
}

// The object's virtual slots run the same routine: the loader and the cloner reach it only so.
TEST(TransformTransferTest, SlotsRunTheRoutineUnderTheBaseRoot)
{
    StandaloneTransforms transforms;
    Transform& father = transforms.Make();
    Transform& transform = transforms.Make(&father, {7.0f, 8.0f, 9.0f}, Quaternionf(0.0f, 0.0f, 0.6f, 0.8f), {2.0f, 2.0f, 2.0f});
    Transform& child = transforms.Make(&transform);
    Object& object = transform;

    TypeTree tree;
    BuildTypeTreeOfObject(object, tree, 0);
    // rfind from position 0 equalling 0 means the outline starts with this text.
    EXPECT_EQ(DescribeTypeTreeOutline(tree).rfind("Transform Base ", 0), 0u) << DescribeTypeTreeOutline(tree);

    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveObjectToBytes(object, bytes, kTransferInMemoryCopy);
    EXPECT_EQ(bytes.size(), 40u);
    Transform& linearCopy = transforms.Make();
    LoadObjectFromBytes(linearCopy, bytes, kTransferInMemoryCopy);
    EXPECT_EQ(linearCopy.GetLocalPosition(), Vector3f(7.0f, 8.0f, 9.0f));
    // The scale (2, 2, 2) is uniform and unmirrored, hence kind 1.
    EXPECT_EQ(linearCopy.GetScaleKind(), 1);

    // The type-tolerant read against the layout of the full (non-clone) stored form.
    dynamic_array<uint8_t> stored(kMemDefault);
    SaveObjectToBytes(object, stored, 0);
    MemoryCacheReader reader(stored);
    Transform& matchedCopy = transforms.Make();
    // The tree was built with options 0, so it describes the full form and not the 40-byte clone.
    // With one child that form is 12 + 40 + 4 + 12 + 12 = 80 bytes, and the returned end must
    // reach it.
    const uint64_t end = ReadObjectWithMatchingRead(matchedCopy, tree.Root(), reader, 0, stored.size(), 0);
    EXPECT_EQ(end, stored.size());
    EXPECT_EQ(matchedCopy.GetLocalPosition(), Vector3f(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(matchedCopy.GetLocalRotation(), Quaternionf(0.0f, 0.0f, 0.6f, 0.8f));
    EXPECT_EQ(matchedCopy.GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(matchedCopy.GetParent(), &father);
    ASSERT_EQ(matchedCopy.GetChildrenCount(), 1);
    EXPECT_EQ(&matchedCopy.GetChild(0), &child);
    matchedCopy.GetChildrenInternal().clear();
    matchedCopy.SetFatherInternal(nullptr);
}
