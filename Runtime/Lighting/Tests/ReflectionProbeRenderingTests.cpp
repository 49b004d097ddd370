/*
 * Follows reflection probe render requests from the queue to the finished texture. A request
 * becomes either a row of time-sliced steps or one entry in the immediate list, and
 * ProcessRenderQueue works these off: faces first, then two blurs, then the delivery into the
 * probe's texture or a given target. The cube routines are replaced by a recorder that writes to a
 * global list, so tests count and compare calls instead of pixels. Work textures come from a pool
 * shared by probes with equal keys and must return to it once a render ends or is replaced.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/Tests/RenderSettingsTestSupport.h"
#include "Runtime/Testing/GfxDevice/RenderTextureTestCaps.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// What the probe renders handed to the render loops' cube routines, in order.
struct CubeRoutineCall
{
    std::string routine;
    // For a blur these are the two textures in the order passed. For a delivery a is the source
    // and b the destination, which DeliveriesTo relies on.
    Texture* a;
    Texture* b;
    int firstLevel;
    int lastLevel;
    bool finishChain;
};
// Kept outside the fixture so the recorder can reach it, which is why SetUp clears it: otherwise
// calls from an earlier test would be counted.
std::vector<CubeRoutineCall> gProbeCubeCalls;

class NotedCubeRoutines final : public IReflectionProbeCubeRoutines
{
public:
    int CopyOrBlur(Texture* a, Texture* b, bool, int, int firstBlurLevel, int lastLevel, bool finishChain) override
    {
        gProbeCubeCalls.push_back({"blur", a, b, firstBlurLevel, lastLevel, finishChain});
        return 1;
    }
    // Noted as a delivery with zeros for the levels. The second source and the blend weight are
    // dropped, since these tests ask just for where the result went.
    bool Blend(Texture* a, Texture*, RenderTexture* destination, float) override
    {
        gProbeCubeCalls.push_back({"deliver", a, destination, 0, 0, false});
        return true;
    }
};

// Render settings, a quality level that allows realtime probes, a recording device that makes
// cube render textures with mip maps, and the cube routines noted. No render sequence is
// installed, so the probe camera's face renders draw nothing: the queues, the pool and the
// delivery are what these tests see.
class ProbeRenderingTest : public RenderSettingsTest
{
protected:
    void SetUp() override
    {
        RenderSettingsTest::SetUp();
        m_Caps = std::make_unique<ScopedRenderTextureCaps>();
        gGraphicsCaps.shaderLevel = 30;
        CreateTempTexturePool();
        // Created directly and not through the fixture's helper, so TearDown destroys it by hand
        // after emptying its slot.
        m_Quality = static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        m_Quality->GetCurrent().realtimeReflectionProbes = true;
        SetManagerInSlot(kQualitySettingsSlot, m_Quality);
        gProbeCubeCalls.clear();
        SetIReflectionProbeCubeRoutines(&m_NotedRoutines);
    }
    void TearDown() override
    {
        // What the probes made is taken down while the pool, the caps and the base fixture are
        // still up. A probe is unregistered before its texture goes, so the probe system no longer
        // refers to it.
        ReflectionProbes& probes = *GetReflectionProbes();
        for (ReflectionProbe* probe : m_Probes)
        {
            probes.UnregisterProbe(probe);
            if (probe->ownTexture != nullptr)
                DestroyObject(probe->ownTexture);
        }
        for (ProbeWorkTextures* work : probes.GetWorkTexturePool())
        {
            DestroyObject(work->first);
            DestroyObject(work->second);
        }
        // Asks for the camera without making one, since many tests never need it. Its game object
        // is destroyed, which takes the camera along.
        if (Camera* camera = probes.GetRenderCameraIfMade())
            DestroyObjectImmediate(camera->GetGameObjectPtr(), true);
        // The recorder is a member of the fixture and ends with it, so its pointer must not stay
        // installed.
        SetIReflectionProbeCubeRoutines(nullptr);
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        DestroyObject(m_Quality);
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        m_Caps.reset();
        RenderSettingsTest::TearDown();
    }
    // The fields are set before the probe is registered. The fixture owns it through a unique_ptr,
    // so its address holds when the vector grows, as the registered raw pointer requires.
    ReflectionProbe& AddRealtimeProbe(int resolution = 16)
    {
        auto probe = std::make_unique<ReflectionProbe>();
        probe->mode = kReflectionProbeRealtime;
        probe->resolution = resolution;
        probe->hdr = false;
        m_OwnedProbes.push_back(std::move(probe));
        m_Probes.push_back(m_OwnedProbes.back().get());
        GetReflectionProbes()->RegisterProbe(m_Probes.back());
        return *m_Probes.back();
    }
    int DeliveriesTo(const Texture* destination) const
    {
        int count = 0;
        // The comparison adds 1 or 0 to the count.
        for (const CubeRoutineCall& call : gProbeCubeCalls)
            count += call.routine == "deliver" && call.b == destination;
        return count;
    }

    std::unique_ptr<ScopedRenderTextureCaps> m_Caps;
    NotedCubeRoutines m_NotedRoutines;
    QualitySettings* m_Quality = nullptr;
    std::vector<std::unique_ptr<ReflectionProbe>> m_OwnedProbes;
    // The same probes as plain pointers, used to unregister them in TearDown while m_OwnedProbes
    // still keeps them alive.
    std::vector<ReflectionProbe*> m_Probes;
};
} // namespace

// Mode 1 takes a face a processing, then a blur, then the finish; mode 0 all faces in one.
TEST_F(ProbeRenderingTest, TimeSlicedProbesFinishAfterTheirLastStep)
{
    struct Case
    {
        int mode;
        std::vector<int32_t> faceMasks;
    };
    // A mask has one bit for each cube face, so 63 = 1 + 2 + 4 + 8 + 16 + 32 is all six at once.
    // With the two blur steps that makes 8 queue entries for mode 1 and 3 for mode 0.
    for (const Case& c : {Case{1, {1, 2, 4, 8, 16, 32}}, Case{0, {63}}})
    {
        SCOPED_TRACE(c.mode);
        gProbeCubeCalls.clear();
        ReflectionProbes& probes = *GetReflectionProbes();
        ReflectionProbe& probe = AddRealtimeProbe();
        probes.RequestRender(probe, c.mode, 0, false);
        EXPECT_TRUE(probe.queued);
        const auto& queue = probes.GetTimeSlicedRequests();
        ASSERT_EQ(queue.size(), c.faceMasks.size() + 2);
        for (size_t i = 0; i < c.faceMasks.size(); ++i)
        {
            EXPECT_EQ(queue[i].type, ReflectionProbes::kRequestRenderFaces);
            EXPECT_EQ(queue[i].faceMask, c.faceMasks[i]);
        }
        EXPECT_EQ(queue[c.faceMasks.size()].type, ReflectionProbes::kRequestFirstBlur);
        EXPECT_EQ(queue[c.faceMasks.size() + 1].type, ReflectionProbes::kRequestSecondBlurAndFinish);

        const size_t steps = c.faceMasks.size() + 2;
        // Stops one short of the end: after 7 of 8 processings, or 2 of 3, the texture must not
        // yet be marked valid. The call after the loop runs the last step.
        for (size_t step = 1; step < steps; ++step)
        {
            probes.ProcessRenderQueue();
            EXPECT_FALSE(probe.ownTextureValid) << step;
        }
        probes.ProcessRenderQueue();
        EXPECT_TRUE(probe.ownTextureValid);
        EXPECT_FALSE(probe.queued);
        ASSERT_NE(probe.ownTexture, nullptr);
        EXPECT_EQ(probe.ownTexture->GetDimension(), kTexDimCube);
        EXPECT_EQ(probe.ownTexture->GetWidth(), 16);
        // The two blur steps, then one copy of the first work texture into the probe's own.
        ASSERT_EQ(gProbeCubeCalls.size(), 3u);
        EXPECT_EQ(gProbeCubeCalls[0].routine, "blur");
        // The first blur handles level 1 alone. The second goes on from level 2 and is the one
        // that asks for the chain to be finished.
        EXPECT_EQ(gProbeCubeCalls[0].firstLevel, 1);
        EXPECT_EQ(gProbeCubeCalls[0].lastLevel, 1);
        EXPECT_FALSE(gProbeCubeCalls[0].finishChain);
        EXPECT_EQ(gProbeCubeCalls[1].firstLevel, 2);
        EXPECT_EQ(gProbeCubeCalls[1].lastLevel, -1);
        EXPECT_TRUE(gProbeCubeCalls[1].finishChain);
        // The result is delivered from the same texture that the first blur was given as its first
        // argument.
        EXPECT_EQ(gProbeCubeCalls[2].a, gProbeCubeCalls[0].a);
        EXPECT_EQ(DeliveriesTo(probe.ownTexture), 1);
        // The probe's slot now shows its own texture.
        probes.RebuildProbeData();
        EXPECT_EQ(probes.GetCubeData()[static_cast<size_t>(probe.slotIndex)].textureID, static_cast<int32_t>(probe.ownTexture->GetTextureID()));
        EXPECT_TRUE(probes.GetTimeSlicedRequests().empty());
    }
}

// Mode 2 does the whole render in the next processing, once per reflection bounce.
TEST_F(ProbeRenderingTest, AnImmediateRequestRendersOncePerBounce)
{
    RenderSettings& settings = MakeSettings();
    SetManagerInSlot(kRenderSettingsSlot, &settings);
    ReflectionProbes& probes = *GetReflectionProbes();
    for (int bounces : {0, 1, 3})
    {
        SCOPED_TRACE(bounces);
        settings.m_ReflectionBounces = bounces;
        gProbeCubeCalls.clear();
        // A new probe in each round, so a texture left from the previous bounce count can't
        // satisfy the checks.
        ReflectionProbe& probe = AddRealtimeProbe();
        probes.RequestRender(probe, 2, 0, false);
        EXPECT_TRUE(probe.queued);
        EXPECT_TRUE(probe.needsRender);
        ASSERT_EQ(probes.GetImmediateRequests().size(), 1u);
        // A second mark of the same probe does not queue it twice.
        probes.MarkForRender(probe);
        EXPECT_EQ(probes.GetImmediateRequests().size(), 1u);
        probes.ProcessRenderQueue();
        EXPECT_TRUE(probes.GetImmediateRequests().empty());
        // With no bounces nothing is rendered and the probe has no texture to compare with, so the
        // count is taken as 0.
        EXPECT_EQ(probe.ownTexture != nullptr ? DeliveriesTo(probe.ownTexture) : 0, bounces);
        // A bounce makes three calls, two blurs and a delivery, so 3 bounces give 9.
        EXPECT_EQ(gProbeCubeCalls.size(), size_t(bounces) * 3);
        EXPECT_EQ(probe.ownTextureValid, bounces > 0);
        // With 0 bounces the probe leaves the list all the same but stays marked as needing a
        // render.
        EXPECT_EQ(probe.needsRender, bounces == 0);
    }
    SetManagerInSlot(kRenderSettingsSlot, nullptr);
}

TEST_F(ProbeRenderingTest, RequestsWaitWhileTheQualityLevelHasNoRealtimeProbes)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbe& first = AddRealtimeProbe();
    ReflectionProbe& second = AddRealtimeProbe();
    m_Quality->GetCurrent().realtimeReflectionProbes = false;
    // Mode 0 queues three steps, one for all faces and two for the blurs, and mode 2 adds one
    // immediate entry.
    probes.RequestRender(first, 0, 0, false);
    probes.RequestRender(second, 2, 0, false);
    // Five processings would be more than enough to finish both probes, so the unchanged queues
    // show that work is held back and not lost.
    for (int i = 0; i < 5; ++i)
        probes.ProcessRenderQueue();
    EXPECT_EQ(probes.GetQualityFlag(), 0);
    EXPECT_EQ(probes.GetTimeSlicedRequests().size(), 3u);
    EXPECT_EQ(probes.GetImmediateRequests().size(), 1u);
    EXPECT_TRUE(gProbeCubeCalls.empty());

    m_Quality->GetCurrent().realtimeReflectionProbes = true;
    // One processing clears the immediate list and runs a single time-sliced step, so 3 entries
    // become 2. The two calls at the end finish the first probe.
    probes.ProcessRenderQueue();
    EXPECT_EQ(probes.GetQualityFlag(), 1);
    // The immediate probe is done; the oldest time-sliced step ran.
    EXPECT_TRUE(second.ownTextureValid);
    EXPECT_EQ(probes.GetTimeSlicedRequests().size(), 2u);
    probes.ProcessRenderQueue();
    probes.ProcessRenderQueue();
    EXPECT_TRUE(first.ownTextureValid);
}

TEST_F(ProbeRenderingTest, QueuedProbesAnswerTheirPendingFrameUnlessForced)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbe& probe = AddRealtimeProbe();
    // Puts the probe by hand into the state of a pending request. An unforced request then returns
    // the pending frame, 41, and queues nothing, while a forced one adds its three steps.
    probe.lastRequestedFrame = 41;
    probe.queued = true;
    EXPECT_EQ(probes.RequestRender(probe, 0, 0, false), 41);
    EXPECT_TRUE(probes.GetTimeSlicedRequests().empty());
    probes.RequestRender(probe, 0, 0, true);
    EXPECT_EQ(probes.GetTimeSlicedRequests().size(), 3u);

    // Every-frame probes in realtime mode are requested each update, the rest never.
    ReflectionProbe& everyFrame = AddRealtimeProbe();
    everyFrame.refreshMode = 1;
    ReflectionProbe& baked = AddRealtimeProbe();
    baked.refreshMode = 1;
    baked.mode = kReflectionProbeBaked;
    probes.ScheduleEveryFrameProbes();
    // The second update adds nothing because the probe is still queued from the first: 3 entries
    // from before and 3 new ones make 6.
    probes.ScheduleEveryFrameProbes();
    EXPECT_EQ(probes.GetTimeSlicedRequests().size(), 6u);
    EXPECT_TRUE(everyFrame.queued);
    EXPECT_FALSE(baked.queued);

    // An unregistered probe is not queued.
    ReflectionProbe stranger;
    // Everything but the registration is as a request needs it, so that alone keeps the probe out
    // of the list.
    stranger.mode = kReflectionProbeRealtime;
    probes.RequestRender(stranger, 2, 0, false);
    EXPECT_TRUE(probes.GetImmediateRequests().empty());
}

TEST_F(ProbeRenderingTest, WorkTexturesAreSharedByEqualFormatKeys)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbe& a = AddRealtimeProbe(16);
    ReflectionProbe& b = AddRealtimeProbe(16);
    ReflectionProbe& larger = AddRealtimeProbe(32);
    uint64_t keyA[2], keyB[2], keyLarger[2];
    ComputeProbeWorkTextureKey(a, keyA);
    ComputeProbeWorkTextureKey(b, keyB);
    ComputeProbeWorkTextureKey(larger, keyLarger);
    // Both halves of the key count. Two probes share a pair when they agree in all the hashed
    // fields, and a different resolution is enough to part them.
    EXPECT_TRUE(keyA[0] == keyB[0] && keyA[1] == keyB[1]);
    EXPECT_FALSE(keyA[0] == keyLarger[0] && keyA[1] == keyLarger[1]);
    // The key is the hash of the fields back to back: device tag 0, type, resolution, HDR, colour
    // space, sRGB.
    const uint8_t message[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The hash function takes its seeds from these two values and writes the result over them, so
    // they have to start at 0 to match the key.
    uint64_t expected[2] = {0, 0};
    SpookyHash::Hash128(message, sizeof(message), &expected[0], &expected[1]);
    EXPECT_EQ(keyA[0], expected[0]);
    EXPECT_EQ(keyA[1], expected[1]);

    // One after the other, a and b render through the same pair; the larger probe gets its own.
    probes.RequestRender(a, 2, 0, false);
    // Probe a is finished before b is requested, so its pair is free again and b takes it over.
    // The pool therefore ends at 2 pairs for three probes.
    probes.ProcessRenderQueue();
    probes.RequestRender(b, 2, 0, false);
    probes.RequestRender(larger, 2, 0, false);
    probes.ProcessRenderQueue();
    ASSERT_EQ(probes.GetWorkTexturePool().size(), 2u);
    for (const ProbeWorkTextures* work : probes.GetWorkTexturePool())
    {
        EXPECT_TRUE(work->free);
        ASSERT_NE(work->first, nullptr);
        EXPECT_EQ(work->first->GetDimension(), kTexDimCube);
        EXPECT_TRUE(work->first->HasMipMap());
        EXPECT_EQ(work->first->GetHideFlags(), 61u);
    }
    // The pair made second belongs to the larger probe.
    EXPECT_EQ(probes.GetWorkTexturePool()[1]->first->GetWidth(), 32);

    // While a renders a face at a time, b needs a pair of its own.
    probes.RequestRender(a, 1, 0, true);
    // One processing renders a single face, so a still holds its pair when b comes. b can't share
    // it and the pool grows to 3.
    probes.ProcessRenderQueue();
    EXPECT_NE(a.workTextures, nullptr);
    probes.RequestRender(b, 2, 0, true);
    probes.ProcessRenderQueue();
    EXPECT_EQ(probes.GetWorkTexturePool().size(), 3u);
}

// A new request forgets the pending work's pair: it goes back to the pool instead of staying
// taken by nobody.
TEST_F(ProbeRenderingTest, ARepeatedRequestGivesBackThePendingPair)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbe& probe = AddRealtimeProbe();
    probes.RequestRender(probe, 1, 0, false);
    // The pair is taken when the first step runs, so one processing is needed before there is
    // anything to give back.
    probes.ProcessRenderQueue();
    ASSERT_NE(probe.workTextures, nullptr);
    // Kept here because the forced request clears the probe's own pointer, and the test still has
    // to see the pair marked free.
    ProbeWorkTextures* pending = probe.workTextures;
    EXPECT_FALSE(pending->free);
    probes.RequestRender(probe, 1, 0, true);
    EXPECT_EQ(probe.workTextures, nullptr);
    EXPECT_TRUE(pending->free);
}

// Into a target render texture: the probe's own texture goes, and the probe can be requested again.
TEST_F(ProbeRenderingTest, ATargetTextureReceivesTheResultInsteadOfTheProbe)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    ReflectionProbe& probe = AddRealtimeProbe();
    probes.RequestRender(probe, 2, 0, false);
    probes.ProcessRenderQueue();
    ASSERT_NE(probe.ownTexture, nullptr);

    auto& target = MakeObject<RenderTexture>(kClassRenderTexture);
    // The target matches the probe, a cube with 16 texels to a side.
    target.SetWidth(16);
    target.SetHeight(16);
    target.SetDimension(kTexDimCube);
    probes.RequestRender(probe, 2, target.GetInstanceID(), false);
    probes.ProcessRenderQueue();
    EXPECT_EQ(DeliveriesTo(&target), 1);
    // A result sent elsewhere leaves the probe without a texture, so code that reads ownTexture
    // must expect null even after a completed render.
    EXPECT_EQ(probe.ownTexture, nullptr);
    EXPECT_FALSE(probe.queued);
    // Three new entries show that the render into the target cleared the queued state; otherwise
    // this unforced request would be turned away.
    probes.RequestRender(probe, 0, target.GetInstanceID(), false);
    EXPECT_EQ(probes.GetTimeSlicedRequests().size(), 3u);
}

TEST_F(ProbeRenderingTest, TheProbeCameraIsHiddenAndDisabled)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    Camera* camera = probes.GetRenderCamera();
    ASSERT_NE(camera, nullptr);
    // The camera is made once and the same one is handed out again.
    EXPECT_EQ(probes.GetRenderCamera(), camera);
    EXPECT_FALSE(camera->GetEnabled());
    GameObject* gameObject = camera->GetGameObjectPtr();
    EXPECT_STREQ(gameObject->GetName(), "Reflection Probes Camera");
    EXPECT_EQ(gameObject->GetHideFlags(), 61u);

    // A card probe's camera looks back along the card's z from its near plane, orthographic over
    // the card's scale.
    SceneBuilder scene;
    Transform& cardTransform = SceneBuilder::TransformOf(scene.Create("Card"));
    cardTransform.SetPosition(Vector3f(1, 2, 3));
    cardTransform.SetLocalScale(Vector3f(4, 2, 1));
    ReflectionProbe& card = AddRealtimeProbe();
    card.type = kReflectionProbeTypeCard;
    card.transform = &cardTransform;
    card.nearClip = 0.5f;
    probes.RequestRender(card, 2, 0, false);
    probes.ProcessRenderQueue();
    const Transform& cameraTransform = *gameObject->GetTransformComponent();
    const Vector3f position = cameraTransform.GetPosition();
    // The card sits at z 3 and the near plane adds 0.5, giving 3.5. From there the camera looks
    // along -z, back at the card.
    EXPECT_NEAR(position.z, 3.5f, 1e-5f);
    const Vector3f forward = RotateVectorByQuat(cameraTransform.GetRotation(), Vector3f(0, 0, 1));
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 2.0f);
    // The card's scale is 4 by 2, so the aspect is 4 / 2 = 2.
    EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f);
    ASSERT_NE(card.ownTexture, nullptr);
    // A card is flat, so its result is a 2D texture and not a cube.
    EXPECT_EQ(card.ownTexture->GetDimension(), kTexDim2D);
    // The probe points at a transform of the local scene, which ends with this test, so it is
    // unregistered here. TearDown does so once more, and unregistering a probe twice therefore has
    // to be harmless.
    probes.UnregisterProbe(&card);
}
