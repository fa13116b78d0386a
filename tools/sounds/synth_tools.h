#pragma once
// Small building blocks for sounds made in code: oscillators, noise,
// envelopes and filters written into one mono buffer.
#include <cstdint>
#include <vector>

namespace sl::synth {

enum class Wave { Sine, Triangle, Square, Saw };

// Attack (linear rise), exponential decay (time constant, 0 = hold) and a
// linear release at the end of the note. Seconds.
struct Envelope {
  float attack = 0.005f;
  float decay = 0;
  float release = 0.02f;
  float at(float t, float length) const;
};

// Deterministic noise so every build makes the same sound.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float next();                  // -1..1
  float uniform(float lo, float hi);

 private:
  std::uint32_t state_;
};

class Buffer {
 public:
  Buffer(float seconds, int sampleRate = 44100);
  int rate() const { return rate_; }
  std::vector<float>& samples() { return s_; }

  // A note of fixed pitch. Square and saw are built from a few harmonics so
  // they stay soft.
  void tone(float start, float length, float freq, float amp, Wave wave, Envelope env = {});
  // A note whose pitch slides from f0 to f1 (exponentially).
  void sweep(float start, float length, float f0, float f1, float amp, Wave wave, Envelope env = {});
  // Noise through a one-pole low-pass whose cutoff slides from c0 to c1 Hz;
  // highPass keeps what the low-pass takes out instead.
  void noise(float start, float length, float amp, float c0, float c1, Noise& rng, Envelope env = {},
             bool highPass = false);

  // Scales so the loudest sample reaches `peak`.
  void normalize(float peak);
  // Short fades at both ends so nothing clicks.
  void fadeEdges(float seconds);

 private:
  int index(float t) const;
  std::vector<float> s_;
  int rate_;
};

// Frequency of a note, in semitones from A4 (440 Hz).
float note(int semitonesFromA4);

}  // namespace sl::synth
