/*
 * Holds the single event log and turns hook and device calls into entries in it. Hooks are plain
 * functions that receive no slot number, so a template makes one recorder for each slot with the
 * number built in. The device methods log first and then change the state that the device's
 * queries report.
 */
#include "Runtime/Player/Loop/Tests/PlayerLoopRecorder.h"
#include <utility>
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Player/Loop/PlayerLoopTimings.h"

namespace
{
template<int Slot>
void RecordHookCall()
{
    RecordPlayerEvent("hook:" + std::to_string(Slot));
}

// Slots is 0 up to kPlayerLoopHookCount - 1; the fold installs RecordHookCall<0>,
// RecordHookCall<1> and so on, each into its own slot.
template<int... Slots>
void SetRecordingHooks(std::integer_sequence<int, Slots...>)
{
    (SetPlayerLoopHook(PlayerLoopHookSlot(Slots), &RecordHookCall<Slots>), ...);
}
} // namespace

std::vector<std::string>& PlayerEventLog()
{
    static std::vector<std::string> log;
    return log;
}

void RecordPlayerEvent(const std::string& event)
{
    PlayerEventLog().push_back(event);
}

void SetRecordingPlayerLoopHooks()
{
    SetRecordingHooks(std::make_integer_sequence<int, kPlayerLoopHookCount>());
}

void ClearPlayerLoopHooks()
{
    ClearPlayerLoopHooksForTesting();
}

// Recovery leaves the device valid, so later checks in the same frame pass too.
bool RecordingGfxDevice::HandleInvalidState()
{
    RecordPlayerEvent("device:HandleInvalidState");
    if (recovers)
        valid = true;
    return recovers;
}

void RecordingGfxDevice::BeginFrame()
{
    RecordPlayerEvent("device:BeginFrame");
    insideFrame = true;
}

void RecordingGfxDevice::EndFrame()
{
    RecordPlayerEvent("device:EndFrame");
    insideFrame = false;
}

void RecordingGfxDevice::PresentFrame()
{
    RecordPlayerEvent("device:PresentFrame");
    // Copied at this moment because the loop zeroes its timings after the present.
    presentedFixedStepCount = GetPlayerLoopTimings().fixedStepCount;
}

void RecordingGfxDevice::SetInvertProjectionMatrix(bool invert)
{
    RecordPlayerEvent(std::string("device:SetInvertProjectionMatrix:") + (invert ? "1" : "0"));
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    RecordPlayerEvent(std::string("device:SetSRGBWrite:") + (enable ? "1" : "0"));
    sRGBWrite = enable;
}
