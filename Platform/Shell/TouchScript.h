#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"

namespace plat
{
// One line of a touch script: in this frame (1 the first), this finger (the script's own number)
// does this, at this point of the window's root view (points, y downwards).
struct TouchScriptEvent
{
    int frame = 0;
    int finger = 0;
    Touch::Phase phase = Touch::kBegan;
    float x = 0.0f;
    float y = 0.0f;
};

// Touches for a headless run: text lines "frame finger phase x y" with the phase as "began",
// "moved", "stationary", "ended" or "cancelled"; blank lines and lines starting with "#" are left
// out. Frames never go back; a finger begins before it moves and ends, and does not begin twice.
// False with "line N: ..." on the first line that breaks a rule.
bool ParseTouchScript(const std::string& text, std::vector<TouchScriptEvent>& events, std::string& error);
bool LoadTouchScript(const std::string& path, std::vector<TouchScriptEvent>& events, std::string& error);

// Plays a parsed script into a window frame by frame, as fingers on its views (TouchDelivery.h).
class TouchScriptPlayer
{
public:
    explicit TouchScriptPlayer(std::vector<TouchScriptEvent> events) : m_Events(std::move(events)) {}
    // The events of this frame, in their order; frames the script skipped are passed over.
    void DeliverFrame(Window& window, int frame, double timestamp);
    bool IsFinished() const { return m_Next >= m_Events.size(); }
    bool IsEmpty() const { return m_Events.empty(); }

private:
    std::vector<TouchScriptEvent> m_Events;
    size_t m_Next = 0;
    std::map<int, std::shared_ptr<Touch>> m_Fingers;
};
}
