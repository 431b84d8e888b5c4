// The settings screen: full screen, particles, the sight and the two
// volumes. Its switches act on the press and its sliders while the button
// is held; everything is written to settings.dat when it closes.
#include "settings.h"

#include "draw.h"
#include "screens.h"

#include "platform.h"
#include "assets.h"
#include "core.h"

#include <cstdlib>

namespace
{

// A two-way or three-way choice: its rectangle and the value it sets.
struct Switch {
    short *setting;
    short value;
    short x1, y1, x2, y2;
};

const Switch switches[7] = {
    {&settings.fullScreen, 1, 350, 100, 425, 150},
    {&settings.fullScreen, 0, 436, 100, 530, 150},
    {&settings.showParticles, 1, 350, 200, 425, 250},
    {&settings.showParticles, 0, 436, 200, 530, 250},
    {&settings.sightSetting, (short)SightStyle::CircleOnly, 350, 300, 517, 350},
    {&settings.sightSetting, (short)SightStyle::LineOnly, 528, 300, 637, 350},
    {&settings.sightSetting, (short)SightStyle::Both, 648, 300, 776, 350},
};

// The knob runs from x 300 at volume 0 to x 650 at 128.
const float knobStep = 2.734375f; // 350 / 128

void setVideoMode(bool full)
{
    program.display = platform().setVideoMode(full);
    if (!program.display) {
        snprintf(program.messageBuffer, sizeof program.messageBuffer, "Couldn't set 800x600x32 video mode: %s\n",
                 SDL_GetError());
        showError(program.messageBuffer);
        exit(2);
    }
}

// The volume for a pointer over a slider: 0 at x 300, 128 at x 650.
short volumeAt(int x)
{
    float percent = (float)(x - 300) * 0.2857142857142857f;
    int volume = roundHalfAway(percent * 128 / 100);
    return (short)(volume < 0 ? 0 : volume > 128 ? 128 : volume);
}

SDL_Surface *choiceImage(bool selected, SDL_Surface *normal, SDL_Surface *chosen)
{
    return selected ? chosen : normal;
}

class SettingsScreen : public ScreenSteps
{
public:
    SettingsScreen() : ScreenSteps(0, Screen::Settings) { backButton = true; }

private:
    short previousSoundVolume = settings.soundVolume;
    short previousMusicVolume = settings.musicVolume;

    void leave() { closeSubmenu(state, Screen::MainMenu); }

    void update() override { advanceScreenClock(state); }
    bool inputOpen() const override { return state.clock > 20; }
    void clicked(short) override { leave(); }

    // Switches act on the press, sliders while the button is held.
    void presses() override
    {
        if (!inputOpen()) {
            return;
        }
        if (input.leftButtonDown && !input.previousLeftButtonDown) {
            for (const Switch &s : switches) {
                if (mouseInside(s.x1, s.y1, s.x2, s.y2)) {
                    playSound(sounds.buttonClickSound);
                    *s.setting = s.value;
                    if (s.setting == &settings.fullScreen) {
                        // Set again even when it is the mode already in use.
                        setVideoMode(s.value != 0);
                    }
                }
            }
        }
        if (input.leftButtonDown) {
            if (mouseInside(285, 460, 664, 489)) {
                settings.musicVolume = volumeAt(input.mouseX);
                if (settings.musicVolume != previousMusicVolume) {
                    platform().setMusicVolume(settings.musicVolume);
                }
            }
            if (mouseInside(285, 510, 664, 539)) {
                settings.soundVolume = volumeAt(input.mouseX);
                if (settings.soundVolume != previousSoundVolume) {
                    playSound(sounds.buttonClickSound); // heard at the new volume
                }
            }
        }
    }

    void keys() override
    {
        if (keyDown(SDLK_ESCAPE) || keyDown(SDLK_RETURN)) {
            if (state.next != Screen::MainMenu) {
                playSound(sounds.buttonClickSound);
            }
            leave();
        }
    }

    void draw() override
    {
        drawImageTopLeft(menuImages.menuBackground, 0, 0);
        drawImage(menuImages.logoImage, 400, 50);
        drawMenuButtonsLeaving(state.clock, Screen::Settings);
        drawBackButton(state, true);

        char musicText[12], soundText[12];
        snprintf(musicText, sizeof musicText, "%i", settings.musicVolume * 100 / 128);
        snprintf(soundText, sizeof soundText, "%i", settings.soundVolume * 100 / 128);

        // Everything slides in from the right while the clock runs to 20.
        const SettingsImages &im = settingsImages;
        bool sliding = state.clock < 20;
        float dx = sliding ? 37.5f * (20 - state.clock) : 0;
        drawImageTopLeft(im.settingsLabels, 50 + dx, 102);
        drawImage(im.settingsSliderTrack, 475 + dx, 475);
        drawImage(im.settingsSliderTrack, 475 + dx, 525);
        drawImage(im.settingsSliderKnob, 300 + settings.musicVolume * knobStep + dx, 475);
        drawImage(im.settingsSliderKnob, 300 + settings.soundVolume * knobStep + dx, 525);
        // The figures end right-aligned at x 750; while sliding they start there.
        drawText(musicText, 750 + dx, 460, FontSize::Medium, sliding ? TextAlign::Left : TextAlign::Right);
        drawText(soundText, 750 + dx, 510, FontSize::Medium, sliding ? TextAlign::Left : TextAlign::Right);
        drawChoices(dx);
    }

    static void drawChoices(float dx)
    {
        const SettingsImages &im = settingsImages;
        bool full = settings.fullScreen != 0, particles = settings.showParticles != 0;
        drawImageTopLeft(choiceImage(full, im.settingsOn, im.settingsOnSelected), 350 + dx, 100);
        drawImageTopLeft(choiceImage(!full, im.settingsOff, im.settingsOffSelected), 436 + dx, 100);
        drawImageTopLeft(choiceImage(particles, im.settingsOn, im.settingsOnSelected), 350 + dx, 200);
        drawImageTopLeft(choiceImage(!particles, im.settingsOff, im.settingsOffSelected), 436 + dx, 200);
        SightStyle sight = sightStyle();
        drawImageTopLeft(choiceImage(sight == SightStyle::CircleOnly, im.settingsCircle, im.settingsCircleSelected),
                         350 + dx, 300);
        drawImageTopLeft(choiceImage(sight == SightStyle::LineOnly, im.settingsLine, im.settingsLineSelected), 528 + dx,
                         300);
        drawImageTopLeft(choiceImage(sight == SightStyle::Both, im.settingsBoth, im.settingsBothSelected), 648 + dx,
                         300);
    }

    void afterFrame() override
    {
        previousSoundVolume = settings.soundVolume;
        previousMusicVolume = settings.musicVolume;
    }
};

} // namespace

Screen settingsScreen()
{
    Screen next;
    {
        SettingsScreen screen;
        runScreen(screen);
        next = screen.state.next;
    }
    saveSettings();
    return next;
}
