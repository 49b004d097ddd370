#pragma once
#include <memory>
#include <vector>

namespace plat
{
class View;

// A stand-in of the shell's touch object: one finger on the screen, updated by the shell with each
// of its events and handed to the engine by shared reference (the engine's slots keep it alive
// while they refer to it). Locations are kept in the coordinates of the touch's own view (points,
// y downwards). Main thread only.
class Touch
{
public:
    enum Phase
    {
        kBegan = 0,
        kMoved = 1,
        kStationary = 2,
        kEnded = 3,
        kCancelled = 4,
    };

    explicit Touch(std::shared_ptr<View> view) : m_View(std::move(view)) {}

    View* GetView() const { return m_View.get(); }
    // The location and the one before the last event in the touch's own view.
    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    float GetPreviousX() const { return m_PreviousX; }
    float GetPreviousY() const { return m_PreviousY; }
    int GetPhase() const { return m_Phase; }
    double GetTimestamp() const { return m_Timestamp; }
    int GetTapCount() const { return m_TapCount; }
    float GetForce() const { return m_Force; }
    float GetMaximumPossibleForce() const { return m_MaximumPossibleForce; }

    // One event of the finger: the new phase and location at a time in seconds; the location
    // before it becomes the previous one.
    void Record(int phase, float x, float y, double timestamp)
    {
        m_PreviousX = m_X;
        m_PreviousY = m_Y;
        if (phase == kBegan)
        {
            m_PreviousX = x;
            m_PreviousY = y;
        }
        m_Phase = phase;
        m_X = x;
        m_Y = y;
        m_Timestamp = timestamp;
    }
    void SetTapCount(int count) { m_TapCount = count; }
    void SetForce(float force, float maximum)
    {
        m_Force = force;
        m_MaximumPossibleForce = maximum;
    }

    // The location, or the one before the last event, in the coordinates of the view (which must
    // share a window with the touch's own view).
    void LocationInView(const View* view, float& x, float& y) const { Convert(m_X, m_Y, view, x, y); }
    void PreviousLocationInView(const View* view, float& x, float& y) const { Convert(m_PreviousX, m_PreviousY, view, x, y); }

private:
    void Convert(float ownX, float ownY, const View* view, float& x, float& y) const;

    std::shared_ptr<View> m_View;
    int m_Phase = kBegan;
    float m_X = 0.0f, m_Y = 0.0f;
    float m_PreviousX = 0.0f, m_PreviousY = 0.0f;
    double m_Timestamp = 0.0;
    int m_TapCount = 1;
    float m_Force = 0.0f;
    float m_MaximumPossibleForce = 0.0f;
};

// The touches of one event, by shared reference as the engine keeps them.
using TouchList = std::vector<std::shared_ptr<Touch>>;
}
