// Small synthesiser toolkit: oscillators, filters, envelopes and a reverb,
// plus the WAV and MP3 writers.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "manifest.h"

namespace assetgen
{

using Pcm = std::vector<float>;

constexpr double kSr = kSampleRate;
constexpr double kPi = 3.14159265358979323846;

// Adding 0.5 before the cast rounds to the nearest sample instead of cutting down. The duration
// must not be negative, because the result is unsigned.
inline size_t samples(double seconds)
{
    return static_cast<size_t>(seconds * kSr + 0.5);
}
// Equal-tempered pitch with note 69 at 440 Hz. Twelve notes up doubles it, so 81 gives 880 Hz, and
// fractional notes work for detuning and glides.
inline double midi_hz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Deterministic white noise.
class Noise
{
public:
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    float next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Reading the 32 bits as signed centres the noise on zero, and the division scales it to
        // the range -1 to 1.
        return static_cast<float>(static_cast<int32_t>(s_)) / 2147483648.0f;
    }

private:
    uint32_t s_;
};

// Band-limited oscillator with a running phase (0..1).
struct Osc {
    double phase = 0;
    double sine(double hz);
    double saw(double hz); // polyBLEP
    double square(double hz, double width = 0.5);
    double tri(double hz);
};

// Chamberlin state-variable filter.
struct Svf {
    double low = 0, band = 0;
    // Returns low, band and high in one step.
    void step(double in, double cutoff_hz, double q, double &lp, double &bp, double &hp);
    double lp(double in, double hz, double q = 0.7);
    double bp(double in, double hz, double q = 0.7);
    double hp(double in, double hz, double q = 0.7);
};

struct OnePole {
    double z = 0;
    double lp(double in, double hz)
    {
        // For a positive hz the factor lies between 0 and 1, so z moves toward the input without
        // overshooting. At 0 Hz it is 0 and z holds its value.
        double a = 1.0 - std::exp(-2.0 * kPi * hz / kSr);
        z += a * (in - z);
        return z;
    }
    // Runs lp and so advances z. Calling both lp and hp on one object for the same sample would
    // step the filter twice.
    double hp(double in, double hz) { return in - lp(in, hz); }
};

// Schroeder/Moorer style reverb on a mono bus.
class Reverb
{
public:
    Reverb(double room = 0.82, double damp = 0.3);
    float process(float in);

private:
    struct Comb {
        std::vector<float> buf;
        size_t i = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buf;
        size_t i = 0;
    };
    Comb combs_[6];
    Allpass aps_[3];
    float feedback_, damp_;
};

// Envelopes
inline double env_exp(double t, double decay)
{
    return t < 0 ? 0 : std::exp(-t / decay);
}
inline double env_ad(double t, double attack, double decay)
{
    if (t < 0)
        return 0;
    // With an attack of 0 this test fails for each t that gets here, so the division by attack is
    // not reached and the envelope starts at 1.
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Buffer helpers
void mix_into(Pcm &dst, const Pcm &src, size_t at, float gain = 1.0f);
void fade_edges(Pcm &p, double in_ms, double out_ms);
void normalise_peak(Pcm &p, double peak);
double peak_of(const Pcm &p);
double rms_of(const Pcm &p);
void soft_clip(Pcm &p, double drive);

bool write_wav(const Pcm &p, const std::string &path);
bool write_mp3(const Pcm &p, const std::string &path);

} // namespace assetgen
