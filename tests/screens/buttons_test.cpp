// A button row: where its area takes the pointer, counted from the place of
// its picture, and which of its looks a frame shows.
#include "harness.h"
#include "screens.h"
#include "core.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

class ButtonRow : public ::testing::Test
{
protected:
    Input saved = input;
    FakePlatformScope scope;

    void TearDown() override { input = saved; }

    // A screen opens with the button up or held, and samples it held:
    // a press of its own, or one held into it.
    void holdButton(bool heldIntoTheScreen)
    {
        input.leftButtonDown = heldIntoTheScreen;
        startOwnPresses();
        scope.fake.input.left = true;
        beginScreenFrame();
    }

    static bool over(const Button &button, int x, int y)
    {
        input.mouseX = x;
        input.mouseY = y;
        return underPointer(button);
    }
};

} // namespace

// The left and top sides are outside the area, the right and bottom inside.
TEST_F(ButtonRow, TheAreaIsCountedFromThePlace)
{
    const Button button = {7, 300, 200, {-20, -10, 19, 9}, {}};
    struct Case {
        int x, y;
        bool over;
    } cases[] = {
        {300, 200, true}, {281, 191, true},  {280, 191, false}, {281, 190, false},
        {319, 209, true}, {320, 209, false}, {319, 210, false}, {-300, -200, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(over(button, c.x, c.y), c.over) << c.x << ", " << c.y;
    }
}

// farSide leaves a side open however far the pointer goes, and the
// counting does not overflow at the ends of int.
TEST_F(ButtonRow, FarSidesStopNothing)
{
    struct Case {
        const Button *button;
        int x, y;
        bool over;
    } cases[] = {
        {&submenuBackButton, 149, 551, true},
        {&submenuBackButton, 150, 551, false},
        {&submenuBackButton, 149, 550, false},
        {&submenuBackButton, INT_MIN, INT_MAX, true},
        {&submenuBackButton, INT_MAX, INT_MAX, false},
        {&resultsContinueButton, 576, 556, true},
        {&resultsContinueButton, 575, 556, false},
        {&resultsContinueButton, INT_MAX, INT_MAX, true},
        {&resultsContinueButton, INT_MIN, INT_MAX, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(over(*c.button, c.x, c.y), c.over) << c.button->item << " at " << c.x << ", " << c.y;
    }
}

// The normal picture unless the button is the hovered item; then the hover
// look, or the pressed look while the screen's own press was held in the
// last frame; a press held into the screen shows the hover look. A look
// left empty draws nothing.
TEST_F(ButtonRow, TheLookFollowsTheHoverAndTheHeldButton)
{
    SDL_Surface pictures[3] = {};
    SDL_Surface *slots[3] = {&pictures[0], &pictures[1], &pictures[2]};
    const Button button = {4, 0, 0, {0, 0, 1, 1}, pictureSet(slots)};
    const Button noLooks = {4, 0, 0, {0, 0, 1, 1}, {}};
    struct Case {
        short hovered;
        bool held;
        bool heldIntoTheScreen;
        SDL_Surface *look;
    } cases[] = {
        {0, false, false, &pictures[0]}, {0, true, false, &pictures[0]}, {3, true, false, &pictures[0]},
        {4, false, false, &pictures[1]}, {4, true, false, &pictures[2]}, {4, true, true, &pictures[1]},
        {0, true, true, &pictures[0]},
    };
    for (const Case &c : cases) {
        ScreenState state;
        state.hoveredItem = c.hovered;
        holdButton(c.heldIntoTheScreen);
        input.previousLeftButtonDown = c.held;
        EXPECT_EQ(buttonPicture(state, button), c.look) << c.hovered << " " << c.held << " " << c.heldIntoTheScreen;
        EXPECT_EQ(buttonPicture(state, noLooks), nullptr);
    }
}
