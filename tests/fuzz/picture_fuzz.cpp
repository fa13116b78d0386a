// Fuzz target: picture decoding from bytes, as a download brings them. A
// picture decodes to width × height RGBA pixels or to an empty image with a
// reason; it never crashes or reads past the bytes.
#include <cstdint>
#include <string>

#include "platform/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const sl::Image img = sl::decodeImage(data, size, &error);
  if (img.empty() ? error.empty() : img.rgba.size() != static_cast<std::size_t>(img.width) * img.height * 4)
    __builtin_trap();
  return 0;
}
