// Sound effects: short, faded at both ends, peaks levelled per kind of event
// (shots and kills loud, interface clicks quiet).
#include <cmath>

#include "audio.h"
#include "generators.h"

namespace assetgen
{

namespace
{

// f is called once per sample, in rising time order from 0. The effects below depend on that:
// their lambdas capture oscillators, noise and filters by reference and move them on with each
// call, so a skipped or repeated call would shift the rest of the sound.
template <typename F> Pcm render(double secs, F f)
{
    Pcm p(samples(secs));
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<float>(f(i / kSr));
    return p;
}

// The arguments run fade-out before fade-in, the reverse of fade_edges: a closing 0.85, 400, 5
// means peak 0.85, 400 ms out and 5 ms in. Levelling comes first, so the fades shape a sound that
// is already at its final level.
Pcm finish(Pcm p, double peak, double fade_out_ms = 12, double fade_in_ms = 1.5)
{
    normalise_peak(p, peak);
    fade_edges(p, fade_in_ms, fade_out_ms);
    return p;
}

// exponential glide from a to b over `dur`
double glide(double t, double a, double b, double dur)
{
    // The clamp holds the value at a before time 0 and at b once dur has passed, so a sound may
    // ring on longer than its glide. Equal times give equal ratios: from 240 to 52 over 0.12 s,
    // the value at 0.06 s is sqrt(240 * 52), about 112. Both ends must be above zero, since their
    // ratio is raised to a power.
    double x = std::min(1.0, std::max(0.0, t / dur));
    return a * std::pow(b / a, x);
}

Pcm shot()
{
    Osc body, sub;
    Noise n(11);
    Svf bp;
    return finish(render(0.24,
                         [&](double t) {
                             // The thump and the sub an octave below share this glide, so they
                             // stay locked at 2:1 while falling from 240 and 120 Hz to 52 and 26
                             // Hz.
                             double f = glide(t, 240, 52, 0.12);
                             double thump = body.sine(f) * env_ad(t, 0.002, 0.065);
                             double s = sub.sine(f * 0.5) * env_ad(t, 0.002, 0.09) * 0.5;
                             double crack = bp.bp(n.next(), glide(t, 2600, 500, 0.05), 1.2) * env_exp(t, 0.028) * 1.6;
                             // tanh squeezes the sum into -1..1 however the layers line up. The
                             // gain in front sets how hard the peaks are flattened, so a louder
                             // layer adds grit more than level.
                             return std::tanh(1.6 * (thump + s + crack));
                         }),
                  0.72, 20);
}

Pcm shot_critical()
{
    Osc body, zap, ring1, ring2;
    Noise n(12);
    Svf bp;
    return finish(render(0.42,
                         [&](double t) {
                             double thump = body.sine(glide(t, 260, 50, 0.12)) * env_ad(t, 0.002, 0.07);
                             double crack = bp.bp(n.next(), glide(t, 3200, 700, 0.06), 1.4) * env_exp(t, 0.03) * 1.5;
                             double vib = 1 + 0.03 * std::sin(2 * kPi * 38 * t);
                             double laser =
                                 zap.square(glide(t, 1900, 260, 0.2) * vib, 0.3) * env_ad(t, 0.004, 0.09) * 0.35;
                             double bell =
                                 (ring1.sine(1318.5) + 0.6 * ring2.sine(1975.5)) * env_ad(t, 0.003, 0.16) * 0.3;
                             return std::tanh(1.4 * (thump + crack + laser + bell));
                         }),
                  0.78, 40);
}

Pcm hit()
{
    Osc body;
    Noise n(13);
    Svf lp;
    return finish(render(0.14,
                         [&](double t) {
                             double thud = body.sine(glide(t, 170, 70, 0.08)) * env_ad(t, 0.001, 0.04);
                             double slap = lp.lp(n.next(), 1400, 0.9) * env_exp(t, 0.025) * 1.8;
                             return thud + slap;
                         }),
                  0.66, 25);
}

Pcm hit_zap()
{
    Osc car, mod, buzz;
    Noise n(14);
    Svf hp;
    return finish(render(0.26,
                         [&](double t) {
                             // The pushes to the carrier's phase are left in place and add up over
                             // the samples, so the modulator bends the pitch. Their depth is 6 *
                             // 0.02 = 0.12 times the envelope, which makes the zap harshest early
                             // on.
                             double idx = 6 * env_exp(t, 0.06);
                             double m = mod.sine(glide(t, 2300, 900, 0.2));
                             car.phase += idx * m * 0.02;
                             double fm = car.sine(glide(t, 1100, 380, 0.2));
                             double b = buzz.square(118, 0.5) * (std::sin(2 * kPi * 31 * t) > 0 ? 1 : 0.3) * 0.35;
                             double sizzle = hp.hp(n.next(), 4000) * 0.4;
                             return (fm * 0.7 + b + sizzle) * env_ad(t, 0.002, 0.07);
                         }),
                  0.6, 40);
}

// A wet splat: a burst of filtered noise sweeping down, a soft thump and
// a few late drips.
Pcm splat(int variant)
{
    struct V {
        double len, f0, f1, thump_hz, decay, drips;
        uint32_t seed;
    } vs[4] = {
        {0.32, 1600, 320, 95, 0.07, 3, 21},
        {0.36, 1250, 260, 80, 0.08, 4, 22},
        {0.30, 2000, 420, 110, 0.06, 3, 23},
        {0.65, 900, 140, 52, 0.15, 6, 24}, // the big black one and the boss
    };
    // variant indexes the table directly, so it must be 0 to 3, the values add_sfx passes. Noise
    // and drips both start from the row's own seed.
    const V &v = vs[variant];
    Noise n(v.seed);
    Svf f1, f2;
    Osc th;
    Rng rng(static_cast<uint64_t>(v.seed) * 977);
    std::vector<double> drip_t, drip_f;
    // Times and pitches are drawn before rendering because the lambda needs the same values at
    // every sample. In the 0.32 s splat the drips start between 0.08 and 0.24 s, which leaves the
    // last one time to sound.
    for (int i = 0; i < v.drips; ++i) {
        drip_t.push_back(rng.range(0.08, v.len * 0.75));
        drip_f.push_back(rng.range(500, 1100));
    }
    std::vector<Osc> drips(drip_t.size());
    return finish(render(v.len,
                         [&](double t) {
                             double cut = glide(t, v.f0, v.f1, v.len * 0.4);
                             double x = n.next();
                             double wet = f1.bp(x, cut, 2.2) * env_ad(t, 0.003, v.decay) * 2.2;
                             wet += f2.lp(x, cut * 0.5, 0.8) * env_ad(t, 0.002, v.decay * 0.6) * 0.8;
                             double thump = th.sine(glide(t, v.thump_hz * 1.8, v.thump_hz, 0.05)) *
                                            env_ad(t, 0.002, v.decay * 0.8);
                             double d = 0;
                             for (size_t k = 0; k < drips.size(); ++k) {
                                 double dt = t - drip_t[k];
                                 // A drip's oscillator is left alone until its start time. Its
                                 // pitch factor begins above 1 and settles toward 1 within a few
                                 // hundredths of a second, which makes the plop.
                                 if (dt >= 0)
                                     d += drips[k].sine(drip_f[k] * (1 + 1.5 * env_exp(dt, 0.01))) *
                                          env_ad(dt, 0.002, 0.018) * 0.35;
                             }
                             return std::tanh(1.3 * (wet + thump + d));
                         }),
                  variant == 3 ? 0.8 : 0.66, 40);
}

Pcm bass_drop()
{ // the lost game: the floor falls away
    Osc s1, s2;
    Noise n(31);
    Svf lp;
    return finish(render(2.2,
                         [&](double t) {
                             // s2 runs just off the octave, so its phase drifts slowly against s1
                             // and the tone keeps changing. The envelope sits inside tanh: the
                             // loud part is driven into distortion while the tail passes nearly
                             // unchanged.
                             double f = glide(t, 92, 27, 1.7);
                             double tone = s1.sine(f) + 0.35 * s2.sine(f * 2.01);
                             double rumble = lp.lp(n.next(), 140, 0.7) * 1.5;
                             double env = env_ad(t, 0.01, 0.9);
                             return std::tanh(1.8 * (tone + rumble) * env);
                         }),
                  0.85, 400, 5);
}

Pcm game_over_hit()
{
    Osc boom;
    Osc metal[5];
    const double parts[5] = {211, 337.5, 523, 781, 1043};
    Noise n(32);
    Svf hp, lp;
    Reverb verb(0.86, 0.35);
    return finish(render(2.8,
                         [&](double t) {
                             double b = boom.sine(glide(t, 110, 34, 0.4)) * env_ad(t, 0.002, 0.55) * 1.3;
                             double crash = hp.hp(n.next(), 1800, 0.7) * env_ad(t, 0.001, 0.35) * 0.6;
                             double body = lp.lp(n.next(), 500, 0.8) * env_ad(t, 0.001, 0.12) * 1.2;
                             double ring = 0;
                             // Higher partials are both weaker and shorter. The first has level 1
                             // and a decay of 0.9 s, the fifth a level of 1/5 and 0.9 / 2.6, about
                             // 0.35 s, so the ring darkens as it dies away.
                             for (int i = 0; i < 5; ++i)
                                 ring += metal[i].sine(parts[i]) * env_ad(t, 0.002, 0.9 / (1 + 0.4 * i)) / (1 + i);
                             double dry = std::tanh(1.5 * (b + crash + body + ring * 0.5));
                             return dry + verb.process(static_cast<float>(dry)) * 0.45;
                         }),
                  0.86, 500, 1);
}

Pcm tick()
{ // looped while the statistics bars grow: one tick, then silence
    Osc blip;
    Noise n(41);
    Svf hp;
    // Played back to back, the 65 ms length is also the tempo, about 15 ticks a second. The
    // fade-in is just 0.3 ms, because the click decays in 1.5 ms and a longer fade would swallow
    // it.
    Pcm p = render(0.065, [&](double t) {
        double click = hp.hp(n.next(), 3000) * env_exp(t, 0.0015);
        double b = blip.sine(3150) * env_ad(t, 0.0005, 0.006);
        return click * 0.8 + b;
    });
    normalise_peak(p, 0.42);
    fade_edges(p, 0.3, 20);
    return p;
}

// A bell tone: two-operator FM with a bright, quickly fading attack.
double fm_bell(Osc &car, Osc &mod, double hz, double t, double decay)
{
    // The modulation index decays in about a third of the time the loudness takes, so the end of
    // the note is nearly a pure sine. The carrier phase is counted in cycles, moved on after use
    // and wrapped to 0..1. Each sounding note needs its own car and mod, and one call per sample.
    double idx = 2.5 * env_exp(t, decay * 0.35);
    double m = mod.sine(hz * 3.5);
    double v = std::sin(2 * kPi * car.phase + idx * m);
    car.phase += hz / kSr;
    car.phase -= std::floor(car.phase);
    return v * env_ad(t, 0.002, decay);
}

Pcm level_up()
{
    const double notes[5] = {72, 76, 79, 84, 88};
    Osc car[5], mod[5], shim;
    Reverb verb(0.8, 0.3);
    return finish(render(1.0,
                         [&](double t) {
                             double s = 0;
                             for (int i = 0; i < 5; ++i) {
                                 // Notes start 65 ms apart, the fifth at 0.26 s, and grow from a
                                 // weight of 0.6 to 1.0. A note is skipped until its start, so its
                                 // oscillators do not advance early.
                                 double dt = t - i * 0.065;
                                 if (dt >= 0)
                                     s += fm_bell(car[i], mod[i], midi_hz(notes[i]), dt, 0.35) * (0.6 + 0.1 * i);
                             }
                             // Unlike the notes, the shimmer runs from the first sample. Its
                             // envelope gets negative times until 0.3 s, so it counts on env_ad
                             // for the silence before that.
                             s += shim.tri(midi_hz(96) * (1 + 0.01 * std::sin(60 * t))) * env_ad(t - 0.3, 0.05, 0.2) *
                                  0.12;
                             return s + verb.process(static_cast<float>(s)) * 0.35;
                         }),
                  0.7, 150);
}

Pcm shop_chime()
{
    Osc c1, m1, c2, m2, c3, m3;
    Noise n(51);
    Svf hp;
    Reverb verb(0.8, 0.25);
    return finish(render(0.9,
                         [&](double t) {
                             double s = fm_bell(c1, m1, midi_hz(88), t, 0.3);
                             if (t > 0.09)
                                 s += fm_bell(c2, m2, midi_hz(95), t - 0.09, 0.45);
                             if (t > 0.09)
                                 s += 0.5 * fm_bell(c3, m3, midi_hz(100), t - 0.09, 0.3);
                             double sparkle = hp.hp(n.next(), 6000) * env_ad(t - 0.08, 0.01, 0.15) * 0.25;
                             s += sparkle;
                             return s + verb.process(static_cast<float>(s)) * 0.3;
                         }),
                  0.68, 150);
}

Pcm button_press()
{
    Osc o;
    Noise n(61);
    Svf lp;
    return finish(render(0.07,
                         [&](double t) {
                             return o.sine(glide(t, 700, 480, 0.03)) * env_ad(t, 0.001, 0.018) +
                                    lp.lp(n.next(), 2500) * env_exp(t, 0.004) * 0.5;
                         }),
                  0.42, 15);
}

Pcm button_choose()
{
    Osc a, b;
    Reverb verb(0.6, 0.4);
    return finish(render(0.26,
                         [&](double t) {
                             double s = a.tri(midi_hz(76)) * env_ad(t, 0.002, 0.04);
                             if (t > 0.055)
                                 s += b.tri(midi_hz(83)) * env_ad(t - 0.055, 0.002, 0.07);
                             return s + verb.process(static_cast<float>(s)) * 0.25;
                         }),
                  0.52, 60);
}

Pcm button_hover()
{
    Osc o;
    return finish(render(0.045, [&](double t) { return o.sine(1560) * env_ad(t, 0.0008, 0.009); }), 0.28, 12, 0.5);
}

} // namespace

void add_sfx(Registry &r)
{
    // The functions are stored under their output paths and not called here. The splat lambda
    // copies i because the loop variable is gone by the time it runs; variants 0 to 3 become
    // splat1 to splat4.
    auto &m = r.sounds;
    const std::string d = "sounds/soundeffects/";
    m[d + "shot.wav"] = shot;
    m[d + "shot2.wav"] = shot_critical;
    m[d + "hit.wav"] = hit;
    m[d + "hitzap.wav"] = hit_zap;
    for (int i = 0; i < 4; ++i)
        m[d + "splat" + std::to_string(i + 1) + ".wav"] = [i] { return splat(i); };
    m[d + "bass.wav"] = bass_drop;
    m[d + "gameover.wav"] = game_over_hit;
    m[d + "tick.wav"] = tick;
    m[d + "levelup.wav"] = level_up;
    m[d + "shop.wav"] = shop_chime;
    m[d + "button1.wav"] = button_press;
    m[d + "button2.wav"] = button_choose;
    m[d + "buttonon.wav"] = button_hover;
}

} // namespace assetgen
