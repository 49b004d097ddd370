#include "Platform/Shell/TouchScript.h"

#include <set>
#include <sstream>
#include "Platform/Shell/RegularFile.h"
#include "Platform/Shell/TouchDelivery.h"

namespace plat
{
namespace
{
bool PhaseFromName(const std::string& name, Touch::Phase& phase)
{
    static const std::map<std::string, Touch::Phase> kPhases = {{"began", Touch::kBegan},
                                                                {"moved", Touch::kMoved},
                                                                {"stationary", Touch::kStationary},
                                                                {"ended", Touch::kEnded},
                                                                {"cancelled", Touch::kCancelled}};
    auto found = kPhases.find(name);
    if (found == kPhases.end())
        return false;
    phase = found->second;
    return true;
}
} // namespace

bool ParseTouchScript(const std::string& text, std::vector<TouchScriptEvent>& events, std::string& error)
{
    events.clear();
    std::istringstream lines(text);
    std::string line;
    std::set<int> down;
    int lineNumber = 0;
    int lastFrame = 1;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        events.clear();
        return false;
    };
    while (std::getline(lines, line))
    {
        ++lineNumber;
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::istringstream fields(line);
        TouchScriptEvent event;
        std::string phase, rest;
        if (!(fields >> event.frame >> event.finger >> phase >> event.x >> event.y) || (fields >> rest))
            return fail("expected \"frame finger phase x y\", got \"" + line.substr(start) + "\"");
        if (event.frame < 1)
            return fail("frames count from 1");
        if (event.frame < lastFrame)
            return fail("frame " + std::to_string(event.frame) + " comes after frame " + std::to_string(lastFrame));
        if (!PhaseFromName(phase, event.phase))
            return fail("unknown phase \"" + phase + "\"");
        const bool isDown = down.count(event.finger) != 0;
        if (event.phase == Touch::kBegan && isDown)
            return fail("finger " + std::to_string(event.finger) + " is already down");
        if (event.phase != Touch::kBegan && !isDown)
            return fail("finger " + std::to_string(event.finger) + " is not down");
        if (event.phase == Touch::kBegan)
            down.insert(event.finger);
        else if (event.phase == Touch::kEnded || event.phase == Touch::kCancelled)
            down.erase(event.finger);
        lastFrame = event.frame;
        events.push_back(event);
    }
    return true;
}

bool LoadTouchScript(const std::string& path, std::vector<TouchScriptEvent>& events, std::string& error)
{
    std::string text, why;
    if (ReadRegularFile(path, text, why) != FileOpening::kOpened)
    {
        error = "cannot read the touch script \"" + path + "\"" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    if (!ParseTouchScript(text, events, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void TouchScriptPlayer::DeliverFrame(Window& window, int frame, double timestamp)
{
    while (m_Next < m_Events.size() && m_Events[m_Next].frame <= frame)
    {
        const TouchScriptEvent& event = m_Events[m_Next++];
        std::shared_ptr<Touch>& finger = m_Fingers[event.finger];
        DeliverWindowTouch(window, finger, event.phase, event.x, event.y, timestamp, 1);
    }
}
}
