/*
 * Drives the SDL window layer from end to end without a display. Tests push made-up SDL events
 * into SDL's queue, and PumpWindowLayerEvents hands them on as touches to the root view, text to
 * the shown keyboard or state changes to the application; it returns true once a window is asked
 * to close. Controllers take another path: a virtual gamepad is set and UpdateGameControllers
 * reads it. The fixture opens the layer before it makes a window and drops its window before it
 * closes the layer.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/GameControllers.h"
#include "Platform/Shell/ShellKeyboard.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/View.h"
#include "Platform/Shell/WindowLayer.h"

namespace
{
// The window layer on SDL's dummy video driver (no display needed), one window of 64 × 32 points.
class PlatformWindowLayer : public testing::Test
{
protected:
    void SetUp() override
    {
        // The dummy driver draws through software; the offscreen one's GL library, unloaded at
        // SDL_Quit, leaves allocations a leak check would report.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        // The driver must be chosen by now, since SDL reads the variable when its video part
        // starts.
        ASSERT_TRUE(plat::OpenWindowLayer(&error)) << error;
        m_Window = std::make_shared<plat::Window>("window", plat::View::Frame{0, 0, 64, 32});
        m_Root = std::make_shared<plat::View>("root", plat::View::Frame{0, 0, 64, 32});
        m_Window->SetRootView(m_Root);
        m_Window->MakeKeyAndVisible();
        // The keyboard delegate outlives a single test, so it is destroyed on both sides of each
        // one to keep text and state from leaking over.
        plat::KeyboardDelegate::DestroyForTesting();
    }
    void TearDown() override
    {
        // The window lets go of its desktop counterpart while the layer is still open. The close
        // below must also bear being the second one, as one test closes the layer itself.
        m_Window.reset();
        plat::ResetGameControllerSupport();
        plat::CloseWindowLayer();
        plat::KeyboardDelegate::DestroyForTesting();
        plat::Application::Shared().Reset();
    }
    uint32_t WindowID() const
    {
        SDL_Window* window = SDL_GetKeyboardFocus();
        // Without keyboard focus the lookup falls back to id 1, the first that SDL gives out.
        // Zero, SDL's value for no window, is returned if that fails too.
        if (window == nullptr)
            window = SDL_GetWindowFromID(1);
        return window != nullptr ? SDL_GetWindowID(window) : 0;
    }
    // Queues one left-button mouse event; nothing is handled until the next pump. The type selects
    // which member of the SDL_Event union is filled, and held matters for motion only, as a button
    // event tells press from release by its type.
    void PushMouse(uint32_t type, int x, int y, bool held)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.windowID = WindowID();
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = held ? SDL_BUTTON_LMASK : 0;
        }
        else
        {
            event.button.windowID = WindowID();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            event.button.clicks = 1;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&event);
    }

    std::shared_ptr<plat::Window> m_Window;
    std::shared_ptr<plat::View> m_Root;
};
}

TEST_F(PlatformWindowLayer, AWindowMadeKeyGetsADesktopWindowThatShowsItsFramesUpright)
{
    ASSERT_TRUE(plat::HasDesktopWindow(*m_Window));
    // A 4 × 2 frame in GL's order, bottom row first: red below, blue above.
    std::vector<uint8_t> frame;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            frame.insert(frame.end(), y == 0 ? std::initializer_list<uint8_t>{255, 0, 0, 255} : std::initializer_list<uint8_t>{0, 0, 255, 255});
    // Stretched to 64 × 32, each frame pixel covers 16 × 16: window rows 0 to 15 must be blue and
    // rows 16 to 31 red.
    m_Window->PresentFrame(frame.data(), 4, 2);
    EXPECT_EQ(plat::GetDesktopWindowPresentCount(*m_Window), 1);

    std::vector<uint8_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(plat::ReadDesktopWindowPixels(*m_Window, shown, width, height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 32);
    // Four bytes a pixel, top row first, of which the first three are compared. For (32, 4) the
    // offset is (4 * 64 + 32) * 4 = 1152.
    auto pixel = [&](int x, int y) { return std::vector<uint8_t>(shown.begin() + (y * width + x) * 4, shown.begin() + (y * width + x) * 4 + 3); };
    EXPECT_EQ(pixel(32, 4), (std::vector<uint8_t>{0, 0, 255})) << "the top of the window shows the frame's top row";
    EXPECT_EQ(pixel(32, 28), (std::vector<uint8_t>{255, 0, 0}));

    // The layer is opaque: a frame's alpha is not shown, its colour is (not blended over black).
    const std::vector<uint8_t> translucent = {0, 200, 0, 128, 0, 200, 0, 0, 0, 200, 0, 128, 0, 200, 0, 0};
    m_Window->PresentFrame(translucent.data(), 2, 2);
    EXPECT_EQ(plat::GetDesktopWindowPresentCount(*m_Window), 2);
    ASSERT_TRUE(plat::ReadDesktopWindowPixels(*m_Window, shown, width, height));
    // The left column has alpha 128 and the right one alpha 0. Blending over black would give a
    // green of about 100 here and 0 at (56, 24) instead of 200.
    EXPECT_EQ(pixel(8, 8), (std::vector<uint8_t>{0, 200, 0}));
    EXPECT_EQ(pixel(56, 24), (std::vector<uint8_t>{0, 200, 0}));

    // A window without the layer is headless: it has no desktop window and presenting does nothing.
    plat::Window headless("other", plat::View::Frame{0, 0, 8, 8});
    // Closing the layer takes the desktop window from m_Window too, although that object lives on.
    plat::CloseWindowLayer();
    headless.MakeKeyAndVisible();
    EXPECT_FALSE(plat::HasDesktopWindow(headless));
    EXPECT_FALSE(plat::HasDesktopWindow(*m_Window));
    headless.PresentFrame(frame.data(), 4, 2);
    EXPECT_FALSE(plat::PumpWindowLayerEvents());
}

TEST_F(PlatformWindowLayer, TheMouseIsOneFingerOnTheRootView)
{
    std::vector<std::string> seen;
    m_Root->SetTouchHandler([&](plat::Touch::Phase phase, const plat::TouchList& touches) {
        // A fatal assertion in a lambda leaves the lambda only; the comparison of seen at the end
        // still runs.
        ASSERT_EQ(touches.size(), 1u);
        const plat::Touch& touch = *touches[0];
        EXPECT_EQ(touch.GetPhase(), phase);
        EXPECT_EQ(touch.GetView(), m_Root.get());
        seen.push_back(std::to_string(phase) + " " + std::to_string(int(touch.GetX())) + "," + std::to_string(int(touch.GetY())) + " from " +
                       std::to_string(int(touch.GetPreviousX())) + "," + std::to_string(int(touch.GetPreviousY())));
    });
    PushMouse(SDL_MOUSEMOTION, 1, 1, false); // no button: no finger
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20, true);
    PushMouse(SDL_MOUSEMOTION, 12, 22, true);
    PushMouse(SDL_MOUSEBUTTONUP, 15, 25, false);
    PushMouse(SDL_MOUSEMOTION, 16, 26, true); // a drag that began elsewhere is no finger here
    // One pump handles all five queued events in order, and none of them asks for the
    // application's end.
    EXPECT_FALSE(plat::PumpWindowLayerEvents());
    // The leading numbers are the phases began, moved and ended. A touch that begins has itself as
    // its previous location; after that each previous location is the one before, so the release
    // at 15,25 comes from 12,22.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 10,20 from 10,20", "1 12,22 from 10,20", "3 15,25 from 12,22"}));
}

TEST_F(PlatformWindowLayer, TypedTextGoesToTheShownKeyboardAndReturnOrEscapeEndIt)
{
    auto type = [](const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array, so the copy is bounded by that array's size.
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        SDL_PushEvent(&event);
    };
    auto press = [](SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    };
    type("lost"); // no keyboard shown yet
    // Pumping before the keyboard opens makes sure that this text is dropped, not kept in the
    // queue for the keyboard shown next.
    plat::PumpWindowLayerEvents();
    OrlenKeyboardOpen(0, true, false, false, false, "ab", "");
    OrlenKeyboardShow();
    type("c\xC3\xA9"); // "cé"
    // The backspace must take both bytes of the é: "ab" grows to "abcé", shrinks to "abc" and ends
    // as "abcd".
    press(SDLK_BACKSPACE);
    type("d");
    plat::PumpWindowLayerEvents();
    EXPECT_EQ(OrlenKeyboardGetText(), "abcd");
    EXPECT_TRUE(OrlenKeyboardIsActive());
    // Return in a single-line input finishes it and keeps the text, with no line break added.
    press(SDLK_RETURN);
    plat::PumpWindowLayerEvents();
    EXPECT_TRUE(OrlenKeyboardIsDone());
    EXPECT_FALSE(OrlenKeyboardIsActive());
    EXPECT_EQ(OrlenKeyboardGetText(), "abcd");

    // The third argument, now true, is what makes return insert a line break instead of ending the
    // input.
    OrlenKeyboardOpen(0, true, true, false, false, "x", "");
    OrlenKeyboardShow();
    press(SDLK_RETURN); // a new line in a multi-line input
    type("y");
    plat::PumpWindowLayerEvents();
    EXPECT_EQ(OrlenKeyboardGetText(), "x\ny");
    EXPECT_FALSE(OrlenKeyboardIsDone());
    press(SDLK_ESCAPE); // the keyboard's Cancel: back to the opening text
    plat::PumpWindowLayerEvents();
    EXPECT_EQ(OrlenKeyboardGetText(), "x");
    EXPECT_TRUE(OrlenKeyboardWasCanceled());
    // Cancelling also counts as done, so a caller has to ask WasCanceled to tell the two endings
    // apart.
    EXPECT_TRUE(OrlenKeyboardIsDone());
}

TEST_F(PlatformWindowLayer, MinimisingIsTheBackgroundAndClosingEndsTheApplication)
{
    plat::Application& application = plat::Application::Shared();
    // The application has to be launched and active first, or going to the background and back
    // would have no state to start from.
    application.FinishLaunching(plat::PropertyValue());
    application.BecomeActive();
    auto windowEvent = [this](uint8_t which) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = WindowID();
        event.window.event = which;
        SDL_PushEvent(&event);
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(plat::PumpWindowLayerEvents());
    EXPECT_EQ(application.GetState(), plat::Application::State::kBackground);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_RESTORED); // restoring a window that is not minimised changes nothing
    EXPECT_FALSE(plat::PumpWindowLayerEvents());
    EXPECT_EQ(application.GetState(), plat::Application::State::kActive);
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    // The pump reports the close to its caller through its result, which was false for the events
    // before.
    EXPECT_TRUE(plat::PumpWindowLayerEvents());
}

TEST_F(PlatformWindowLayer, GameControllersComeFromTheLayerWithTheirStateAndPausePresses)
{
    // The dummy driver's window never has the focus, without which SDL drops controller input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(plat::LoadGameControllerSupport());
    EXPECT_TRUE(plat::GetGameControllers().empty());
    const int gamepad = plat::AttachVirtualGamepad();
    ASSERT_GE(gamepad, 0) << SDL_GetError();
    // A newly attached gamepad appears in the list through an update.
    plat::UpdateGameControllers();
    ASSERT_EQ(plat::GetGameControllers().size(), 1u);
    plat::GameController* controller = plat::GetGameControllers()[0];
    int pauses = 0;
    controller->SetPauseHandler([&](plat::GameController& pressed) {
        EXPECT_EQ(&pressed, controller);
        ++pauses;
    });

    plat::GameControllerState wanted;
    wanted.leftX = 1.0f;
    wanted.rightY = 1.0f;
    wanted.dpadLeft = 1.0f;
    wanted.buttonB = 1.0f;
    wanted.rightTrigger = 1.0f;
    plat::SetVirtualGamepadState(gamepad, wanted, true);
    // Pause is counted on the change from up to down, so two updates with the button held give one
    // call.
    plat::UpdateGameControllers();
    plat::UpdateGameControllers(); // the button still held is no second press
    const plat::GameControllerState& state = controller->GetState();
    EXPECT_TRUE(state.extended);
    EXPECT_FLOAT_EQ(state.leftX, 1.0f);
    EXPECT_FLOAT_EQ(state.leftY, 0.0f);
    EXPECT_FLOAT_EQ(state.rightY, 1.0f) << "upwards is positive";
    EXPECT_FLOAT_EQ(state.dpadLeft, 1.0f);
    // dpadX combines both directions: left pressed fully and right not at all give -1.
    EXPECT_FLOAT_EQ(state.dpadX, -1.0f);
    EXPECT_FLOAT_EQ(state.buttonB, 1.0f);
    EXPECT_FLOAT_EQ(state.buttonA, 0.0f);
    EXPECT_FLOAT_EQ(state.rightTrigger, 1.0f);
    EXPECT_EQ(pauses, 1);
    // An update has to see the button released before the next press counts as a new one.
    plat::SetVirtualGamepadState(gamepad, wanted, false);
    plat::UpdateGameControllers();
    plat::SetVirtualGamepadState(gamepad, wanted, true);
    plat::UpdateGameControllers();
    EXPECT_EQ(pauses, 2);

    plat::DetachVirtualGamepad(gamepad);
    plat::UpdateGameControllers();
    EXPECT_TRUE(plat::GetGameControllers().empty());
}

// Uses no fixture, so no layer is open. Support cannot load then, and a controller added by hand
// does not show up in the list either.
TEST(PlatformGameControllers, WithoutTheWindowLayerThereIsNoSupportAndNoController)
{
    // Clears whatever support an earlier test in the same process left behind.
    plat::ResetGameControllerSupport();
    EXPECT_FALSE(plat::LoadGameControllerSupport());
    plat::AddGameController(std::make_shared<plat::GameController>());
    EXPECT_TRUE(plat::GetGameControllers().empty());
    plat::ResetGameControllerSupport();
}
