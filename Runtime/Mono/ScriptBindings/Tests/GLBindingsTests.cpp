/*
 * Tests the matrix stacks, the orthographic set-up and the plugin events that scripts reach
 * through GL, over a recording device. Steps passes a string to one managed method that carries it
 * out letter by letter: u pushes, o pops, l loads the orthographic matrices and a digit sends a
 * plugin event. A push saves the device's view, world and projection matrices on three separate
 * stacks, and a pop writes all three back to the device. The stacks are global, so the fixture
 * resets them before and after a test.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptBindings/GLBindings.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// These texts must match the logged messages. Each of the three stacks logs for itself, so one bad
// push or pop counts as three.
constexpr const char* kStackFull = "Matrix stack full depth reached";
constexpr const char* kStackEmpty = "Matrix stack empty";

// Scripts' GL calls reach a recording device; every test starts from the stacks of a fresh program.
class GLBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
        m_SavedCaps = gGraphicsCaps;
        SetGfxDevice(&m_Device);
        // Saves left over from another test would shift the counts at which a stack becomes full
        // or empty.
        ResetGLMatrixStacks();
    }
    void TearDown() override
    {
        ResetGLMatrixStacks();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    // Runs the steps in one managed call. The ASSERT checks leave just this helper, not the
    // calling test, though they still mark the test as failed.
    static void Steps(const std::string& steps)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Drawing", "GLCases");
        ASSERT_NE(klass, nullptr);
        ScriptingMethod method = FindScriptingMethod(klass, "Steps", 1);
        ASSERT_FALSE(method.IsNull());
        ScriptingArguments arguments;
        arguments.AddString(steps.c_str());
        ScriptingExceptionPtr thrown = nullptr;
        InvokeScriptingMethodNoConvert(method, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << steps << " threw " << GetScriptingExceptionMessage(thrown);
    }

    // Distinct matrices per save and per kind, so a restore from the wrong slot or stack shows.
    static Matrix4x4f Marked(int save, int kind)
    {
        // Kind 0 is the view, 1 the world and 2 the projection. Marked(2, 1) has the translation
        // (3, 2, 7) and a first element of 3; the third coordinate, save * 3 + kind, differs for
        // each pair.
        Matrix4x4f m;
        m.SetTranslate(Vector3f(float(save + 1), float(kind + 1), float(save * 3 + kind)));
        m[0] = float(kind + 2);
        return m;
    }
    void SetDeviceMatrices(int save)
    {
        m_Device.SetViewMatrix(Marked(save, 0));
        m_Device.SetWorldMatrix(Marked(save, 1));
        m_Device.SetProjectionMatrix(Marked(save, 2));
    }
    // Compares with a tolerance of zero, since a restore has to give back the exact values. It
    // stops at the first matrix that differs and adds its name to the message.
    testing::AssertionResult DeviceMatricesAre(const Matrix4x4f& view, const Matrix4x4f& world, const Matrix4x4f& projection)
    {
        testing::AssertionResult result = MatricesNear(view, m_Device.GetViewMatrix(), 0.0f);
        if (!result)
            return result << " (view)";
        result = MatricesNear(world, m_Device.GetWorldMatrix(), 0.0f);
        if (!result)
            return result << " (world)";
        result = MatricesNear(projection, m_Device.GetProjectionMatrix(), 0.0f);
        return result ? result : result << " (projection)";
    }
    // The matrix calls the device received since its record was cleared.
    std::vector<std::string> MatrixCalls() const
    {
        // Keeps names that contain "Matrix", in call order, so that other device calls do not
        // disturb the comparison.
        std::vector<std::string> names;
        for (const std::string& name : m_Device.CallNames())
            if (name.find("Matrix") != std::string::npos)
                names.push_back(name);
        return names;
    }

    RecordingGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
};

TEST_F(GLBindings, PopsRestoreTheDevicesMatricesOfEachPushInReverseOrder)
{
    LogCapture capture;
    for (int save = 0; save < 15; ++save)
    {
        SetDeviceMatrices(save);
        Steps("u");
    }
    EXPECT_TRUE(capture.Entries().empty()) << "fifteen saves fit: " << capture.Console();
    // The sixteenth save finds the stacks full. Its matrices are not stored, which the loop below
    // shows by getting save 14 back first.
    SetDeviceMatrices(15);
    Steps("u");
    EXPECT_EQ(capture.Count(kStackFull), 3) << "one message per stack: " << capture.Console();

    for (int save = 14; save >= 0; --save)
    {
        SCOPED_TRACE(save);
        // Overwrites the device with matrices that were not saved, so that a pop which did nothing
        // could not pass on leftover values.
        SetDeviceMatrices(99);
        // Cleared after the matrices are set, or those calls would be counted as part of the pop.
        m_Device.ClearCalls();
        Steps("o");
        EXPECT_EQ(MatrixCalls(), (std::vector<std::string>{"SetViewMatrix", "SetWorldMatrix", "SetProjectionMatrix"}));
        EXPECT_TRUE(DeviceMatricesAre(Marked(save, 0), Marked(save, 1), Marked(save, 2)));
    }
    EXPECT_EQ(capture.Count(kStackEmpty), 0) << capture.Console();

    // Past the last save each stack reports and keeps its top, the first save, which reaches the
    // device again.
    SetDeviceMatrices(99);
    // This is the sixteenth pop after fifteen stored saves.
    Steps("o");
    EXPECT_EQ(capture.Count(kStackEmpty), 3) << capture.Console();
    EXPECT_TRUE(DeviceMatricesAre(Marked(0, 0), Marked(0, 1), Marked(0, 2)));

    // A fresh program's stacks hold the identity.
    ResetGLMatrixStacks();
    SetDeviceMatrices(99);
    Steps("o");
    // The count runs on from the earlier failed pop: 3 messages then and 3 now.
    EXPECT_EQ(capture.Count(kStackEmpty), 6) << capture.Console();
    EXPECT_TRUE(DeviceMatricesAre(Matrix4x4f(), Matrix4x4f(), Matrix4x4f()));
}

TEST_F(GLBindings, OverAndUnderflowReachTheLog)
{
    struct Case
    {
        const char* steps;
        int full;
        int empty;
    };
    // A push beyond fifteen saves, or a pop without a save, logs once per stack. Eighteen pushes
    // are three too many and give 3 x 3 = 9 messages. After sixteen pushes just fifteen saves
    // exist, so fifteen pops are quiet and a sixteenth adds 3.
    const std::vector<Case> cases = {
        {"o", 0, 3},
        {"uo", 0, 0},
        {"uoo", 0, 3},
        {"uuuuuuuuuuuuuuu", 0, 0},
        {"uuuuuuuuuuuuuuuu", 3, 0},
        {"uuuuuuuuuuuuuuuuuu", 9, 0},
        {"uuuuuuuuuuuuuuuuooooooooooooooo", 3, 0},
        {"uuuuuuuuuuuuuuuuoooooooooooooooo", 3, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.steps);
        ResetGLMatrixStacks();
        LogCapture capture;
        Steps(c.steps);
        EXPECT_EQ(capture.Count(kStackFull), c.full) << capture.Console();
        EXPECT_EQ(capture.Count(kStackEmpty), c.empty) << capture.Console();
        // The total rules out messages of any other kind.
        EXPECT_EQ(int(capture.Entries().size()), c.full + c.empty) << capture.Console();
    }
}

TEST_F(GLBindings, LoadOrthoCoversTheViewportWithTheUnitSquareAndAnIdentityView)
{
    struct Case
    {
        // When set, the projection is shifted by half a pixel of the viewport: 0.5 / 200 = 0.0025
        // in x and -0.5 / 100 = -0.005 in y. A viewport of zero size must give no shift, not a
        // division by zero.
        bool halfTexelOffset;
        RectInt viewport;
        float dx;
        float dy;
    };
    // With the offset the back buffer moves half a pixel right and down.
    const std::vector<Case> cases = {
        {false, {0, 0, 640, 480}, 0.0f, 0.0f},
        {false, {10, 20, 200, 100}, 0.0f, 0.0f},
        {true, {0, 0, 200, 100}, 0.0025f, -0.005f},
        {true, {0, 0, 0, 0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.halfTexelOffset << " " << c.viewport.width << "x" << c.viewport.height);
        gGraphicsCaps.needsHalfTexelOffset = c.halfTexelOffset;
        // Marks the three matrices beforehand, so that the check can tell the replaced view and
        // projection from the world matrix that stays.
        SetDeviceMatrices(3);
        m_Device.SetViewport(c.viewport);
        Steps("l");
        Matrix4x4f expected;
        expected.SetOrtho(c.dx, c.dx + 1.0f, c.dy, c.dy + 1.0f, -1.0f, 100.0f);
        EXPECT_TRUE(DeviceMatricesAre(Matrix4x4f(), Marked(3, 1), expected)) << "the world matrix is left alone";
    }

    // Without the offset the unit square's corners land on the clip-space corners, and the depth
    // range runs from -1 in front of the eye to 100 behind it.
    gGraphicsCaps.needsHalfTexelOffset = false;
    Steps("l");
    const Matrix4x4f& projection = m_Device.GetProjectionMatrix();
    // Worked points for the range 0 to 1 in x and y: a coordinate c maps to 2c - 1, so 0.5 gives 0
    // and 0.25 gives -0.5. In depth, an eye z of 1 maps to -1 and -100 maps to 1.
    const struct
    {
        Vector3f eye;
        Vector3f clip;
    } corners[] = {
        {{0.0f, 0.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}},
        {{1.0f, 1.0f, -100.0f}, {1.0f, 1.0f, 1.0f}},
        {{0.5f, 0.25f, 1.0f}, {0.0f, -0.5f, -1.0f}},
    };
    for (const auto& corner : corners)
    {
        const Vector3f clip = projection.MultiplyPoint3(corner.eye);
        EXPECT_NEAR(clip.x, corner.clip.x, 1e-6f);
        EXPECT_NEAR(clip.y, corner.clip.y, 1e-6f);
        EXPECT_NEAR(clip.z, corner.clip.z, 1e-5f);
    }
}

TEST_F(GLBindings, AScriptsPushAroundItsOrthoDrawingGivesTheCamerasMatricesBack)
{
    SetDeviceMatrices(7);
    Steps("ul");
    EXPECT_FALSE(MatricesNear(Marked(7, 2), m_Device.GetProjectionMatrix(), 0.0f)) << "the ortho set-up replaced it";
    // Loading the orthographic matrices leaves the world alone, so it is changed by hand here;
    // otherwise the pop could not be seen to restore it.
    m_Device.SetWorldMatrix(Marked(8, 1));
    Steps("o");
    EXPECT_TRUE(DeviceMatricesAre(Marked(7, 0), Marked(7, 1), Marked(7, 2)));
}
} // namespace

namespace
{
// The rendering-plugin registry's fan-out as the device reaches it: each event between the
// device's brackets.
class RecordingPluginEvents final : public IRenderPluginEvents
{
public:
    // Calls the two brackets itself around each event, as the device expects of a receiver, and
    // keeps the IDs in order of arrival.
    void SendPluginRenderEvent(int eventID, void (*bracketBefore)(), void (*bracketAfter)()) override
    {
        bracketBefore();
        events.push_back(eventID);
        bracketAfter();
    }
    std::vector<int> events;
};
} // namespace

TEST_F(GLBindings, AScriptsPluginEventReachesThePluginsThroughTheCurrentDevice)
{
    RecordingPluginEvents plugins;
    SetIRenderPluginEvents(&plugins);
    m_Device.ClearCalls();
    Steps("37");
    // The receiver is a local object, so its registration has to end before it goes out of scope.
    SetIRenderPluginEvents(nullptr);
    EXPECT_EQ(plugins.events, (std::vector<int>{3, 7}));
    // Two events must give two pairs of brackets, not one pair around both.
    EXPECT_EQ(m_Device.Count("BeforePluginEvent"), 2);
    EXPECT_EQ(m_Device.Count("AfterPluginEvent"), 2);
}
