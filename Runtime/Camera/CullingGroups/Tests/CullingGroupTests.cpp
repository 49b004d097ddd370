/*
 * Culls small sets of spheres against a box-shaped view and checks both the state bytes and the
 * events scripts receive. A state holds visibility in bit 0x80 and the distance band in the low
 * bits; an event reports how a state differs from the previous one. The fixture starts a worker
 * pool and installs the culling groups for a test, then takes both down. A test makes groups,
 * culls with a camera ID and compares the arrays and the listener's text.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Camera/CullingGroups/CullingGroup.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
constexpr int kCullingCamera = 5;
constexpr int kOtherCamera = 6;

// The test scripts' CullingCases: managed groups over a native record, and a listener that
// writes each event it receives as "index:was-is:previous>current;".
ScriptingObjectPtr CallCullingCases(const char* method, ScriptingArguments& arguments)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.MathTypes", "CullingCases");
    EXPECT_NE(klass, nullptr);
    // EXPECT with a plain return, because gtest's ASSERT macros return void and do not compile in
    // a function with a result.
    if (klass == nullptr)
        return nullptr;
    ScriptingMethod found = FindScriptingMethod(klass, method, arguments.argumentCount);
    EXPECT_FALSE(found.IsNull()) << method;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
    EXPECT_EQ(thrown, nullptr) << method;
    return result;
}

// Six inward-facing planes around the origin: a point is inside where normal · p + half is not
// negative for each of them. With half 10, a sphere at x = 11.5 of radius 1 lies 1.5 outside the
// second plane, more than its radius, and is hidden.
CullingParameters ViewOfTheBox(float half)
{
    const Plane planes[6] = {Plane(Vector3f(1, 0, 0), half),  Plane(Vector3f(-1, 0, 0), half), Plane(Vector3f(0, 1, 0), half),
                             Plane(Vector3f(0, -1, 0), half), Plane(Vector3f(0, 0, 1), half),  Plane(Vector3f(0, 0, -1), half)};
    CullingParameters parameters;
    SetCullingPlanes(parameters, planes, 6);
    return parameters;
}

class CullingGroupJobs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the pool is created, so the pool starts under this count whatever the machine
        // has.
        plat::SetProcessorCountOverride(4);
        CreateWorkerPool();
        InstallCullingGroups();
    }
    void TearDown() override
    {
        UninstallCullingGroups();
        DestroyWorkerPool();
        plat::SetProcessorCountOverride(0);
    }

    // A listed group with its managed object listening.
    CullingGroup* MakeListenedGroup(std::vector<Vector4f>& spheres, int targetCamera)
    {
        CullingGroup* group = CreateCullingGroup();
        // The group reads the caller's array at each cull (the first test moves a sphere in place
        // and the next cull sees it), so the vector must neither grow nor die while the group is
        // being culled.
        group->SetSpheres(spheres.data(), static_cast<int>(spheres.size()));
        group->targetCameraID = targetCamera;
        ScriptingArguments make;
        make.AddIntPtr(group);
        ScriptingObjectPtr managed = CallCullingCases("WithRecord", make);
        group->SetManagedObject(managed);
        Listen(managed);
        return group;
    }
    static ScriptingObjectPtr ManagedOf(const CullingGroup& group) { return GetScriptingGCHandleTarget(group.managedHandle); }
    static void Listen(ScriptingObjectPtr managed)
    {
        ScriptingArguments listen;
        listen.AddObject(managed);
        listen.AddInt(-1);
        CallCullingCases("Listen", listen);
    }
    static std::string Seen()
    {
        ScriptingArguments none;
        return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallCullingCases("Seen", none)));
    }
};
} // namespace

TEST_F(CullingGroupJobs, TheManagedGroupReceivesVisibleChangesFirstThenTheRest)
{
    std::vector<Vector4f> spheres = {{0, 0, 0, 1}, {15, 0, 0, 1}, {8, 0, 0, 1}};
    CullingGroup* group = MakeListenedGroup(spheres, kCullingCamera);
    const float bands[2] = {5.0f, 200.0f};
    // Bands are compared with squared distance minus squared radius, here from the origin: sphere
    // 0 gives -1 (band 0), sphere 1 gives 225 - 1 = 224 (band 2) and sphere 2 gives 64 - 1 = 63
    // (band 1).
    group->SetBandDistances(bands, 2);
    const CullingParameters view = ViewOfTheBox(10.0f);

    CullAndSendCullingGroupEvents(view, kCullingCamera);
    // Sphere 1 is outside the box, so its event, a band change alone, follows those of spheres 0
    // and 2 despite its lower index than 2.
    EXPECT_EQ(Seen(), "0:-v:0>0;2:-v:0>1;1:--:0>2;");
    EXPECT_EQ(group->states[0], 0x80);
    EXPECT_EQ(group->states[1], 0x02);
    EXPECT_EQ(group->states[2], 0x81);

    // Nothing changed: no events. Then the invisible sphere moves from band 2 to band 1.
    Listen(ManagedOf(*group));
    CullAndSendCullingGroupEvents(view, kCullingCamera);
    EXPECT_EQ(Seen(), "");
    spheres[1] = Vector4f(11.5f, 0, 0, 1);
    // 132.25 - 1 = 131.25 lies between 5 and 200, hence band 1, while x = 11.5 is still hidden
    // beyond the wall at 10.
    CullAndSendCullingGroupEvents(view, kCullingCamera);
    EXPECT_EQ(Seen(), "1:--:2>1;");
}

TEST_F(CullingGroupJobs, AGroupOfAnotherCameraIsOnlyBandedAndHearsNothing)
{
    std::vector<Vector4f> spheres = {{0, 0, 0, 1}, {8, 0, 0, 1}};
    CullingGroup* group = MakeListenedGroup(spheres, kOtherCamera);
    const float bands[1] = {5.0f};
    group->SetBandDistances(bands, 1);
    CullAndSendCullingGroupEvents(ViewOfTheBox(10.0f), kCullingCamera);
    // Both spheres lie in the box, yet neither gets 0x80, since the culling camera is not the
    // group's target. The second gives 63 against the single distance of 5, hence 0x01.
    EXPECT_EQ(group->states[0], 0x00);
    EXPECT_EQ(group->states[1], 0x01);
    EXPECT_EQ(Seen(), "");
    // Without bands and another camera, a state loses its visible bit and nothing is sent.
    group->SetBandDistances(nullptr, 0);
    // Planted by hand, so that the cull has a visible bit to remove.
    group->states[0] = 0x80;
    CullAndSendCullingGroupEvents(ViewOfTheBox(10.0f), kCullingCamera);
    EXPECT_EQ(group->states[0], 0x00);
    EXPECT_EQ(Seen(), "");
}

TEST_F(CullingGroupJobs, SpheresBeyondTheLastBandAreHiddenWhenTheGroupLimitsThem)
{
    // 1 - 0.25 = 0.75 stays under the distance of 10, while 81 - 0.25 = 80.75 passes it and gets
    // band 1, which with a single distance means beyond the last.
    std::vector<Vector4f> spheres = {{1, 0, 0, 0.5f}, {9, 0, 0, 0.5f}};
    CullingGroup* group = MakeListenedGroup(spheres, kCullingCamera);
    const float bands[1] = {10.0f};
    group->SetBandDistances(bands, 1);
    group->visibleBeyondLastBand = 0;
    CullAndSendCullingGroupEvents(ViewOfTheBox(10.0f), kCullingCamera);
    EXPECT_EQ(group->states[0], 0x80);
    EXPECT_EQ(group->states[1], 0x01);  // in view, but past the last band
    group->visibleBeyondLastBand = 1;
    CullAndSendCullingGroupEvents(ViewOfTheBox(10.0f), kCullingCamera);
    EXPECT_EQ(group->states[1], 0x81);
}

TEST_F(CullingGroupJobs, ManySpheresSplitOverBlocksGiveThePlainResult)
{
    // Sized up front: the inner vectors stay where they are once a group has been given their
    // data.
    std::vector<std::vector<Vector4f>> sets(3);
    std::vector<CullingGroup*> groups;
    for (int g = 0; g < 3; ++g)
    {
        for (int i = 0; i < 300 + g * 77; ++i)
            sets[g].push_back(Vector4f(static_cast<float>(i % 40) - 20.0f, static_cast<float>(g), 0, 0.25f));
        CullingGroup* group = CreateCullingGroup();
        group->SetSpheres(sets[g].data(), static_cast<int>(sets[g].size()));
        group->targetCameraID = kCullingCamera;
        const float bands[3] = {1.0f, 50.0f, 200.0f};
        group->SetBandDistances(bands, 3);
        groups.push_back(group);
    }
    const CullingParameters view = ViewOfTheBox(10.0f);
    CullAndSendCullingGroupEvents(view, kCullingCamera);
    for (int g = 0; g < 3; ++g)
    {
        for (size_t i = 0; i < sets[g].size(); ++i)
        {
            const Vector4f& s = sets[g][i];
            // For g = 0 and i = 30, x = 10 gives 100 - 0.0625 = 99.9375, which passes 1 and 50 but
            // not 200: band 2. As 10 is within 10.25, the wall plus the radius, the expected state
            // is 0x82.
            const float value = s.x * s.x + s.y * s.y - s.w * s.w;
            const uint8_t band = static_cast<uint8_t>((value > 1.0f) + (value > 50.0f) + (value > 200.0f));
            const bool visible = std::fabs(s.x) <= 10.25f;
            ASSERT_EQ(groups[g]->states[i], band | (visible ? 0x80 : 0)) << g << " " << i;
            EXPECT_EQ(groups[g]->previousStates[i], groups[g]->states[i]);  // reported (no managed object)
        }
    }
}

namespace
{
// The group a script's event has native code destroy, and what it made afterwards: new groups
// with a visible sphere that was never sent, until one lands where the destroyed one was.
CullingGroup* gGroupToReplace = nullptr;
CullingGroup* gReplacement = nullptr;
std::vector<Vector4f> gReplacementSpheres = {{0, 0, 0, 1}};

// Runs from a script's listener, in the middle of a cull's event delivery. Groups that miss the
// freed address stay alive, so the allocator has to offer other memory on the next of up to 64
// tries.
void ReplaceOtherGroup()
{
    const void* freed = gGroupToReplace;
    DestroyCullingGroup(gGroupToReplace);
    gGroupToReplace = nullptr;
    for (int attempt = 0; attempt < 64 && gReplacement == nullptr; ++attempt)
    {
        CullingGroup* group = CreateCullingGroup();
        group->SetSpheres(gReplacementSpheres.data(), 1);
        group->targetCameraID = kCullingCamera;
        // Visible now while the previous state is still 0, so a delivery that took this group for
        // the destroyed one would find a change to send.
        group->states[0] = kCullingGroupVisibleBit;
        if (group == freed)
            gReplacement = group;
    }
}
} // namespace

// The first group's listener destroys the second group during delivery, and a new group may take
// its address. An address alone therefore does not prove that a group is the one the cull
// gathered.
TEST_F(CullingGroupJobs, AGroupMadeWhereADestroyedOneWasHearsNothingOfThatCull)
{
    RegisterScriptingInternalCall("OrlenTests.MathTypes.CullingCases::ReplaceOtherGroup", reinterpret_cast<const void*>(&ReplaceOtherGroup));
    std::vector<Vector4f> spheres = {{0, 0, 0, 1}};
    CullingGroup* first = CreateCullingGroup();
    first->SetSpheres(spheres.data(), 1);
    first->targetCameraID = kCullingCamera;
    ScriptingArguments make;
    make.AddIntPtr(first);
    first->SetManagedObject(CallCullingCases("WithRecord", make));
    ScriptingArguments listen;
    listen.AddObject(ManagedOf(*first));
    CallCullingCases("ListenAndReplace", listen);
    gGroupToReplace = CreateCullingGroup();
    gGroupToReplace->SetSpheres(spheres.data(), 1);
    gGroupToReplace->targetCameraID = kCullingCamera;
    gReplacement = nullptr;

    CullAndSendCullingGroupEvents(ViewOfTheBox(10.0f), kCullingCamera);
    EXPECT_EQ(Seen(), "replace 0;");
    if (gReplacement == nullptr)
        GTEST_SKIP() << "the allocator gave the destroyed group's memory to none of the new ones";
    // Made after the targets were gathered: its states were not this cull's, and nothing was sent.
    EXPECT_EQ(gReplacement->previousStates[0], 0);
}

TEST_F(CullingGroupJobs, DisposingFromScriptsUnlistsTheGroupAndMovesTheLastIntoItsPlace)
{
    std::vector<Vector4f> spheres = {{0, 0, 0, 1}};
    CullingGroup* first = MakeListenedGroup(spheres, kCullingCamera);
    CullingGroup* second = MakeListenedGroup(spheres, kCullingCamera);
    CullingGroup* third = MakeListenedGroup(spheres, kCullingCamera);
    ScriptingObjectPtr managed = ManagedOf(*first);
    ScriptingArguments dispose;
    dispose.AddObject(managed);
    CallCullingCases("Dispose", dispose);
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(managed), nullptr);
    // Refers to the live list, so the checks after the finaliser see the second removal too.
    const dynamic_array<CullingGroup*>& list = GetCullingGroupList();
    ASSERT_EQ(list.size(), 2u);
    // Removing index 0 from first, second, third fills the gap with the last entry, giving third,
    // second. The moved group's listIndex has to follow, because it records the slot the group now
    // occupies.
    EXPECT_EQ(list[0], third);
    EXPECT_EQ(third->listIndex, 0);
    EXPECT_EQ(list[1], second);
    // The finaliser's complaint destroys it too.
    LogCapture capture;
    ScriptingArguments finalise;
    finalise.AddObject(ManagedOf(*second));
    CallCullingCases("Finalise", finalise);
    // At least this group's complaint: the collector may finalise an earlier test's group meanwhile,
    // which says the same.
    EXPECT_GE(capture.Count("Culling group was not disposed. You have to call Dispose explicitly from the main thread. "
                            "This will likely result in a crash."), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], third);
}
