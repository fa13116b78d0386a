/*
 * Decodes PNG and JPEG pictures to RGBA8 and encodes them as PNG through the stb libraries. The
 * file and memory decoders both go through decode(), which checks the size, the format and the
 * claimed dimensions before any pixels are unpacked. fromStb() then copies the result into an
 * Image and frees the library's buffer. Decoding failures go through report() and come back as an
 * empty Image.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/log.h"

namespace sl {

Pixel Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Four bytes a pixel, row by row: in a picture 10 wide, (3, 2) starts at (2 * 10 + 3) * 4 = 92.
  // The cast comes first so that the product is not worked out in int.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* d = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  d[0] = p.r;
  d[1] = p.g;
  d[2] = p.b;
  d[3] = p.a;
}

bool writePng(const Image& image, const std::string& path) {
  if (image.empty()) {
    Log::error("Screenshot not written, the picture is empty: " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::error("Could not write the picture " + path);
    return false;
  }
  return true;
}

// The library hands over the file through a callback, which may run more than once, so each piece
// is appended to `out`.
std::vector<std::uint8_t> encodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  if (image.empty()) return out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

static void report(const std::string& message, std::string* error) {
  if (error) *error = message;
  else Log::error(message);
}

// Takes ownership of `data`: once it is not null, each way out frees it. It must hold four
// channels a pixel, as decode() asks for.
static Image fromStb(unsigned char* data, int w, int h, const std::string& what, std::string* error) {
  if (!data) {
    const char* why = stbi_failure_reason();
    report("Could not decode the picture " + what + ": " + (why ? why : "unknown format"), error);
    return {};
  }
  if (w <= 0 || h <= 0) {
    // A header of no rows or columns decodes to a buffer with no pixels in it.
    stbi_image_free(data);
    report("Could not decode the picture " + what + ": it has no pixels (" + std::to_string(w) + " x " +
               std::to_string(h) + ")",
           error);
    return {};
  }
  Image img(w, h);
  std::copy(data, data + static_cast<std::size_t>(w) * h * 4, img.rgba.begin());
  stbi_image_free(data);
  return img;
}

// Pictures come as PNG or JPEG (the content's files and the studio's
// downloads). The decoding library reads more formats, but those readers are
// not needed and one of them (16-bit PNM) reads past a short buffer, so any
// other format is refused by its first bytes.
static bool knownFormat(const std::uint8_t* bytes, std::size_t size) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr std::uint8_t kJpeg[3] = {0xff, 0xd8, 0xff};
  // The length is tested first, so that input shorter than a signature is never read past its end.
  return (size >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, bytes)) ||
         (size >= sizeof kJpeg && std::equal(kJpeg, kJpeg + sizeof kJpeg, bytes));
}

static Image decode(const std::uint8_t* bytes, std::size_t size, const std::string& what, std::string* error) {
  // The library takes the length as an int, hence the upper limit.
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
    report("Could not decode the picture " + what + ": no data", error);
    return {};
  }
  if (!knownFormat(bytes, size)) {
    report("Could not decode the picture " + what + ": not a PNG or JPEG picture", error);
    return {};
  }
  int w = 0, h = 0, n = 0;
  // Reads only the header. Both limits are needed: 16384 x 8192 passes the side limit but has
  // twice the pixels allowed. A header that cannot be read falls through, and the load below
  // reports the reason.
  if (stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n) &&
      (w > kMaxPictureSide || h > kMaxPictureSide || static_cast<long long>(w) * h > kMaxPicturePixels)) {
    report("Could not decode the picture " + what + ": " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels is more than a picture may have",
           error);
    return {};
  }
  // The final 4 asks for RGBA whatever the file holds; n still receives the file's own channel
  // count.
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  return fromStb(data, w, h, what, error);
}

Image decodeImageFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report("Could not read the picture " + path, error);
    return {};
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), path, error);
}

Image decodeImage(const std::uint8_t* bytes, std::size_t size, std::string* error) {
  return decode(bytes, size, "from bytes", error);
}

}  // namespace sl
