// Modes, maps and records: hiscore tables and their screens, the stage
// campaign, the survival and custom map selections, the tutorial.
#pragma once

void naytahiscoret(bool pelinjalkeen); // code 104, or a pop-up from the map screens
void newhiscore();                     // code 103
void staget();                         // code 10
void stageloppu();                     // code 107
void survival();                       // code 11
void custommap();                      // code 12

// The tutorial overlay, called from the game frame with vihu[0].tila:
// 0 nothing, 1 make a practice enemy, 2 the player left the game.
short tutorial(short vihutila);
