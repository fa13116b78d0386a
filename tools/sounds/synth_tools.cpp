/*
 * Mixes tones, pitch slides and filtered noise into one sample buffer. Each call adds to what is
 * already there, so notes may overlap, and whatever runs past the buffer's end is cut off. An
 * envelope shapes every note, and the overall level is set afterwards by scaling the finished
 * buffer to a chosen peak.
 */
#include "synth_tools.h"

#include <algorithm>
#include <cmath>

namespace sl::synth {

namespace {
constexpr float kTwoPi = 6.28318530718f;

float waveAt(Wave w, float phase) {  // phase in cycles
  const float x = kTwoPi * phase;
  switch (w) {
    case Wave::Sine: return std::sin(x);
    case Wave::Triangle: {
      float p = phase - std::floor(phase);
      return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    }
    case Wave::Square:
      return (std::sin(x) + std::sin(3 * x) / 3 + std::sin(5 * x) / 5 + std::sin(7 * x) / 7) * 0.9f;
    case Wave::Saw:
      return (std::sin(x) - std::sin(2 * x) / 2 + std::sin(3 * x) / 3 - std::sin(4 * x) / 4 +
              std::sin(5 * x) / 5) * 0.6f;
  }
  return 0;
}
}  // namespace

float Envelope::at(float t, float length) const {
  if (t < 0 || t > length) return 0;
  float a = attack > 0 && t < attack ? t / attack : 1.0f;
  // The stages multiply: with attack 0.01 and decay 0.3, the level at t = 0.31 is exp(-1), about
  // 0.37, before any release.
  if (decay > 0 && t > attack) a *= std::exp(-(t - attack) / decay);
  if (release > 0 && t > length - release) a *= std::max(0.0f, (length - t) / release);
  return a;
}

float Noise::next() {
  // Xorshift: a zero state would stay zero for good, which is why the constructor swaps a seed of
  // 0 for 1.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Noise::uniform(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

Buffer::Buffer(float seconds, int sampleRate)
    : s_(static_cast<std::size_t>(std::max(0.0f, seconds) * sampleRate)), rate_(sampleRate) {}

int Buffer::index(float t) const { return static_cast<int>(std::lround(t * rate_)); }

void Buffer::tone(float start, float length, float freq, float amp, Wave wave, Envelope env) {
  sweep(start, length, freq, freq, amp, wave, env);
}

void Buffer::sweep(float start, float length, float f0, float f1, float amp, Wave wave, Envelope env) {
  const int i0 = std::max(0, index(start));
  const int i1 = std::min(static_cast<int>(s_.size()), index(start + length));
  // Phase is summed sample by sample, not computed as f * t, so a sliding pitch bends the wave
  // without jumps.
  double phase = 0;
  for (int i = i0; i < i1; ++i) {
    float t = static_cast<float>(i - i0) / rate_;
    // Equal times give equal pitch ratios: from 110 to 440 Hz the halfway point is 220, not 275.
    float f = f0 == f1 ? f0 : f0 * std::pow(f1 / f0, t / length);
    s_[i] += amp * env.at(t, length) * waveAt(wave, static_cast<float>(phase));
    phase += f / rate_;
    if (phase > 1e6) phase -= std::floor(phase);
  }
}

void Buffer::noise(float start, float length, float amp, float c0, float c1, Noise& rng, Envelope env,
                   bool highPass) {
  const int i0 = std::max(0, index(start));
  const int i1 = std::min(static_cast<int>(s_.size()), index(start + length));
  float low = 0;
  for (int i = i0; i < i1; ++i) {
    float t = static_cast<float>(i - i0) / rate_;
    float cutoff = c0 + (c1 - c0) * (t / length);
    // Worked out again for each sample because the cutoff may slide; a higher cutoff brings k
    // nearer 1, so low follows the noise more closely.
    float k = 1.0f - std::exp(-kTwoPi * cutoff / rate_);
    float n = rng.next();
    low += k * (n - low);
    s_[i] += amp * env.at(t, length) * (highPass ? n - low : low);
  }
}

void Buffer::normalize(float peak) {
  float m = 0;
  for (float v : s_) m = std::max(m, std::fabs(v));
  // A silent buffer is left alone, since there is no peak to divide by.
  if (m <= 1e-9f) return;
  const float k = peak / m;
  for (float& v : s_) v *= k;
}

void Buffer::fadeEdges(float seconds) {
  // Capped at half the buffer so the two fades never overlap; 0.003 s at 44100 Hz gives 132
  // samples.
  const int n = std::min(static_cast<int>(s_.size()) / 2, index(seconds));
  for (int i = 0; i < n; ++i) {
    float g = static_cast<float>(i) / n;
    s_[i] *= g;
    s_[s_.size() - 1 - i] *= g;
  }
}

float note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

}  // namespace sl::synth
