// Modes, maps and records: hiscore tables and their screens, the stage
// campaign, the survival and custom map selections, the tutorial.
#pragma once

void showHiscores(bool afterGame); // code 104, or a pop-up from the map screens
void newHiscore();                     // code 103
void stageSelect();                         // code 10
void stageEnd();                     // code 107
void survival();                       // code 11
void customMap();                      // code 12

// The tutorial overlay, called from the game frame with enemies[0].state:
// 0 nothing, 1 make a practice enemy, 2 the player left the game.
short tutorial(short firstEnemyState);
