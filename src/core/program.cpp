// The program's shared state, the log and error reports, and the input of
// the frame.
#include "core.h"

#include "game_files.h"
#include "platform.h"
#include "replay.h"

// Keeps the state that other code shares and fills input from the platform, after which a replay
// tape, when one is set, gets its turn at the sample; errors go to stdout first and then to a
// message box.
Program program;
Input input;

void log(const char *text)
{
    printf("%s\n", text);
    fflush(stdout);
}

void showError(const char *text)
{
    char line[120];
    snprintf(line, sizeof line, " ERROR: %s", text);
    log(line);
    platform().messageBox("Error", text, false);
}

void showFullError(const std::string &text)
{
    log((" ERROR: " + text).c_str());
    platform().messageBox("Error", text.c_str(), false);
}

// Set at the first report so the box appears once per run; reportPlayerFolderProblem still returns
// true on later calls while the folder is not ready.
bool playerFolderProblemShown = false;

bool reportPlayerFolderProblem()
{
    std::string problem;
    if (playerFolderReady(&problem)) {
        return false;
    }
    if (!playerFolderProblemShown) {
        playerFolderProblemShown = true;
        showFullError("Couldn't create the folder for the player's files: " + problem +
                      ". Settings, progress and hiscores cannot be saved.");
    }
    return true;
}

void readInput()
{
    bool button = false;
    platform().sampleInput(&input.mouseX, &input.mouseY, &button, &input.keyState);
    input.leftButtonDown = button;
    if (FrameTape *tape = frameTape()) {
        tape->sampled();
    }
}

Uint8 readFocus()
{
    Uint8 focus = platform().appState();
    FrameTape *tape = frameTape();
    return tape ? tape->focus(focus) : focus;
}
