#include "platform/render/image.h"

#include <climits>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/log.h"

namespace sl {

Pixel Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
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

static Image fromStb(unsigned char* data, int w, int h, const std::string& what, std::string* error) {
  if (!data) {
    const char* why = stbi_failure_reason();
    report("Could not decode the picture " + what + ": " + (why ? why : "unknown format"), error);
    return {};
  }
  Image img(w, h);
  std::copy(data, data + static_cast<std::size_t>(w) * h * 4, img.rgba.begin());
  stbi_image_free(data);
  return img;
}

Image decodeImageFile(const std::string& path, std::string* error) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  return fromStb(data, w, h, path, error);
}

Image decodeImage(const std::uint8_t* bytes, std::size_t size, std::string* error) {
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
    report("Could not decode the picture from bytes: no data", error);
    return {};
  }
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  return fromStb(data, w, h, "from bytes", error);
}

}  // namespace sl
