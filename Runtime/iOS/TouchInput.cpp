/*
 * Collects platform touch events into slots and turns them, once per frame, into the table scripts
 * read and into an emulated mouse. ProcessTouches can run several times between two frames and
 * changes the pool only. UpdateTouchFrame then ages the slots that had no event, copies the pool
 * to the table, advances the input frame, frees finished slots and drives the mouse from the
 * table. Comparing a slot's frameNumber with gInputFrame tells a frame's first event from later
 * ones, so that order must stay. InitInputState has to run before the first event.
 */
#include "Runtime/iOS/TouchInput.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/View.h"
#include <algorithm>
#include <utility>
#include <atomic>
#include <cfloat>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Player/Input/GUIEventManager.h"
#include "Runtime/Player/Input/InputEvent.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/KeyCodes.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/iOS/SensorInput.h"

namespace
{
struct TouchPool
{
    TouchRecord slots[kTouchTableCapacity];
    // Bounds the scans of the pool. Free slots may lie below it, so every scan still has to cope
    // with a null platformTouch.
    uint32_t usedCount = 0; // one past the highest occupied slot
};

TouchPool gTouchPool;
// Copies of the slots, so what scripts read stays the same while new events change the pool.
TouchRecord gFrameTouches[kTouchTableCapacity];
int gFrameTouchCount = 0;
// Written on the main thread only; the accelerometer's queue reads it under the input mutex.
std::atomic<uint32_t> gInputFrame{0};
// The input frame that last said it was out of touches (0: none yet; frames count from 1).
uint32_t gOutOfTouchesFrame = 0;

// Not owned: whoever sets it must keep the view alive or set null. The two lists below share
// ownership of their views until these are unregistered or input shuts down.
plat::View* gMainTouchView = nullptr;
std::vector<std::shared_ptr<plat::View>> gIgnoredTouchViews;
std::vector<std::shared_ptr<plat::View>> gMainTouchViews;

// Active touches at the last emulation; buttons from the new count up to this one are the ones to
// release.
int gPreviousActiveTouchCount = 0;
// Average position in the last frame that had touches. It outlasts frames without any, so the next
// touch's mouse delta is measured from here.
Vector2f gPreviousEmulatedMouse(0.0f, 0.0f);
// What the GUI was last told about buttons 0 and 1. It is kept apart from the key states because
// GUI events are queued even when touches do not drive the mouse buttons.
bool gEmittedButtonHeld[2] = {false, false};

// Set once, at the first touch: whether the main view's traits report force touch (OS 9.0 on).
bool gForceTouch = false;
bool gForceTouchDetected = false;

void DetectForceTouch()
{
    if (gForceTouchDetected)
        return;
    gForceTouchDetected = true;
    // The version test comes first so that older systems are never asked for the capability.
    // Without a main view at the first touch the answer is no, and it stays so until
    // ResetForceTouchDetection.
    gForceTouch = plat::IsSystemVersionAtLeast("9.0") && gMainTouchView != nullptr &&
                  gMainTouchView->GetForceTouchCapability() == kForceTouchAvailable;
}

bool IsTouchOver(int32_t phase)
{
    return phase == plat::Touch::kEnded || phase == plat::Touch::kCancelled;
}

bool ContainsTouchView(const std::vector<std::shared_ptr<plat::View>>& views, const plat::View* view)
{
    return std::any_of(views.begin(), views.end(), [view](const auto& held) { return held.get() == view; });
}

void ForgetTouchView(std::vector<std::shared_ptr<plat::View>>& views, const plat::View* view)
{
    std::erase_if(views, [view](const auto& held) { return held.get() == view; });
}

void ResetTouchPool()
{
    gTouchPool.usedCount = 0;
    for (int i = 0; i < kTouchTableCapacity; ++i)
    {
        TouchRecord& slot = gTouchPool.slots[i];
        slot = TouchRecord{};
        // Finger IDs are given here only; later resets of a slot leave them alone. The phase is
        // set too because a zeroed record would read as began.
        slot.value.fingerId = i;
        slot.value.phase = plat::Touch::kCancelled;
    }
    ClearFrameTouches();
}

// A point of the view (points, y downwards) in screen pixels with the origin bottom left.
Vector2f ViewPointToScreen(const plat::View& view, float x, float y)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    const float width = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    const plat::View::Frame& frame = view.GetFrame();
    // A view without size has no points to scale.
    if (frame.width == 0.0f || frame.height == 0.0f)
        return Vector2f(0.0f, 0.0f);
    // Scales by the share of the view and flips y. In a 400 x 800 point view on an 800 x 1600
    // pixel screen, point (100, 200) gives x = 800 * 0.25 = 200 and y = 1600 * (1 - 0.25) = 1200.
    // Without a screen manager both come out as zero.
    return Vector2f(width * (x / frame.width), height * (1.0f - y / frame.height));
}

void ResetSlotForNewFrame(TouchRecord& slot, int phase)
{
    slot.value.positionDeltaX = slot.value.positionDeltaY = 0.0f;
    slot.value.timeDelta = 0.0f;
    slot.value.tapCount = 0;
    slot.value.phase = phase;
    slot.pendingPhase = 0;
    slot.value.pressure = slot.value.maximumPossiblePressure = 1.0f;
}

// Gives the slot already following the touch, else the lowest free one, else null when all are
// taken. A slot whose end was recorded in this frame, or is pending, does not match: a further
// event for the same touch object takes another slot and the end still gets published.
TouchRecord* FindTouchSlot(const std::shared_ptr<plat::Touch>& touch, uint32_t frame)
{
    for (uint32_t i = 0; i < gTouchPool.usedCount; ++i)
    {
        TouchRecord& slot = gTouchPool.slots[i];
        if (slot.platformTouch == touch && !IsTouchOver(slot.pendingPhase) &&
            (slot.frameNumber < frame || !IsTouchOver(slot.value.phase)))
            return &slot;
    }
    // Searches the whole capacity, since the first free slot may lie past usedCount. With fingers
    // in slots 0 and 1, a third gets 2; once slot 0 has been freed by UpdateTouchFrame, the next
    // finger gets 0.
    for (int i = 0; i < kTouchTableCapacity; ++i)
    {
        TouchRecord& slot = gTouchPool.slots[i];
        if (slot.platformTouch != nullptr)
            continue;
        slot.platformTouch = touch;
        gTouchPool.usedCount = std::max(gTouchPool.usedCount, static_cast<uint32_t>(i + 1));
        return &slot;
    }
    return nullptr;
}

void ApplyTouchEvent(TouchRecord& slot, const plat::Touch& touch, uint32_t frame)
{
    // The first event of a frame sets the phase and clears the deltas; later ones in the same
    // frame may only refine them. A touch that begins and moves within one frame therefore stays
    // began, with the movement in its delta.
    const int phase = touch.GetPhase();
    if (phase == plat::Touch::kBegan)
    {
        slot.lastTimestamp = static_cast<float>(touch.GetTimestamp());
        ResetSlotForNewFrame(slot, phase);
    }
    else if (slot.frameNumber < frame)
    {
        ResetSlotForNewFrame(slot, phase);
    }
    else if (phase == plat::Touch::kMoved)
    {
        if (slot.value.phase == plat::Touch::kStationary)
            slot.value.phase = plat::Touch::kMoved;
    }
    else if (IsTouchOver(phase))
    {
        // Scripts see the began phase for one frame first.
        if (slot.value.phase == plat::Touch::kBegan)
            slot.pendingPhase = phase;
        else
            slot.value.phase = phase;
    }

    // Touches on a view registered with mode 1 are measured in the main view, so the raw position
    // is in the main view's points too.
    const plat::View* view = touch.GetView();
    if (view != nullptr && ContainsTouchView(gMainTouchViews, view) && gMainTouchView != nullptr)
        view = gMainTouchView;
    float x = 0.0f, y = 0.0f, previousX = 0.0f, previousY = 0.0f;
    touch.LocationInView(view, x, y);
    touch.PreviousLocationInView(view, previousX, previousY);
    const Vector2f position = view != nullptr ? ViewPointToScreen(*view, x, y) : Vector2f(0.0f, 0.0f);
    const Vector2f previous = view != nullptr ? ViewPointToScreen(*view, previousX, previousY) : Vector2f(0.0f, 0.0f);
    slot.value.positionX = position.x;
    slot.value.positionY = position.y;
    slot.value.rawPositionX = x;
    slot.value.rawPositionY = y;
    // Added up, not assigned: two events in one frame moving 10 and then 5 pixels publish a delta
    // of 15, while the position is simply the latest.
    slot.value.positionDeltaX += position.x - previous.x;
    slot.value.positionDeltaY += position.y - previous.y;
    slot.value.tapCount = touch.GetTapCount();
    // The stored timestamp is a float and the platform's is a double, so rounding alone can make
    // the difference slightly negative; such a step counts as zero.
    const double elapsed = touch.GetTimestamp() - static_cast<double>(slot.lastTimestamp);
    slot.value.timeDelta = static_cast<float>(static_cast<double>(slot.value.timeDelta) + std::max(0.0, elapsed));
    slot.lastTimestamp = static_cast<float>(touch.GetTimestamp());
    slot.frameNumber = frame;
    DetectForceTouch();
    if (gForceTouch)
    {
        slot.value.pressure = touch.GetForce();
        slot.value.maximumPossiblePressure = touch.GetMaximumPossibleForce();
    }
    else
    {
        slot.value.pressure = slot.value.maximumPossiblePressure = 1.0f;
    }
    slot.value.timeDelta = std::max(slot.value.timeDelta, 0.0f);
    slot.lastTimestamp = std::max(slot.lastTimestamp, 0.0f);
}

InputEvent MakeEmulatedMouseEvent(const InputManager& input)
{
    InputEvent event;
    const ScreenManager* screen = GetScreenManagerPtr();
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    // GUI events measure y from the top, the input manager from the bottom: on a screen 1000
    // pixels high, y = 300 becomes 700.
    event.mousePosition = Vector2f(input.mousePosition.x, height - input.mousePosition.y);
    event.delta = input.mouseDelta;
    event.pressure = 1.0f;
    int clicks = 1;
    const int active = GetActiveTouchCount();
    for (int i = 0; i < active && i < gFrameTouchCount; ++i)
        clicks = std::max(clicks, static_cast<int>(gFrameTouches[i].value.tapCount));
    event.clickCount = clicks;
    event.modifiers = 0;
    return event;
}

// A press queues one event, a release two: the release at the pointer must come first, while the
// pointer is still over its control.
void QueueMouseButtonEvent(const InputManager& input, int button, bool down)
{
    InputEvent event = MakeEmulatedMouseEvent(input);
    event.button = button;
    event.type = down ? InputEvent::kMouseDown : InputEvent::kMouseUp;
    GetGUIEventManager().QueueEvent(event);
    if (down)
        return;
    // Moves the pointer off every control.
    InputEvent away;
    away.type = InputEvent::kMouseUp;
    away.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
    GetGUIEventManager().QueueEvent(away);
}

void QueueEmulatedMouseEvents(const InputManager& input, const bool held[3])
{
    const Vector2f delta = input.mouseDelta;
    const Vector2f scroll = input.mouseScrollDelta;
    // A squared length, so movement under about 0.001 pixels queues nothing.
    if (delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y > 1e-6f)
    {
        InputEvent event = MakeEmulatedMouseEvent(input);
        event.type = InputEvent::kMouseMove;
        event.button = 0;
        // A drag needs the button held now and already reported as down. In the frame of a press
        // the GUI thus gets a move and then the press, and drags follow from the next frame on.
        // With both buttons dragging, button 1 is the one named.
        if (held[0] && gEmittedButtonHeld[0])
            event.type = InputEvent::kMouseDrag;
        if (held[1] && gEmittedButtonHeld[1])
        {
            event.type = InputEvent::kMouseDrag;
            event.button = 1;
        }
        GetGUIEventManager().QueueEvent(event);
    }
    for (int button = 0; button < 2; ++button)
    {
        if (held[button] == gEmittedButtonHeld[button])
            continue;
        QueueMouseButtonEvent(input, button, held[button]);
        gEmittedButtonHeld[button] = held[button];
    }
}

// Maps the number of active touches to buttons: one finger holds button 0, two hold 0 and 1, three
// or more hold all three. Going from three fingers to one releases buttons 1 and 2.
void EmulateMouseFromTouches()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const int active = GetActiveTouchCount();
    bool held[3];
    for (int button = 0; button < 3; ++button)
    {
        held[button] = button < active;
        if (input->touchesDriveMouseButtons == 0)
            continue;
        if (button < active)
            input->SetKeyState(kFirstMouseButtonKey + button, true);
        else if (button < gPreviousActiveTouchCount)
            input->SetKeyState(kFirstMouseButtonKey + button, false);
    }
    gPreviousActiveTouchCount = active;

    if (gFrameTouchCount > 0)
    {
        Vector2f sum(0.0f, 0.0f);
        // Averages every table entry, including touches that ended this frame, so the release
        // happens where the finger was. Fingers at (100, 200) and (300, 400) put the mouse at
        // (200, 300).
        for (int i = 0; i < gFrameTouchCount; ++i)
            sum += Vector2f(gFrameTouches[i].value.positionX, gFrameTouches[i].value.positionY);
        const Vector2f average = sum / static_cast<float>(gFrameTouchCount);
        input->mousePosition = average;
        input->mouseDelta = average - gPreviousEmulatedMouse;
        input->mouseScrollDelta = Vector2f(0.0f, 0.0f);
        gPreviousEmulatedMouse = average;
    }
    QueueEmulatedMouseEvents(*input, held);
}
} // namespace

void InitInputState()
{
    // Starts at 1 so that the zero frameNumber of an unused slot counts as an earlier frame and
    // its first event resets it.
    gInputFrame = 1;
    gOutOfTouchesFrame = 0;
    ResetTouchPool();
    ClearAccelerationSamples();
}

void StopOrientationNotifications()
{
    if (plat::IsGeneratingDeviceOrientationNotifications())
        plat::EndGeneratingDeviceOrientationNotifications();
}

void ShutdownInputState()
{
    ResetTouchPool();
    ClearAccelerationSamples();
    StopOrientationNotifications();
    gIgnoredTouchViews.clear();
    gMainTouchViews.clear();
    gPreviousActiveTouchCount = 0;
    gPreviousEmulatedMouse = Vector2f(0.0f, 0.0f);
    gEmittedButtonHeld[0] = gEmittedButtonHeld[1] = false;
}

void ResetForceTouchDetection()
{
    gForceTouch = false;
    gForceTouchDetected = false;
}

void SetTouchMainView(plat::View* view)
{
    gMainTouchView = view;
}

void RegisterTouchView(const std::shared_ptr<plat::View>& view, int mode)
{
    // Removing the view first keeps it in at most one list, and only once, when it is registered
    // again or with another mode.
    UnregisterTouchView(view.get());
    if (mode == 0)
        gIgnoredTouchViews.push_back(view);
    else if (mode == 1)
        gMainTouchViews.push_back(view);
}

void UnregisterTouchView(const plat::View* view)
{
    ForgetTouchView(gIgnoredTouchViews, view);
    ForgetTouchView(gMainTouchViews, view);
}

void ProcessTouches(const std::vector<std::shared_ptr<plat::Touch>>& touches,
                    const std::vector<std::shared_ptr<plat::Touch>>& allTouches)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Events share this number until UpdateTouchFrame advances it, which is how several calls
    // merge into one frame.
    const uint32_t frame = gInputFrame;
    for (const std::shared_ptr<plat::Touch>& touch : touches)
    {
        if (touch == nullptr || ContainsTouchView(gIgnoredTouchViews, touch->GetView()))
            continue;
        TouchRecord* slot = FindTouchSlot(touch, frame);
        if (slot == nullptr)
        {
            // Said once a frame however many touches it drops: a flood of events is one fault.
            if (std::exchange(gOutOfTouchesFrame, frame) != frame)
                ErrorString("Out of free touches!");
            continue;
        }
        ApplyTouchEvent(*slot, *touch, frame);
    }
    // A touch the platform no longer reports lost its end: it is published as cancelled once.
    for (uint32_t i = 0; i < gTouchPool.usedCount; ++i)
    {
        TouchRecord& slot = gTouchPool.slots[i];
        if (slot.platformTouch == nullptr || IsTouchOver(slot.value.phase) || IsTouchOver(slot.pendingPhase))
            continue;
        // allTouches has to hold every touch still alive, not just the changed ones: a followed
        // touch that is absent from it gets cancelled here.
        if (std::find(allTouches.begin(), allTouches.end(), slot.platformTouch) != allTouches.end())
            continue;
        slot.value.phase = plat::Touch::kCancelled;
        ErrorString("Stale touch detected!");
    }
}

bool IsTouchInPool(const plat::Touch* touch)
{
    // A touch that has ended still counts until UpdateTouchFrame frees its slot.
    for (uint32_t i = 0; i < gTouchPool.usedCount; ++i)
        if (gTouchPool.slots[i].platformTouch.get() == touch)
            return true;
    return false;
}

void UpdateTouchFrame()
{
    ORLEN_ASSERT_MAIN_THREAD();
    const uint32_t frame = gInputFrame;
    for (uint32_t i = 0; i < gTouchPool.usedCount; ++i)
    {
        TouchRecord& slot = gTouchPool.slots[i];
        // Slots with an event in this frame already hold what is to be published, and so do slots
        // cancelled as stale.
        if (slot.frameNumber >= frame || slot.platformTouch == nullptr || IsTouchOver(slot.value.phase))
            continue;
        if (IsTouchOver(slot.pendingPhase))
        {
            // Second half of a quick tap: if began and ended both arrive in frame 5, frame 5
            // publishes began, the slot survives, and frame 6 publishes ended before it is freed.
            slot.value.phase = slot.pendingPhase;
            slot.pendingPhase = 0;
        }
        else
        {
            // The time delta is left as it was.
            slot.value.phase = plat::Touch::kStationary;
        }
        slot.value.positionDeltaX = slot.value.positionDeltaY = 0.0f;
        slot.frameNumber = frame;
    }

    int count = 0;
    // Finished touches are copied as well, which is why slots are freed only after this loop;
    // otherwise scripts would never see an end.
    for (uint32_t i = 0; i < gTouchPool.usedCount; ++i)
    {
        if (gTouchPool.slots[i].platformTouch != nullptr)
            gFrameTouches[count++] = gTouchPool.slots[i];
    }
    // Drops the references left over from a longer table, so that it does not keep old platform
    // touches alive.
    for (int i = count; i < gFrameTouchCount; ++i)
        gFrameTouches[i].platformTouch.reset();
    gFrameTouchCount = count;
    ++gInputFrame;

    for (uint32_t i = 0; i < gTouchPool.usedCount; ++i)
    {
        TouchRecord& slot = gTouchPool.slots[i];
        if (slot.platformTouch == nullptr || IsTouchOver(slot.value.phase))
            slot.platformTouch.reset();
    }
    // Shrinks only from the top: with slots 0 and 3 in use, freeing 3 takes the count from 4 to 1,
    // while freeing 0 leaves it at 4.
    while (gTouchPool.usedCount > 0 && gTouchPool.slots[gTouchPool.usedCount - 1].platformTouch == nullptr)
        --gTouchPool.usedCount;

    EmulateMouseFromTouches();
}

uint32_t GetInputFrameCount()
{
    return gInputFrame;
}

void PublishFrameTouches(const TouchRecord* records, int count)
{
    // Clamped before the copy: 200 records keep the first 128, and a negative count gives an empty
    // table without reading records.
    gFrameTouchCount = std::clamp(count, 0, kTouchTableCapacity);
    std::copy(records, records + gFrameTouchCount, gFrameTouches);
}

void ClearFrameTouches()
{
    for (TouchRecord& entry : gFrameTouches)
        entry.platformTouch.reset();
    gFrameTouchCount = 0;
}

int GetTouchCount()
{
    return gFrameTouchCount;
}

bool GetTouch(int index, ScriptTouch& out)
{
    if (index < 0 || index >= gFrameTouchCount)
        return false;
    out = gFrameTouches[index].value;
    return true;
}

int GetActiveTouchCount()
{
    int active = 0;
    for (int i = 0; i < gFrameTouchCount; ++i)
    {
        // The phase is tested as well because an ended touch keeps its platform touch in the table
        // for the frame that publishes its end.
        if (gFrameTouches[i].platformTouch != nullptr && !IsTouchOver(gFrameTouches[i].value.phase))
            ++active;
    }
    return active;
}
