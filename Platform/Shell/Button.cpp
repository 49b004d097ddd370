#include "Platform/Shell/Button.h"

namespace plat
{
std::string Button::GetTitle(int state) const
{
    auto found = m_Titles.find(state);
    if (found == m_Titles.end())
        found = m_Titles.find(kStateNormal);
    return found != m_Titles.end() ? found->second : std::string();
}

void Button::SendActions(int event)
{
    // An action may add others (or end the button's use); the ones present when the event came run.
    const std::vector<Action> actions = m_Actions;
    for (const Action& action : actions)
        if ((action.eventMask & event) != 0)
            action.run();
}
}
