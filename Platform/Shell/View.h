#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/AffineTransform.h"
#include "Platform/Shell/Touch.h"

namespace plat
{
class ViewController;

// Autoresizing: the view follows its superview's width and height.
inline constexpr int kAutoresizingFlexibleWidth = 1 << 1;
inline constexpr int kAutoresizingFlexibleHeight = 1 << 4;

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
    // The view's own coordinates: its size, from the origin. Setting them keeps the frame's origin.
    Frame GetBounds() const { return Frame{0, 0, m_Frame.width, m_Frame.height}; }
    void SetBounds(Frame bounds)
    {
        m_Frame.width = bounds.width;
        m_Frame.height = bounds.height;
    }
    // Recorded for the view's content; views here draw nothing, so it turns no touch or frame.
    const AffineTransform& GetTransform() const { return m_Transform; }
    void SetTransform(const AffineTransform& transform) { m_Transform = transform; }
    float GetContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(float scale) { m_ContentScaleFactor = scale; }
    int GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(int mask) { m_AutoresizingMask = mask; }
    bool AutoresizesSubviews() const { return m_AutoresizesSubviews; }
    void SetAutoresizesSubviews(bool autoresizes) { m_AutoresizesSubviews = autoresizes; }
    bool IsMultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
    // Accessibility: the view is one element that takes touches directly.
    bool AllowsDirectInteraction() const { return m_DirectInteraction; }
    void SetAllowsDirectInteraction(bool allows) { m_DirectInteraction = allows; }

    // Places the subviews; the base places nothing.
    virtual void LayoutSubviews() {}
    // A stand-in for the view as it looks now: a plain view of its frame.
    std::shared_ptr<View> SnapshotViewAfterScreenUpdates() const { return std::make_shared<View>("snapshot", m_Frame); }
    // The controller whose view this is, if any.
    ViewController* GetViewController() const { return m_ViewController; }

    // The background colour (red, green, blue, alpha from 0 to 1); clear unless set.
    struct Color
    {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };
    const Color& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const Color& color) { m_BackgroundColor = color; }

    // Whether changes animate (the app switches this around rotations), and the nesting depth of
    // open animation transactions.
    static bool AreAnimationsEnabled();
    static void SetAnimationsEnabled(bool enabled);
    static void BeginAnimationTransaction();
    static void CommitAnimationTransaction();
    static int AnimationTransactionDepth();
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
    // Moves the view to the front of its siblings.
    void BringSubviewToFront(const std::shared_ptr<View>& view);
    const std::vector<std::shared_ptr<View>>& GetSubviews() const { return m_Subviews; }

    // Touches of one phase (all of them began, moved, ended or were cancelled), as they arrive.
    using TouchHandler = std::function<void(Touch::Phase phase, const TouchList& touches)>;
    void SetTouchHandler(TouchHandler handler) { m_TouchHandler = std::move(handler); }
    bool HasTouchHandler() const { return static_cast<bool>(m_TouchHandler); }
    // The frontmost visible view here or below that takes touches and holds the point (in this
    // view's coordinates): views without a handler let touches through to the ones behind.
    View* HitTest(float x, float y);
    void HandleTouches(Touch::Phase phase, const TouchList& touches)
    {
        // A handler may take the view out of the tree (and drop its last owner) or replace itself.
        const std::shared_ptr<View> keep = weak_from_this().lock();
        const TouchHandler handler = m_TouchHandler;
        if (handler)
            handler(phase, touches);
    }

private:
    friend class ViewController;

    std::string m_Name;
    Frame m_Frame;
    AffineTransform m_Transform;
    Color m_BackgroundColor;
    float m_ContentScaleFactor = 1.0f;
    int m_AutoresizingMask = 0;
    bool m_AutoresizesSubviews = true;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_DirectInteraction = false;
    ViewController* m_ViewController = nullptr;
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
    // The controller whose view fills the window. A new one appears (and the old one disappears)
    // around the change; the interface turns to an orientation the controller supports (the first
    // of 1 to 4 when it does not support the current one), and its view takes the window's bounds
    // for that orientation and lays itself out.
    void SetRootViewController(const std::shared_ptr<ViewController>& controller);
    const std::shared_ptr<ViewController>& GetRootViewController() const { return m_RootViewController; }
    void MakeKeyAndVisible();
    bool IsVisible() const { return m_Visible; }
    // A frame of the window's screen (RGBA rows bottom first): shown in the desktop window, if any.
    void PresentFrame(const uint8_t* rgba, int width, int height);
    // True while a desktop window shows the frames PresentFrame is given.
    bool ShowsFrames() const;

private:
    std::shared_ptr<View> m_RootView;
    std::shared_ptr<ViewController> m_RootViewController;
    bool m_Visible = false;
};
}
