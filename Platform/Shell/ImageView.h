#pragma once
#include <memory>
#include <string>
#include "Platform/Shell/View.h"

namespace plat
{
// A picture known by the file it comes from; an image without a file is empty. Views here draw
// nothing, so the file is not decoded.
struct Image
{
    std::string path;
    bool IsEmpty() const { return path.empty(); }
};

// A view showing one image.
class ImageView : public View
{
public:
    explicit ImageView(std::shared_ptr<const Image> image) : View("ImageView"), m_Image(std::move(image)) {}
    const std::shared_ptr<const Image>& GetImage() const { return m_Image; }
    void SetImage(std::shared_ptr<const Image> image) { m_Image = std::move(image); }

private:
    std::shared_ptr<const Image> m_Image;
};

// The platform's spinning activity indicator: its style (0 white large, 1 white, 2 grey) and
// whether it spins.
class ActivityIndicatorView : public View
{
public:
    explicit ActivityIndicatorView(int style) : View("ActivityIndicator", Frame{0, 0, style == 0 ? 37.0f : 20.0f, style == 0 ? 37.0f : 20.0f}), m_Style(style) {}
    int GetStyle() const { return m_Style; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }
    // The frame's middle.
    void SetCenter(float x, float y)
    {
        Frame frame = GetFrame();
        frame.x = x - frame.width / 2.0f;
        frame.y = y - frame.height / 2.0f;
        SetFrame(frame);
    }
    float GetCenterX() const { return GetFrame().x + GetFrame().width / 2.0f; }
    float GetCenterY() const { return GetFrame().y + GetFrame().height / 2.0f; }

private:
    int m_Style;
    bool m_Animating = false;
};
}
