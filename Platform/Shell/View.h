#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/Touch.h"

namespace plat
{
// A rectangle of the screen in a tree of views. Views keep their place in the tree and their frame
// and draw nothing; the touches of a window go to its root view's handler. Main thread only.
class View : public std::enable_shared_from_this<View>
{
public:
    struct Frame
    {
        float x, y, width, height;
    };

    explicit View(std::string name = std::string(), Frame frame = Frame{0, 0, 0, 0})
        : m_Name(std::move(name)), m_Frame(frame)
    {
    }
    // Subviews kept alive elsewhere outlive their parent: they are detached, never left pointing at it.
    virtual ~View();

    const std::string& GetName() const { return m_Name; }
    const Frame& GetFrame() const { return m_Frame; }
    void SetFrame(Frame frame) { m_Frame = frame; }
    // A hidden view keeps its place and frame; it only is not shown.
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    // The trait collection's force-touch capability: 0 unknown, 1 unavailable, 2 available. The
    // desktop's mouse has no force, so views say unavailable unless told otherwise.
    int GetForceTouchCapability() const { return m_ForceTouchCapability; }
    void SetForceTouchCapability(int capability) { m_ForceTouchCapability = capability; }
    // A rectangle of the window's coordinates in this view's: the frames' origins up the tree are
    // taken off (views here do not rotate or scale their content).
    Frame ConvertFromWindow(Frame rect) const;

    // Moves the view here from wherever it was; it ends up in front of its new siblings.
    void AddSubview(const std::shared_ptr<View>& view);
    void RemoveFromSuperview();
    View* GetSuperview() const { return m_Superview; }
    const std::vector<std::shared_ptr<View>>& GetSubviews() const { return m_Subviews; }

    // Touches of one phase (all of them began, moved, ended or were cancelled), as they arrive.
    using TouchHandler = std::function<void(Touch::Phase phase, const TouchList& touches)>;
    void SetTouchHandler(TouchHandler handler) { m_TouchHandler = std::move(handler); }
    void HandleTouches(Touch::Phase phase, const TouchList& touches)
    {
        if (m_TouchHandler)
            m_TouchHandler(phase, touches);
    }

private:
    std::string m_Name;
    Frame m_Frame;
    bool m_Hidden = false;
    int m_ForceTouchCapability = 1;
    TouchHandler m_TouchHandler;
    View* m_Superview = nullptr;
    std::vector<std::shared_ptr<View>> m_Subviews;
};

// The app's window: the root of its views, shown on a screen. With the window layer up, a window
// that becomes key and visible gets a desktop window of its own (WindowLayer.h).
class Window : public View
{
public:
    using View::View;
    ~Window() override;
    void SetRootView(const std::shared_ptr<View>& view);
    const std::shared_ptr<View>& GetRootView() const { return m_RootView; }
    void MakeKeyAndVisible();
    bool IsVisible() const { return m_Visible; }
    // A frame of the window's screen (RGBA rows bottom first): shown in the desktop window, if any.
    void PresentFrame(const uint8_t* rgba, int width, int height);
    // True while a desktop window shows the frames PresentFrame is given.
    bool ShowsFrames() const;

private:
    std::shared_ptr<View> m_RootView;
    bool m_Visible = false;
};
}
