// The match's generator must draw what glibc's rand() draws after srand(),
// or every recorded game would play differently.
#include "random.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Seeds the generator and the C library alike and compares them draw by draw, then checks that
// reseeding leaves nothing of the earlier state and that a generator built without a seed equals
// seed 1.
TEST(Random, DrawsWhatTheCLibraryDrawsForTheSameSeed)
{
    // Besides small seeds, these cover both sides of the sign bit and both ends of unsigned.
    const unsigned seeds[] = {0, 1, 2, 7, 1234567890u, 2147483647u, 2147483648u, 0xFFFFFFFFu};
    for (unsigned seed : seeds) {
        Random random(seed);
        srand(seed);
        for (int i = 0; i < 5000; i++) {
            int expected = rand();
            ASSERT_EQ(random.next(), expected) << "seed " << seed << ", draw " << i;
        }
    }
}

TEST(Random, ReseedingStartsTheSequenceAgain)
{
    Random random(42);
    int first[50];
    for (int &v : first) {
        v = random.next();
    }
    random.seed(7);
    random.next();
    random.seed(42);
    for (int i = 0; i < 50; i++) {
        EXPECT_EQ(random.next(), first[i]) << "draw " << i;
    }
}

TEST(Random, UnseededDrawsLikeSeedOne)
{
    Random unseeded, one(1);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(unseeded.next(), one.next());
    }
}
