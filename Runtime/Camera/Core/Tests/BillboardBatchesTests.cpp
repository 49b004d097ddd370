/*
 * Tests how billboard trees are grouped into batches, how a camera's orientation reaches the
 * shader properties, and how packed instances become vertices and indices. Most tests register
 * sources through the fixture, call Update on the shared batch manager and then read its entry and
 * batch tables. The two expansion tests feed raw instance words in instead, once directly and once
 * through the null device's dynamic batching. The manager is global, so each test has to leave
 * none behind.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/Camera/Core/BillboardBatches.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/Tests/CameraTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

namespace
{
// Owns the objects a test creates, so a test only has to clean up what it makes outside the
// helpers.
class BillboardBatchesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The batches go first because they refer to the sources. The objects then go in reverse
        // order of creation, so a tree is destroyed before the material it was given.
        DestroyBillboardBatches();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
    }
    Orlen::Material* MakeMaterial()
    {
        Orlen::Material* material = Orlen::Material::CreateMaterial(nullptr, 0);
        m_Objects.push_back(material);
        return material;
    }
    // A registered source of `images` images drawn with the material.
    int32_t AddTree(Orlen::Material* material, int images)
    {
        auto* source = static_cast<BillboardSource*>(CreateObjectOfClass(BillboardSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(source);
        BillboardDescription& description = source->GetDescription();
        description.width = 2.0f;
        description.height = 4.0f;
        description.imageCount = uint64_t(images);
        // Each image needs its own texture rectangle and flag, so both arrays are as long as
        // imageCount.
        description.imageTexCoords.assign(size_t(images), Vector4f(0, 0, 0.25f, 0.25f));
        description.imageFlags.assign(size_t(images), 0);
        description.material = PPtr<Orlen::Material>(material);
        BillboardBatches& batches = GetBillboardBatches();
        const int32_t handle = batches.AddSource(source->GetInstanceID());
        // The tree renderer hands its description over as it registers.
        const_cast<BillboardBatches::Entry&>(batches.GetEntries()[size_t(handle - 1)]).description = description;
        return handle;
    }
    // Handles start at 1, so the entry sits at handle - 1. A batch of -1 means the tree has not
    // been placed.
    int32_t BatchOf(int32_t handle) const { return GetBillboardBatches().GetEntries()[size_t(handle - 1)].batch; }
    std::vector<Object*> m_Objects;
};

// Puts right in column 0 and forward in column 2, and leaves column 1 as in the identity. The
// result need not be a proper rotation; it only carries the two axes under test.
Matrix4x4f CameraLooking(const Vector3f& forward, const Vector3f& right)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    for (int row = 0; row < 3; ++row)
    {
        matrix.Get(row, 0) = (&right.x)[row];
        matrix.Get(row, 2) = (&forward.x)[row];
    }
    return matrix;
}
} // namespace

TEST_F(BillboardBatchesTest, TheCamerasOrientationIsPublished)
{
    struct Row
    {
        Vector3f forward;
        Vector3f tangent;
        Vector3f normal;
        float angle;
    };
    // For a level view the tangent is (-z, 0, x) of the forward vector, and the angle runs from +x
    // towards +z within one full turn: forward (0, 0, -1) gives tangent (1, 0, 0) and three
    // quarters of a turn, 4.712389, not a negative angle.
    const Row rows[] = {
        {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0), 0.0f},
        {Vector3f(0, 0, 1), Vector3f(-1, 0, 0), Vector3f(0, 0, 1), 1.5707964f},
        {Vector3f(-1, 0, 0), Vector3f(0, 0, -1), Vector3f(-1, 0, 0), 3.1415927f},
        {Vector3f(0, 0, -1), Vector3f(1, 0, 0), Vector3f(0, 0, -1), 4.712389f},
        // Straight down: the right axis is the tangent.
        {Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0), 0.0f},
    };
    BillboardBatches& batches = GetBillboardBatches();
    for (const Row& row : rows)
    {
        // The right axis is the same in all rows, so the level rows with another tangent show that
        // it was derived from forward and not copied from right.
        batches.PublishOrientation(CameraLooking(row.forward, Vector3f(0, 0, 1)));
        const float* tangent = batches.GetProperties().GetVector(FastPropertyName::Init("_BillboardTangent"));
        const float* normal = batches.GetProperties().GetVector(FastPropertyName::Init("_BillboardNormal"));
        const float* angle = batches.GetProperties().GetFloat(FastPropertyName::Init("_CameraXZAngle"));
        ASSERT_TRUE(tangent != nullptr && normal != nullptr && angle != nullptr);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR((&row.tangent.x)[c], tangent[c], 1e-6f) << c;
            EXPECT_NEAR((&row.normal.x)[c], normal[c], 1e-6f) << c;
        }
        EXPECT_EQ(0.0f, tangent[3]);
        EXPECT_FLOAT_EQ(row.angle, *angle);
    }
    EXPECT_EQ(3, batches.GetProperties().GetPropertyCount()) << "cleared before each camera";
}

TEST_F(BillboardBatchesTest, TreesBatchByMaterialWithinFourTreesAndThirtyTwoImages)
{
    Orlen::Material* material = MakeMaterial();
    std::vector<int32_t> trees;
    // Four trees of 8 images reach both limits at once, 4 trees and 32 images, so the fifth cannot
    // join them.
    for (int i = 0; i < 5; ++i)
        trees.push_back(AddTree(material, 8));
    BillboardBatches& batches = GetBillboardBatches();
    batches.Update();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(BatchOf(trees[0]), BatchOf(trees[size_t(i)]));
    EXPECT_NE(BatchOf(trees[0]), BatchOf(trees[4])) << "a fifth tree opens a second batch";
    // The second batch holds one tree with 8 images; this one brings it to two trees and 16
    // images, within both limits.
    const int32_t eight = AddTree(material, 8);
    batches.Update();
    EXPECT_EQ(BatchOf(trees[4]), BatchOf(eight));
    // 16 + 20 is 36 images, over 32, although the batch still has room for two trees. The new tree
    // opens the third batch.
    const int32_t large = AddTree(material, 20);
    batches.Update();
    EXPECT_NE(BatchOf(trees[4]), BatchOf(large)) << "20 images do not fit beside the 8 + 8";
    EXPECT_EQ(3u, batches.GetBatches().size());

    LogCapture log;
    // 33 images exceed even an empty batch, so the tree stays unplaced and each Update tries it
    // again. Two updates therefore log twice.
    const int32_t tooMany = AddTree(material, 33);
    batches.Update();
    batches.Update();
    EXPECT_EQ(-1, BatchOf(tooMany));
    EXPECT_EQ(2, log.Count("Tree has too many billboard images (max 32).")) << "on every assignment attempt";

    // A tree no longer in use is purged; its batch goes when it was the last.
    batches.SetInUse(large, false);
    // Read before the purge, which clears the entry. The batch slot itself stays in the table and
    // is only marked unused, so the index can still be checked afterwards.
    const int32_t emptied = BatchOf(large);
    batches.Purge();
    EXPECT_EQ(0, batches.GetEntries()[size_t(large - 1)].sourceID);
    EXPECT_FALSE(batches.GetBatches()[size_t(emptied)].inUse);
}

TEST_F(BillboardBatchesTest, TheMaterialKeyIgnoresBillboardPropertiesAndLeavesTheMaterialAlone)
{
    Orlen::Material* plain = MakeMaterial();
    Orlen::Material* filled = MakeMaterial();
    const int32_t treeInfo = FastPropertyName::Init("_TreeInfo0");
    filled->GetSavedProperties().m_Colors[treeInfo] = ColorRGBAf(1, 2, 3, 4);
    EXPECT_EQ(BillboardBatches::ComputeMaterialKey(*plain), BillboardBatches::ComputeMaterialKey(*filled));
    // Uses count because indexing a map with a missing key would insert it and spoil the check.
    EXPECT_EQ(0u, plain->GetSavedProperties().m_Colors.count(treeInfo)) << "the key is taken on a copy";
    EXPECT_EQ(ColorRGBAf(1, 2, 3, 4), filled->GetSavedProperties().m_Colors[treeInfo]);
    // The cutoff is not one of the ignored billboard properties, so setting it on one material
    // only must separate the keys.
    filled->GetSavedProperties().m_Floats[FastPropertyName::Init("_Cutoff")] = 0.5f;
    EXPECT_NE(BillboardBatches::ComputeMaterialKey(*plain), BillboardBatches::ComputeMaterialKey(*filled));
}

TEST_F(BillboardBatchesTest, InstancesExpandIntoTemplateVerticesAndIndices)
{
    BillboardDescription shape;
    shape.vertices = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    shape.indices = {0, 1, 2, 0, 2, 3};
    // Each instance takes eight words: three position floats, one packed word with the template
    // index in its top byte, and four parameters. Two instances make 16.
    uint32_t instances[16];
    for (int n = 0; n < 2; ++n)
    {
        const float position[3] = {float(n), 2.0f, 3.0f};
        std::memcpy(instances + 8 * n, position, sizeof(position));
        instances[8 * n + 3] = 0x00ABCDEFu; // template 0
        for (int p = 0; p < 4; ++p)
            instances[8 * n + 4 + p] = uint32_t(100 * n + p);
    }
    // Two instances of a four-corner template give 8 vertices of 40 bytes and 2 * 6 = 12 indices.
    std::vector<uint8_t> vertices(8 * 40);
    std::vector<uint16_t> indices(12);
    // The 10 is the number of the first output vertex. The first instance uses vertices 10 to 13,
    // so the second one's indices start at 14.
    EXPECT_EQ(2, BillboardBatches::ExpandInstances(vertices.data(), indices.data(), 10, &shape, instances, 16));
    EXPECT_EQ((std::vector<uint16_t>{10, 11, 12, 10, 12, 13, 14, 15, 16, 14, 16, 17}), indices);
    uint32_t vertex[10];
    // Vertex 6 is 4 + 2, the corner (1, 1) of the second instance. Its first word is that
    // instance's x, words 4 and 5 are the template corner, and word 9 is the last parameter, 100 *
    // 1 + 3 = 103.
    std::memcpy(vertex, vertices.data() + 6 * 40, 40); // the second instance's third vertex
    float x, u, v;
    std::memcpy(&x, &vertex[0], 4);
    std::memcpy(&u, &vertex[4], 4);
    std::memcpy(&v, &vertex[5], 4);
    EXPECT_EQ(1.0f, x);
    EXPECT_EQ(0x00ABCDEFu, vertex[3]);
    EXPECT_EQ(1.0f, u);
    EXPECT_EQ(1.0f, v);
    EXPECT_EQ(103u, vertex[9]);
}

TEST_F(BillboardBatchesTest, DynamicBatchingExpandsInstanceListsThroughTheInstalledExpander)
{
    // The two templates differ in vertex and index counts, so picking the wrong one or advancing
    // by the wrong amount would show in the results.
    BillboardDescription shapes[2];
    shapes[0].vertices = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1)};
    shapes[0].indices = {0, 1, 2, 2}; // taken in pairs: a strip's padding stays
    shapes[1].vertices = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    shapes[1].indices = {0, 1, 2, 0, 2, 3};
    uint32_t instances[16] = {};
    // Instance 0 uses template 1 with 4 vertices and 6 indices, instance 1 uses template 0 with 3
    // and 4. That makes the 7 vertices and 10 indices passed with the list below.
    instances[3] = 0x01000000u; // the second template first
    instances[8 + 3] = 0x00000000u;
    const float x = 7.0f;
    std::memcpy(&instances[8], &x, sizeof(x));
    BatchVertexSource list;
    list.instanceTemplates = shapes;
    list.instances = instances;
    list.instanceWords = 16;

    NullGfxDevice device;
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    // Run twice with the same input, first without and then with an expander, so the installed
    // expander is the only difference.
    const auto batchList = [&] {
        device.BeginDynamicBatching(&channels, 1u, kBatchInstanceVertexSize, nullptr, 16, 24, kPrimitiveTriangles);
        device.DynamicBatchMeshList(Matrix4x4f(), &list, nullptr, 0, 7, 10);
        device.EndDynamicBatching(0);
    };
    batchList();
    EXPECT_EQ(device.GetFrameStats().Draws().dynamicBatchedObjects, 0) << "without an expander the list is left out";

    SetIBatchInstanceExpander(&GetBillboardInstanceExpander());
    batchList();
    // Removed before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the expander installed for later tests.
    SetIBatchInstanceExpander(nullptr);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const NullDrawRecord& draw = device.GetDraws()[0];
    ASSERT_EQ(draw.ranges[0].indexCount, 10);
    uint16_t drawn[10];
    std::memcpy(drawn, draw.indexBytes.data() + draw.ranges[0].firstIndex, sizeof(drawn));
    // The second instance's indices 0, 1, 2, 2 are shifted by the first one's 4 vertices to 4, 5,
    // 6, 6; the repeated last index is kept.
    EXPECT_EQ((std::vector<uint16_t>(drawn, drawn + 10)), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 6}));
    float position;
    std::memcpy(&position, draw.vertexBytes.data() + 4 * kBatchInstanceVertexSize, sizeof(position));
    EXPECT_EQ(position, 7.0f) << "the second instance's first vertex";
    EXPECT_EQ(device.GetFrameStats().Draws().dynamicBatchedObjects, 2);
    EXPECT_EQ(device.GetFrameStats().Draws().dynamicBatchedVertices, 7);
}

TEST_F(CameraTest, EveryCameraRunsTheBillboardStepWhileTheManagerExists)
{
    Camera& camera = MakeCamera("Main");
    DestroyBillboardBatches(); // the runtime-static start-up's, whatever earlier tests published
    BillboardBatches& batches = GetBillboardBatches();
    // Starting from no properties shows that the three found later come from the callback.
    EXPECT_EQ(0, batches.GetProperties().GetPropertyCount());
    GetCallbackListRegistry().beforeCameraRender.Invoke(camera);
    EXPECT_EQ(3, batches.GetProperties().GetPropertyCount()) << "the camera's orientation";
    DestroyBillboardBatches();
    GetCallbackListRegistry().beforeCameraRender.Invoke(camera); // unregistered: nothing left to call
}

TEST_F(BillboardBatchesTest, ChangingTheFaceCameraOptionRebuildsALoneTreeInPlaceAndRebatchesOthers)
{
    auto* quality = static_cast<QualitySettings*>(CreateObjectOfClass(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Fills the level list, so that GetCurrent has a level to index.
    quality->Reset();
    SetManagerInSlot(kQualitySettingsSlot, quality);
    Orlen::Material* alone = MakeMaterial();
    Orlen::Material* shared = MakeMaterial();
    // Gives this material a key of its own, so its tree is alone in a batch while the other two,
    // with 4 + 4 images, share one.
    alone->GetSavedProperties().m_Floats[FastPropertyName::Init("_Cutoff")] = 0.25f; // another key
    const int32_t lone = AddTree(alone, 4);
    const int32_t first = AddTree(shared, 4);
    const int32_t second = AddTree(shared, 4);
    BillboardBatches& batches = GetBillboardBatches();
    batches.Update();
    const int32_t loneBatch = BatchOf(lone);
    ASSERT_EQ(BatchOf(first), BatchOf(second));
    const int32_t sharedBatch = BatchOf(first);

    quality->GetCurrent().billboardsFaceCameraPosition = true;
    batches.Update();
    EXPECT_EQ(loneBatch, BatchOf(lone)) << "rebuilt in place";
    EXPECT_TRUE(batches.GetBatches()[size_t(loneBatch)].meshDirty);
    // The first of the shared pair leaves and joins again; both stay in the batch they share.
    EXPECT_EQ(sharedBatch, BatchOf(first));
    EXPECT_EQ(sharedBatch, BatchOf(second));
    const BillboardBatches::Batch& batch = batches.GetBatches()[size_t(sharedBatch)];
    // A negative tree number marks a free place. Exactly two taken places mean that neither tree
    // was lost or listed twice.
    EXPECT_EQ(2, int(std::count_if(std::begin(batch.trees), std::end(batch.trees), [](int32_t tree) { return tree >= 0; })));

    // The slot is emptied before the object is destroyed, so that the quality getters find no
    // manager instead of a dangling one.
    SetManagerInSlot(kQualitySettingsSlot, nullptr);
    DestroyObject(quality);
}
