/*
 * Checks how a camera is stored, from both ends: the field tree that describes it and the bytes
 * that are written. The layout tests build a tree and compare its names, types, flags and byte
 * count with literal expectations. The round-trip tests store one camera and read it into a
 * second, through three readers or under a renamed field. The last test runs the pass that remaps
 * object references, with a functor that records its visits. One test stands outside the camera
 * fixture and uses a small mask record as a contrast to the camera's culling mask.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Tests/CameraTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Serialization/Transfer/Transfers/BitField.h"

namespace
{
// Lists the direct children of the root and goes no deeper, so the m_Bits inside m_CullingMask
// does not appear. An entry is the name, the type and, where the flag is set, " align", as in
// "m_Enabled UInt8 align".
std::vector<std::string> CameraFieldsOf(const TypeTree& tree)
{
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        const bool aligns = (field.GetNode()->metaFlags & kMetaAlignAfter) != 0;
        fields.push_back(std::string(field.Name()) + " " + field.Type() + (aligns ? " align" : ""));
    }
    return fields;
}

// Any other record that stores a mask.
struct PlainMaskHolder
{
    BitField mask{0x21u};
    static const char* GetTypeString() { return "PlainMaskHolder"; }
    // The name given here becomes the field name in the described tree, which the test looks for
    // as "1 mask BitField".
    template<class Kind>
    void Transfer(Kind& transfer) { transfer.Transfer(mask, "mask"); }
};

// Moves settings away from what a new camera has, for example a field of view of 45 instead of 60,
// so that a reader which drops a field leaves a visible difference.
void MakeDistinct(Camera& camera, int textureID)
{
    camera.SetClearFlags(3);
    camera.SetBackgroundColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    camera.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    camera.SetNearClipPlane(0.7f);
    camera.SetFarClipPlane(77.0f);
    camera.SetFieldOfView(45.0f);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(9.0f);
    camera.SetDepth(-3.0f);
    camera.SetCullingMask(0x00FF00F0u);
    camera.SetRenderingPath(2);
    camera.SetTargetDisplay(0);
    camera.SetHDR(true);
    (void)textureID;
}
} // namespace

TEST_F(CameraTest, TheStoredFormIsVersionTwoWithNineteenFieldsAfterTheBehaviours)
{
    Camera& camera = MakeCamera("Stored");
    TypeTree tree;
    BuildTypeTreeOfObject(camera, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "Camera");
    EXPECT_EQ(tree.Root().GetNode()->version, 2);
    // The vectors are compared by position, so reordering fields fails as well as renaming them.
    // m_HDR has no align flag and m_OcclusionCulling has one: the two bools are stored side by
    // side and the padding follows the second.
    const std::vector<std::string> expected = {
        "m_GameObject PPtr<GameObject>", "m_Enabled UInt8 align", "m_ClearFlags unsigned int", "m_BackGroundColor ColorRGBA",
        "m_NormalizedViewPortRect Rectf", "near clip plane float", "far clip plane float", "field of view float",
        "orthographic bool align", "orthographic size float", "m_Depth float", "m_CullingMask BitField", "m_RenderingPath int",
        "m_TargetTexture PPtr<RenderTexture>", "m_TargetDisplay unsigned int", "m_TargetEye int", "m_HDR bool",
        "m_OcclusionCulling bool align", "m_StereoConvergence float", "m_StereoSeparation float", "m_StereoMirrorMode bool"};
    EXPECT_EQ(CameraFieldsOf(tree), expected);

    // The tree predicts the written bytes exactly.
    MakeDistinct(camera, 0);
    const std::vector<uint8_t> bytes = WriteObjectStream(camera);
    StoredLayoutWalk walk{bytes.data(), bytes.size()};
    EXPECT_EQ(walk.Walk(tree.Root(), 0), bytes.size());
    EXPECT_TRUE(walk.fixedSizesConsistent);
}

TEST_F(CameraTest, TheStoredTreeFlagsTheSettingsAndTheCullingMasksBits)
{
    Camera& camera = MakeCamera("Flags");
    TypeTree tree;
    BuildTypeTreeOfObject(camera, tree, 0);
    const std::vector<std::string> lines = DescribeTypeTree(tree);
    const auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // A line holds depth, name, type, byte size, flags and version. The near clip plane is listed
    // with 0x0 as the counterpart to the field of view, which is also a float but carries 0x800.
    for (const char* line : {"1 m_ClearFlags unsigned int 4 0x800 v1", "1 m_BackGroundColor ColorRGBA 16 0x200800 v1",
                             "1 field of view float 4 0x800 v1", "1 m_CullingMask BitField 4 0x0 v2",
                             "2 m_Bits unsigned int 4 0x400001 v1", "1 near clip plane float 4 0x0 v1"})
        EXPECT_TRUE(has(line)) << line << " missing from\n" << DescribeTypeTreeOutline(tree);
}

// The same m_Bits has flags 0x400001 under a camera's culling mask and 0x0 here, so the flags do
// not come with every BitField.
TEST(BitFieldStoredTree, ThePlainMaskLeavesItsBitsUnflagged)
{
    PlainMaskHolder holder;
    TypeTree tree;
    BuildTypeTreeOfValue(holder, tree, 0);
    const std::vector<std::string> lines = DescribeTypeTree(tree);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "1 mask BitField 4 0x0 v2");
    EXPECT_EQ(lines[2], "2 m_Bits unsigned int 4 0x0 v1");
}

TEST_F(CameraTest, EveryReadKindGivesBackTheStoredSettings)
{
    Camera& source = MakeCamera("Source");
    MakeDistinct(source, 0);
    const StoredObject stored = StoreObject(source);
    // Swapping goes by the tree, because the bytes alone do not tell where one value ends: the
    // four bytes of a float change places, while a bool stays as it is.
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());

    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        // A new target for each kind, so values left by an earlier reader cannot satisfy the
        // checks below.
        Camera& target = MakeCamera("Target");
        if (kind == 0)
            EXPECT_EQ(ReadObjectStream<LinearRead>(target, stored.bytes), stored.bytes.size());
        else if (kind == 1)
            EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(target, swapped, kTransferSwapByteOrder), swapped.size());
        else
            ReadStoredObject(target, stored.tree, stored.bytes);
        EXPECT_EQ(target.GetClearFlags(), 3u);
        EXPECT_FLOAT_EQ(target.GetBackgroundColor().b, 0.3f);
        EXPECT_EQ(target.GetNormalizedViewportRect(), Rectf(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_FLOAT_EQ(target.GetNearClipPlane(), 0.7f);
        EXPECT_FLOAT_EQ(target.GetFarClipPlane(), 77.0f);
        EXPECT_FLOAT_EQ(target.GetFieldOfView(), 45.0f);
        EXPECT_TRUE(target.GetOrthographic());
        EXPECT_FLOAT_EQ(target.GetOrthographicSize(), 9.0f);
        EXPECT_FLOAT_EQ(target.GetDepth(), -3.0f);
        EXPECT_EQ(target.GetCullingMask(), 0x00FF00F0u);
        EXPECT_EQ(target.GetStoredRenderingPath(), 2);
        EXPECT_TRUE(target.GetHDR());
    }
}

TEST_F(CameraTest, AFormerOrthographicFieldNameReadsIntoOrthographic)
{
    Camera& source = MakeCamera("Old");
    source.SetOrthographic(true);
    StoredObject stored = StoreObject(source);
    ASSERT_TRUE(RenameStoredField(stored, "orthographic", "is ortho graphic"));
    Camera& target = MakeCamera("New");
    // Without this the last check could pass on a camera that was orthographic from the start,
    // with the renamed field ignored.
    ASSERT_FALSE(target.GetOrthographic());
    ReadStoredObject(target, stored.tree, stored.bytes);
    EXPECT_TRUE(target.GetOrthographic());
}

TEST_F(CameraTest, TheRemapPassVisitsOnlyTheTargetTexture)
{
    Camera& camera = MakeCamera("Remapped");
    RenderTexture* texture = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    camera.SetTargetTexture(texture);
    RecordingRemapFunctor functor;
    functor.mapping.push_back({texture->GetInstanceID(), 4242});
    RemapObject(camera, functor, true);
    std::vector<int32_t> visited;
    for (const RecordingRemapFunctor::Visit& visit : functor.visits)
        visited.push_back(visit.instanceID);
    // The behaviour's game object comes first, then the one reference of the camera's own.
    ASSERT_EQ(visited.size(), 2u);
    EXPECT_EQ(visited[1], texture->GetInstanceID());
    // The id is read from the stored reference and not from a resolved object, as this test
    // creates no texture with the id 4242.
    EXPECT_EQ(camera.GetTargetTexturePPtr().GetInstanceID(), 4242);
    camera.SetTargetTexture(nullptr);
    DestroyObject(texture);
}
