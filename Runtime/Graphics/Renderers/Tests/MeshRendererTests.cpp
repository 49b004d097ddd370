/*
 * Checks how MeshRenderer and MeshFilter share a mesh, keep bounds up to date, pick submeshes and
 * issue draws, with a recording device in place of real drawing. A mesh reaches a renderer
 * directly or through a filter on the same game object; changes to it mark the renderer's
 * transform info dirty until RefreshTransformInfo recomputes it. Subset indices turn a renderer
 * into a static-batched one, which changes its bounds, its IDs and the way its draws are joined.
 * The last tests cover stored data and the marking of assets that are still in use.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <cstring>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

TEST_F(MeshRendererTest, TheSameMeshAgainChangesNothingAndAnotherDropsTheSubsets)
{
    GameObject& gameObject = Create("A");
    auto* renderer = Add<MeshRenderer>(gameObject);
    Mesh* first = Keep(CreateSubMeshRowMesh({0, 4}));
    Mesh* second = Keep(CreateSubMeshRowMesh({1}));
    // Two material slots, one for each subset index set below.
    renderer->SetMaterialCount(2);
    renderer->SetSharedMesh(PPtr<Mesh>(first));
    EXPECT_EQ(renderer->GetCachedMesh(), first);
    // The subsets are swapped against their slots, so a stored index can be told from the plain
    // slot number.
    renderer->SetSubsetIndex(0, 1);
    renderer->SetSubsetIndex(1, 0);
    // Clears the dirty flag; otherwise the checks below could not show which SetSharedMesh call
    // sets it.
    renderer->RefreshTransformInfo();
    ASSERT_FALSE(renderer->IsTransformInfoDirty());

    renderer->SetSharedMesh(PPtr<Mesh>(first));
    EXPECT_FALSE(renderer->IsTransformInfoDirty());
    EXPECT_TRUE(renderer->IsStaticBatched());
    // Slot 0 still answers the stored 1, so assigning the same mesh kept the subsets.
    EXPECT_EQ(renderer->GetSubsetIndex(0), 1);

    renderer->SetSharedMesh(PPtr<Mesh>(second));
    EXPECT_EQ(renderer->GetCachedMesh(), second);
    EXPECT_TRUE(renderer->IsTransformInfoDirty());
    EXPECT_FALSE(renderer->IsStaticBatched());
    // With the subsets gone a slot answers its own number: slot 1 gives 1, where the stored index
    // was 0.
    EXPECT_EQ(renderer->GetSubsetIndex(1), 1);
}

TEST_F(MeshRendererTest, TheRendererJoinsTheFrontOfTheMeshUsersAndLeavesOnRetargetAndDestroy)
{
    GameObject& gameObject = Create("A");
    GameObject& other = Create("B");
    auto* renderer = Add<MeshRenderer>(gameObject);
    auto* earlier = Add<MeshRenderer>(other);
    Mesh* mesh = Keep(CreateSubMeshRowMesh({0}));
    Mesh* next = Keep(CreateSubMeshRowMesh({0}));
    // The order of these two calls matters: the renderer that joins last is expected at the front
    // of the list.
    earlier->SetSharedMesh(PPtr<Mesh>(mesh));
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    ASSERT_NE(mesh->GetFirstUser(), nullptr);
    EXPECT_EQ(mesh->GetFirstUser()->user, renderer);
    renderer->SetSharedMesh(PPtr<Mesh>(next));
    // Retargeting takes out just the one renderer; the user behind it moves up to the front.
    EXPECT_EQ(mesh->GetFirstUser()->user, earlier);
    EXPECT_EQ(next->GetFirstUser()->user, renderer);
    // An empty pointer means no mesh: the renderer leaves the list without joining another.
    renderer->SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
    EXPECT_FALSE(renderer->IsInMeshUserList());
    EXPECT_EQ(next->GetFirstUser(), nullptr);
}

TEST_F(MeshRendererTest, MeshMessagesRefreshTheBoundsAndADestroyedMeshIsForgotten)
{
    GameObject& gameObject = Create("A");
    auto* renderer = Add<MeshRenderer>(gameObject);
    // Not passed to Keep, because the test destroys this mesh itself further down.
    Mesh* mesh = CreateSubMeshRowMesh({0});
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    // The triangle spans x from -1 to 1, so half its width is 1.
    EXPECT_EQ(renderer->RefreshTransformInfo().localAABB.m_Extent.x, 1.0f);

    const Vector3f moved[3] = {Vector3f(0, 0, 0), Vector3f(6, 0, 0), Vector3f(0, 2, 0)};
    mesh->SetVertices(moved, 3);
    EXPECT_TRUE(renderer->IsTransformInfoDirty());
    // Clears the flag that SetVertices raised, so the next check proves that RecalculateBounds
    // raises it by itself.
    renderer->RefreshTransformInfo();
    mesh->RecalculateBounds();
    ASSERT_TRUE(renderer->IsTransformInfoDirty());
    // The moved vertices span x from 0 to 6, which gives an extent of 3.
    EXPECT_EQ(renderer->RefreshTransformInfo().localAABB.m_Extent.x, 3.0f);

    DestroyObject(mesh);
    // The renderer must not keep a pointer to the destroyed mesh.
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
}

TEST_F(MeshRendererTest, AFilterConnectsARendererAddedAfterItAndOnlyAnExactMeshRenderer)
{
    GameObject& gameObject = Create("A");
    Mesh* mesh = Keep(CreateSubMeshRowMesh({0}));
    auto* filter = Add<MeshFilter>(gameObject);
    // No renderer exists yet, so the filter holds the mesh until one is attached.
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    auto* renderer = Add<MeshRenderer>(gameObject);
    EXPECT_EQ(renderer->GetSharedMesh(), PPtr<Mesh>(mesh));
    // Nothing was set on the renderer itself: attaching it was enough to receive the filter's
    // mesh, both as stored reference and as cached pointer.
    EXPECT_EQ(renderer->GetCachedMesh(), mesh);

    // Later hand-overs go straight to the renderer.
    Mesh* other = Keep(CreateSubMeshRowMesh({2}));
    filter->SetSharedMesh(PPtr<Mesh>(other));
    EXPECT_EQ(renderer->GetCachedMesh(), other);
    // A null mesh is handed over as well and clears the renderer's cached pointer.
    filter->SetInstantiatedMesh(nullptr);
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);

    // Without a renderer the filter only stores its mesh.
    GameObject& lone = Create("B");
    auto* loneFilter = Add<MeshFilter>(lone);
    loneFilter->SetSharedMesh(PPtr<Mesh>(mesh));
    EXPECT_EQ(loneFilter->GetSharedMesh(), PPtr<Mesh>(mesh));
}

TEST_F(MeshRendererTest, TheInstantiatedMeshIsOneCopyMadeOnceAndHandedToTheRenderer)
{
    GameObject& gameObject = Create("A");
    Mesh* shared = Keep(CreateSubMeshRowMesh({0}, "Rock"));
    auto* filter = Add<MeshFilter>(gameObject);
    auto* renderer = Add<MeshRenderer>(gameObject);
    filter->SetSharedMesh(PPtr<Mesh>(shared));

    Mesh* copy = filter->GetInstantiatedMesh();
    ASSERT_NE(copy, nullptr);
    // The copy belongs to the test from here on; TearDown destroys it along with the shared mesh.
    m_Objects.push_back(copy);
    EXPECT_NE(copy, shared);
    EXPECT_STREQ(copy->GetName(), "Rock Instance");
    // The filter now refers to the copy instead of the shared mesh, which is why asking again
    // returns the same object and not a copy of the copy.
    EXPECT_EQ(filter->GetSharedMesh(), PPtr<Mesh>(copy));
    EXPECT_EQ(renderer->GetCachedMesh(), copy);
    EXPECT_EQ(filter->GetInstantiatedMesh(), copy);
    // The suffix goes on the copy alone; the source keeps its name.
    EXPECT_STREQ(shared->GetName(), "Rock");
}

TEST_F(MeshRendererTest, LocalBoundsFollowTheMeshOrTheStaticBatchSubsets)
{
    GameObject& gameObject = Create("A");
    auto* renderer = Add<MeshRenderer>(gameObject);
    // Without a mesh the bounds have no size, and refreshing them is still allowed.
    EXPECT_EQ(renderer->RefreshTransformInfo().localAABB.m_Extent, Vector3f(0, 0, 0));

    Mesh* mesh = Keep(CreateSubMeshRowMesh({0, 4, 10}));
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    renderer->SetMaterialCount(3);
    const AABB& whole = renderer->RefreshTransformInfo().localAABB;
    // The three submeshes reach from 0 - 1 to 10 + 1, so the box runs from -1 to 11: centre 5,
    // extent 6.
    EXPECT_EQ(whole.m_Center.x, 5.0f);
    EXPECT_EQ(whole.m_Extent.x, 6.0f);

    struct Row
    {
        std::vector<uint32_t> subsets;
        float minimumX, maximumX;
    };
    // Each row lists the subset per material slot and the expected range in x. For {1, 0}, submesh
    // 1 covers 3 to 5 and submesh 0 covers -1 to 1, which joins to -1 to 5 whatever the order.
    // When no listed subset exists, as with {9}, the box is empty at the origin.
    const Row rows[] = {
        {{0, 1, 2}, -1, 11},
        {{2}, 9, 11},
        {{1, 0}, -1, 5},
        // A stored subset past the submeshes counts for nothing.
        {{1, 7}, 3, 5},
        {{9}, 0, 0},
    };
    for (const Row& row : rows)
    {
        // Indices left by the previous row would widen the box of the next one.
        renderer->ClearSubsetIndices();
        renderer->SetMaterialCount(static_cast<int>(row.subsets.size()));
        for (size_t i = 0; i < row.subsets.size(); ++i)
            renderer->SetSubsetIndex(static_cast<int>(i), static_cast<int>(row.subsets[i]));
        const AABB& box = renderer->RefreshTransformInfo().localAABB;
        // The box is kept as centre and half size, so its ends have to be worked out: {2} has
        // centre 10 and extent 1, hence 9 to 11.
        EXPECT_EQ(box.m_Center.x - box.m_Extent.x, row.minimumX) << row.subsets.size();
        EXPECT_EQ(box.m_Center.x + box.m_Extent.x, row.maximumX) << row.subsets.size();
    }
}

TEST_F(MeshRendererTest, RenderDrawsTheSubmeshWithTheCustomPropertiesFirst)
{
    GameObject& gameObject = Create("A");
    auto* renderer = Add<MeshRenderer>(gameObject);
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    // Rendering without a mesh is allowed and issues no draw.
    renderer->Render(0, channels);
    EXPECT_EQ(m_Device.Count("DrawBuffers"), 0);

    Mesh* mesh = Keep(CreateSubMeshRowMesh({0, 4}));
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    m_Device.ClearCalls();
    m_Device.ClearDraws();
    renderer->Render(1, channels);
    ASSERT_EQ(m_Device.GetDraws().size(), 1u);
    // The recorded start of the range is compared with the submesh's byte offset, which shows that
    // submesh 1 was drawn and not submesh 0.
    EXPECT_EQ(m_Device.GetDraws()[0].ranges[0].firstIndex, static_cast<int>(mesh->GetSubMesh(1).firstByte));
    // A renderer that has no custom properties does not touch the device's properties.
    EXPECT_EQ(m_Device.Count("SetShaderProperties"), 0);

    renderer->GetOrCreateCustomProperties().AddFloat(5, 2.0f);
    // Forgets the earlier calls, so the names below come from this one Render.
    m_Device.ClearCalls();
    renderer->Render(0, channels);
    const std::vector<std::string> names = m_Device.CallNames();
    auto properties = std::find(names.begin(), names.end(), "SetShaderProperties");
    auto draw = std::find(names.begin(), names.end(), "DrawBuffers");
    ASSERT_NE(properties, names.end());
    // The names are in call order, so the smaller position is the earlier call. Properties set
    // after the draw would come too late for it.
    EXPECT_LT(properties, draw);

    // A static-batch subset the mesh does not have draws nothing (not the last submesh).
    renderer->SetMaterialCount(1);
    // The mesh has submeshes 0 and 1, so subset 5 lies past its end.
    renderer->SetSubsetIndex(0, 5);
    m_Device.ClearDraws();
    renderer->Render(5, channels);
    EXPECT_TRUE(m_Device.GetDraws().empty());
}

TEST_F(MeshRendererTest, RenderMultipleDrawsEachInstanceUnderItsOwnWorldMatrix)
{
    GameObject& a = Create("A");
    GameObject& b = Create("B");
    SceneBuilder::TransformOf(b).SetPosition(Vector3f(3, 0, 0));
    auto* first = Add<MeshRenderer>(a);
    auto* second = Add<MeshRenderer>(b);
    Mesh* mesh = Keep(CreateSubMeshRowMesh({0, 4}));
    first->SetSharedMesh(PPtr<Mesh>(mesh));
    second->SetSharedMesh(PPtr<Mesh>(mesh));
    // Fills the world matrices that are copied into the instances below; without it they would not
    // yet reflect B's position.
    first->RefreshTransformInfo();
    second->RefreshTransformInfo();
    EXPECT_TRUE(first->SupportsRenderMultiple());

    // The instances name different submeshes, 0 for A and 1 for B, so their draws can be told
    // apart.
    const BatchInstance instances[] = {{first->GetTransformInfo().worldMatrix, first, 0, first->GetTransformInfo().transformType},
                                       {second->GetTransformInfo().worldMatrix, second, 1, second->GetTransformInfo().transformType}};
    const BatchInstanceList list{instances, 2, 1};
    ChannelBindingMap channels;
    m_Device.ClearDraws();
    first->RenderMultiple(&list, channels);
    // Neither renderer has subset indices, so the shared mesh does not join them into one draw.
    ASSERT_EQ(m_Device.GetDraws().size(), 2u);
    EXPECT_EQ(m_Device.GetDraws()[1].ranges[0].firstIndex, static_cast<int>(mesh->GetSubMesh(1).firstByte));
    // The device keeps the last matrix it was given, which must be that of B at x = 3.
    EXPECT_EQ(m_Device.GetWorldMatrix().GetPosition(), Vector3f(3, 0, 0));
}

TEST_F(MeshRendererTest, StaticBatchAndPoolIDsComeFromTheCachedMesh)
{
    GameObject& gameObject = Create("A");
    auto* renderer = Add<MeshRenderer>(gameObject);
    EXPECT_EQ(renderer->GetStaticBatchMeshID(), 0);
    EXPECT_EQ(renderer->GetMeshPoolID(), 0);
    Mesh* mesh = Keep(CreateSubMeshRowMesh({0}));
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    // Having a mesh is not enough for a static batch ID; the renderer also needs a subset index.
    // The pool ID comes with the mesh alone.
    EXPECT_EQ(renderer->GetStaticBatchMeshID(), 0);
    EXPECT_EQ(renderer->GetMeshPoolID(), static_cast<int>(mesh->GetMeshPoolID()));
    renderer->SetMaterialCount(1);
    // Subset 0 in slot 0 equals the default answer, yet storing it makes the renderer
    // static-batched.
    renderer->SetSubsetIndex(0, 0);
    EXPECT_EQ(renderer->GetStaticBatchMeshID(), mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMeshIDIfStaticBatched(), mesh->GetInstanceID());
}

TEST_F(MeshRendererTest, ConsecutiveInstancesOfOneStaticBatchMeshAreOneDraw)
{
    Mesh* mesh = Keep(CreateSubMeshRowMesh({0, 4, 10}));
    Mesh* loose = Keep(CreateSubMeshRowMesh({1}));
    std::vector<MeshRenderer*> renderers;
    for (const char* name : {"A", "B", "C", "D"})
    {
        auto* renderer = Add<MeshRenderer>(Create(name));
        // A, B and D share one mesh; C gets its own and later stands between them in the list.
        renderer->SetSharedMesh(PPtr<Mesh>(std::string(name) == "C" ? loose : mesh));
        renderer->SetMaterialCount(1);
        renderer->RefreshTransformInfo();
        renderers.push_back(renderer);
    }
    // A, B and D receive subsets 0, 1 and 2. C (index 2) is skipped and so stays outside static
    // batching.
    for (int i : {0, 1, 3})
        renderers[static_cast<size_t>(i)]->SetSubsetIndex(0, i == 3 ? 2 : i);
    // A stored subset past the mesh's submeshes is left out of the joined draw.
    auto* broken = Add<MeshRenderer>(Create("E"));
    broken->SetSharedMesh(PPtr<Mesh>(mesh));
    broken->SetMaterialCount(1);
    broken->SetSubsetIndex(0, 8);

    // The list order is A, B, E, C, D. Joining works on neighbours, so the position of C decides
    // the outcome.
    const BatchInstance instances[] = {{.renderer = renderers[0], .subsetIndex = 0}, {.renderer = renderers[1], .subsetIndex = 1}, {.renderer = broken, .subsetIndex = 8}, {.renderer = renderers[2], .subsetIndex = 0}, {.renderer = renderers[3], .subsetIndex = 2}};
    const BatchInstanceList list{instances, 5};
    ChannelBindingMap channels;
    m_Device.ClearDraws();
    DrawMeshRendererBatch(list, channels);
    // Five instances give three draws: A with B, then C, then D. E adds neither a draw nor a
    // range.
    ASSERT_EQ(m_Device.GetDraws().size(), 3u);
    ASSERT_EQ(m_Device.GetDraws()[0].ranges.size(), 2u) << "A and B joined";
    EXPECT_EQ(m_Device.GetDraws()[0].ranges[1].firstIndex, static_cast<int>(mesh->GetSubMesh(1).firstByte));
    EXPECT_EQ(m_Device.GetDraws()[1].ranges.size(), 1u) << "C is not static-batched";
    // D uses the same mesh as A and B, but C interrupts the run, so D starts a draw of its own.
    ASSERT_EQ(m_Device.GetDraws()[2].ranges.size(), 1u) << "D follows another mesh";
    EXPECT_EQ(m_Device.GetDraws()[2].ranges[0].firstIndex, static_cast<int>(mesh->GetSubMesh(2).firstByte));
}

// Stored data may list fewer subsets than material slots; the slots past them draw no subset.
TEST_F(MeshRendererTest, AStoredRendererWithFewerSubsetsThanSlotsAnswersNoSubsetForTheRest)
{
    GameObject& gameObject = Create("A");
    auto* source = Add<MeshRenderer>(gameObject);
    source->SetMaterialCount(3);
    // Stores 0, 1, 2 in the slots, a pattern that can be found again in the saved bytes.
    for (int i = 0; i < 3; ++i)
        source->SetSubsetIndex(i, i);
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveObjectToBytes(*source, bytes, 0);
    // Cut the stored subset list {3: 0, 1, 2} down to {1: 0}.
    const uint32_t list[4] = {3, 0, 1, 2};
    // Looks for the 16 bytes of the count and its three entries; the first match is taken.
    uint8_t* found = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(list), reinterpret_cast<const uint8_t*>(list) + sizeof(list));
    ASSERT_NE(found, bytes.end());
    const uint32_t one = 1;
    std::memcpy(found, &one, 4);
    // The first 8 bytes are the new count 1 and the entry 0. Copying resumes at 16, so the entries
    // 1 and 2 drop out and the data gets 8 bytes shorter.
    std::vector<uint8_t> patched(bytes.begin(), found + 8);
    patched.insert(patched.end(), found + 16, bytes.end());
    dynamic_array<uint8_t> stored(kMemDefault);
    for (uint8_t byte : patched)
        stored.push_back(byte);

    GameObject& other = Create("B");
    auto* loaded = Add<MeshRenderer>(other);
    LoadObjectFromBytes(*loaded, stored, 0);
    // The material slots are stored apart from the subsets, so there are still three of them.
    ASSERT_EQ(loaded->GetMaterialCount(), 3);
    ASSERT_TRUE(loaded->IsStaticBatched());
    EXPECT_EQ(loaded->GetSubsetIndex(0), 0);
    // -1 stands for no subset. The slot number would be the answer of a renderer without static
    // batching, and this one is still batched through slot 0.
    EXPECT_EQ(loaded->GetSubsetIndex(1), -1);
    EXPECT_EQ(loaded->GetSubsetIndex(2), -1);
    loaded->SetSharedMesh(PPtr<Mesh>(Keep(CreateSubMeshRowMesh({0, 4}))));
    loaded->RefreshTransformInfo();
    EXPECT_FALSE(loaded->IsTransformInfoDirty());
}

namespace
{
// Marks from `root` over it and `others` alone, as unloading unused assets would: the root marked
// first, then everything its scans reach. The answer says which of `others` were reached.
std::vector<bool> ReachedFrom(Object& root, const std::vector<Object*>& others)
{
    // A new state for every call, so marks from an earlier run cannot leak into this answer.
    GarbageCollectorState state;
    state.entries.push_back(CollectorEntry{&root, static_cast<uint32_t>(root.GetClassID())});
    for (Object* object : others)
        state.entries.push_back(CollectorEntry{object, static_cast<uint32_t>(object->GetClassID())});
    state.indexMap.resize(state.entries.size() * 2);
    // Maps instance IDs to entry positions. The root is left out: it is entry 0 and gets marked
    // directly by that index.
    for (size_t i = 1; i < state.entries.size(); ++i)
        state.indexMap.insert(std::make_pair(state.entries[i].object->GetInstanceID(), static_cast<int>(i)));
    MarkEntryAsRoot(0, state);
    // Taken after the root was marked, because the count must include it.
    state.rootCounter.store(static_cast<int32_t>(state.roots.size()));
    GarbageCollectorMarkingContext context(state);
    MarkFromRoots(context);
    std::vector<bool> reached;
    // Starts behind the root, so the answers line up with the order of `others`.
    for (size_t i = 1; i < state.entries.size(); ++i)
        reached.push_back(state.entries[i].IsMarked());
    return reached;
}
} // namespace

TEST_F(MeshRendererTest, UnloadingFollowsARendererToItsMaterialsShaderTexturesAndMeshes)
{
    // The classes' own scans, as the player registers them.
    const std::pair<int, CollectorScanShortcut> shortcuts[] = {{MeshRenderer::kClassID, GetMeshRendererScanShortcut()},
                                                              {MeshFilter::kClassID, GetMeshFilterScanShortcut()},
                                                              {Orlen::Material::kClassID, GetMaterialScanShortcut()}};
    // The registration is global and would reach into later tests if it stayed.
    for (const auto& [classID, shortcut] : shortcuts)
        SetCollectorScanShortcut(classID, shortcut);
    // Takes the scans out again when the test body ends, by whichever way it is left. It refers to
    // the array above, which is declared earlier and therefore outlives it.
    struct ClearShortcuts
    {
        const std::pair<int, CollectorScanShortcut> (&shortcuts)[3];
        ~ClearShortcuts()
        {
            for (const auto& [classID, shortcut] : shortcuts)
                SetCollectorScanShortcut(classID, nullptr);
        }
    } clearShortcuts{shortcuts};

    GameObject& gameObject = Create("A");
    auto* renderer = Add<MeshRenderer>(gameObject);
    auto* filter = Add<MeshFilter>(gameObject);
    auto make = [this](int classID) {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        // Registers the object, so TearDown destroys it.
        m_Objects.push_back(object);
        return object;
    };
    auto* material = static_cast<Orlen::Material*>(make(Orlen::Material::kClassID));
    Object* shader = make(Shader::kClassID);
    Object* texture = make(Texture2D::kClassID);
    // Nothing refers to this texture; it shows that marking follows references and does not simply
    // mark every entry.
    Object* looseTexture = make(Texture2D::kClassID);
    Mesh* streams = Keep(CreateSubMeshRowMesh({0}));
    Mesh* mesh = Keep(CreateSubMeshRowMesh({0}));
    material->SetShader(static_cast<Shader*>(shader));
    // The texture hangs on the material, so the renderer can reach it only through a second step.
    material->GetSavedProperties().m_TexEnvs[FastPropertyName::Init("_MainTex")].m_Texture = PPtr<Texture>(static_cast<Texture*>(texture));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Orlen::Material>(material), 0);
    renderer->SetAdditionalVertexStreams(PPtr<Mesh>(streams));
    filter->SetSharedMesh(PPtr<Mesh>(mesh));

    const std::vector<bool> fromRenderer = ReachedFrom(*renderer, {material, shader, texture, looseTexture, streams, mesh});
    // Material, shader, texture and vertex streams are reached, the loose texture is not. The last
    // entry is false although the filter passes its mesh on to the renderer: keeping that mesh
    // alive is up to the filter's scan.
    EXPECT_EQ(fromRenderer, (std::vector<bool>{true, true, true, false, true, false}));
    const std::vector<bool> fromFilter = ReachedFrom(*filter, {material, mesh});
    // The reverse case: the filter reaches its mesh but not the material of the renderer beside
    // it.
    EXPECT_EQ(fromFilter, (std::vector<bool>{false, true}));
}
