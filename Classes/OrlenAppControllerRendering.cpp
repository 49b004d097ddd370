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
    CheckOrientationRequest();
    RecreateMainSurfaceIfNeeded();
    OrlenShowPendingKeyboard();
    if (!OrlenQueryPaused())
        OrlenRenderFrame();
}

void OrlenAppController::RecreateMainSurfaceIfNeeded()
{
    if (!GetShellState().renderingInited || !DisplayManager::Exists() || DisplayManager::Instance().GetMainDisplay() == nullptr)
        return;
    const plat::OrlenDisplaySurfaceBase* surface = DisplayManager::Instance().GetMainDisplay()->GetSurface();
    if (surface == nullptr)
        return;
    int width = 0, height = 0;
    OrlenGetRenderingResolution(&width, &height);
    const int samples = OrlenQualityMSAASamples(0);
    const bool unchanged = !m_RecreateView && uint32_t(width) == surface->renderWidth && uint32_t(height) == surface->renderHeight &&
                           (surface->depthStencilDisabled != 0) == OrlenDisableDepthAndStencil() &&
                           (!plat::IsGLESMultisampleSupported() || surface->sampleCount == samples) &&
                           (surface->srgb != 0) == OrlenIsLinearColorSpace();
    if (!unchanged)
        RecreateMainSurface();
}

void OrlenAppController::CheckOrientationRequest()
{
    if (OrlenShouldAutorotate())
        return;
    OrientInterface(OrlenRequestedOrientation());
}

void OrlenAppController::OrientInterface(int orientation)
{
    if (orientation < kPortrait || orientation > kLandscapeRight || orientation == m_InterfaceOrientation || !m_OrlenView)
        return;
    plat::KeyboardDelegate::StartReorientation();
    m_InterfaceOrientation = orientation;
    // Portrait orientations are taller than wide, landscape ones wider than tall.
    plat::View::Frame frame = m_OrlenView->GetFrame();
    const bool portrait = IsPortraitOrientation(orientation);
    if ((frame.width > frame.height) == portrait && frame.width != frame.height)
        std::swap(frame.width, frame.height);
    m_OrlenView->SetFrame(frame);
    const float scale = plat::Screen::Main().GetScale();
    if (DisplayManager::Exists() && DisplayManager::Instance().GetMainDisplay() != nullptr)
        if (plat::DisplayConnection* connection = DisplayManager::Instance().GetMainDisplay()->GetConnection())
            connection->GetLayer().SetBounds(frame.width, frame.height);
    m_InterfaceOrientation = OrlenUpdateScreenSize(int(frame.width * scale), int(frame.height * scale), orientation);
    m_RecreateView = true;
    plat::KeyboardDelegate::FinishReorientation();
}

void OrlenAppController::CallbackPresent()
{
    const ShellState& state = GetShellState();
    if (state.skipPresent || state.didResignActive)
        return;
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
    // The main surface's context is current for the frame; the caller's comes back after it.
    std::optional<plat::CurrentContextScope> scope;
    if (surface != nullptr)
        scope.emplace(*surface);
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
