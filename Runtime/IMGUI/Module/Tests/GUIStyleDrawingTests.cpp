/*
 * Tests the parts of style drawing that can be checked without pixels: which style state is shown,
 * where image and text go, and how a button answers events. The fixture's Button runs a complete
 * callback for one event and keeps the same ControlIDList between calls, so a press and a later
 * release reach the same control. The results are read from the shared GUI state: the event's
 * type, the hot control, the changed flag and the tooltip. The layout test needs none of this, as
 * CalcContentRects works from its arguments alone.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/IMGUI/Module/GUIStyleDrawing.h"

namespace
{
class GUIStyleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIState();
        // The texture is never drawn; the choice of state depends only on whether a background is
        // there.
        background = ObjectCast<Texture2D>(CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(background, nullptr);
    }
    void TearDown() override
    {
        DestroyObject(background);
        DestroyGUIState();
    }

    // A style whose states in `withBackground` (bits 0-7: normal … on focused) have the background.
    GUIStyle StyleWith(int withBackground)
    {
        GUIStyle style;
        GUIStyleState* states[] = {&style.m_Normal, &style.m_Hover, &style.m_Active, &style.m_Focused,
                                   &style.m_OnNormal, &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused};
        for (int i = 0; i < 8; ++i)
        {
            // Bit i stands for the i-th state in the array above, so 0xFF & ~2 leaves out hover
            // alone.
            if ((withBackground & (1 << i)) != 0)
                states[i]->m_Background = PPtr<Texture2D>(background);
            states[i]->m_TextColor = ColorRGBAf(float(i), 0.0f, 0.0f, 1.0f); // tells the states apart
        }
        return style;
    }
    // Reads back the index that StyleWith stored in the red channel, so a failed check names the
    // state that was chosen.
    static int StateIndex(const GUIStyle& style, const GUIStyleState& state) { return int(state.m_TextColor.r); }

    // One event through a button at (10, 10, 100, 20), as a callback would run it.
    bool Button(int64_t type, Vector2f pointer, uint16_t character = 0)
    {
        InputEvent& event = GetGUIState().GetCurrentEvent();
        event.type = type;
        event.mousePosition = pointer;
        event.character = character;
        // The GUI state opens before the clip and closes after it. The pointer is given in screen
        // coordinates and stays so, since only the root clip is open.
        GetGUIState().BeginOnGUI(ids);
        GetGUIState().clip.BeginOnGUI(event);
        const bool clicked = DoButton(Rectf(10.0f, 10.0f, 100.0f, 20.0f), GetTemporaryGUIContent(), style);
        GetGUIState().clip.EndOnGUI(event);
        GetGUIState().EndOnGUI();
        return clicked;
    }

    Texture2D* background = nullptr;
    ControlIDList ids;
    GUIStyle style;
};

TEST_F(GUIStyleTest, TheShownStateIsTheStrongestOneWithABackground)
{
    // The bits of backgrounds are those of StyleWith, and expected is the index of the state in
    // the same order: 0 to 3 for the plain states, 4 to 7 for the "on" ones.
    struct Case
    {
        int backgrounds;
        bool hover, active, on, focus, enabled;
        int expected;
    };
    const Case cases[] = {
        {0xFF, false, false, false, false, true, 0},
        {0xFF, true, false, false, false, true, 1},
        {0xFF & ~2, true, false, false, false, true, 0}, // no hover background
        {0xFF, false, false, false, true, true, 3},
        {0xFF & ~8, false, false, false, true, true, 1}, // focus falls back to hover
        {0xFF, true, true, false, false, true, 2},
        {0xFF, false, true, false, false, true, 0}, // active needs hover too
        {0xFF, true, true, false, true, false, 0},  // disabled: normal
        {0xFF, true, false, true, false, true, 5},
        {0xFF, false, false, true, false, true, 4},
        {0xFF & ~(1 << 4), false, false, true, false, true, 0}, // no on-normal background: normal
        {0xFF, true, true, true, false, false, 4},              // disabled "on": on-normal
        {0, true, true, true, true, true, 0},
    };
    for (const Case& c : cases)
    {
        const GUIStyle styled = StyleWith(c.backgrounds);
        // Enabled is not an argument of GetGUIStyleState; it is read from the GUI state, so it has
        // to be set for each case.
        GetGUIState().enabled = c.enabled ? 1 : 0;
        EXPECT_EQ(StateIndex(styled, GetGUIStyleState(styled, c.hover, c.active, c.on, c.focus)), c.expected)
            << std::hex << c.backgrounds << " hover " << c.hover << " active " << c.active << " on " << c.on << " focus " << c.focus
            << " enabled " << c.enabled;
    }
}

TEST(GUIContentRects, ImagesAndTextArePlacedByImagePositionAndAlignment)
{
    // An image-only 64 × 64 in a 32 × 128 rectangle shrinks to 32 × 32, centred vertically.
    GUIContentRects r = CalcContentRects(Rectf(0.0f, 0.0f, 32.0f, 128.0f), 2, 4, Vector2f(64.0f, 64.0f), Vector2f(0.0f, 0.0f),
                                         Vector2f(0.0f, 0.0f));
    // The scale is the smaller of 32 / 64 and 128 / 64, so 0.5. The 32 pixel high result then
    // starts at (128 - 32) / 2 = 48.
    EXPECT_EQ(r.image, Rectf(0.0f, 48.0f, 32.0f, 32.0f));
    EXPECT_EQ(r.text, Rectf());

    // Image left of text, middle centre: one pixel between them, both centred on the content.
    r = CalcContentRects(Rectf(0.0f, 0.0f, 100.0f, 40.0f), 0, 4, Vector2f(10.0f, 10.0f), Vector2f(30.0f, 20.0f), Vector2f(0.0f, 0.0f));
    // The size is 10 + 30 by the larger height of 20; the pixel between image and text is not
    // counted in it.
    EXPECT_EQ(r.size, Vector2f(40.0f, 20.0f));
    EXPECT_EQ(r.image, Rectf(30.0f, 15.0f, 10.0f, 10.0f));
    // The content starts at (100 - 40) / 2 = 30, so the text follows at 30 + 10 + 1 = 41.
    EXPECT_EQ(r.text, Rectf(41.0f, 10.0f, 30.0f, 20.0f));

    // Image above text, lower right, moved by the content offset.
    r = CalcContentRects(Rectf(0.0f, 0.0f, 100.0f, 100.0f), 1, 8, Vector2f(10.0f, 10.0f), Vector2f(30.0f, 20.0f), Vector2f(2.0f, 3.0f));
    // The content is 30 by 10 + 20 = 30, so it starts at (70, 70), or (72, 73) with the offset.
    // The image is centred over the wider text: 72 + (30 - 10) / 2 = 82.
    EXPECT_EQ(r.image, Rectf(82.0f, 73.0f, 10.0f, 10.0f));
    // The text begins right under the image at 73 + 10 = 83, with no pixel between them in this
    // arrangement.
    EXPECT_EQ(r.text, Rectf(72.0f, 83.0f, 30.0f, 20.0f));

    // Text only, upper left; an unknown position places nothing.
    r = CalcContentRects(Rectf(5.0f, 6.0f, 100.0f, 100.0f), 3, 0, Vector2f(10.0f, 10.0f), Vector2f(30.0f, 20.0f), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(r.text, Rectf(5.0f, 6.0f, 30.0f, 20.0f));
    EXPECT_EQ(r.image, Rectf());
    r = CalcContentRects(Rectf(0.0f, 0.0f, 100.0f, 100.0f), 7, 0, Vector2f(10.0f, 10.0f), Vector2f(30.0f, 20.0f), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(r.size, Vector2f(0.0f, 0.0f));
}

TEST_F(GUIStyleTest, AButtonClicksOnlyOnAReleaseOverItAfterAPressOnIt)
{
    const Vector2f inside(20.0f, 15.0f);
    const Vector2f outside(300.0f, 300.0f);
    EXPECT_FALSE(Button(InputEvent::kMouseDown, inside));
    EXPECT_EQ(GetGUIState().GetCurrentEvent().type, InputEvent::kUsed);
    // The ID can only be read after a first pass, which is what creates the entry.
    const int32_t button = ids.entries[0].id;
    EXPECT_EQ(GetGUIIDStatePtr()->hotControl, button);
    EXPECT_FALSE(Button(InputEvent::kMouseDrag, outside));
    EXPECT_EQ(GetGUIState().GetCurrentEvent().type, InputEvent::kUsed); // the hot button keeps the drag
    EXPECT_TRUE(Button(InputEvent::kMouseUp, inside));
    EXPECT_EQ(GetGUIIDStatePtr()->hotControl, 0);
    EXPECT_EQ(ids.entries.size(), 1u); // one control, one ID across events

    // Pressed inside, released outside: both events used, no click.
    EXPECT_FALSE(Button(InputEvent::kMouseDown, inside));
    // The release is used and the hot control cleared although there is no click; otherwise the
    // button would hold on to later pointer events.
    EXPECT_FALSE(Button(InputEvent::kMouseUp, outside));
    EXPECT_EQ(GetGUIState().GetCurrentEvent().type, InputEvent::kUsed);
    EXPECT_EQ(GetGUIIDStatePtr()->hotControl, 0);

    // A press elsewhere does nothing; Space clicks only with keyboard focus.
    EXPECT_FALSE(Button(InputEvent::kMouseDown, outside));
    EXPECT_EQ(GetGUIState().GetCurrentEvent().type, InputEvent::kMouseDown);
    // The clicks above did not give the button the keyboard, so Space is still ignored here.
    EXPECT_FALSE(Button(InputEvent::kKeyDown, inside, 32));
    GetGUIState().keyboardControl = button;
    EXPECT_TRUE(Button(InputEvent::kKeyDown, inside, 32));
    // BeginOnGUI clears this flag at the start of each pass, so the 1 comes from the click just
    // made.
    EXPECT_EQ(GetGUIState().changed, 1); // a click marks the GUI changed
}

TEST_F(GUIStyleTest, ARepaintOverTheButtonMarksThePointerUsedAndTakesTheTooltip)
{
    GUIContent& content = GetTemporaryGUIContent();
    content.tooltip = UTF16String("tip");
    InputEvent& event = GetGUIState().GetCurrentEvent();
    event.type = InputEvent::kRepaint;
    event.mousePosition = Vector2f(20.0f, 15.0f);
    // The pass is written out instead of going through Button, because EndOnGUI clears the tooltip
    // before Button returns.
    GetGUIState().BeginOnGUI(ids);
    GetGUIState().clip.BeginOnGUI(event);
    DoButton(Rectf(10.0f, 10.0f, 100.0f, 20.0f), content, style);
    EXPECT_EQ(GetGUIState().mouseUsed, 1);
    ASSERT_NE(GetGUIState().mouseTooltip, nullptr);
    EXPECT_EQ(*GetGUIState().mouseTooltip, u"tip");
    GetGUIState().clip.EndOnGUI(event);
    GetGUIState().EndOnGUI();
    // The temporary content is shared with other callers, so the tooltip is emptied to keep it out
    // of later tests.
    content.tooltip = UTF16String();
}
} // namespace
