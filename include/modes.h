// Modes, maps and records: hiscore tables and their screens, the stage
// campaign, the survival and custom map selections, the tutorial.
#pragma once

#include "game.h"

void showHiscores(bool afterGame); // code 104, or a pop-up from the map screens
void newHiscore();                 // code 103
void stageSelect();                // code 10
void stageEnd();                   // code 107
void survival();                   // code 11
void customMap();                  // code 12

// What the tutorial overlay asks of the game frame.
enum class TutorialRequest : short { None = 0, SpawnPracticeEnemy = 1, LeaveGame = 2 };
// The tutorial overlay, called from the game frame with the state of the
// first enemy slot, where its practice enemies live.
TutorialRequest tutorial(SlotState firstEnemyState);
