// The autoplayer at the mouse: it reads the game's state (its eyes) and
// answers every input sample with a pointer position and the left button,
// the same input a person gives. It plays the game frames, clicks through
// the tutorial's explanation pages and buys skills in the shop.
#pragma once

#include "game.h"

enum class BotKind { Easy, Good };

class Bot
{
public:
    explicit Bot(BotKind kind);

    // One input sample of any screen inside the game loop.
    void sample(int *x, int *y, bool *left);

    long gameFrames() const { return gameFrames_; } // frames of the game itself
    long samples() const { return samples_; }       // all frames, overlays included
    long kills() const { return kills_; }
    int purchases(int skill) const { return bought_[skill]; } // skill 1..4

private:
    enum class Overlay { None, Tutorial, Shop };

    void gameFrame();
    void overlayFrame();
    void startOverlays();
    void moveToward(float tx, float ty);
    bool at(float tx, float ty) const;

    void countKills();
    void forecast();
    float hitChance(int enemy, float aimx, float aimy, int startDelay, int *frame) const;
    void reserveInFlight();
    int chooseTarget();
    bool leadPoint(int enemy, int delay, float *ax, float *ay) const;
    short chooseSkill() const;

    BotKind kind_;
    float step_;    // pointer speed, pixels per frame
    float px_, py_; // the pointer
    bool button_ = false;

    long gameFrames_ = 0, samples_ = 0, kills_ = 0;
    int bought_[5] = {0, 0, 0, 0, 0};

    // What the last game frame showed, to tell game frames from overlays
    // and to see level gains and kills.
    int lastFrameNumber_ = -2147483647;
    short lastCommonLevel_ = 0, lastTutorialStep_ = 0;
    bool inGame_ = false;
    SlotState seenState_[256];
    float seenX_[256], seenY_[256];
    bool seenPassedGround_[256];
    short seenMax_[256];

    // Overlays queued by the last game frame, in the order they open.
    Overlay queue_[3];
    int queued_ = 0, current_ = 0;
    int overlayFrame_ = 0; // frames of the current overlay
    int clicksWanted_ = 0, clicksDone_ = 0;
    float buttonX_ = 0, buttonY_ = 0;
    bool clicked_ = false;
    short choice_ = 0;

    int target_ = -1;
    int othersGroundFrames_ = 0; // frames until something other than the boss reaches the ground
};
