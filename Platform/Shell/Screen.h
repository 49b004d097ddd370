#pragma once
#include <memory>
#include <vector>

namespace plat
{
// Posted with the screen as object when a screen comes or goes.
inline constexpr const char* kScreenDidConnectNotification = "UIScreenDidConnectNotification";
inline constexpr const char* kScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

// A screen the app can show windows on. Headless there is the main screen (the virtual screen of
// GetMainScreenPixelSize at scale 1) and, only when one is simulated, further ones. Main thread.
class Screen
{
public:
    Screen(float boundsWidth, float boundsHeight, float scale) : m_BoundsWidth(boundsWidth), m_BoundsHeight(boundsHeight), m_Scale(scale) {}

    // Its bounds follow the virtual screen's size.
    static Screen& Main();
    // The main screen first, then the simulated ones in the order they were connected.
    static std::vector<Screen*> GetScreens();
    // Connects a simulated screen of the size in points and posts kScreenDidConnectNotification.
    static Screen* ConnectSimulated(float boundsWidth, float boundsHeight, float scale);
    // Posts kScreenDidDisconnectNotification, then the screen goes; the main screen stays.
    static void Disconnect(Screen* screen);
    // Every simulated screen goes without notifications (tests).
    static void ResetSimulated();

    float GetBoundsWidth() const { return m_BoundsWidth; }
    float GetBoundsHeight() const { return m_BoundsHeight; }
    float GetScale() const { return m_Scale; }

private:
    float m_BoundsWidth;
    float m_BoundsHeight;
    float m_Scale;
};
}
