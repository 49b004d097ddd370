/*
 * Runs the frame loop. Each display link tick pauses the link and posts one repaint to the main
 * run loop, and that task starts the link again when it ends. A repaint settles the orientation,
 * then the surface, then the keyboard, and runs an engine frame unless the engine is paused.
 * Presenting is a separate path: the present callback reaches the controller, which passes it to
 * the display manager unless presents are being skipped or the app has resigned active.
 */
#include <algorithm>
#include <optional>
#include <utility>
#include "Classes/DisplayManager.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/OrlenAppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellState.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
int FrameIntervalForRate(int framesPerSecond)
{
    if (framesPerSecond < 1)
        return 1;
    // The interval counts ticks of a 60 Hz clock and is cut to a whole number: 30 gives 2, 25
    // gives 2.4 and so 2, and 120 gives 0.5, which is cut to 0 and raised to 1.
    return std::max(static_cast<int>(60.0f / static_cast<float>(framesPerSecond)), 1);
}
}

void OrlenAppController::CreateDisplayLink()
{
    m_DisplayLink = std::make_unique<plat::DisplayLink>([this] { RepaintDisplayLink(); });
    m_DisplayLink->SetFrameInterval(FrameIntervalForRate(OrlenTargetFrameRate()));
    m_DisplayLink->AddToClock(m_DisplayClock != nullptr ? *m_DisplayClock : plat::GetMainDisplayClock());
}

void OrlenAppController::CallbackFramerateChange(int framesPerSecond)
{
    if (m_DisplayLink)
        m_DisplayLink->SetFrameInterval(FrameIntervalForRate(framesPerSecond));
}

void OrlenAppController::RepaintDisplayLink()
{
    // Paused until the repaint has run: at most one repaint waits at a time.
    m_DisplayLink->SetPaused(true);
    plat::RunLoop::Main().Post([this] {
        // While the app is inactive the repaint is dropped but the link is still unpaused below,
        // so ticks go on and drawing resumes by itself.
        if (!GetShellState().didResignActive)
            Repaint();
        if (m_DisplayLink)
            m_DisplayLink->SetPaused(false);
    });
}

void OrlenAppController::Repaint()
{
    // Goes first because a change of root controller lays out the view, which can mark the surface
    // for recreation; the next call then acts on that mark before the frame is drawn.
    CheckOrientationRequest();
    if (m_OrlenView)
        m_OrlenView->RecreateGLESSurfaceIfNeeded();
    OrlenShowPendingKeyboard();
    if (!OrlenQueryPaused())
        OrlenRenderFrame();
}

void OrlenAppController::CallbackPresent()
{
    const ShellState& state = GetShellState();
    if (state.skipPresent || state.didResignActive)
        return;
    // Counts only the presents that got past the check above.
    ++m_PresentCount;
    // Each display's present sends the render delegate's onFrameResolved before its blit.
    if (DisplayManager::Exists())
        DisplayManager::Instance().Present();
}

void OrlenRenderFrame()
{
    const plat::OrlenDisplaySurfaceGLES* surface = nullptr;
    if (DisplayManager::Exists() && DisplayManager::Instance().GetMainDisplay() != nullptr)
        surface = DisplayManager::Instance().GetMainDisplay()->GetSurface();
    // The main surface's context is current for the frame (unless a render thread has it); the
    // caller's comes back after it.
    std::optional<plat::CurrentContextScope> scope;
    if (surface != nullptr)
        scope.emplace(*surface, false);
    OrlenUpdateInput();
    if (surface != nullptr)
        OrlenStartFrameOnDisplaySurface(surface->engineColorBuffer, surface->engineDepthBuffer);
    OrlenRunFrame();
    if (DisplayManager::Exists())
        DisplayManager::Instance().EndFrameRendering();
    OrlenCommitFrame();
}

void OrlenPresentCallback(const plat::OrlenFrameStats*)
{
    if (OrlenAppController* controller = GetOrlenAppController())
        controller->CallbackPresent();
}
