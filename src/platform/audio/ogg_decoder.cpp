/*
 * Turns Ogg Vorbis bytes in memory into sound clips: decoded to samples, kept encoded for
 * streaming, or kept encoded for a later decode. Each way in counts the file, has pagesIntact
 * check the raw pages, then opens a Reader, which checks layout, stream count and length through
 * the memory callbacks. Only decodeOggVorbis goes on to read samples; the other two hand the
 * encoded bytes to the clip. The first failure fills `error` and gives nullptr.
 */
#include "platform/audio/ogg_decoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace sl {

namespace {

// Counts attempts, failed ones included; atomic because decodeSoundFiles calls in from several
// threads. A deferred effect counts once when opened and again when pcm() decodes it.
std::atomic<std::uint64_t> g_filesRead{0};

// libvorbisfile reads through these callbacks from a buffer in memory.
struct MemoryFile {
  const std::vector<std::uint8_t>* data;
  std::size_t pos = 0;
};

// Hands out whole items only, as fread does: with 10 bytes left, size 4 and count 5, n is min(5,
// 2) = 2, so 8 bytes are copied and pos moves by 8.
std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t left = f->data->size() - f->pos;
  const std::size_t n = std::min(count, left / size);
  std::memcpy(out, f->data->data() + f->pos, n * size);
  f->pos += n * size;
  return n;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  const auto size = static_cast<ogg_int64_t>(f->data->size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(f->pos);
  else if (whence == SEEK_END) to += size;
  // A refused seek leaves pos alone. The end itself is allowed, but nothing past it, which keeps
  // the unsigned subtraction in readMemory from wrapping.
  if (to < 0 || to > size) return -1;
  f->pos = static_cast<std::size_t>(to);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

// Walks every Ogg page and checks its checksum, so a damaged stream is found
// before it plays; nothing is decoded.
bool pagesIntact(const std::vector<std::uint8_t>& data, std::string& error) {
  if (data.empty()) {
    error = "an empty file, not an Ogg Vorbis file";
    return false;
  }
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(data.size()));
  bool ok = buffer != nullptr;
  if (ok) {
    std::memcpy(buffer, data.data(), data.size());
    ogg_sync_wrote(&sync, static_cast<long>(data.size()));
    ogg_page page;
    long n = 0;
    bool ended = false;
    int pages = 0;
    // ogg_sync_pageseek returns a page's length, 0 when it needs more bytes, or a negative count
    // of bytes skipped. All the data is already in the buffer, so 0 ends the walk, and a skip
    // means the bytes are not valid pages back to back.
    while ((n = ogg_sync_pageseek(&sync, &page)) != 0) {
      if (n < 0) {
        ok = false;
        error = pages == 0 ? "not an Ogg Vorbis file" : "damaged Ogg data (a page fails its checksum)";
        break;
      }
      ++pages;
      // Overwritten at each page, so after the loop it tells whether the last page closes its
      // stream.
      ended = ogg_page_eos(&page) != 0;
    }
    if (ok && pages == 0) {
      ok = false;
      error = "not an Ogg Vorbis file";
    }
    // Bytes left over that make no whole page, or no last page: cut short.
    if (ok && (sync.fill - sync.returned > 0 || !ended)) {
      ok = false;
      error = "the Ogg data stops before the end of its stream (the file is cut short)";
    }
  } else {
    error = "no memory to check the file";
  }
  ogg_sync_clear(&sync);
  return ok;
}

const char* openError(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EVERSION: return "a Vorbis version this decoder does not read";
    case OV_EBADHEADER: return "a broken Vorbis header";
    case OV_EREAD: return "the file could not be read";
    default: return "not a readable Ogg Vorbis file";
  }
}

// An opened stream, closed in one place.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& data) : file_{&data} {}
  ~Reader() {
    if (open_) ov_clear(&vf_);
  }
  bool open(std::string& error) {
    // No close callback, since the bytes belong to the caller. vf_ keeps the address of file_, so
    // a Reader must stay where it is once open.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    const int r = ov_open_callbacks(&file_, &vf_, nullptr, 0, callbacks);
    if (r != 0) {
      error = openError(r);
      return false;
    }
    // Set before the checks below, so that the destructor still clears vf_ when one of them
    // refuses the stream.
    open_ = true;
    const vorbis_info* info = ov_info(&vf_, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 8000 || info->rate > 192000) {
      error = "a Vorbis stream of an unsupported layout (mono or stereo, 8 to 192 kHz)";
      return false;
    }
    rate_ = static_cast<int>(info->rate);
    channels_ = info->channels;
    // Chained streams may differ in rate or channel count, and a clip holds just one of each.
    if (ov_streams(&vf_) != 1) {
      error = "more than one Vorbis stream in one file";
      return false;
    }
    frames_ = ov_pcm_total(&vf_, -1);
    if (frames_ <= 0) {
      error = "an Ogg Vorbis file with no samples";
      return false;
    }
    return true;
  }
  OggVorbis_File* vf() { return &vf_; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  std::int64_t frames() const { return frames_; }

 private:
  MemoryFile file_;
  OggVorbis_File vf_{};
  bool open_ = false;
  int rate_ = 0, channels_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace

std::uint64_t oggVorbisFilesRead() { return g_filesRead.load(); }

std::shared_ptr<SoundClip> decodeOggVorbis(const std::vector<std::uint8_t>& file, const std::string& name,
                                           std::string& error) {
  ++g_filesRead;
  if (!pagesIntact(file, error)) return nullptr;
  Reader r(file);
  if (!r.open(error)) return nullptr;
  auto clip = std::make_shared<SoundClip>();
  clip->name = name;
  clip->sampleRate = r.rate();
  clip->channels = r.channels();
  clip->samples.resize(static_cast<std::size_t>(r.frames()) * r.channels());
  std::size_t frame = 0;
  const std::size_t total = static_cast<std::size_t>(r.frames());
  while (frame < total) {
    float** pcm = nullptr;
    int section = 0;
    // Asks for no more than the frames still missing, so the writes stay inside samples: with 5000
    // in total and 4096 read, it asks for 904. The call may return fewer, hence the loop.
    const long n = ov_read_float(r.vf(), &pcm, static_cast<int>(std::min<std::size_t>(total - frame, 4096)), &section);
    if (n == 0) break;
    if (n < 0) {
      error = n == OV_HOLE ? "a gap in the Vorbis data (the file is damaged)" : "damaged Vorbis data";
      return nullptr;
    }
    // pcm holds one array per channel and the clip interleaves them: in stereo, frame 10 of
    // channel 1 lands at 10 * 2 + 1 = 21. Decoded Vorbis can overshoot full scale, hence the
    // clamp.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < r.channels(); ++c)
        clip->samples[(frame + i) * r.channels() + c] = std::clamp(pcm[c][i], -1.0f, 1.0f);
    frame += static_cast<std::size_t>(n);
  }
  if (frame != total) {
    error = "the Vorbis data ends before its stated length (the file is cut short)";
    return nullptr;
  }
  return clip;
}

std::shared_ptr<SoundClip> openOggVorbisStream(std::shared_ptr<const std::vector<std::uint8_t>> file,
                                               const std::string& name, std::string& error) {
  ++g_filesRead;
  if (!file) {
    error = "no data";
    return nullptr;
  }
  if (!pagesIntact(*file, error)) return nullptr;
  Reader r(*file);
  if (!r.open(error)) return nullptr;
  auto clip = std::make_shared<SoundClip>();
  clip->name = name;
  clip->sampleRate = r.rate();
  clip->channels = r.channels();
  clip->encoded = std::move(file);
  clip->streamFrames = r.frames();
  return clip;
}

std::shared_ptr<SoundClip> openOggVorbisEffect(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               const std::string& name, const std::string& file,
                                               std::string& error) {
  auto clip = openOggVorbisStream(std::move(bytes), name, error);
  if (!clip) return nullptr;
  auto deferred = std::make_shared<DeferredSamples>();
  deferred->encoded = std::move(clip->encoded);
  deferred->file = file;
  deferred->frames = clip->streamFrames;
  // With encoded moved out above, the clip no longer counts as streamed, and frames() answers from
  // deferred->frames.
  clip->streamFrames = 0;
  clip->deferred = std::move(deferred);
  return clip;
}

}  // namespace sl
