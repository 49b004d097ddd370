/*
 * Keeps the list of screens: one permanent main screen, whose size is read again at each call of
 * Main, plus simulated ones owned by a function-local vector. The vector holds pointers, so a
 * Screen handed out stays at its address while others are added, until it is disconnected or the
 * list is reset.
 */
#include "Platform/Shell/Screen.h"
#include <algorithm>
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/NotificationCenter.h"

namespace plat
{
namespace
{
std::vector<std::unique_ptr<Screen>>& SimulatedScreens()
{
    static std::vector<std::unique_ptr<Screen>> screens;
    return screens;
}
}

Screen& Screen::Main()
{
    static Screen main(0.0f, 0.0f, 1.0f);
    const ScreenPixelSize size = GetMainScreenPixelSize();
    main.m_BoundsWidth = float(size.width);
    main.m_BoundsHeight = float(size.height);
    return main;
}

std::vector<Screen*> Screen::GetScreens()
{
    std::vector<Screen*> screens{&Main()};
    for (const std::unique_ptr<Screen>& screen : SimulatedScreens())
        screens.push_back(screen.get());
    return screens;
}

Screen* Screen::ConnectSimulated(float boundsWidth, float boundsHeight, float scale)
{
    SimulatedScreens().push_back(std::make_unique<Screen>(boundsWidth, boundsHeight, scale));
    Screen* screen = SimulatedScreens().back().get();
    NotificationCenter::Default().Post(kScreenDidConnectNotification, screen);
    return screen;
}

void Screen::Disconnect(Screen* screen)
{
    std::vector<std::unique_ptr<Screen>>& screens = SimulatedScreens();
    auto found = std::find_if(screens.begin(), screens.end(), [screen](const std::unique_ptr<Screen>& s) { return s.get() == screen; });
    if (found == screens.end())
        return;
    // Posted while the screen still exists, so receivers can read it. The search is then repeated,
    // because a change to the list during the post would invalidate the first iterator.
    NotificationCenter::Default().Post(kScreenDidDisconnectNotification, screen);
    screens.erase(std::find_if(screens.begin(), screens.end(), [screen](const std::unique_ptr<Screen>& s) { return s.get() == screen; }));
}

void Screen::ResetSimulated() { SimulatedScreens().clear(); }
}
