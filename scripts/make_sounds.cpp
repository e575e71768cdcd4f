// Synthesises every sound the game plays into assets/Audios/ as 16-bit mono 22050 Hz
// .wav files: two looping music pieces and the effects. Built and run by
// scripts/make-sounds; it needs nothing but the C++ standard library.
//
// Deterministic: the noise comes from seeded random sources of our own, so every run
// on a machine writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * 3.14159265358979323846;

using Samples = std::vector<double>;

// Seconds to a sample count, halves to even as the earlier tool did.
size_t count(double seconds) {
    return static_cast<size_t>(std::nearbyint(seconds * kRate));
}

// splitmix64: small, fast and the same everywhere.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    double next() {  // [0, 1)
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }
    double uniform(double a, double b) { return a + (b - a) * next(); }

  private:
    uint64_t state_;
};

// --- building blocks ------------------------------------------------------------------

// A mono buffer that sounds are mixed into. A looping track wraps whatever runs past
// its end round to its start, so the loop point has no gap and no click.
struct Track {
    Samples samples;
    bool loop = false;

    explicit Track(double seconds, bool loops = false) : samples(count(seconds)), loop(loops) {}

    void add(double startSeconds, const Samples& sound, double gain = 1.0) {
        size_t n = samples.size();
        size_t at = count(startSeconds);
        for (size_t i = 0; i < sound.size(); ++i) {
            size_t j = at + i;
            if (j >= n) {
                if (!loop) break;
                j %= n;
            }
            samples[j] += sound[i] * gain;
        }
    }
};

double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Soft attack, exponential decay (none when tau is 0), and a short release before the
// end so nothing stops on a click.
double envelope(size_t i, double attack, double tau, size_t length, double release) {
    double t = static_cast<double>(i) / kRate;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double d = tau != 0 ? std::exp(-t / tau) : 1.0;
    double left = static_cast<double>(length - i) / kRate;
    double r = release > 0 ? std::min(1.0, left / release) : 1.0;
    return a * d * r;
}

struct Partial {
    double multiple;
    double strength;
};

struct ToneShape {
    std::vector<Partial> partials = {{1, 1.0}};
    double attack = 0.005;
    double tau = 0.3;
    double release = 0.02;
    double glideFrom = 0.0;  // slide into the pitch from here over glideTime
    double glideTime = 0.0;
    double vibrato = 0.0;  // depth, as a fraction of the pitch
    double vibratoRate = 5.0;
};

// A pitched note: a sum of partials with an optional slide and a gentle vibrato.
Samples tone(double freq, double seconds, const ToneShape& shape = {}) {
    size_t n = count(seconds);
    Samples out(n);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = freq;
        if (t < shape.glideTime) {
            f = shape.glideFrom + (freq - shape.glideFrom) * (t / shape.glideTime);
        }
        if (shape.vibrato != 0) f *= 1.0 + shape.vibrato * std::sin(kTau * shape.vibratoRate * t);
        phase += kTau * f / kRate;
        double v = 0.0;
        for (const Partial& p : shape.partials) v += p.strength * std::sin(phase * p.multiple);
        out[i] = v * envelope(i, shape.attack, shape.tau, n, shape.release);
    }
    return out;
}

Samples noise(double seconds, Random& rng) {
    Samples out(count(seconds));
    for (double& v : out) v = rng.uniform(-1.0, 1.0);
    return out;
}

Samples lowpass(const Samples& in, double cutoff) {
    double a = 1.0 - std::exp(-kTau * cutoff / kRate);
    double y = 0.0;
    Samples out;
    out.reserve(in.size());
    for (double v : in) {
        y += a * (v - y);
        out.push_back(y);
    }
    return out;
}

Samples highpass(const Samples& in, double cutoff) {
    Samples low = lowpass(in, cutoff);
    Samples out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = in[i] - low[i];
    return out;
}

// A two-pole resonant band-pass (the usual biquad).
Samples bandpass(const Samples& in, double centre, double q) {
    double w = kTau * centre / kRate;
    double alpha = std::sin(w) / (2.0 * q);
    double b0 = alpha, b2 = -alpha;
    double a0 = 1.0 + alpha, a1 = -2.0 * std::cos(w), a2 = 1.0 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Samples out;
    out.reserve(in.size());
    for (double x : in) {
        double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out.push_back(y);
    }
    return out;
}

Samples shaped(Samples in, double attack, double tau, double release = 0.01) {
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) in[i] *= envelope(i, attack, tau, n, release);
    return in;
}

Samples normalised(Samples in, double peak) {
    double top = 0;
    for (double v : in) top = std::max(top, std::abs(v));
    if (top == 0) top = 1.0;
    for (double& v : in) v *= peak / top;
    return in;
}

Samples mix(const Samples& a, const Samples& b, double gainB) {
    Samples out(std::min(a.size(), b.size()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] + gainB * b[i];
    return out;
}

void put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A canonical PCM .wav: RIFF header, "fmt " chunk, "data" chunk.
bool write(const std::filesystem::path& file, const Samples& samples) {
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);  // bytes a second
    put16(out, 2);          // bytes a frame
    put16(out, 16);         // bits a sample
    out += "data";
    put32(out, dataBytes);
    for (double v : samples) {
        long s = std::lround(v * 32767);
        s = std::clamp(s, -32767L, 32767L);
        put16(out, static_cast<uint32_t>(static_cast<int16_t>(s)) & 0xffff);
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// --- instruments ----------------------------------------------------------------------

// A marimba-like voice: the pitch, a quiet octave and a touch of the fourth partial.
Samples bell(double freq, double seconds, double tau = 0.45) {
    return tone(freq, seconds,
                {.partials = {{1, 1.0}, {2, 0.25}, {4, 0.06}},
                 .attack = 0.006,
                 .tau = tau,
                 .release = 0.04});
}

Samples bass(double freq, double seconds) {
    return tone(freq, seconds,
                {.partials = {{1, 1.0}, {2, 0.3}, {3, 0.08}},
                 .attack = 0.012,
                 .tau = 0.9,
                 .release = 0.06});
}

// Two slightly detuned sines with a slow swell: a soft bed under the tune.
Samples pad(double freq, double seconds) {
    size_t n = count(seconds);
    Samples out(n);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = std::sin(kTau * freq * t) + 0.6 * std::sin(kTau * freq * 1.004 * t);
        out[i] = v * envelope(i, 0.25, 0, n, 0.35);
    }
    return out;
}

Samples shaker(double seconds, Random& rng) {
    return shaped(highpass(noise(seconds, rng), 5000), 0.003, 0.03);
}

// --- music ----------------------------------------------------------------------------

// A chord as the MIDI note of its root and its triad.
struct Chord {
    int root;
    int triad[3];
};
constexpr Chord C{48, {60, 64, 67}}, AM{45, {57, 60, 64}}, F{41, {53, 57, 60}}, G{43, {55, 59, 62}},
    DM{38, {50, 53, 57}}, BB{46, {58, 62, 65}}, C7{48, {58, 60, 64}};

// A melody note: the beat it starts on, its length in beats, its MIDI note.
struct Note {
    double start;
    double length;
    int note;
};

// The menu: a bright, easy tune over C - Am - F - G, twice, at 126 beats a minute (a
// beat is exactly 10500 samples, so the loop lands on a sample).
Samples mainTheme() {
    double beat = 60.0 / 126;
    const Chord bars[] = {C, AM, F, G, C, AM, F, G};
    Track track(std::size(bars) * 4 * beat, true);
    Random rng(11);
    const Note tune[] = {
        {0, 1, 72},      {1, 0.5, 76},   {1.5, 0.5, 79}, {2, 1, 76},      {3, 1, 74},
        {4, 1, 72},      {5, 0.5, 69},   {5.5, 0.5, 72}, {6, 2, 76},      {8, 1, 77},
        {9, 0.5, 76},    {9.5, 0.5, 74}, {10, 1, 72},    {11, 1, 69},     {12, 1.5, 71},
        {13.5, 0.5, 74}, {14, 2, 79},    {16, 1, 72},    {17, 0.5, 76},   {17.5, 0.5, 79},
        {18, 1, 84},     {19, 1, 83},    {20, 1, 81},    {21, 0.5, 79},   {21.5, 0.5, 76},
        {22, 2, 72},     {24, 1, 77},    {25, 0.5, 81},  {25.5, 0.5, 79}, {26, 1, 77},
        {27, 1, 76},     {28, 1, 74},    {29, 1, 71},    {30, 2, 67},
    };
    for (const Note& n : tune) {
        track.add(n.start * beat, bell(midi(n.note), n.length * beat + 0.5), 0.32);
    }
    for (size_t b = 0; b < std::size(bars); ++b) {
        double t = static_cast<double>(b) * 4 * beat;
        const Chord& chord = bars[b];
        track.add(t, bass(midi(chord.root), 1.8 * beat), 0.42);
        track.add(t + 2 * beat, bass(midi(chord.root + 7), 1.8 * beat), 0.34);
        for (int note : chord.triad) track.add(t, pad(midi(note), 4 * beat), 0.05);
        for (int k = 0; k < 4; ++k) track.add(t + (k + 0.5) * beat, shaker(0.08, rng), 0.05);
    }
    return normalised(std::move(track.samples), 0.5);
}

// The levels: a calm waltz in F (F - Dm - Bb - C, twice) at 105 beats a minute, bass on
// the first beat and soft chord plucks on the other two.
Samples levelTheme() {
    double beat = 60.0 / 105;
    const Chord bars[] = {F, DM, BB, C, F, DM, BB, C7};
    Track track(std::size(bars) * 3 * beat, true);
    const Note tune[] = {
        {0, 2, 69},  {2, 1, 72},  {3, 2, 74},  {5, 1, 72},  {6, 1, 70},  {7, 1, 69},
        {8, 1, 67},  {9, 3, 67},  {12, 2, 69}, {14, 1, 72}, {15, 2, 77}, {17, 1, 76},
        {18, 1, 74}, {19, 1, 72}, {20, 1, 70}, {21, 3, 72},
    };
    for (const Note& n : tune) {
        track.add(n.start * beat, bell(midi(n.note), n.length * beat + 0.6, 0.6), 0.3);
    }
    for (size_t b = 0; b < std::size(bars); ++b) {
        double t = static_cast<double>(b) * 3 * beat;
        const Chord& chord = bars[b];
        track.add(t, bass(midi(chord.root), 2.6 * beat), 0.4);
        for (int k : {1, 2}) {
            for (int note : chord.triad) {
                track.add(t + k * beat, bell(midi(note), 0.5, 0.15), 0.07);
            }
        }
        for (int note : chord.triad) track.add(t, pad(midi(note), 3 * beat), 0.04);
    }
    return normalised(std::move(track.samples), 0.5);
}

// --- effects --------------------------------------------------------------------------

Samples button() {
    Random rng(21);
    Samples click = tone(1400, 0.06,
                         {.partials = {{1, 1.0}, {2, 0.2}},
                          .attack = 0.001,
                          .tau = 0.012,
                          .release = 0.005,
                          .glideFrom = 1900,
                          .glideTime = 0.015});
    Samples tick = shaped(lowpass(noise(0.06, rng), 4000), 0.0005, 0.004);
    return normalised(mix(click, tick, 0.5), 0.55);
}

Samples coin() {
    Track track(0.7);
    track.add(
        0, tone(midi(83), 0.09, {.partials = {{1, 1.0}, {3, 0.2}}, .attack = 0.002, .tau = 0.08}),
        0.8);
    track.add(0.075, tone(midi(88), 0.62,
                          {.partials = {{1, 1.0}, {2, 0.3}, {3, 0.15}, {5.4, 0.05}},
                           .attack = 0.002,
                           .tau = 0.22,
                           .release = 0.05}));
    return normalised(std::move(track.samples), 0.6);
}

// A rising water drop on each note of the C major scale from C5 upwards.
Samples fill(int step) {
    const int scale[] = {72, 74, 76, 77, 79, 81, 83, 84, 86};
    double f = midi(scale[step]);
    return normalised(tone(f, 0.16,
                           {.partials = {{1, 1.0}, {2, 0.1}},
                            .attack = 0.003,
                            .tau = 0.045,
                            .release = 0.02,
                            .glideFrom = f * 0.7,
                            .glideTime = 0.035}),
                      0.5);
}

Samples win() {
    Track track(1.5);
    const int chord[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) track.add(k * 0.09, bell(midi(chord[k]), 0.4, 0.2), 0.7);
    for (int note : chord) track.add(0.4, bell(midi(note), 1.1, 0.45), 0.45);
    return normalised(std::move(track.samples), 0.6);
}

Samples boom() {
    Random rng(31);
    Track track(0.8);
    track.add(0, tone(70, 0.25,
                      {.partials = {{1, 1.0}, {2, 0.2}},
                       .attack = 0.002,
                       .tau = 0.06,
                       .glideFrom = 190,
                       .glideTime = 0.08}));
    track.add(0, shaped(lowpass(noise(0.3, rng), 1800), 0.001, 0.04), 0.8);
    // Confetti: little bright sparkles scattered after the pop.
    for (int k = 0; k < 14; ++k) {
        double at = 0.04 + rng.next() * 0.5;
        double f = 2200 + rng.next() * 2400;
        double gain = 0.12 + rng.next() * 0.1;
        track.add(at, tone(f, 0.05, {.attack = 0.001, .tau = 0.012}), gain);
    }
    return normalised(std::move(track.samples), 0.6);
}

Samples failed() {
    Track track(1.8);
    const std::vector<Partial> timbre = {{1, 1.0}, {3, 0.15}, {5, 0.05}};
    const int falling[] = {67, 66, 65};
    for (int k = 0; k < 3; ++k) {
        track.add(k * 0.3,
                  tone(midi(falling[k]), 0.34,
                       {.partials = timbre, .attack = 0.01, .tau = 0.5, .release = 0.05}),
                  0.8);
    }
    track.add(0.9,
              tone(midi(64), 0.85,
                   {.partials = timbre,
                    .attack = 0.01,
                    .tau = 0.6,
                    .release = 0.2,
                    .vibrato = 0.006,
                    .vibratoRate = 5.5}),
              0.8);
    return normalised(std::move(track.samples), 0.55);
}

// Hiss with a scatter of crackling clicks: water on something hot.
Samples crackle(int variant) {
    Random rng(40 + variant);
    double seconds = 0.28 + 0.05 * variant;
    Samples hiss = shaped(highpass(noise(seconds, rng), 2500 + 400 * variant), 0.006,
                          0.07 + 0.02 * variant, 0.03);
    Track track(seconds);
    track.add(0, hiss, 0.5);
    for (int k = 0; k < 10 + 3 * variant; ++k) {
        double at = rng.next() * seconds * 0.8;
        Samples click = shaped(highpass(noise(0.006, rng), 1500), 0.0002, 0.0015, 0.0005);
        double gain = 0.5 + rng.next() * 0.5;
        track.add(at, click, gain);
    }
    return normalised(std::move(track.samples), 0.45);
}

Samples collision() {
    Random rng(51);
    Samples thud = tone(320, 0.07,
                        {.partials = {{1, 1.0}, {2.3, 0.15}},
                         .attack = 0.001,
                         .tau = 0.014,
                         .release = 0.01,
                         .glideFrom = 420,
                         .glideTime = 0.01});
    Samples knock = shaped(lowpass(noise(0.07, rng), 2500), 0.0005, 0.004);
    return normalised(mix(thud, knock, 0.6), 0.45);
}

// Graphite on paper, made to loop: filtered noise shaped by eight strokes of varying
// strength; the end is cross-faded into the start.
Samples pencil() {
    Random rng(61);
    double seconds = 1.6, fade = 0.05;
    auto n = static_cast<size_t>(seconds * kRate);
    auto m = static_cast<size_t>(fade * kRate);
    Samples raw = noise(seconds + fade, rng);
    Samples grain(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) grain[i] = rng.next() < 0.55 ? raw[i] : raw[i] * 0.25;
    Samples body = bandpass(grain, 3800, 0.9);
    Samples air = highpass(raw, 7000);
    Samples mixed = mix(body, air, 0.3);
    double strokes[8];
    for (double& s : strokes) s = 0.8 + 0.4 * rng.next();
    double strokeLength = seconds / std::size(strokes);
    Samples out(std::min(n + m, mixed.size()));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i % n) / kRate;
        auto k = std::min(std::size(strokes) - 1, static_cast<size_t>(t / strokeLength));
        double x = (t - k * strokeLength) / strokeLength;
        // Pressure rises fast and eases off, never quite lifting from the paper.
        double shape = 0.25 + 0.75 * std::pow(std::sin(kTau / 2 * std::min(1.0, x * 1.15)), 1.5);
        out[i] = mixed[i] * strokes[k] * shape;
    }
    Samples looped(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < m; ++i) {
        double a = static_cast<double>(i) / m;
        looped[i] = out[i] * a + out[n + i] * (1.0 - a);
    }
    return normalised(std::move(looped), 0.4);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path("assets/Audios");
    std::error_code error;
    fs::create_directories(folder, error);

    std::vector<std::pair<std::string, std::function<Samples()>>> sounds = {
        {"main", mainTheme}, {"level", levelTheme}, {"button", button}, {"coin", coin}};
    for (int k = 0; k < 9; ++k)
        sounds.emplace_back("fill" + std::to_string(k + 1), [k] { return fill(k); });
    sounds.emplace_back("win", win);
    sounds.emplace_back("boom", boom);
    sounds.emplace_back("failed", failed);
    for (int k = 0; k < 5; ++k) {
        sounds.emplace_back("break" + std::to_string(k + 1), [k] { return crackle(k); });
    }
    sounds.emplace_back("collision", collision);
    sounds.emplace_back("Pencil Writing On Paper Sound", pencil);

    for (const auto& [name, make] : sounds) {
        Samples samples = make();
        fs::path file = folder / (name + ".wav");
        if (!write(file, samples)) {
            std::fprintf(stderr, "make-sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%-34s %6.2f s %8zu bytes\n", name.c_str(),
                    static_cast<double>(samples.size()) / kRate, 44 + samples.size() * 2);
    }
    return 0;
}
