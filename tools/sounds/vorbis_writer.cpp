/*
 * Encodes mono float samples into a complete Ogg Vorbis stream held in memory. Samples go in by
 * chunks; the analysis cuts them into blocks, blocks become packets, and packets are gathered into
 * pages whose bytes are appended to the result. Three header packets go ahead of the audio. An
 * empty result means the encoder refused the settings, and the error string then says why.
 */
#include "vorbis_writer.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

namespace sl::soundgen {

namespace {

// The page only points into memory that the stream owns and reuses, so its bytes are copied out
// before the next page is made.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// The encoder's state, released in one place whatever happens.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // Each flag is set once its init calls have run, so an early return clears only what was set up.
  bool dspUp = false;
  bool streamUp = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (streamUp) ogg_stream_clear(&stream);
    if (dspUp) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

}  // namespace

std::vector<std::uint8_t> encodeVorbis(const std::vector<float>& mono, int sampleRate, const VorbisSettings& settings,
                                       std::string& error) {
  std::vector<std::uint8_t> out;
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, settings.quality) != 0) {
    error = "the Vorbis encoder does not take " + std::to_string(sampleRate) + " Hz at quality " +
            std::to_string(settings.quality);
    return {};
  }
  vorbis_comment_add_tag(&e.comment, "ENCODER", "stuntline sound generator");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  e.dspUp = true;
  ogg_stream_init(&e.stream, settings.serial);
  e.streamUp = true;

  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&e.stream, &header);
  ogg_stream_packetin(&e.stream, &commentPacket);
  ogg_stream_packetin(&e.stream, &codebooks);
  ogg_page page;
  // The headers end on a page of their own, as decoders expect.
  while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);

  constexpr std::size_t kChunk = 4096;
  std::size_t done = 0;
  bool ended = false;
  while (!ended) {
    // For 10000 samples the rounds take 4096, 4096, 1808 and then 0. Since done never passes the
    // size, the subtraction cannot wrap.
    const std::size_t n = std::min(kChunk, mono.size() - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
      std::copy(mono.begin() + done, mono.begin() + done + n, buffer[0]);
      done += n;
    }
    // A write of 0 samples marks the end of the stream.
    vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
      // No packet is asked for here, as packets come out of the bitrate calls that follow.
      vorbis_analysis(&e.block, nullptr);
      vorbis_bitrate_addblock(&e.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
        ogg_stream_packetin(&e.stream, &packet);
        while (ogg_stream_pageout(&e.stream, &page) != 0) {
          append(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // Pageout holds packets back until there is enough for a page, so the last round flushes any
    // still waiting.
    if (n == 0) {
      while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);
      ended = true;
    }
  }
  return out;
}

}  // namespace sl::soundgen
