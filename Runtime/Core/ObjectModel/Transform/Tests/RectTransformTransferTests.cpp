/*
 * Checks the stored form of a RectTransform by writing one to bytes, reading the bytes into a
 * second one and comparing the layouts. It covers the full linear form, the shorter in-memory
 * copy, the type tree that describes the fields, and a read guided by a tree with an older field
 * name. The objects have no game object or scene, so the test class keeps a list of them and
 * destroys them itself.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// Rect transforms without game objects: the stored form needs no scene.
class RectTransformTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The matching read at the end depends on this, since it meets the anchored position under
        // another name.
        RectTransform::InitializeClass(); // the former field name
    }
    void TearDown() override
    {
        // No scene owns these objects, so whatever Make handed out is released here.
        for (RectTransform* rect : m_Made)
            DestroyObject(rect);
    }

    // The reference stays valid until TearDown. Reset gives the new object its default layout, so
    // a copy that was not loaded differs from WithLayout in each field.
    RectTransform& Make()
    {
        RectTransform* rect = ObjectCast<RectTransform>(CreateObjectOfClass(RectTransform::kClassID, 0, kMemTransform, kCreateObjectDefault));
        rect->Reset();
        m_Made.push_back(rect);
        return *rect;
    }

    // The ten layout numbers all differ, so two swapped fields or components cannot go unnoticed.
    static RectTransform& WithLayout(RectTransform& rect)
    {
        rect.SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity, Vector3f::one);
        rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
        rect.SetAnchorMax(Vector2f(0.9f, 0.8f));
        rect.SetAnchoredPosition(Vector2f(5.0f, 6.0f));
        rect.SetSizeDelta(Vector2f(-7.0f, 8.0f));
        rect.SetPivot(Vector2f(0.25f, 0.75f));
        return rect;
    }

    // Compares exactly, without a tolerance, because storing and loading must not alter a float.
    // The pose is not covered; tests that care compare the local position themselves.
    static void ExpectSameLayout(const RectTransform& a, const RectTransform& b)
    {
        EXPECT_EQ(a.GetAnchorMin(), b.GetAnchorMin());
        EXPECT_EQ(a.GetAnchorMax(), b.GetAnchorMax());
        EXPECT_EQ(a.GetAnchoredPosition(), b.GetAnchoredPosition());
        EXPECT_EQ(a.GetSizeDelta(), b.GetSizeDelta());
        EXPECT_EQ(a.GetPivot(), b.GetPivot());
    }

    std::vector<RectTransform*> m_Made;
};

TEST_F(RectTransformTransferTest, LinearLayoutAppendsTenLayoutFloatsAfterTheTransform)
{
    RectTransform& rect = WithLayout(Make());
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveObjectToBytes(rect, bytes, 0);
    // Transform: game object (12), pose (40), no children (4), father (12); then 10 floats.
    ASSERT_EQ(bytes.size(), 68u + 40u);
    float layout[10];
    // The size check above stops the test on a mismatch, so 40 bytes from offset 68 (12 + 40 + 4 +
    // 12) lie inside the buffer. Copying avoids reading floats through a byte pointer that may not
    // be aligned.
    std::memcpy(layout, bytes.data() + 68, sizeof(layout));
    const float expected[10] = {0.1f, 0.2f, 0.9f, 0.8f, 5.0f, 6.0f, -7.0f, 8.0f, 0.25f, 0.75f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(layout[i], expected[i]) << i;

    RectTransform& copy = Make();
    LoadObjectFromBytes(copy, bytes, 0);
    ExpectSameLayout(copy, rect);
    EXPECT_EQ(copy.GetLocalPosition(), rect.GetLocalPosition());
}

TEST_F(RectTransformTransferTest, CachedRectangleIsNotStoredAndAwakeRecomputesIt)
{
    RectTransform& rect = WithLayout(Make());
    dynamic_array<uint8_t> bytes(kMemDefault);
    // This flag leaves out the references to game object, children and father: 108 - 28 = 80
    // bytes.
    SaveObjectToBytes(rect, bytes, kTransferInMemoryCopy);
    EXPECT_EQ(bytes.size(), 80u); // clone layout: pose and layout floats only

    RectTransform& copy = Make();
    LoadObjectFromBytes(copy, bytes, kTransferInMemoryCopy);
    // The bytes carry no rectangle, so the copy has to compute its own from the loaded layout
    // before the two can be compared.
    copy.AwakeAfterLoad(kAwakeCreatedFromCode);
    EXPECT_EQ(copy.GetRect(), rect.GetRect());
    EXPECT_EQ(copy.GetLocalPosition(), rect.GetLocalPosition());
}

TEST_F(RectTransformTransferTest, TypeTreeIsRootedAtRectTransformWithCompactVectors)
{
    RectTransform& rect = Make();
    TypeTree tree;
    BuildTypeTreeOfObject(rect, tree, 0);
    const std::string text = DescribeTypeTreeOutline(tree);
    // rfind with position 0 can match at the very start only, so this is a prefix test; the
    // outline is printed when it fails.
    EXPECT_EQ(text.rfind("RectTransform Base ", 0), 0u) << text;
    EXPECT_NE(text.find("Quaternionf m_LocalRotation size 16 flags 0x200800"), std::string::npos) << text;
    const std::string expectedTail = "  Vector2f m_AnchorMin size 8 flags 0x200000\n"
                                     "    float x size 4 flags 0x0\n"
                                     "    float y size 4 flags 0x0\n"
                                     "  Vector2f m_AnchorMax size 8 flags 0x200000\n"
                                     "    float x size 4 flags 0x0\n"
                                     "    float y size 4 flags 0x0\n"
                                     "  Vector2f m_AnchoredPosition size 8 flags 0x200000\n"
                                     "    float x size 4 flags 0x0\n"
                                     "    float y size 4 flags 0x0\n"
                                     "  Vector2f m_SizeDelta size 8 flags 0x200000\n"
                                     "    float x size 4 flags 0x0\n"
                                     "    float y size 4 flags 0x0\n"
                                     "  Vector2f m_Pivot size 8 flags 0x200000\n"
                                     "    float x size 4 flags 0x0\n"
                                     "    float y size 4 flags 0x0\n";
    // Must come before the subtraction below: both sizes are unsigned, and a shorter text would
    // wrap around to a huge start index.
    ASSERT_GE(text.size(), expectedTail.size());
    // Comparing the end of the outline shows that the five vectors come last and in this order,
    // whatever the base part holds.
    EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail) << text;
}

TEST_F(RectTransformTransferTest, MatchingReadAcceptsTheFormerPositionField)
{
    RectTransform& rect = WithLayout(Make());
    TypeTree tree;
    // Tree and bytes come from the same object with the same flags, so the tree describes the
    // bytes exactly until the field is renamed.
    BuildTypeTreeOfObject(rect, tree, 0);
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveObjectToBytes(rect, bytes, 0);

    // Older data: the same layout with the anchored position stored as "m_Position".
    bool renamed = false;
    // Only the direct children of the root are visited, which is where the layout fields are. The
    // name changes in the tree alone; the bytes stay as they are.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        if (std::strcmp(field.Name(), "m_AnchoredPosition") == 0)
        {
            tree.SetNameString(field, "m_Position");
            renamed = true;
        }
    }
    // Without a rename the read below would succeed under the current name and prove nothing about
    // the former one.
    ASSERT_TRUE(renamed);

    RectTransform& copy = Make();
    MemoryCacheReader reader(bytes);
    // The result equals the size of the buffer when the read has gone through all of it.
    EXPECT_EQ(ReadObjectWithMatchingRead(copy, tree.Root(), reader, 0, bytes.size(), 0), bytes.size());
    ExpectSameLayout(copy, rect);
    // The copy started at zero, so (5, 6) can only have come through the renamed field.
    EXPECT_EQ(copy.GetAnchoredPosition(), Vector2f(5.0f, 6.0f));
    EXPECT_EQ(copy.GetLocalPosition(), rect.GetLocalPosition());
}
} // namespace
