#include "platform/audio/sound_clip.h"

#include "platform/audio/ogg_decoder.h"
#include "platform/core/log.h"

namespace sl {

const std::vector<float>& SoundClip::pcm() const {
  if (!deferred) return samples;
  DeferredSamples& d = *deferred;
  std::call_once(d.once, [&] {
    // The headers were read at load; only the audio past them can fail here.
    std::string error;
    auto decoded = d.encoded ? decodeOggVorbis(*d.encoded, name, error) : nullptr;
    if (decoded) {
      d.samples = std::move(decoded->samples);
    } else {
      Log::error("sound file '" + d.file + "' (" + name + "): " + (error.empty() ? "no data" : error) +
                 "; it sounds as silence");
    }
    d.encoded.reset();  // decoded or not, the file is no longer needed
    d.done.store(true, std::memory_order_release);
  });
  return d.samples;
}

}  // namespace sl
