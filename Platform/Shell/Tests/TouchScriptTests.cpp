#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/TouchScript.h"
#include "Platform/Shell/View.h"

namespace
{
// A view that notes each event it handles as "phase x,y" in its own points.
std::shared_ptr<plat::View> RecordingView(const char* name, plat::View::Frame frame, std::vector<std::string>& log)
{
    auto view = std::make_shared<plat::View>(name, frame);
    view->SetTouchHandler([&log, name](plat::Touch::Phase phase, const plat::TouchList& touches) {
        for (const std::shared_ptr<plat::Touch>& touch : touches)
            log.push_back(std::string(name) + " " + std::to_string(int(phase)) + " " + std::to_string(int(touch->GetX())) + "," +
                          std::to_string(int(touch->GetY())));
    });
    return view;
}
} // namespace

TEST(TouchScript, ScriptsAreReadLineByLineAndRefusedAtTheFirstBrokenRule)
{
    std::vector<plat::TouchScriptEvent> events;
    std::string error;
    ASSERT_TRUE(plat::ParseTouchScript("# comment\n\n1 0 began 10 20.5\n1 1 began 5 5\n3 0 moved 11 21\n3 0 ended 11 21\n4 1 cancelled 0 0\n",
                                       events, error))
        << error;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_EQ(events[0].phase, plat::Touch::kBegan);
    EXPECT_FLOAT_EQ(events[0].y, 20.5f);
    EXPECT_EQ(events[2].phase, plat::Touch::kMoved);
    EXPECT_EQ(events[4].phase, plat::Touch::kCancelled);

    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 0 began 1\n", "line 1: expected \"frame finger phase x y\", got \"1 0 began 1\""},
        {"1 0 began 1 2 3\n", "line 1: expected \"frame finger phase x y\", got \"1 0 began 1 2 3\""},
        {"0 0 began 1 2\n", "line 1: frames count from 1"},
        {"2 0 began 1 2\n1 1 began 1 2\n", "line 2: frame 1 comes after frame 2"},
        {"1 0 pressed 1 2\n", "line 1: unknown phase \"pressed\""},
        {"1 0 began 1 2\n2 0 began 1 2\n", "line 2: finger 0 is already down"},
        {"# only\n1 3 moved 1 2\n", "line 2: finger 3 is not down"},
        {"1 3 began 1 2\n2 3 ended 1 2\n3 3 ended 1 2\n", "line 3: finger 3 is not down"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(plat::ParseTouchScript(c.text, events, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(events.empty()) << "a refused script gives no events";
    }
    EXPECT_FALSE(plat::LoadTouchScript("/no/such/touches.txt", events, error));
    EXPECT_EQ(error, "cannot read the touch script \"/no/such/touches.txt\"");
}

TEST(TouchScript, FramesDeliverTheirFingersToTheViewUnderThePressUntilTheyLift)
{
    std::vector<std::string> log;
    plat::Window window("window", plat::View::Frame{0, 0, 200, 100});
    std::shared_ptr<plat::View> root = RecordingView("root", plat::View::Frame{0, 0, 200, 100}, log);
    window.SetRootView(root);
    // A button in the corner takes its own touches; a label over the middle takes none.
    root->AddSubview(RecordingView("button", plat::View::Frame{150, 50, 50, 50}, log));
    root->AddSubview(std::make_shared<plat::View>("label", plat::View::Frame{0, 0, 100, 100}));

    std::vector<plat::TouchScriptEvent> events;
    std::string error;
    ASSERT_TRUE(plat::ParseTouchScript("1 0 began 160 60\n1 1 began 20 30\n2 0 moved 10 10\n4 0 ended 10 10\n5 1 ended 20 30\n",
                                       events, error));
    plat::TouchScriptPlayer player(events);
    player.DeliverFrame(window, 1, 1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"button 0 10,10", "root 0 20,30"}));
    log.clear();
    player.DeliverFrame(window, 2, 1.1);
    EXPECT_EQ(log, (std::vector<std::string>{"button 1 -140,-40"})) << "the finger stays with the view it pressed";
    log.clear();
    player.DeliverFrame(window, 3, 1.2);
    EXPECT_TRUE(log.empty()) << "a frame without lines delivers nothing";
    EXPECT_FALSE(player.IsFinished());
    // A frame the player missed is caught up with the next one.
    player.DeliverFrame(window, 5, 1.3);
    EXPECT_EQ(log, (std::vector<std::string>{"button 3 -140,-40", "root 3 20,30"}));
    EXPECT_TRUE(player.IsFinished());
}
