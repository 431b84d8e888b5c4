/*
 * Makes mono sound from oscillators, filters and a reverb, shapes whole buffers of float samples,
 * and writes them as WAV or MP3. The oscillators, filters and reverb carry state from one call to
 * the next, so each voice needs its own object, fed one sample at a time in order. The buffer
 * functions change their Pcm in place. Both writers turn the floats into 16-bit samples through
 * to_pcm16, which clips whatever lies outside -1 to 1.
 */
#include "audio.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace assetgen
{

// ---------------------------------------------------------------- oscillators

static double poly_blep(double t, double dt)
{
    // Smooths a jump at phase 0 to reduce aliasing; t is the phase and dt its step per sample. The
    // correction climbs from 0 to 1 in the last step before the jump, restarts at -1 and returns
    // to 0 one step after it. Everywhere else it is zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Osc::sine(double hz)
{
    // The value is read before the phase moves on. Subtracting the floor wraps the phase into 0 to
    // 1, even for a step larger than one cycle or a negative one.
    double v = std::sin(2 * kPi * phase);
    phase += hz / kSr;
    phase -= std::floor(phase);
    return v;
}

double Osc::saw(double hz)
{
    double dt = hz / kSr;
    // The plain ramp falls from 1 to -1 at the wrap, so the correction is subtracted: at phase 0
    // the result is -1 + 1 = 0, the middle of the jump.
    double v = 2.0 * phase - 1.0 - poly_blep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    return v;
}

double Osc::square(double hz, double width)
{
    double dt = hz / kSr;
    double v = phase < width ? 1.0 : -1.0;
    v += poly_blep(phase, dt);
    // t2 is the phase counted from the falling edge: with width 0.25, phase 0.25 gives 1.0, which
    // wraps to 0. The rise at phase 0 adds its correction, the fall subtracts its own.
    double t2 = phase + (1.0 - width);
    t2 -= std::floor(t2);
    v -= poly_blep(t2, dt);
    phase += dt;
    phase -= std::floor(phase);
    return v;
}

double Osc::tri(double hz)
{
    // Runs from -1 up to 1 at half a cycle and back. It has no jumps, so it needs no poly_blep.
    double v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    phase += hz / kSr;
    phase -= std::floor(phase);
    return v;
}

// ---------------------------------------------------------------- filters

void Svf::step(double in, double cutoff_hz, double q, double &lp, double &bp, double &hp)
{
    // run at twice the sample rate: two passes per sample keep it stable up
    // to about a third of the sample rate
    double f = 2.0 * std::sin(kPi * std::min(cutoff_hz, kSr * 0.3) / (2.0 * kSr));
    // The floor of 0.5 on q limits the damping to 2 and avoids a division by zero. A higher q
    // damps less and resonates more.
    double damp = 1.0 / std::max(q, 0.5);
    for (int i = 0; i < 2; ++i) {
        // The order matters: low uses the band of the previous pass, high uses the new low, and
        // band then takes in the new high.
        low += f * band;
        double high = in - low - damp * band;
        band += f * high;
        hp = high;
    }
    lp = low;
    bp = band;
}

double Svf::lp(double in, double hz, double q)
{
    // Each of lp, bp and hp advances the same state by one sample. Code that wants two outputs for
    // one sample must call step once instead.
    double l, b, h;
    step(in, hz, q, l, b, h);
    return l;
}
double Svf::bp(double in, double hz, double q)
{
    double l, b, h;
    step(in, hz, q, l, b, h);
    return b;
}
double Svf::hp(double in, double hz, double q)
{
    double l, b, h;
    step(in, hz, q, l, b, h);
    return h;
}

// ---------------------------------------------------------------- reverb

Reverb::Reverb(double room, double damp) : feedback_(static_cast<float>(room)), damp_(static_cast<float>(damp))
{
    // delay lengths (at 22050 Hz) chosen mutually prime
    const int comb_len[6] = {557, 617, 683, 739, 797, 859};
    const int ap_len[3] = {241, 173, 113};
    // The buffers start as silence and must not be empty, since process reads a slot before it
    // checks the index.
    for (int i = 0; i < 6; ++i)
        combs_[i].buf.assign(comb_len[i], 0.0f);
    for (int i = 0; i < 3; ++i)
        aps_[i].buf.assign(ap_len[i], 0.0f);
}

float Reverb::process(float in)
{
    // Six combs run side by side on the input and their sum passes through three all-pass stages
    // in turn. Only the reverberated signal comes back: a click is first heard 557 samples later,
    // after the shortest comb.
    float out = 0;
    for (auto &c : combs_) {
        float y = c.buf[c.i];
        // A low-pass inside the loop, so that high notes die away faster than low ones as damp_
        // grows. The slot is read before it is overwritten, which makes the delay the full buffer
        // length.
        c.store = y * (1 - damp_) + c.store * damp_;
        c.buf[c.i] = in + c.store * feedback_;
        if (++c.i == c.buf.size())
            c.i = 0;
        out += y;
    }
    out *= 0.18f;
    for (auto &a : aps_) {
        float b = a.buf[a.i];
        float y = -out + b;
        a.buf[a.i] = out + b * 0.5f;
        if (++a.i == a.buf.size())
            a.i = 0;
        out = y;
    }
    return out;
}

// ---------------------------------------------------------------- buffers

void mix_into(Pcm &dst, const Pcm &src, size_t at, float gain)
{
    // The target only ever grows: 50 samples mixed at 80 into 100 make it 130 long, with silence
    // under the new part.
    if (dst.size() < at + src.size())
        dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[at + i] += src[i] * gain;
}

void fade_edges(Pcm &p, double in_ms, double out_ms)
{
    // Fades longer than the buffer are cut to its length, and where the two overlap their gains
    // multiply. A zero length skips its loop, so nothing is divided by zero.
    size_t nin = std::min(p.size(), samples(in_ms / 1000.0));
    size_t nout = std::min(p.size(), samples(out_ms / 1000.0));
    for (size_t i = 0; i < nin; ++i) {
        double t = static_cast<double>(i) / nin;
        p[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * t));
    }
    for (size_t i = 0; i < nout; ++i) {
        double t = static_cast<double>(i) / nout;
        p[p.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * t));
    }
}

double peak_of(const Pcm &p)
{
    double m = 0;
    for (float v : p)
        m = std::max(m, static_cast<double>(std::fabs(v)));
    return m;
}

double rms_of(const Pcm &p)
{
    if (p.empty())
        return 0;
    double s = 0;
    for (float v : p)
        s += static_cast<double>(v) * v;
    return std::sqrt(s / p.size());
}

void normalise_peak(Pcm &p, double peak)
{
    double m = peak_of(p);
    // A silent or empty buffer stays as it is, since there is no peak to divide by.
    if (m <= 0)
        return;
    float g = static_cast<float>(peak / m);
    for (float &v : p)
        v *= g;
}

void soft_clip(Pcm &p, double drive)
{
    // Dividing by tanh(drive) keeps full scale at full scale while quieter samples are lifted:
    // with drive 2, 1.0 stays 1.0 and 0.5 becomes about 0.79. The drive must not be zero.
    double norm = std::tanh(drive);
    for (float &v : p)
        v = static_cast<float>(std::tanh(v * drive) / norm);
}

// ---------------------------------------------------------------- files

static std::vector<int16_t> to_pcm16(const Pcm &p)
{
    std::vector<int16_t> out(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        // Clamping comes before the scaling because a larger value would not fit in 16 bits.
        double v = std::max(-1.0, std::min(1.0, static_cast<double>(p[i])));
        out[i] = static_cast<int16_t>(std::lround(v * 32767.0));
    }
    return out;
}

bool write_wav(const Pcm &p, const std::string &path)
{
    std::vector<int16_t> s = to_pcm16(p);
    uint32_t data = static_cast<uint32_t>(s.size() * 2);
    unsigned char h[44];
    auto put32 = [&](int o, uint32_t v) {
        // Bytes are stored lowest first, as WAV requires, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i)
            h[o + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    auto put16 = [&](int o, uint16_t v) {
        h[o] = static_cast<unsigned char>(v);
        h[o + 1] = static_cast<unsigned char>(v >> 8);
    };
    std::memcpy(h, "RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 1000 samples give 2000 data bytes, 2036
    // here and a file of 2044.
    put32(4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // mono
    put32(24, kSampleRate);
    put32(28, kSampleRate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(40, data);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(h, 1, sizeof h, f);
    for (int16_t v : s) {
        unsigned char b[2] = {static_cast<unsigned char>(v & 255), static_cast<unsigned char>((v >> 8) & 255)};
        std::fwrite(b, 1, 2, f);
    }
    return std::fclose(f) == 0;
}

bool write_mp3(const Pcm &p, const std::string &path)
{
    std::vector<int16_t> s = to_pcm16(p);
    lame_global_flags *gf = lame_init();
    if (!gf)
        return false;
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 0);
    // The settings above take effect here, so they must all come before this call.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<unsigned char> out;
    // LAME's worst case for a chunk is 1.25 times its samples plus 7200 bytes, so this size and
    // chunk must change together.
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * 8192 + 7200));
    const size_t chunk = 8192;
    for (size_t i = 0; i < s.size(); i += chunk) {
        int n = static_cast<int>(std::min(chunk, s.size() - i));
        int got = lame_encode_buffer(gf, s.data() + i, s.data() + i, n, buf.data(), static_cast<int>(buf.size()));
        if (got < 0) {
            lame_close(gf);
            return false;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    // The encoder holds samples back between calls; without the flush the end of the sound would
    // be lost.
    int got = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (got > 0)
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    lame_close(gf);
    // The file is opened only after encoding, so a failed encode leaves an existing file
    // untouched.
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(out.data(), 1, out.size(), f);
    return std::fclose(f) == 0;
}

} // namespace assetgen
