// The random numbers of one match. It draws the very sequence the C
// library's rand() draws after srand() on glibc, so a seed recorded with
// the old rand() still replays the same game, and nothing outside the
// match can take numbers from between its draws.
#pragma once

#include <cstdint>

class Random
{
public:
    explicit Random(unsigned seed = 1) { seed_(seed); }

    void seed(unsigned seed) { seed_(seed); }
    // 0 to 2^31 - 1, as rand().
    int next();
    // A checksum of the generator's state, for replay checkpoints.
    uint32_t fingerprint() const;

private:
    void seed_(unsigned seed);

    // An additive feedback table of 31 words with taps 3 apart.
    static const int degree = 31;
    static const int separation = 3;
    uint32_t table_[degree];
    int front_ = separation;
    int rear_ = 0;
};
