#include <algorithm>
#include "Classes/EngineEntryPoints.h"
#include "Classes/OrlenAppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellState.h"
#include "Platform/Shell/RunLoop.h"

namespace
{
int FrameIntervalForRate(int framesPerSecond)
{
    if (framesPerSecond < 1)
        return 1;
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
        if (!GetShellState().didResignActive)
            Repaint();
        if (m_DisplayLink)
            m_DisplayLink->SetPaused(false);
    });
}

void OrlenAppController::Repaint()
{
    // Orientation requests, surface recreation and the pending keyboard belong to the view
    // handling, which the headless shell does not have.
    if (!OrlenQueryPaused())
        OrlenRenderFrame();
}

void OrlenAppController::CallbackPresent()
{
    const ShellState& state = GetShellState();
    if (state.skipPresent || state.didResignActive)
        return;
    ++m_PresentCount;
    if (m_RenderDelegate && m_RenderDelegate->onFrameResolved)
        m_RenderDelegate->onFrameResolved();
}

void OrlenRenderFrame()
{
    OrlenUpdateInput();
    OrlenRunFrame();
    OrlenCommitFrame();
}

void OrlenPresentCallback()
{
    if (OrlenAppController* controller = GetOrlenAppController())
        controller->CallbackPresent();
}
