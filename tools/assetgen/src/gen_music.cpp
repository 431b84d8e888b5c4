// The music: the game track, the menu loop and the intro sting, composed
// here note by note and played on the synthesiser of audio.h.
//
// The loops are rendered with their reverb tails folded back onto their
// beginnings, so the last bar flows into the first without a seam.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audio.h"
#include "generators.h"

namespace assetgen
{

namespace
{

// Music sits a little under the effects, which peak at about 0.7 to 0.86.
constexpr double kMusicPeak = 0.78;

// ------------------------------------------------------------------ notes

int note(const std::string &name)
{
    // Semitones above C, indexed by letter from A. Octave numbers change at C, so A and B take the
    // high values 9 and 11. The name must start with a capital A to G.
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    int s = semis[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++s;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --s;
        ++i;
    }
    // What is left after the letter and accidental has to be the octave number; std::stoi throws
    // if there are no digits.
    int oct = std::stoi(name.substr(i));
    // C4 comes out as 60 and A4 as 12 * 5 + 9 = 69. The accidental is already in s, so a flat on C
    // or a sharp on B crosses the octave correctly.
    return 12 * (oct + 1) + s;
}

// One melody event, timed in beats relative to its bar so that a phrase can be reused in any bar.
struct Ev {
    double beat; // from the start of the bar
    double len;  // beats
    int midi;    // -1 rest
};

// "E5:2 A5:2 r:2" in eighth notes
std::vector<Ev> phrase(const std::string &text)
{
    // A running position gives each event its start: "E5:2 A5:2 r:2" yields starts 0, 1 and 2,
    // each one beat long. A bar holds eight eighths; the total isn't checked here, and a longer
    // phrase would sound over the next bar.
    std::vector<Ev> out;
    double pos = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        size_t j = text.find(' ', i);
        std::string tok = text.substr(i, j == std::string::npos ? std::string::npos : j - i);
        i = j == std::string::npos ? text.size() : j;
        size_t c = tok.find(':');
        double len = std::stod(tok.substr(c + 1)) * 0.5;
        std::string n = tok.substr(0, c);
        // A rest stays in the list as -1, and its length still moves the position on, so the notes
        // after it keep their place.
        out.push_back({pos, len, n == "r" ? -1 : note(n)});
        pos += len;
    }
    return out;
}

// Both parts are MIDI numbers. The bass is kept apart from the voicing so that the pad can use an
// inversion while the bass stays on the root.
struct Chord {
    int bass;               // root for the bass, around A1..G2
    std::vector<int> tones; // voicing for pads, around the fourth octave
};

// Sections refer to chords by these names, and render_song looks them up with at(), so a name
// absent from this table throws.
std::map<std::string, Chord> chord_table()
{
    return {
        {"Am", {33, {57, 60, 64, 69}}},    {"F", {41, {57, 60, 65, 69}}},    {"C", {36, {55, 60, 64, 67}}},
        {"G", {43, {55, 59, 62, 67}}},     {"Em", {40, {55, 59, 64, 67}}},   {"Dm", {38, {57, 62, 65, 69}}},
        {"Cmaj7", {36, {59, 64, 67, 71}}}, {"Am7", {33, {57, 60, 64, 67}}},  {"Fmaj7", {41, {57, 60, 64, 69}}},
        {"G6", {43, {55, 59, 62, 64}}},    {"Gsus", {43, {55, 60, 62, 67}}},
    };
}

// ------------------------------------------------------------------ instruments

struct Bus {
    // Instruments add into this buffer instead of overwriting it, so overlapping notes sum.
    Pcm buf;
    void ensure(size_t n)
    {
        // Grows but never shrinks, and new samples are silent. An instrument calls this with the
        // end of its note before writing, which keeps its unchecked indexing in range.
        if (buf.size() < n)
            buf.resize(n, 0.0f);
    }
};

// A sine whose pitch drops from 158 Hz towards 48 Hz with a 35 ms time constant, plus a brief
// high-passed noise click. The tanh rounds the sum before velocity is applied, so a quiet kick has
// the same shape as a loud one.
void kick(Bus &b, size_t at, double vel)
{
    size_t n = samples(0.36);
    b.ensure(at + n);
    Osc o;
    Noise nz(77);
    Svf hp;
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        double f = 48 + 110 * std::exp(-t / 0.035);
        double v = o.sine(f) * env_ad(t, 0.001, 0.16) + hp.hp(nz.next(), 3000) * env_exp(t, 0.003) * 0.4;
        b.buf[at + i] += static_cast<float>(std::tanh(1.4 * v) * vel);
    }
}

// A short falling tone under noise. One noise sample per step feeds both filters, so the body and
// the fizz come from the same signal. Callers vary the seed in rolls so that repeated hits differ.
void snare(Bus &b, size_t at, double vel, uint32_t seed = 5)
{
    size_t n = samples(0.28);
    b.ensure(at + n);
    Osc o;
    Noise nz(seed);
    Svf bp, hp;
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        double tone = o.sine(200 - 30 * t) * env_ad(t, 0.001, 0.05);
        double x = nz.next();
        double noise = (bp.bp(x, 2200, 0.9) * 1.4 + hp.hp(x, 6000) * 0.6) * env_ad(t, 0.001, 0.11);
        b.buf[at + i] += static_cast<float>((tone * 0.7 + noise) * vel);
    }
}

void hat(Bus &b, size_t at, double vel, bool open, uint32_t seed)
{
    double decay = open ? 0.16 : 0.028;
    // The rendered length follows the decay: an open hat rings for up to half a second, a closed
    // one is cut at 90 ms.
    size_t n = samples(open ? 0.5 : 0.09);
    b.ensure(at + n);
    Noise nz(seed);
    Svf hp, bp;
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        double x = nz.next();
        double v = (hp.hp(x, 7000, 0.8) * 0.7 + bp.bp(x, 9500, 2) * 0.5) * env_ad(t, 0.0005, decay);
        b.buf[at + i] += static_cast<float>(v * vel);
    }
}

// The product of two square waves at 431 and 587 Hz modulates the level of the noise, giving it a
// metallic edge without a clear pitch.
void crash(Bus &b, size_t at, double vel)
{
    size_t n = samples(2.2);
    b.ensure(at + n);
    Noise nz(91);
    Svf hp;
    Osc m1, m2;
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        double v = hp.hp(nz.next(), 3500, 0.6) * (1 + 0.3 * m1.square(431) * m2.square(587)) * env_ad(t, 0.002, 0.6);
        b.buf[at + i] += static_cast<float>(v * vel * 0.5);
    }
}

// Saw and slightly sharp square through a low-pass, with a sine an octave below added after the
// filter so that the low end doesn't depend on the cutoff.
void bass_note(Bus &b, size_t at, double dur, int midi, double vel, double bright = 1.0)
{
    size_t n = samples(dur + 0.03);
    b.ensure(at + n);
    Osc saw, sq, sub;
    Svf lp;
    double hz = midi_hz(midi);
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        // The 30 ms added to the length leaves room for this release: by its end the level is
        // exp(-30/8), about 2%, so the cut doesn't click.
        double rel = t > dur ? std::exp(-(t - dur) / 0.008) : 1.0;
        // Velocity scales the filter sweep as well as the level, so softer notes are also duller.
        double cut = 140 + 1500 * bright * env_exp(t, 0.07) * vel;
        double x = saw.saw(hz) * 0.6 + sq.square(hz * 1.003, 0.5) * 0.4;
        double v = lp.lp(x, cut, 1.3) * 1.2 + sub.sine(hz * 0.5) * 0.55;
        b.buf[at + i] += static_cast<float>(v * env_ad(t, 0.003, 3.0) * rel * vel);
    }
}

// The gentler bass is a sine with a little triangle an octave up and no filter. Its 50 ms release
// has 150 ms to fall to about 5%.
void soft_bass(Bus &b, size_t at, double dur, int midi, double vel)
{
    size_t n = samples(dur + 0.15);
    b.ensure(at + n);
    Osc s, tr;
    double hz = midi_hz(midi);
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        double rel = t > dur ? std::exp(-(t - dur) / 0.05) : 1.0;
        double v = s.sine(hz) * 0.8 + tr.tri(hz * 2) * 0.18;
        b.buf[at + i] += static_cast<float>(v * env_ad(t, 0.01, 1.6) * rel * vel);
    }
}

// Three detuned saws per chord tone, each tone with its own filter. The sound lasts 0.6 s beyond
// dur, so one bar's chord fades out while the next fades in.
void pad(Bus &b, size_t at, double dur, const std::vector<int> &tones, double vel, double cutoff = 1300)
{
    double attack = 0.35, release = 0.6;
    size_t n = samples(dur + release);
    b.ensure(at + n);
    const double det[3] = {-0.07, 0.0, 0.068}; // semitones
    for (size_t k = 0; k < tones.size(); ++k) {
        Osc o[3];
        // Spread starting phases keep the saws and the chord tones from jumping together on the
        // first sample, which would give a hard edge.
        for (int j = 0; j < 3; ++j)
            o[j].phase = 0.13 * j + 0.21 * k;
        Svf lp;
        for (size_t i = 0; i < n; ++i) {
            double t = i / kSr;
            double env = std::min(1.0, t / attack) * (t > dur ? std::exp(-(t - dur) / (release / 3)) : 1.0);
            double x = 0;
            for (int j = 0; j < 3; ++j)
                x += o[j].saw(midi_hz(tones[k] + det[j]));
            // The cutoff drifts slowly between 80% and 100% of its setting: 1200 to 1500 Hz for a
            // setting of 1500. Adding k puts each tone at a different point of the drift.
            double v = lp.lp(x / 3, cutoff * (0.9 + 0.1 * std::sin(t * 1.3 + k)), 0.8);
            // Dividing by the number of tones keeps the level similar whatever the size of the
            // chord.
            b.buf[at + i] += static_cast<float>(v * env * vel / tones.size());
        }
    }
}

void pluck(Bus &b, size_t at, double dur, int midi, double vel)
{
    // Short steps still ring for 0.25 s: a sixteenth at 128 bpm is about 0.117 s, so successive
    // plucks overlap. An eighth at 96 bpm is 0.3125 s and is used as it is.
    size_t n = samples(std::max(dur, 0.25));
    b.ensure(at + n);
    Osc o, o2;
    Svf lp;
    double hz = midi_hz(midi);
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        double x = o.saw(hz) * 0.7 + o2.square(hz * 2.0, 0.25) * 0.3;
        double v = lp.lp(x, 300 + 3800 * env_exp(t, 0.06), 1.1) * env_ad(t, 0.002, 0.11);
        b.buf[at + i] += static_cast<float>(v * vel);
    }
}

void lead(Bus &b, size_t at, double dur, int midi, double vel, bool soft = false)
{
    size_t n = samples(dur + 0.12);
    b.ensure(at + n);
    Osc a, c, vib;
    Svf lp;
    double hz = midi_hz(midi);
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        // Vibrato waits 0.15 s, then grows to its full 0.18 semitone at 0.35 s, so quick notes
        // stay steady and held ones come alive.
        double depth = std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) * 0.18;
        double f = hz * std::pow(2.0, depth * vib.sine(5.6) / 12.0);
        double rel = t > dur ? std::exp(-(t - dur) / 0.04) : 1.0;
        double x;
        if (soft)
            x = a.tri(f) * 0.75 + c.sine(f * 2) * 0.2;
        else
            x = lp.lp(a.square(f, 0.32) * 0.55 + c.saw(f * 1.004) * 0.45, 2600 + 1800 * env_exp(t, 0.12), 1.0);
        b.buf[at + i] += static_cast<float>(x * env_ad(t, 0.008, 4.0) * rel * vel);
    }
}

// Frequency modulation: a sine at 3.5 times the pitch bends the carrier's phase. The ratio isn't
// whole, which makes the overtones bell-like, and the falling index makes the strike brighter than
// the ring.
void bell(Bus &b, size_t at, int midi, double vel, double decay = 1.2)
{
    size_t n = samples(decay * 4);
    b.ensure(at + n);
    Osc car, mod;
    double hz = midi_hz(midi);
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr;
        double idx = 1.8 * env_exp(t, decay * 0.25);
        double m = mod.sine(hz * 3.5);
        // The carrier is computed by hand because the modulation has to go inside the sine. Its
        // phase is counted in cycles and wrapped below to stay between 0 and 1.
        double v = std::sin(2 * kPi * car.phase + idx * m);
        car.phase += hz / kSr;
        car.phase -= std::floor(car.phase);
        b.buf[at + i] += static_cast<float>(v * env_ad(t, 0.002, decay) * vel);
    }
}

void riser(Bus &b, size_t at, double dur, double vel)
{
    size_t n = samples(dur);
    b.ensure(at + n);
    Noise nz(404);
    Svf bp;
    Osc o;
    for (size_t i = 0; i < n; ++i) {
        double t = i / kSr, x = t / dur;
        // An exponential sweep from 300 to 5000 Hz rises by equal musical steps in equal times;
        // halfway through it is at about 1225 Hz, not 2650.
        double cut = 300 * std::pow(5000.0 / 300.0, x);
        double v = bp.bp(nz.next(), cut, 1.6) * 1.2 + o.saw(midi_hz(55 + 12 * x)) * 0.15 * x;
        // Loudness grows with the square of the progress and stops at its peak without a release,
        // so something should land where the riser ends.
        b.buf[at + i] += static_cast<float>(v * x * x * vel);
    }
}

// ------------------------------------------------------------------ arrangement

struct Section {
    // The pieces below fill this struct by position, so adding or reordering a field changes the
    // meaning of their initialisers.
    int bars;
    // Must not be empty, since the bar index is taken modulo its size.
    std::vector<std::string> chords; // one per bar, cycled
    std::vector<std::string> melody; // one phrase per bar, or empty
    int drums = 2;                   // 0 none, 1 light, 2 full
    bool arp = true;
    bool harmony = false; // a third under the melody
    // Replaces beats three and four of that bar. Like the crash, it is played inside the drum
    // block and so needs drums above 0.
    bool fill = false;    // snare roll in the last bar
    bool crash = true;
    int bass = 1; // 0 none, 1 pumping eighths, 2 long roots
};

// Everything render_song needs for a piece. Sections play in list order, without gaps.
struct Song {
    double bpm;
    std::vector<Section> sections;
    bool soft = false; // the menu's gentler instruments
};

int total_bars(const Song &s)
{
    int n = 0;
    for (auto &sec : s.sections)
        n += sec.bars;
    return n;
}

// Scale degree helpers for the harmony line: the diatonic third below.
int third_below(int midi, bool major_key)
{
    // Both tables hold the same seven pitch classes from a different starting note, so for notes
    // in the scale the two keys give the same third.
    static const int minor_scale[7] = {9, 11, 0, 2, 4, 5, 7}; // A natural minor
    static const int major_scale[7] = {0, 2, 4, 5, 7, 9, 11}; // C major
    const int *sc = major_key ? major_scale : minor_scale;
    int pc = ((midi % 12) + 12) % 12;
    // A note outside the scale keeps index 0 and is treated as the tonic.
    int idx = 0;
    for (int i = 0; i < 7; ++i)
        if (sc[i] == pc)
            idx = i;
    // Five steps up modulo seven is two steps down.
    int target = sc[(idx + 5) % 7];
    // Adding 12 handles a third that crosses C: for C5 (72) the target is A, (0 - 9 + 12) % 12 =
    // 3, giving A4 (69). E5 (76) goes down 4 to C5 (72).
    int down = (pc - target + 12) % 12;
    return midi - down;
}

// Works in two passes: the first writes the notes of all bars into one bus per instrument group
// and records the kicks in duck; the second mixes the buses sample by sample. Notes near the end
// ring into tail_secs, which a loop folds back and a one-off keeps.
Pcm render_song(const Song &song, double tail_secs, bool loop)
{
    auto chords = chord_table();
    double spb = 60.0 / song.bpm; // seconds per beat
    // Positions are rounded from the absolute beat, not added up step by step, so rounding errors
    // don't build up over the song.
    auto at = [&](double beat) { return static_cast<size_t>(std::llround(beat * spb * kSr)); };
    int bars = total_bars(song);
    size_t length = at(bars * 4.0);
    Bus drums, bass, pads, arp, leadb, fx;
    // The mix reads the buses up to one common length, so even a part that plays nothing must be
    // this long.
    for (Bus *b : {&drums, &bass, &pads, &arp, &leadb, &fx})
        b->ensure(length + samples(tail_secs));
    // Gain for pads and arpeggio; 1 means untouched.
    std::vector<float> duck(length + samples(tail_secs), 1.0f);

    int bar0 = 0;
    // A running seed gives successive hats different noise, while rendering the song again gives
    // the same result.
    uint32_t hat_seed = 1000;
    for (const Section &sec : song.sections) {
        for (int k = 0; k < sec.bars; ++k) {
            int bar = bar0 + k;
            double b0 = bar * 4.0;
            const Chord &ch = chords.at(sec.chords[k % sec.chords.size()]);
            bool last = k == sec.bars - 1;
            // drums
            if (sec.drums > 0) {
                for (int beat = 0; beat < 4; ++beat) {
                    // Full drums kick on all four beats, light drums on the first and third. The
                    // soft style then overrides this with the first beat, plus the third when
                    // full.
                    bool kick_here = sec.drums == 2 || beat % 2 == 0;
                    if (song.soft)
                        kick_here = beat == 0 || (beat == 2 && sec.drums == 2);
                    if (kick_here) {
                        kick(drums, at(b0 + beat), song.soft ? 0.7 : 1.0);
                        // Each kick pulls the gain down to 0.55 at once; it recovers to about 0.83
                        // after 90 ms and 0.98 after 0.3 s. Taking the minimum keeps the deeper
                        // dip where two overlap.
                        size_t s = at(b0 + beat);
                        for (size_t i = 0; i < samples(0.3) && s + i < duck.size(); ++i)
                            duck[s + i] =
                                std::min(duck[s + i], static_cast<float>(1.0 - 0.45 * std::exp(-(i / kSr) / 0.09)));
                    }
                    // The ordinary snare on beat four gives way to the roll; the one on beat two
                    // stays.
                    bool fill_beat = sec.fill && last && beat >= 2;
                    if ((beat == 1 || beat == 3) && !fill_beat && sec.drums == 2)
                        snare(drums, at(b0 + beat), song.soft ? 0.35 : 0.8, 5);
                    // Four sixteenths per beat, getting louder: 0.35 to 0.71 on the third beat,
                    // then 0.50 to 0.86 on the fourth. This also plays with light drums.
                    if (fill_beat)
                        for (int s16 = 0; s16 < 4; ++s16)
                            snare(drums, at(b0 + beat + s16 * 0.25), 0.35 + 0.12 * s16 + 0.15 * (beat - 2), 6 + s16);
                    // hats on the off-beats, ghost sixteenths when full
                    hat(drums, at(b0 + beat + 0.5), song.soft ? 0.22 : 0.42, !song.soft && beat == 3 && k % 2 == 1,
                        hat_seed++);
                    if (sec.drums == 2 && !song.soft) {
                        hat(drums, at(b0 + beat + 0.25), 0.16, false, hat_seed++);
                        hat(drums, at(b0 + beat + 0.75), 0.2, false, hat_seed++);
                    }
                    if (song.soft && sec.drums == 2)
                        hat(drums, at(b0 + beat), 0.12, false, hat_seed++);
                }
                if (k == 0 && sec.crash)
                    crash(drums, at(b0), song.soft ? 0.4 : 0.8);
            }
            // bass
            if (sec.bass == 1) {
                // Root on the beat, octave above off it. A note takes 0.42 of a beat in a
                // half-beat slot, so at 128 bpm its 30 ms release ends just before the next one
                // starts.
                for (int e = 0; e < 8; ++e) {
                    int m = ch.bass + ((e % 2) ? 12 : 0);
                    bass_note(bass, at(b0 + e * 0.5), spb * 0.42, m, e % 2 ? 0.75 : 1.0);
                }
            } else if (sec.bass == 2) {
                if (song.soft) {
                    // The root an octave up for most of the bar, then on beat four the fifth above
                    // it (19 - 12 = 7 semitones) as a pickup.
                    soft_bass(bass, at(b0), spb * 2.8, ch.bass + 12, 0.9);
                    soft_bass(bass, at(b0 + 3), spb * 0.9, ch.bass + 19, 0.6);
                } else {
                    bass_note(bass, at(b0), spb * 3.8, ch.bass, 0.9, 0.5);
                }
            }
            // pads
            pad(pads, at(b0), spb * 4, ch.tones, song.soft ? 0.9 : 0.75, song.soft ? 1100 : 1500);
            // arpeggio
            if (sec.arp) {
                int steps = song.soft ? 8 : 16;
                double step = 4.0 / steps;
                // Up and down through a four-note chord. The modulo where it is used keeps a
                // smaller chord in range by repeating tones.
                const int order[8] = {0, 1, 2, 3, 2, 1, 3, 2};
                for (int s = 0; s < steps; ++s) {
                    int m = ch.tones[order[s % 8] % ch.tones.size()] + 12;
                    pluck(arp, at(b0 + s * step), spb * step, m, song.soft ? 0.45 : 0.5 + 0.2 * (s % 4 == 0));
                }
            }
            // melody
            if (!sec.melody.empty()) {
                for (const Ev &e : phrase(sec.melody[k % sec.melody.size()])) {
                    if (e.midi < 0)
                        continue;
                    // Notes are held for 92% of their written length, so repeated pitches are
                    // heard as separate notes.
                    double len = e.len * spb * 0.92;
                    if (song.soft) {
                        lead(leadb, at(b0 + e.beat), len, e.midi, 0.55, true);
                        // A quiet bell an octave up gives the soft lead a clear attack.
                        bell(leadb, at(b0 + e.beat), e.midi + 12, 0.16, 0.9);
                    } else {
                        lead(leadb, at(b0 + e.beat), len, e.midi, 0.6);
                        // The harmony line exists in this branch alone; a soft song ignores the
                        // flag.
                        if (sec.harmony)
                            lead(leadb, at(b0 + e.beat), len, third_below(e.midi, false), 0.32);
                    }
                }
            }
        }
        bar0 += sec.bars;
    }

    // mix: delay on the lead, reverb on pads, lead and arp
    size_t total = duck.size();
    Pcm out(total, 0.0f);
    // Three quarters of a beat, a dotted eighth, so the echoes fall between the beats: about 0.35
    // s at 128 bpm.
    size_t dly = at(0.75);
    std::vector<float> echo(total, 0.0f);
    Reverb verb(song.soft ? 0.88 : 0.8, 0.3);
    for (size_t i = 0; i < total; ++i) {
        float l = leadb.buf[i];
        float e = i >= dly ? echo[i - dly] : 0.0f;
        // The buffer stores the lead plus its own delayed copy, so repeats go on, each at 0.38 of
        // the one before. The audible level of 0.32 is set separately below.
        echo[i] = l + e * 0.38f;
        float lead_mix = l + e * 0.32f;
        float d = duck[i];
        // The send is taken before ducking, so the reverb stays even while the dry pads and
        // arpeggio pump with the kick. Drums and bass are left out to keep the low end clear.
        float send = pads.buf[i] * 0.5f + lead_mix * 0.45f + arp.buf[i] * 0.3f;
        float wet = verb.process(send);
        float v = drums.buf[i] * (song.soft ? 0.6f : 0.85f) + bass.buf[i] * (song.soft ? 0.55f : 0.5f) +
                  pads.buf[i] * 0.45f * d + arp.buf[i] * 0.28f * d + lead_mix * 0.42f + wet * 0.5f;
        out[i] = v;
    }
    if (loop) {
        // fold the tail that rings past the loop point back onto the start
        for (size_t i = length; i < total; ++i)
            out[i - length] += out[i];
        // The tail has been added to the start by now, so cutting here loses nothing and leaves
        // exactly the length of the bars.
        out.resize(length);
    }
    // Clipping comes after the fold, because the overlapped start can be louder than what either
    // part reached alone. Normalising last sets the final peak.
    soft_clip(out, 1.1);
    normalise_peak(out, kMusicPeak);
    return out;
}

// ------------------------------------------------------------------ the pieces

Pcm game_track()
{
    Song s;
    s.bpm = 128;
    // Four-bar progressions; an eight-bar section goes through its list twice, while its melody of
    // eight phrases runs once.
    const std::vector<std::string> prog = {"Am", "F", "C", "G"};
    const std::vector<std::string> lift = {"F", "G", "Em", "Am"};
    const std::vector<std::string> turn = {"Dm", "Am", "F", "G"};
    const std::vector<std::string> mel_a = {
        "E5:2 A5:2 G5:1 E5:2 D5:1", "C5:3 D5:1 E5:2 C5:2", "G4:2 C5:2 E5:1 G5:2 E5:1", "D5:4 B4:2 r:2",
        "E5:2 A5:2 B5:1 C6:2 B5:1", "A5:3 G5:1 F5:2 A5:2", "G5:2 E5:1 C5:1 E5:2 G5:2", "B5:3 A5:1 G5:2 D5:2"};
    const std::vector<std::string> mel_b = {"A5:1 C6:1 A5:1 F5:1 A5:2 C6:2", "B5:1 D6:1 B5:1 G5:1 B5:2 D6:2",
                                            "E6:3 D6:1 B5:2 G5:2",           "A5:4 r:2 E5:1 G5:1",
                                            "A5:1 C6:1 A5:1 F5:1 A5:2 C6:2", "D6:2 B5:2 G5:2 B5:2",
                                            "E6:2 G6:2 E6:1 D6:1 B5:2",      "A5:6 r:2"};
    const std::vector<std::string> mel_c = {
        "F5:2 E5:1 D5:1 A5:4", "E5:2 D5:1 C5:1 E5:4", "C5:2 D5:2 F5:2 A5:2", "G5:6 r:2",
        "D6:2 C6:1 A5:1 F5:4", "E5:2 A5:2 C6:2 E6:2", "D6:2 C6:2 A5:2 F5:2", "G5:3 A5:1 B5:4"};
    Section intro{4, prog, {}, 1, false, false, true, true, 1};
    Section a{8, prog, mel_a, 2, true, false, true, true, 1};
    Section b{8, lift, mel_b, 2, true, false, true, true, 1};
    // Without drums there are no kicks, so pads and arpeggio stop pumping here as well.
    Section brk{4, prog, {}, 0, true, false, false, false, 2};
    // The first theme again, now with the third below added; b2 does the same for the second
    // theme.
    Section a2{8, prog, mel_a, 2, true, true, true, true, 1};
    Section c{8, turn, mel_c, 2, true, false, true, true, 1};
    Section b2{8, lift, mel_b, 2, true, true, true, true, 1};
    // Two bars of G lead back to the A minor that opens the loop.
    Section outro{4, {"Am", "F", "G", "G"}, {}, 2, true, false, true, true, 1};
    s.sections = {intro, a, b, brk, a2, c, b2, outro};
    Pcm p = render_song(s, 3.0, true);
    // a riser in the break leads the drums back in
    Bus r;
    double spb = 60.0 / s.bpm;
    // 20 bars come before the break, and 8 beats is halfway through it. The riser starts at beat
    // 88 (41.25 s) and lasts 8 beats, ending as a2 begins at bar 24. Changing the length of an
    // earlier section means changing the 20.
    size_t start = static_cast<size_t>(std::llround((20 * 4 + 8) * spb * kSr));
    riser(r, 0, 8 * spb, 0.35);
    mix_into(p, r.buf, start);
    // 52 is the sum of the section lengths above and must follow them; the loop has to stay
    // exactly that long.
    p.resize(static_cast<size_t>(std::llround(52 * 4 * spb * kSr)));
    // The riser was added after render_song had set the peak, so the peak is set again.
    normalise_peak(p, kMusicPeak);
    return p;
}

Pcm menu_track()
{
    Song s;
    s.bpm = 96;
    s.soft = true;
    const std::vector<std::string> prog = {"Cmaj7", "Am7", "Fmaj7", "G6"};
    const std::vector<std::string> mel_a = {
        "E5:3 G5:1 B5:2 G5:2", "A5:4 E5:2 C5:2",      "F5:2 A5:2 C6:3 A5:1", "G5:6 r:2",
        "E5:2 G5:2 C6:2 B5:2", "A5:3 G5:1 E5:2 G5:2", "A5:2 F5:2 E5:2 D5:2", "D5:4 G5:2 r:2"};
    const std::vector<std::string> mel_b = {
        "G5:2 B5:2 D6:3 C6:1",      "C6:4 B5:2 A5:2", "A5:3 C6:1 F6:2 E6:2", "D6:6 r:2",
        "E6:2 D6:1 C6:1 B5:2 G5:2", "A5:2 C6:2 E6:4", "F6:2 E6:2 C6:2 A5:2", "B5:4 D6:2 G5:2"};
    // Pads and long bass notes alone; the light drums come in with the first theme and the
    // arpeggio with the second.
    Section intro{4, prog, {}, 0, false, false, false, false, 2};
    Section a{8, prog, mel_a, 1, false, false, false, true, 2};
    // Gsus in place of G6 holds a C against the G, which leans towards the Cmaj7 at the start of
    // the loop.
    Section b{8, {"Cmaj7", "Am7", "Fmaj7", "Gsus"}, mel_b, 2, true, false, false, false, 2};
    s.sections = {intro, a, b};
    return render_song(s, 4.0, true);
}

// About six seconds: a rising swell that lands on the dominant, whose ring
// then settles so the menu's first chord resolves it.
Pcm intro_sting()
{
    const double len = 6.2;
    Bus drums, tone, fx;
    // The chord code below writes straight into tone without calling ensure, and the mix reads all
    // three buses up to len, so they are sized first.
    for (Bus *b : {&drums, &tone, &fx})
        b->ensure(samples(len + 1));
    // The moment everything is timed around: the riser ends here, and the kick, crash and chord
    // begin.
    const double hit = 2.5;
    riser(fx, 0, hit, 0.8);
    // a snare roll that tightens toward the hit
    double t = 0.6;
    int k = 0;
    // The gap shrinks from about 0.16 s at the first hit to about 0.05 s near the end, while the
    // level grows from about 0.13 towards 0.6. The step stays positive because x is below 1, so
    // the loop ends.
    while (t < hit - 0.02) {
        double x = t / hit;
        snare(drums, samples(t), 0.1 + 0.5 * x * x, 300 + k++);
        t += 0.2 * (1 - 0.75 * x);
    }
    kick(drums, samples(hit), 1.0);
    crash(drums, samples(hit), 1.0);
    // the chord: low boom and a bright brass-like stack of G
    {
        size_t at = samples(hit);
        size_t n = samples(len - hit);
        Osc boom;
        for (size_t i = 0; i < n; ++i) {
            double tt = i / kSr;
            // The boom starts above its note, a low G near 49 Hz, and slides down to it for
            // impact.
            tone.buf[at + i] += static_cast<float>(boom.sine(midi_hz(31) * (1 + 0.5 * env_exp(tt, 0.04))) *
                                                   env_ad(tt, 0.003, 0.9) * 0.9);
        }
        // G major from G2 to D5. Each note is two saws a tenth of a semitone apart, through a
        // filter that closes as the note fades.
        const int stack[6] = {43, 55, 59, 62, 67, 74};
        for (int m : stack) {
            Osc a, b2;
            Svf lp;
            for (size_t i = 0; i < n; ++i) {
                double tt = i / kSr;
                double x = a.saw(midi_hz(m - 0.05)) + b2.saw(midi_hz(m + 0.05));
                double v = lp.lp(x * 0.5, 400 + 3200 * env_exp(tt, 0.35), 0.9) * env_ad(tt, 0.01, 1.3);
                tone.buf[at + i] += static_cast<float>(v * 0.22);
            }
        }
        bell(tone, at, 91, 0.35, 1.4);
        bell(tone, samples(hit + 0.3), 86, 0.2, 1.2);
        // Enters after the strike with the same voicing as Gsus, and its release is over at about
        // 5.8 s, inside the 6.2 s of the sting.
        pad(tone, samples(hit + 0.4), len - hit - 1.4, {55, 60, 62, 67}, 0.5, 900);
    }
    // The bells ring on past this length and may have grown their bus; the output takes just the
    // first len seconds.
    Pcm out(samples(len), 0.0f);
    Reverb verb(0.86, 0.3);
    for (size_t i = 0; i < out.size(); ++i) {
        float dry = drums.buf[i] * 0.8f + tone.buf[i] + fx.buf[i] * 0.6f;
        out[i] = dry + verb.process(tone.buf[i] * 0.6f + drums.buf[i] * 0.2f) * 0.5f;
    }
    soft_clip(out, 1.1);
    normalise_peak(out, kMusicPeak);
    // The ring and reverb are still sounding where the output is cut, so the end is faded last of
    // all.
    fade_edges(out, 5, 900);
    return out;
}

} // namespace

void add_music(Registry &r)
{
    // The functions are stored, not called, so registering the music renders nothing by itself.
    r.sounds["sounds/Delight Progression.mp3"] = game_track;
    r.sounds["sounds/menu.mp3"] = menu_track;
    r.sounds["sounds/menu intro.mp3"] = intro_sting;
}

} // namespace assetgen
