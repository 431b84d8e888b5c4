// Set-up for the stage, survival and custom map screens: the screen test
// fixture in a sandbox game folder, the log captured, and the hiscore
// pop-up replaced by a recorder that closes at once.
#pragma once

#include "screen_fixture.h"

#include "game.h"
#include "modes.h"

#include <sys/stat.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

class ModeTest : public ScreenTest
{
protected:
    struct Popup {
        bool afterGame;
        std::string map;
        bool intoScreenshot; // the calling frame was drawn into the backdrop
        int frame;
    };
    static inline std::vector<Popup> popups;
    static inline FakePlatform *fakeForPopup = nullptr;

    std::unique_ptr<GameSandbox> sandbox;

    void SetUp() override
    {
        ScreenTest::SetUp();
        sandbox = std::make_unique<GameSandbox>(false);
        fakeForPopup = &fake;
        resetMode();
    }

    void TearDown() override
    {
        if (capturing_) {
            testing::internal::GetCapturedStdout();
        }
        sandbox.reset();
        currentMatch().game.gameWon = false;
        setCurrentMap("");
        ScreenTest::TearDown();
    }

    void resetMode()
    {
        reset();
        recordNotices = RecordNotices{};
        popups.clear();
        setCurrentMap("");
        currentMatch().game.gameWon = false;
    }

    // nullptr: no progress file.
    void setProgress(const char *text, size_t length = std::string::npos)
    {
        sandbox->remove("maps/Stages/progress.dat");
        rmdir((sandbox->path() + "/maps/Stages/progress.dat").c_str());
        if (text) {
            sandbox->writeFile("maps/Stages/progress.dat",
                               length == std::string::npos ? std::string(text) : std::string(text, length));
        }
    }
    std::string progress() const { return sandbox->readFile("maps/Stages/progress.dat"); }
    bool hasProgress() const { return sandbox->exists("maps/Stages/progress.dat"); }

    void startLog()
    {
        testing::internal::CaptureStdout();
        capturing_ = true;
    }
    std::string stopLog()
    {
        capturing_ = false;
        return testing::internal::GetCapturedStdout();
    }
    static int countOf(const std::string &text, const std::string &part)
    {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            n++;
        }
        return n;
    }

    // A press at frame p and its release at p + 1, at (x, y).
    static void click(int f, InputFrame &in, int p, int x, int y)
    {
        if (f == p || f == p + 1) {
            in.x = x;
            in.y = y;
            in.left = f == p;
        }
    }

    // The map screens' pop-up, recorded instead of shown.
    static Screen recordPopup(bool afterGame)
    {
        popups.push_back(
            {afterGame, currentMap, drawTarget() == program.screenshot, fakeForPopup ? fakeForPopup->frameNo : -1});
        return Screen::MainMenu;
    }

private:
    bool capturing_ = false;
};

// The mode screens as the tables of taps and of held presses run them: each
// opens one screen and gives the code of the screen it left to; the game a
// screen reads is reset after every test.
class ModeScreensTest : public ModeTest
{
protected:
    void TearDown() override
    {
        currentMatch().game = Game();
        ModeTest::TearDown();
    }

    static short code(Screen s) { return (short)s; }
    static short stages() { return code(stageSelect()); }
    static short survivalMaps() { return code(survival(recordPopup)); }
    static short customMaps() { return code(customMap(recordPopup)); }
    static short table() { return code(showHiscores(true)); }
    static short popup() { return code(showHiscores(false)); }
    static short nameEntry() { return code(newHiscore()); }
    static short stageEnds() { return code(stageEnd()); }
    static short pages() { return (short)tutorialPages(6); }
    // A survival game whose score takes second place in a fresh table.
    static void survivalScore()
    {
        currentMatch().game = Game();
        currentMatch().game.score = 95000;
        setCurrentMap("Survival1");
    }
    // A won stage, from no progress.
    std::function<void()> stageWon(const char *stage)
    {
        return [this, stage] {
            setProgress("0000000000");
            setCurrentMap(stage);
            currentMatch().game.gameWon = true;
        };
    }
};
