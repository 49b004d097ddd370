/*
 * Checks the vertex-lit loop in its parts: the filter that accepts or refuses a pass, the entries
 * built from an object's passes, the order of the entries and the draws that result. The loop
 * tests add renderers, have PrepareLists turn them into the loop's object lists, run
 * RenderVertexLitLoop and compare the log returned by Draws. The filter and sort tests call the
 * free functions with hand-made values and use no fixture.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

namespace
{
// Writes into the same log as the ordinary draws, so one list of strings shows where the custom
// renderer ran among them.
class LoggingCustomRenderer : public Renderable
{
public:
    LoggingCustomRenderer(std::vector<std::string>& log, int queue) : m_Log(log), m_Queue(queue) {}
    void Render(const CullResults*, Pipeform::GlobalShaderState&) override { m_Log.push_back(Format("custom %d", m_Queue)); }

private:
    // A reference, so the log has to outlive the renderer.
    std::vector<std::string>& m_Log;
    int m_Queue;
};

class VertexLitLoopTest : public LoopDrawTest
{
protected:
    // The flag chooses the object list and the sort order, and also whether the camera is cleared
    // first, which happens for the opaque call only.
    void Draw(bool opaque)
    {
        PrepareLists(opaque);
        RenderVertexLitLoop(*m_Loop, opaque ? m_Loop->opaqueObjects : m_Loop->transparentObjects, opaque, m_Results.visibleLights, opaque);
    }
};
} // namespace

TEST(VertexLitPassFilter, AcceptsThePassesOfTheLightmapState)
{
    struct Row
    {
        uint32_t quality, required;
        int mode;
        bool lightmapped, rgbm, allowed;
    };
    // A pass that requires bit 1 is refused at quality 0 and accepted at quality 1. The Always
    // rows pass with and without a lightmap, while the two lightmap modes each need a lightmap and
    // their own encoding.
    const Row rows[] = {
        {0, 0, kVertexLitAlways, false, false, true},  {0, 0, kVertexLitAlways, true, true, true},
        {0, 1, kVertexLitAlways, false, false, false}, {1, 1, kVertexLitVertex, false, false, true},
        {0, 0, kVertexLitVertex, true, false, false},  {0, 0, kVertexLitVertexLM, false, false, false},
        {0, 0, kVertexLitVertexLM, true, false, true}, {0, 0, kVertexLitVertexLM, true, true, false},
        {0, 0, kVertexLitVertexLMRGBM, true, true, true}, {0, 0, kVertexLitVertexLMRGBM, true, false, false},
        {0, 0, 4, false, false, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.allowed, VertexLitPassAllowed(row.quality, row.required, row.mode, row.lightmapped, row.rgbm))
            << row.mode << " lightmapped " << row.lightmapped << " rgbm " << row.rgbm << " required " << row.required;
}

TEST_F(VertexLitLoopTest, LightmappedObjectsDrawTheLightmapPassOfTheDevice)
{
    const std::string shader = "SubShader { " + LightModePass("Vertex") + " " + LightModePass("VertexLM") + " " + LightModePass("VertexLMRGBM") + " }";
    struct Row
    {
        uint16_t lightmap;
        bool rgbm;
        int pass;
    };
    // Index 0xFFFF stands for no lightmap, and 0 is a valid lightmap. The passes are declared in
    // the order Vertex, VertexLM, VertexLMRGBM, which gives the expected indices 0, 1 and 2.
    for (const Row& row : {Row{0xFFFF, false, 0}, Row{0, false, 1}, Row{0, true, 2}})
    {
        m_Renderers.clear();
        // RenderVertexLitLoop derives RGBM support from these caps: it needs at least 3 texture
        // units and shader level 30, so 4 units turn it on and 2 turn it off. This must agree with
        // the row.rgbm handed to AppendVertexLitPasses directly.
        gGraphicsCaps.maxTexUnits = row.rgbm ? 4 : 2;
        gGraphicsCaps.shaderLevel = 30;
        AddRenderer("a", MakeMaterialWithShader("VertexLit", shader)).SetLightmap(row.lightmap);
        PrepareLists(true);
        dynamic_array<VertexLitPassEntry> entries(kMemTempAlloc);
        AppendVertexLitPasses(m_Loop->opaqueObjects[0], 0, 0, row.rgbm, entries);
        ASSERT_EQ(1u, entries.size()) << row.pass;
        EXPECT_EQ(row.pass, entries[0].GetPassIndex());
        EXPECT_TRUE(entries[0].IsFirstPass());
        RenderVertexLitLoop(*m_Loop, m_Loop->opaqueObjects, true, m_Results.visibleLights, true);
        // The 0 in the log is not the pass index, as it is the same for the three rows. The log
        // shows that one draw was made; the entry above shows which pass it was.
        EXPECT_EQ((std::vector<std::string>{"a:0"}), Draws()) << row.pass;
    }
}

TEST_F(VertexLitLoopTest, EveryAcceptedPassIsAnEntryAndAShaderWithoutVertexLitSubShaderDrawsNothing)
{
    Orlen::Material* three = MakeMaterialWithShader("Three", "SubShader { " + LightModePass("Vertex") + " " + LightModePass("Always") + " " +
                                                                 LightModePass("Vertex") + " }");
    AddRenderer("three", three);
    PrepareLists(true);
    dynamic_array<VertexLitPassEntry> entries(kMemTempAlloc);
    // The index 7 is just copied into the entries, not used to look the object up, so it need not
    // match the list.
    AppendVertexLitPasses(m_Loop->opaqueObjects[0], 7, 0, false, entries);
    ASSERT_EQ(3u, entries.size());
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(int(i), entries[i].GetPassIndex());
        EXPECT_EQ(7u, entries[i].objectIndex);
        EXPECT_NE(0u, entries[i].flags & VertexLitPassEntry::kMultiplePassesBit);
        EXPECT_EQ(i == 0, entries[i].IsFirstPass());
    }

    m_Renderers.clear();
    Orlen::Material* forwardOnly = MakeMaterialWithShader("ForwardOnly", "SubShader { " + LightModePass("ForwardBase") + " }");
    AddRenderer("forward", forwardOnly);
    Draw(true);
    EXPECT_TRUE(Draws().empty()) << "no vertex-lit sub-shader: not drawn";
}

TEST_F(VertexLitLoopTest, OpaqueEntriesDrawFirstPassesFirstAndTheCustomRendererAtItsQueue)
{
    Orlen::Material* twoPasses = MakeMaterialWithShader("Two", "SubShader { " + LightModePass("Vertex") + " " + LightModePass("Vertex") + " }");
    AddRenderer("a", twoPasses, Vector3f(0, 0, 5));
    AddRenderer("b", twoPasses, Vector3f(0, 0, 9));
    Draw(true);
    // First passes of both, then the second passes (multi-pass objects draw unbatched).
    EXPECT_EQ((std::vector<std::string>{"a:0", "b:0", "a:0", "b:0"}), Draws());

    m_Renderers.clear();
    LoggingCustomRenderer custom(m_DrawLog, 3000);
    GetCameraRegistry().AddCustomRenderer(&custom, 3000);
    // Added against the queue order, 3100 before 2600, so the expected order can come only from
    // the sort.
    AddRenderer("late", MakeMaterialWithShader("Late", "SubShader { " + LightModePass("Vertex") + " }", 3100));
    AddRenderer("early", MakeMaterialWithShader("Early", "SubShader { " + LightModePass("Vertex") + " }", 2600));
    Draw(true);
    EXPECT_TRUE(Draws().empty()) << "the opaque call draws neither";
    Draw(false);
    EXPECT_EQ((std::vector<std::string>{"early:0", "custom 3000", "late:0"}), Draws());
    // Takes out both renderers, so that the one added next, at queue 2600, leaves no object at or
    // beyond the custom renderer's 3000.
    m_Renderers.pop_back();
    m_Renderers.pop_back();
    AddRenderer("early", MakeMaterialWithShader("Early2", "SubShader { " + LightModePass("Vertex") + " }", 2600));
    Draw(false);
    EXPECT_EQ((std::vector<std::string>{"early:0", "custom 3000"}), Draws()) << "after all objects when none reaches its queue";
    // The custom renderer is a local and the registry is global, so leaving it registered would
    // keep a pointer to a dead object.
    GetCameraRegistry().RemoveCustomRenderer(&custom);
}

TEST(VertexLitSort, OpaqueAndTransparentOrdersDecideByTheirFieldsInTurn)
{
    RenderObjectData objects[2];
    VertexLitPassEntry a, b;
    a.objectIndex = 0;
    b.objectIndex = 1;
    // Both are first passes with the same pass index, so at first only the object data and the
    // object index can decide.
    a.flags = b.flags = VertexLitPassEntry::kFirstPassBit;
    objects[0].distance = objects[1].distance = 4.0f;
    EXPECT_TRUE(CompareVertexLitOpaque(objects, false, a, b)) << "equal: the object index";
    objects[0].distance = 2.0f;
    EXPECT_FALSE(CompareVertexLitOpaque(objects, false, a, b)) << "opaque: the greater distance first";
    EXPECT_TRUE(CompareVertexLitTransparent(objects, false, a, b)) << "transparent: the nearer first";
    b.flags = 1; // b is a second pass
    objects[0].distance = objects[1].distance = 4.0f;
    objects[0].queue = 2000;
    objects[1].queue = 2000;
    EXPECT_TRUE(CompareVertexLitOpaque(objects, false, a, b)) << "a first pass before a second one";
    // Entry b now has the lower queue, 1000 against 2000, and goes first although it is a second
    // pass.
    objects[1].queue = 1000;
    EXPECT_FALSE(CompareVertexLitOpaque(objects, false, a, b)) << "the queue decides before the pass";
    objects[1].sortingKey = 1;
    EXPECT_TRUE(CompareVertexLitOpaque(objects, false, a, b)) << "and the sorting key before the queue";
}
