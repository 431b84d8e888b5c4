// The autoplayer at the mouse: it reads the game's state (its eyes) and
// answers every input sample with a pointer position and the left button,
// the same input a person gives. It plays the game frames, clicks through
// the tutorial's explanation pages and buys skills in the shop.
#pragma once

#include "game.h"

#include <cstdint>

// Good plays close to the best; easy is a steady player who never leads; the
// beginner plays like someone new to the game: late, off target, with a hand.
enum class BotKind { Easy, Good, Beginner };

class Bot
{
public:
    // The seed is the game's: the beginner draws its mistakes from a
    // generator of its own made from it, never from the game's.
    explicit Bot(BotKind kind, long seed = 1);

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

    void beginnerFrame();
    int beginnerTarget() const;
    void handToward(float tx, float ty);
    double draw();         // uniform in [0, 1), from the bot's own generator
    double drawGaussian(); // mean 0, deviation 1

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

    // The beginner's hand and eyes.
    uint64_t random_ = 0;
    float vx_ = 0, vy_ = 0;         // the pointer's speed, pixels per frame
    int reactFrames_ = 0;           // frames until it acts on a new target
    float errorX_ = 0, errorY_ = 0; // where it aims, off the enemy's centre
    int errorFrames_ = 0;           // frames until the next error is drawn
};
