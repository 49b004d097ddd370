/*
 * Renders a test camera and counts the triangle-strip draws that reach the device, which is how
 * halo draws are told from the rest. SetUp puts a script mapper in its global slot, gives it the
 * halo shader by name and then fetches the halo manager. AddHaloAt fills that manager, and
 * StripDraws culls, renders and reads the recorded draws back. TearDown destroys the manager and
 * empties the slot before the base fixture is torn down.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"

namespace
{
// A camera at the origin looking down +z, the halo shader known by name, and the halo manager on
// the camera registry as the player has it after its class start-ups.
class HaloRendering : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        m_Mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(m_Mapper);
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        Shader* shader = MakeShader("Shader \"Hidden/Internal-Halo\" { SubShader { " + RenderLoopsTestPass() + " } }");
        m_Mapper->GetShaders().Assign({{shader->GetInstanceID(), "Hidden/Internal-Halo"}});
        m_Halos = &GetHaloManager();
    }
    void TearDown() override
    {
        DestroyHaloManager();
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        CameraRenderTest::TearDown();
    }
    void AddHaloAt(const Vector3f& position, float size)
    {
        m_Halos->UpdateHalo(m_Halos->AddHalo(), ColorRGBA32(255, 255, 255, 255), 1u, nullptr, position, size);
    }
    // The triangle-strip draws of one render of the camera.
    int StripDraws(Camera& camera, Shader* replacement = nullptr)
    {
        // Without this the count would include the draws of earlier calls; tests render several
        // times on one device.
        m_Device.ClearDraws();
        CullResults results;
        camera.Cull(results);
        // Set on the culled results, just before Render reads them.
        results.replacementShader = replacement;
        camera.Render(results, kCameraRenderSetTargets);
        int strips = 0;
        for (const NullDrawRecord& draw : m_Device.GetDraws())
        {
            if (draw.ranges.empty() || draw.ranges[0].topology != kPrimitiveTriangleStrip)
                continue;
            ++strips;
            // Holds the last strip's count. A render without strips leaves the earlier value, so
            // read it only after a non-zero result.
            m_StripVertices = draw.ranges[0].vertexCount;
        }
        return strips;
    }

    ScriptMapper* m_Mapper = nullptr;
    HaloManager* m_Halos = nullptr;
    int m_StripVertices = 0;
};
} // namespace

TEST_F(HaloRendering, TheManagerIsTheRegistrysCustomRendererAtQueue3000UntilItIsDestroyed)
{
    const auto& renderers = GetCameraRegistry().GetCustomRenderers();
    ASSERT_EQ(renderers.count(HaloManager::kRenderQueue), 1u);
    EXPECT_EQ(renderers.find(HaloManager::kRenderQueue)->second, m_Halos);
    DestroyHaloManager();
    EXPECT_TRUE(GetCameraRegistry().GetCustomRenderers().empty());
    // The old pointer is stale after the destroy, and TearDown expects a manager to destroy.
    m_Halos = &GetHaloManager();
}

TEST_F(HaloRendering, TheHalosInFrontOfTheCameraAreOneStripAndAReplacementRenderDrawsNone)
{
    Camera& camera = MakeCamera("Main");
    EXPECT_EQ(StripDraws(camera), 0) << "no halos";
    AddHaloAt(Vector3f(0.0f, 0.0f, 5.0f), 1.0f);
    AddHaloAt(Vector3f(1.0f, 0.0f, 8.0f), 1.0f);
    AddHaloAt(Vector3f(0.0f, 0.0f, -5.0f), 1.0f); // behind the camera
    EXPECT_EQ(StripDraws(camera), 1);
    // Three halos were added, but the one at z = -5 is behind the camera, so the strip holds the
    // vertices of two.
    EXPECT_EQ(m_StripVertices, 2 * HaloManager::kVerticesPerHalo);
    EXPECT_EQ(StripDraws(camera, m_ErrorShader), 0);
}
