#include "random.h"

void Random::seed_(unsigned seed)
{
    if (seed == 0) {
        seed = 1; // zero would fill the table with zeros
    }
    // 16807 * word mod (2^31 - 1), split so that nothing overflows 32 bits;
    // the seed counts as a signed word, as the C library takes it.
    int32_t word = (int32_t)seed;
    table_[0] = (uint32_t)word;
    for (int i = 1; i < degree; i++) {
        int32_t hi = word / 127773;
        int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) {
            word += 2147483647;
        }
        table_[i] = (uint32_t)word;
    }
    front_ = separation;
    rear_ = 0;
    // The first ten rounds of the table are thrown away.
    for (int i = 0; i < degree * 10; i++) {
        next();
    }
}

int Random::next()
{
    uint32_t value = table_[front_] += table_[rear_];
    if (++front_ == degree) {
        front_ = 0;
    }
    if (++rear_ == degree) {
        rear_ = 0;
    }
    return (int)(value >> 1); // the lowest bit is the least random
}

uint32_t Random::fingerprint() const
{
    uint32_t h = 2166136261u;
    for (uint32_t word : table_) {
        h = (h ^ word) * 16777619u;
    }
    return (h ^ (uint32_t)(front_ * degree + rear_)) * 16777619u;
}
