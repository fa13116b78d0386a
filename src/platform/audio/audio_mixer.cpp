/*
 * Sums the playing clips into one mono buffer and copies it to each output channel. play() adds a
 * voice, the stop calls only mark voices as fading, and mix() advances, fades and removes them, so
 * a stopped sound stays in the list until a later mix(). The mutex guards the voice list; the
 * scratch buffer is used by mix() alone.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
constexpr float kFadeSeconds = 0.01f;
// std::clamp would let NaN through, so non-finite volumes become silence.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioMixer::AudioMixer(int sampleRate, int channels)
    : rate_(std::max(1, sampleRate)),
      channels_(std::max(1, channels)),
      fadeStep_(1.0f / (kFadeSeconds * std::max(1, sampleRate))) {
  voices_.reserve(kMaxVoices + 1);
}

void AudioMixer::play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
  Voice v;
  // Source samples per output frame: a 22050 Hz clip in a 44100 Hz mix steps 0.5. Computed before
  // the move below empties clip.
  v.step = static_cast<double>(clip->sampleRate) / rate_;
  v.clip = std::move(clip);
  v.volume = clampVolume(volume);
  v.loop = loop;
  v.channel = channel;
  std::lock_guard lock(mutex_);
  // Runs before the new voice is added, or the new music would fade too.
  if (channel == SoundChannel::Music) fadeOutLocked(SoundChannel::Music);
  if (voices_.size() >= kMaxVoices) {
    auto oldest = std::find_if(voices_.begin(), voices_.end(),
                               [](const Voice& x) { return x.channel == SoundChannel::Effect; });
    voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
  }
  voices_.push_back(std::move(v));
}

void AudioMixer::fadeOutLocked(SoundChannel channel) {
  for (Voice& v : voices_)
    if (v.channel == channel) v.fading = true;
}

void AudioMixer::stop(SoundChannel channel) {
  std::lock_guard lock(mutex_);
  fadeOutLocked(channel);
}

void AudioMixer::stopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) v.fading = true;
}

void AudioMixer::setMasterVolume(float v) { master_.store(clampVolume(v)); }

std::size_t AudioMixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void AudioMixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  scratch_.assign(frames, 0.0f);
  const float master = master_.load();
  {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
      const std::vector<float>& s = v.clip->samples;
      const double n = static_cast<double>(s.size());
      for (int i = 0; i < frames; ++i) {
        if (v.pos >= n) {
          if (!v.loop) break;
          // A clip shorter than one step wraps more than once per frame.
          v.pos = std::fmod(v.pos, n);
        }
        if (v.fading) {
          v.gain -= fadeStep_;
          if (v.gain <= 0) {
            v.gain = 0;
            break;
          }
        }
        const std::size_t k = static_cast<std::size_t>(v.pos);
        const float frac = static_cast<float>(v.pos - k);
        const float a = s[k];
        // Past the last sample, a loop blends into its start and a one-shot into silence. At pos
        // 2.25, a = 0.4 and b = 0.8 give 0.5.
        const float b = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.0f);
        scratch_[i] += (a + (b - a) * frac) * v.volume * v.gain;
        v.pos += v.step;
      }
    }
    // Keeps the remaining voices in order, which play() relies on to find the oldest.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                   return v.gain <= 0 || (!v.loop && v.pos >= static_cast<double>(v.clip->samples.size()));
                                 }),
                  voices_.end());
  }
  for (int i = 0; i < frames; ++i) {
    // The sum is clamped, not each voice: at full master, two samples of 0.8 make 1.6 and come out
    // as 1.
    const float x = std::clamp(scratch_[i] * master, -1.0f, 1.0f);
    for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = x;
  }
}

}  // namespace sl
