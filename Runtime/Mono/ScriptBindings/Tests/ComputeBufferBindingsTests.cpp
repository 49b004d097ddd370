/*
 * Runs managed compute-buffer cases against a recording device and checks which calls, with which
 * sizes, reach it. The fixture installs its device, notes the number of live native buffers and
 * demands the same number after the test body. Run starts a managed case, and BufferCalls then
 * turns the device's record into comparable text. One test uses no scripts: it drives
 * ComputeBuffer directly and installs and removes a device of its own.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Materials/ComputeBuffer.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/CollectorHeldOff.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// Scripts' compute buffers over a recording device: what reaches the device, and that every
// native buffer a script made is gone when the script has released it.
class ComputeBufferBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
        SetGfxDevice(&m_Device);
        // The live count is global, so TearDown compares with this starting value instead of zero.
        m_LiveBefore = ComputeBuffer::GetLiveCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(ComputeBuffer::GetLiveCount(), m_LiveBefore) << "a released buffer kept its native record";
        SetGfxDevice(nullptr);
    }

    static std::string Run(const char* method) { return RunManagedCaseTable("OrlenTests.ComputeBuffers", "ComputeBufferCases", method); }

    // The recorded calls of the compute-buffer operations, without the data pointers.
    std::vector<std::string> BufferCalls() const
    {
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : m_Device.Calls())
        {
            if (call.name.find("ComputeBuffer") == std::string::npos)
                continue;
            std::string arguments = call.arguments;
            // The pointer differs from run to run, so the text between the first and the last
            // comma is replaced: "7, 0x5500, 32" becomes "7, data, 32".
            if (call.name == "SetComputeBufferData")
                arguments = arguments.substr(0, arguments.find(',')) + ", data" + arguments.substr(arguments.rfind(','));
            out.push_back(call.name + "(" + arguments + ")");
        }
        return out;
    }

    RecordingGfxDevice m_Device{kGfxRendererNull, 64, 64};
    size_t m_LiveBefore = 0;
};
} // namespace

TEST_F(ComputeBufferBindings, SetDataWritesWholeElementsUpToTheBufferSizeAndAReleasedBufferRaises)
{
    EXPECT_EQ(Run("FillAndRelease"), "");
    const std::vector<std::string> calls = BufferCalls();
    ASSERT_EQ(calls.size(), 6u) << testing::PrintToString(calls);
    EXPECT_EQ(calls[0], "CreateComputeBufferID()");
    // The ID is chosen at run time, so it is cut out of the second call and reused in the checks
    // below. In "CreateComputeBuffer(7, 4, 8, 0)" the bracket is at 19 and the first comma at 21,
    // which leaves a length of 1 and the text "7".
    const std::string id = calls[1].substr(calls[1].find('(') + 1, calls[1].find(',') - calls[1].find('(') - 1);
    EXPECT_NE(id, "0");
    EXPECT_EQ(calls[1], "CreateComputeBuffer(" + id + ", 4, 8, 0)");
    // Ten floats are 40 bytes, the buffer holds 32; three floats are one whole element and a half.
    EXPECT_EQ(calls[2], "SetComputeBufferData(" + id + ", data, 32)");
    EXPECT_EQ(calls[3], "SetComputeBufferData(" + id + ", data, 8)");
    EXPECT_EQ(calls[4], "DestroyComputeBuffer(" + id + ")");
    EXPECT_EQ(calls[5], "FreeComputeBufferID(" + id + ")");
}

TEST_F(ComputeBufferBindings, ArraysAreReadOnlyAsFarAsTheyStoreBytes)
{
    EXPECT_EQ(Run("FillFromBools"), "no report");
    const std::vector<std::string> calls = BufferCalls();
    ASSERT_GE(calls.size(), 3u);
    // The text from the last comma on is the byte count, so this holds whatever ID and pointer
    // come before it.
    EXPECT_EQ(calls[2].substr(calls[2].rfind(',')), ", 8)") << calls[2];
}

TEST_F(ComputeBufferBindings, OnlyAppendAndCounterBuffersCopyTheirCounter)
{
    // The managed report is not looked at; the device's record alone decides, with exactly two
    // copies expected and their last arguments 12 and 0 in that order.
    Run("CopyCounters");
    std::vector<std::string> copies;
    for (const RecordedGfxCall& call : m_Device.Calls())
        if (call.name == "CopyComputeBufferCount")
            copies.push_back(call.arguments);
    ASSERT_EQ(copies.size(), 2u) << testing::PrintToString(copies);
    EXPECT_EQ(copies[0].substr(copies[0].rfind(',')), ", 12");
    EXPECT_EQ(copies[1].substr(copies[1].rfind(',')), ", 0");
}

TEST_F(ComputeBufferBindings, ABufferReleasedOffTheMainThreadIsFreedOnIt)
{
    {
        // The inner scope ends this hold before the main-thread tasks run below.
        const CollectorHeldOffUnderThreadSanitizer heldOff; // the case starts a managed thread
        Run("ReleaseOffTheMainThread");
    }
    EXPECT_EQ(m_Device.Count("DestroyComputeBuffer"), 0) << "the device was reached from another thread";
    // The release has only been queued so far: the native record is still alive, and the device
    // sees the destroy call once ExecuteMainThreadTasks has run. TearDown then finds the count
    // back at its start.
    EXPECT_EQ(ComputeBuffer::GetLiveCount(), m_LiveBefore + 1);
    ExecuteMainThreadTasks();
    EXPECT_EQ(m_Device.Count("DestroyComputeBuffer"), 1);
}

TEST(ComputeBuffer, AStrideOfZeroSendsNothingAndAbsurdCountsDoNotWrap)
{
    RecordingGfxDevice device{kGfxRendererNull, 64, 64};
    SetGfxDevice(&device);
    const char data[16] = {};
    {
        // The buffers live in this inner scope so that they are destroyed while the device is
        // still installed.
        ComputeBuffer empty(4, 0, 0);
        empty.SetData(data, sizeof(data));
        // The byte size, SIZE_MAX / 2 times 4, does not fit in size_t. The 16 bytes offered must
        // still arrive whole.
        ComputeBuffer huge(SIZE_MAX / 2, 4, 0);
        huge.SetData(data, sizeof(data));
        huge.SetData(nullptr, sizeof(data));
        huge.SetData(data, 0);
    }
    std::vector<std::string> sizes;
    for (const RecordedGfxCall& call : device.Calls())
        if (call.name == "SetComputeBufferData")
            sizes.push_back(call.arguments.substr(call.arguments.rfind(',') + 2));
    // Four SetData calls leave two records: size 0 for the buffer with stride 0, then 16 for the
    // huge one. The calls with null data or zero bytes add nothing.
    EXPECT_EQ(sizes, (std::vector<std::string>{"0", "16"}));
    SetGfxDevice(nullptr);
}

TEST_F(ComputeBufferBindings, GraphicsBindsAndDrawsFromALiveBufferAndRefusesAReleasedOne)
{
    // This fixture does not restore the capabilities in TearDown, so the test saves them and puts
    // them back right after the run, before its remaining checks.
    const GraphicsCaps saved = gGraphicsCaps;
    gGraphicsCaps.hasInstancing = true;
    gGraphicsCaps.gl.hasDrawIndirect = true;
    LogCapture capture;
    EXPECT_EQ(Run("GraphicsUses"), "");
    gGraphicsCaps = saved;
    EXPECT_EQ(m_Device.Count("SetRandomWriteTargetBuffer"), 1);
    std::vector<std::string> draws;
    for (const RecordedGfxCall& call : m_Device.Calls())
        if (call.name == "DrawNullGeometryIndirect")
            draws.push_back(call.arguments);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].substr(0, 3), "5, ");
    EXPECT_EQ(draws[0].substr(draws[0].rfind(',')), ", 16");
    EXPECT_EQ(capture.Count("Graphics.DrawProceduralIndirect with null buffer"), 2) << capture.Console();
}
