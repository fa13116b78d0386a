#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "synth_tools.h"

namespace sl::soundgen {

namespace {
using namespace sl::synth;

constexpr float kPi = 3.14159265358979f;

constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.55f;

// One countdown beep; `high` is the "Go" at the end.
void beep(Buffer& b, float start, bool high) {
  if (!high) {
    b.tone(start, 0.25f, note(12), 0.8f, Wave::Sine, {0.004f, 0.12f, 0.03f});
    b.tone(start, 0.25f, note(24), 0.15f, Wave::Sine, {0.004f, 0.06f, 0.03f});
  } else {
    b.tone(start, 0.7f, note(24), 0.7f, Wave::Sine, {0.004f, 0.3f, 0.08f});
    b.tone(start, 0.7f, note(19), 0.35f, Wave::Triangle, {0.004f, 0.3f, 0.08f});
    b.tone(start, 0.7f, note(12), 0.25f, Wave::Sine, {0.004f, 0.35f, 0.08f});
  }
}

void countBeep(Buffer& b) { beep(b, 0.0f, false); }

void go(Buffer& b) { beep(b, 0.0f, true); }

void countdown(Buffer& b) {
  for (int i = 0; i < 3; ++i) beep(b, static_cast<float>(i), false);
  beep(b, 3.0f, true);
}

void letsGo(Buffer& b) {
  const int notes[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    float len = i == 3 ? 0.4f : 0.12f;
    b.tone(i * 0.09f, len, note(notes[i]), 0.5f, Wave::Square, {0.003f, i == 3 ? 0.15f : 0.05f, 0.03f});
  }
}

void coins(Buffer& b) {
  b.tone(0.0f, 0.08f, note(14), 0.5f, Wave::Square, {0.002f, 0, 0.01f});
  b.tone(0.07f, 0.33f, note(19), 0.5f, Wave::Square, {0.002f, 0.09f, 0.04f});
}

void nitro(Buffer& b) {
  Noise rng(7);
  b.noise(0.0f, 1.0f, 3.0f, 300.0f, 3500.0f, rng, {0.05f, 0, 0.35f});
  b.sweep(0.0f, 1.0f, 110.0f, 440.0f, 0.15f, Wave::Saw, {0.05f, 0, 0.35f});
}

void gameOver(Buffer& b) {
  const int notes[] = {-2, -3, -4};
  for (int i = 0; i < 3; ++i)
    b.tone(i * 0.38f, 0.36f, note(notes[i]), 0.6f, Wave::Triangle, {0.01f, 0.3f, 0.05f});
  // The last note wavers as it fades.
  const float start = 3 * 0.38f, len = 0.95f;
  for (int k = 0; k < 6; ++k) {
    float f = note(-5) * (k % 2 ? 1.006f : 0.994f);
    b.tone(start + k * len / 6, len / 6 + 0.02f, f, 0.6f, Wave::Triangle,
           {k == 0 ? 0.01f : 0.02f, 0, 0.02f});
  }
  b.tone(start, len, note(-17), 0.25f, Wave::Sine, {0.02f, 0.5f, 0.2f});
}

void clapping(Buffer& b) {
  Noise rng(21);
  const float length = 2.6f;
  for (int i = 0; i < 90; ++i) {
    float t = rng.uniform(0.0f, length - 0.1f);
    // Crowds swell and then thin out.
    float swell = t < 0.4f ? t / 0.4f : (t > 1.8f ? std::max(0.2f, (length - t) / 0.8f) : 1.0f);
    b.noise(t, 0.05f, 0.9f * swell * rng.uniform(0.5f, 1.0f), 1200.0f, 1200.0f, rng, {0.001f, 0.01f, 0.01f},
            true);
  }
  b.fadeEdges(0.05f);
}

void vehicleDestroy(Buffer& b) {
  Noise rng(33);
  b.noise(0.0f, 0.03f, 0.8f, 8000.0f, 8000.0f, rng, {0.0005f, 0.01f, 0.005f});
  b.noise(0.0f, 1.6f, 5.0f, 900.0f, 150.0f, rng, {0.005f, 0.4f, 0.3f});
  b.sweep(0.0f, 0.9f, 90.0f, 32.0f, 0.9f, Wave::Sine, {0.003f, 0.25f, 0.2f});
}

void vehicleBurning(Buffer& b) {
  Noise rng(45);
  const float length = 3.0f;
  b.noise(0.0f, length, 4.0f, 400.0f, 400.0f, rng, {0.3f, 0, 0.6f});
  float t = 0.05f;
  while (t < length - 0.6f) {
    b.noise(t, 0.02f, rng.uniform(0.2f, 0.6f), 2500.0f, 2500.0f, rng, {0.0005f, 0.004f, 0.005f}, true);
    t += rng.uniform(0.02f, 0.09f);
  }
  b.fadeEdges(0.05f);
}

void buttonClick(Buffer& b) {
  Noise rng(3);
  b.tone(0.0f, 0.06f, 1500.0f, 0.7f, Wave::Sine, {0.001f, 0.012f, 0.01f});
  b.noise(0.0f, 0.004f, 0.3f, 6000.0f, 6000.0f, rng, {0.0005f, 0, 0.002f});
}

// Chords as semitones from A4.
struct Chord {
  int tones[3];
  int bass;
};

void menuMusic(Buffer& b) {
  const float beat = 0.6f, bar = 4 * beat;  // 100 beats a minute
  const Chord prog[] = {{{-9, -5, -2}, -21}, {{-12, -9, -5}, -24}, {{-16, -12, -9}, -28}, {{-14, -10, -7}, -26}};
  const int arp[] = {0, 1, 2, 3, 2, 1, 0, 1};
  for (int barIndex = 0; barIndex < 8; ++barIndex) {
    const Chord& c = prog[barIndex % 4];
    const float t0 = barIndex * bar;
    for (int tone : c.tones) b.tone(t0, bar, note(tone), 0.12f, Wave::Triangle, {0.25f, 0, 0.3f});
    b.tone(t0, 2 * beat, note(c.bass), 0.35f, Wave::Sine, {0.01f, 0.6f, 0.1f});
    b.tone(t0 + 2 * beat, 2 * beat, note(c.bass), 0.3f, Wave::Sine, {0.01f, 0.6f, 0.1f});
    for (int i = 0; i < 8; ++i) {
      int k = arp[i];
      int semis = (k == 3 ? c.tones[0] + 12 : c.tones[k]) + 12;
      float amp = barIndex >= 4 ? 0.16f : 0.12f;  // the second pass is a little brighter
      b.tone(t0 + i * beat / 2, beat / 2, note(semis), amp, Wave::Sine, {0.005f, 0.15f, 0.03f});
    }
  }
}

void drivingMusic(Buffer& b) {
  Noise rng(99);
  const float beat = 60.0f / 128.0f, bar = 4 * beat;
  const Chord prog[] = {{{-12, -9, -5}, -24}, {{-16, -12, -9}, -28}, {{-9, -5, -2}, -21}, {{-14, -10, -7}, -26}};
  for (int barIndex = 0; barIndex < 8; ++barIndex) {
    const Chord& c = prog[barIndex % 4];
    const float t0 = barIndex * bar;
    for (int i = 0; i < 4; ++i) {
      const float tb = t0 + i * beat;
      b.sweep(tb, 0.18f, 140.0f, 45.0f, 0.9f, Wave::Sine, {0.001f, 0.07f, 0.03f});  // kick
      b.noise(tb + beat / 2, 0.04f, 0.35f, 6000.0f, 6000.0f, rng, {0.001f, 0.012f, 0.01f}, true);  // hat
      if (i % 2 == 1) {  // snare on two and four
        b.noise(tb, 0.15f, 2.0f, 3000.0f, 3000.0f, rng, {0.001f, 0.05f, 0.03f});
        b.tone(tb, 0.1f, 190.0f, 0.25f, Wave::Triangle, {0.001f, 0.04f, 0.02f});
      }
    }
    for (int i = 0; i < 8; ++i)
      b.tone(t0 + i * beat / 2, beat / 2, note(c.bass), 0.28f, Wave::Square, {0.003f, 0.12f, 0.02f});
    if (barIndex % 2 == 1 || barIndex >= 4) {
      const int order[] = {0, 1, 2, 1};
      for (int i = 0; i < 16; ++i) {
        int semis = c.tones[order[i % 4]] + (i >= 8 ? 24 : 12);
        b.tone(t0 + i * beat / 4, beat / 4, note(semis), 0.1f, Wave::Saw, {0.003f, 0.06f, 0.02f});
      }
    }
  }
}

// ---- held loops: the game plays these as voices whose rate and gain follow
// the car, so each one joins its end to its start without a seam.

// Makes a loop of b's length from a sound made `extra` seconds longer: the
// extra tail is crossfaded into the start, so the last sample runs on into
// the first.
void joinEnds(Buffer& b, const std::vector<float>& longer) {
  auto& out = b.samples();
  const std::size_t n = out.size();
  const std::size_t x = longer.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    float v = longer[i];
    if (i < x) {
      const float w = static_cast<float>(i) / static_cast<float>(x);
      v = longer[i] * w + longer[n + i] * (1 - w);
    }
    out[i] += v;
  }
}

// The engine at idle, 50 firings a second: each firing a short pulse of a
// few harmonics and a little noise, louder and softer from one to the next.
// Every pulse starts and ends at zero, so the loop (a whole number of
// firings) has no seam. Played faster it climbs through the revs.
void engineLoop(Buffer& b) {
  Noise rng(51);
  auto& out = b.samples();
  const float rate = static_cast<float>(b.rate());
  const float f0 = 50.0f, period = 1.0f / f0;
  float low = 0;
  float amp = 1;
  int lastCycle = -1;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const int cycle = static_cast<int>(t / period);
    if (cycle != lastCycle) {
      amp = 0.75f + 0.25f * rng.uniform(0.0f, 1.0f);
      lastCycle = cycle;
    }
    const float u = t / period - static_cast<float>(cycle);
    const float pulse = std::pow(std::sin(kPi * u), 2.0f) * std::exp(-2.2f * u);
    low += (rng.next() - low) * 0.08f;
    const float w = 2 * kPi * f0 * t;
    const float body = 0.7f * std::sin(w) + 0.5f * std::sin(2 * w) + 0.32f * std::sin(3 * w) +
                       0.18f * std::sin(4 * w) + 0.1f * std::sin(6 * w);
    // A deeper beat every second firing, the way a four-stroke engine sounds.
    const float beat = 0.35f * std::sin(w / 2);
    out[i] = amp * pulse * (body + 0.6f * low) + beat * 0.4f;
  }
}

// A tyre sliding: a bright tone that wavers, over hissing rubber.
void tyreSqueal(Buffer& b) {
  Noise rng(63);
  const float rate = static_cast<float>(b.rate());
  const std::size_t n = b.samples().size(), x = static_cast<std::size_t>(0.08f * rate);
  std::vector<float> longer(n + x);
  float lp = 0;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // Whole numbers of cycles in the loop's half second keep the tones seamless.
    const float phase = 2 * kPi * 920.0f * t + 1.6f * std::sin(2 * kPi * 6.0f * t);
    const float tone = 0.55f * std::sin(phase) + 0.2f * std::sin(2 * phase) + 0.08f * std::sin(3 * phase);
    const float white = rng.next();
    lp += (white - lp) * 0.5f;
    longer[i] = tone + 0.25f * lp;
  }
  joinEnds(b, longer);
}

// Air rushing past: low, gusting noise.
void wind(Buffer& b) {
  Noise rng(77);
  const float rate = static_cast<float>(b.rate());
  const std::size_t n = b.samples().size(), x = static_cast<std::size_t>(0.3f * rate);
  std::vector<float> longer(n + x);
  float a = 0, c = 0;
  const float seconds = static_cast<float>(n) / rate;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // Two gusts a loop.
    const float gust = 0.65f + 0.35f * std::sin(2 * kPi * 2.0f * t / seconds);
    const float white = rng.next();
    a += (white - a) * 0.06f;
    c += (a - c) * 0.25f;
    longer[i] = gust * (a - 0.5f * c) * 3.0f;
  }
  joinEnds(b, longer);
}

// The rush of the nitro: hissing flame over a low roar.
void nitroWhoosh(Buffer& b) {
  Noise rng(89);
  const float rate = static_cast<float>(b.rate());
  const std::size_t n = b.samples().size(), x = static_cast<std::size_t>(0.15f * rate);
  std::vector<float> longer(n + x);
  float lp = 0, roar = 0;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float flutter = 0.8f + 0.2f * std::sin(2 * kPi * 12.0f * t);
    const float white = rng.next();
    lp += (white - lp) * 0.35f;
    roar += (white - roar) * 0.02f;
    longer[i] = flutter * (0.6f * (white - lp) + 0.4f * lp) + 2.5f * roar;
  }
  joinEnds(b, longer);
}

// A car coming down hard: a deep thud and a rattle of the body.
void landingThump(Buffer& b) {
  Noise rng(97);
  b.sweep(0.0f, 0.4f, 120.0f, 38.0f, 1.0f, Wave::Sine, {0.002f, 0.09f, 0.05f});
  b.noise(0.0f, 0.05f, 0.8f, 2500.0f, 600.0f, rng, {0.0005f, 0.015f, 0.01f});
  for (int k = 0; k < 5; ++k)
    b.noise(0.04f + k * 0.045f, 0.03f, 0.25f / (1 + k), 3500.0f, 3500.0f, rng, {0.001f, 0.008f, 0.01f}, true);
}

struct Recipe {
  float seconds;
  bool music;
  void (*make)(Buffer&);
  bool loop = false;  // a held voice: seamless, no fades at its ends
};

const std::map<std::string, Recipe, std::less<>>& recipes() {
  static const std::map<std::string, Recipe, std::less<>> r = {
      {"3", {0.3f, false, countBeep}},
      {"2", {0.3f, false, countBeep}},
      {"1", {0.3f, false, countBeep}},
      {"Go", {0.75f, false, go}},
      {"321Go", {3.75f, false, countdown}},
      {"LetsGo", {0.7f, false, letsGo}},
      {"Coins", {0.42f, false, coins}},
      {"NOs", {1.0f, false, nitro}},
      {"GameOver", {2.15f, false, gameOver}},
      {"Clapping", {2.6f, false, clapping}},
      {"VehicleDestroy", {1.6f, false, vehicleDestroy}},
      {"VehicleBurning", {3.0f, false, vehicleBurning}},
      {"ButtonClick", {0.06f, false, buttonClick}},
      {"EngineLoop", {1.0f, false, engineLoop, true}},
      {"TyreSqueal", {0.5f, false, tyreSqueal, true}},
      {"Wind", {2.0f, false, wind, true}},
      {"NitroWhoosh", {1.0f, false, nitroWhoosh, true}},
      {"LandingThump", {0.45f, false, landingThump}},
      {"Music", {8 * 2.4f, true, menuMusic}},
      {"GamePlay", {8 * 4 * 60.0f / 128.0f, true, drivingMusic}},
  };
  return r;
}

std::vector<std::string> namesWhere(bool music) {
  std::vector<std::string> out;
  for (const auto& [name, r] : recipes())
    if (r.music == music) out.push_back(name);
  return out;
}

}  // namespace

const std::vector<std::string>& effectNames() {
  static const std::vector<std::string> n = namesWhere(false);
  return n;
}

bool isLoop(std::string_view name) {
  auto it = recipes().find(name);
  return it != recipes().end() && it->second.loop;
}

const std::vector<std::string>& musicNames() {
  static const std::vector<std::string> n = namesWhere(true);
  return n;
}

std::unique_ptr<Sound> synthesize(std::string_view name, int sampleRate) {
  auto it = recipes().find(name);
  if (it == recipes().end() || sampleRate < 8000) return nullptr;
  Buffer b(it->second.seconds, sampleRate);
  it->second.make(b);
  b.normalize(it->second.music ? kMusicPeak : kEffectPeak);
  if (!it->second.loop) b.fadeEdges(0.003f);
  auto sound = std::make_unique<Sound>();
  sound->name = std::string(name);
  sound->music = it->second.music;
  sound->loop = it->second.loop;
  sound->sampleRate = sampleRate;
  sound->samples = std::move(b.samples());
  return sound;
}

}  // namespace sl::soundgen
