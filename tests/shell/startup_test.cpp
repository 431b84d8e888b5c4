#include "harness.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Startup, MissingIconShowsOneBoxAndStartUpGoesOn)
{
    GameSandbox sandbox;
    sandbox.remove("images/icon.bmp");
    FakePlatformScope scope;
    testing::internal::CaptureStdout();
    int status = startUp();
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(status, 0);
    ASSERT_FALSE(scope.fake.boxes.empty());
    EXPECT_EQ(scope.fake.boxes[0].title, "Error");
    EXPECT_NE(scope.fake.boxes[0].text.find("icon.bmp"), std::string::npos) << scope.fake.boxes[0].text;
    // The icon's report comes right after the first line, and loading finishes.
    EXPECT_EQ(out.rfind("Game started\n ERROR: ", 0), 0u) << out;
    EXPECT_NE(out.find("\nSDL Initialized\n"), std::string::npos);
    // The log names the library it runs on, just before.
    EXPECT_NE(out.find("\nSDL: " + sdlLibraryName() + "\nSDL Initialized\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nLoading game\n"), std::string::npos);
    EXPECT_NE(out.find("\nGame loaded\n"), std::string::npos);
    EXPECT_NE(program.display, nullptr);
    EXPECT_NE(program.screenshot, nullptr);
    EXPECT_EQ(program.playfieldScreenshot->w, 500);
    EXPECT_EQ(program.playfieldScreenshot->h, 550);
}

// ./test.sh runs the suite once on each SDL 1.2 and says which it loaded:
// a run meant for sdl12-compat must not quietly test classic again.
TEST(Startup, RunsOnTheLibraryTheSuiteWasStartedFor)
{
    const char *wanted = getenv("ORBITANE_EXPECT_SDL");
    if (!wanted) {
        GTEST_SKIP() << "ORBITANE_EXPECT_SDL not set";
    }
    EXPECT_EQ(sdlLibraryName().rfind(std::string(wanted) + " 1.2.", 0), 0u) << sdlLibraryName();
}

TEST(Sounds, FailuresAreReported)
{
    FakePlatformScope scope;
    testing::internal::CaptureStdout();
    playSound(nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    // A sound that cannot play is logged only.
    EXPECT_EQ(out.rfind(" ERROR: Mix_PlayChannel: ", 0), 0u) << out;
    EXPECT_TRUE(scope.fake.boxes.empty());

    testing::internal::CaptureStdout();
    startMusic(nullptr, -1);
    out = testing::internal::GetCapturedStdout();
    // Music that cannot start gets a box every time.
    ASSERT_EQ(scope.fake.boxes.size(), 1u);
    EXPECT_EQ(scope.fake.boxes[0].text.rfind("Mix_PlayMusic: ", 0), 0u);
    EXPECT_EQ(out.rfind(" ERROR: Mix_PlayMusic: ", 0), 0u) << out;
}
