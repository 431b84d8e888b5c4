// The settings screen: full screen, particles, the sight, smooth motion
// and the two volumes. Its switches act on the press and its sliders while the button
// is held; everything is written to settings.dat when it closes.
#include "settings.h"

#include "draw.h"
#include "screens.h"

#include "platform.h"
#include "assets.h"
#include "core.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// A two-way or three-way choice: the setting and the value it sets, and
// its button, placed by the top left of its picture, which it takes the
// press over; the chosen look while the game goes by its value.
struct Switch {
    short *setting;
    short value;
    Button button;
};

const ButtonPictures onPictures = {&settingsImages.settingsOn, nullptr, nullptr, &settingsImages.settingsOnSelected};
const ButtonPictures offPictures = {&settingsImages.settingsOff, nullptr, nullptr, &settingsImages.settingsOffSelected};
const ButtonPictures circlePictures = {&settingsImages.settingsCircle, nullptr, nullptr,
                                       &settingsImages.settingsCircleSelected};
const ButtonPictures linePictures = {&settingsImages.settingsLine, nullptr, nullptr,
                                     &settingsImages.settingsLineSelected};
const ButtonPictures bothPictures = {&settingsImages.settingsBoth, nullptr, nullptr,
                                     &settingsImages.settingsBothSelected};

const Switch switches[9] = {
    {&settings.fullScreen, 1, {0, 350, 100, {0, 0, 75, 50}, onPictures}},
    {&settings.fullScreen, 0, {0, 436, 100, {0, 0, 94, 50}, offPictures}},
    {&settings.showParticles, 1, {0, 350, 200, {0, 0, 75, 50}, onPictures}},
    {&settings.showParticles, 0, {0, 436, 200, {0, 0, 94, 50}, offPictures}},
    {&settings.sightSetting, (short)SightStyle::CircleOnly, {0, 350, 300, {0, 0, 167, 50}, circlePictures}},
    {&settings.sightSetting, (short)SightStyle::LineOnly, {0, 528, 300, {0, 0, 109, 50}, linePictures}},
    {&settings.sightSetting, (short)SightStyle::Both, {0, 648, 300, {0, 0, 128, 50}, bothPictures}},
    {&settings.smoothMotion, (short)SmoothMotion::On, {0, 350, 375, {0, 0, 75, 50}, onPictures}},
    {&settings.smoothMotion, (short)SmoothMotion::Off, {0, 436, 375, {0, 0, 94, 50}, offPictures}},
};

bool isChosen(const Switch &choice)
{
    if (choice.setting == &settings.sightSetting) {
        return sightStyle() == (SightStyle)choice.value;
    }
    if (choice.setting == &settings.smoothMotion) {
        // Auto shows what it comes to on this display; a press makes it explicit.
        return smoothMotionOn() == (choice.value != 0);
    }
    return (*choice.setting != 0) == (choice.value != 0);
}

// The volume sliders by their tracks' centres; the held button sets the
// volume anywhere around a track (a press held in from the menu does not).
const PointerArea sliderArea = {-190, -15, 189, 14};
const Button musicSlider = {0, 475, 475, sliderArea, {&settingsImages.settingsSliderTrack}};
const Button soundSlider = {0, 475, 525, sliderArea, {&settingsImages.settingsSliderTrack}};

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
        if (pressBegan()) {
            for (const Switch &choice : switches) {
                if (underPointer(choice.button)) {
                    playSound(sounds.buttonClickSound);
                    *choice.setting = choice.value;
                    if (choice.setting == &settings.fullScreen) {
                        // Set again even when it is the mode already in use.
                        setVideoMode(choice.value != 0);
                    }
                }
            }
        }
        if (ownPressHeld()) {
            if (underPointer(musicSlider)) {
                settings.musicVolume = volumeAt(input.mouseX);
                if (settings.musicVolume != previousMusicVolume) {
                    platform().setMusicVolume(settings.musicVolume);
                }
            }
            if (underPointer(soundSlider)) {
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
        const SettingsImages &images = settingsImages;
        bool sliding = state.clock < 20;
        float dx = sliding ? 37.5f * (20 - state.clock) : 0;
        drawImageTopLeft(images.settingsLabels, 50 + dx, 102);
        for (const Button *slider : {&musicSlider, &soundSlider}) {
            drawImage(loaded(slider->pictures.normal), (float)slider->x + dx, (float)slider->y);
        }
        drawSliderFill(settings.musicVolume, dx, musicSlider.y);
        drawSliderFill(settings.soundVolume, dx, soundSlider.y);
        drawImage(images.settingsSliderKnob, 300 + settings.musicVolume * knobStep + dx, (float)musicSlider.y);
        drawImage(images.settingsSliderKnob, 300 + settings.soundVolume * knobStep + dx, (float)soundSlider.y);
        // The figures end right-aligned at x 750; while sliding they start there.
        drawText(musicText, 750 + dx, 460, FontSize::Medium, sliding ? TextAlign::Left : TextAlign::Right);
        drawText(soundText, 750 + dx, 510, FontSize::Medium, sliding ? TextAlign::Left : TextAlign::Right);
        drawChoices(dx);
    }

    // The bright part of a track, from its left end to the knob's centre.
    static void drawSliderFill(int volume, float dx, int y)
    {
        SDL_Surface *fill = settingsImages.settingsSliderFill;
        int width = roundHalfAway(volume * knobStep);
        if (!fill || width <= 0) {
            return;
        }
        SDL_Rect part = {0, 0, (Uint16)std::min(width, fill->w), (Uint16)fill->h};
        drawImagePartTopLeft(fill, part, 300 + dx, (float)(y - fill->h / 2));
    }

    static void drawChoices(float dx)
    {
        for (const Switch &choice : switches) {
            const Button &button = choice.button;
            SDL_Surface *const *look = isChosen(choice) ? button.pictures.chosen : button.pictures.normal;
            drawImageTopLeft(loaded(look), (float)button.x + dx, (float)button.y);
        }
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
