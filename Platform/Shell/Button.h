#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "Platform/Shell/View.h"

namespace plat
{
// A push button: its type, a title per control state, and actions run for the control events of
// their mask (touch up inside is 64). Views here draw nothing; a tap is SendActions(64).
class Button : public View
{
public:
    static constexpr int kStateNormal = 0;
    static constexpr int kEventTouchUpInside = 64;

    Button(int buttonType, Frame frame) : View("button", frame), m_ButtonType(buttonType) {}
    int GetButtonType() const { return m_ButtonType; }
    void SetTitle(const std::string& title, int state) { m_Titles[state] = title; }
    // The state's title, or the normal state's when the state has none.
    std::string GetTitle(int state) const;
    void AddTarget(std::function<void()> action, int eventMask) { m_Actions.push_back({std::move(action), eventMask}); }
    // Runs every action whose mask has one of the event's bits, in the order they were added.
    void SendActions(int event);

private:
    struct Action
    {
        std::function<void()> run;
        int eventMask;
    };
    int m_ButtonType;
    std::map<int, std::string> m_Titles;
    std::vector<Action> m_Actions;
};
}
