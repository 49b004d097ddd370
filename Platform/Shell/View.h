#pragma once
#include <memory>
#include <string>
#include <vector>

namespace plat
{
// A rectangle of the screen in a tree of views. Headless: views only keep their place in the tree
// and their frame; nothing is drawn. Main thread only.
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
    virtual ~View() = default;

    const std::string& GetName() const { return m_Name; }
    const Frame& GetFrame() const { return m_Frame; }
    void SetFrame(Frame frame) { m_Frame = frame; }

    // Moves the view here from wherever it was; it ends up in front of its new siblings.
    void AddSubview(const std::shared_ptr<View>& view);
    void RemoveFromSuperview();
    View* GetSuperview() const { return m_Superview; }
    const std::vector<std::shared_ptr<View>>& GetSubviews() const { return m_Subviews; }

private:
    std::string m_Name;
    Frame m_Frame;
    View* m_Superview = nullptr;
    std::vector<std::shared_ptr<View>> m_Subviews;
};

// The app's window: the root of its views, shown on the main screen.
class Window : public View
{
public:
    using View::View;
    void SetRootView(const std::shared_ptr<View>& view);
    const std::shared_ptr<View>& GetRootView() const { return m_RootView; }
    void MakeKeyAndVisible() { m_Visible = true; }
    bool IsVisible() const { return m_Visible; }

private:
    std::shared_ptr<View> m_RootView;
    bool m_Visible = false;
};
}
