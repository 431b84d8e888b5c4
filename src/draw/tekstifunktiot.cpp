// Bitmap font text and numbers.
#include "draw.h"

void piirrateksti(const char *, float, float, short, short) {}
void piirraluku(int, float, float, bool) {}
void piirraexpluku(int, short) {}
void piirraexplisays(float, float, float) {}
void piirrafloatluku(float, short, short) {}
