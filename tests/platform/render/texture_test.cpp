/*
 * Checks how pictures get in, from a content path, raw bytes, a file or an existing GL texture,
 * and how pixels are changed on the CPU. Refused input must give an empty result and a reason in
 * the caller's error string. No GL context is needed, so these tests run without a display.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace sl {
namespace {

TEST(ContentPicturePath, OnlyPathsInsideTheContentFolderResolve) {
  // The check below compares paths as text, so the root is made canonical first. A symbolic link
  // or dot segment in the configured folder could otherwise make a good path look foreign.
  const std::filesystem::path root = std::filesystem::weakly_canonical(STUNTLINE_CONTENT_DIR);
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {"ui/heart.png", true},
      {"ui/a..b.png", true},  // dots inside a name are no parent step
      {(root / "ui/heart.png").string(), true},
      {"", false},
      {"../secret.png", false},
      {"ui/../../secret.png", false},
      {"/etc/passwd", false},
      {".", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::string full = contentPicturePath(c.path, &error);
    EXPECT_EQ(!full.empty(), c.inside) << c.path;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    if (c.inside) EXPECT_EQ(full.rfind(root.string(), 0), 0u) << c.path << " -> " << full;
    else EXPECT_FALSE(error.empty()) << c.path;
  }
}

TEST(Texture, ABadPictureReportsToTheCallerInsteadOfTheLog) {
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  // A running total rather than an empty log is compared, so messages from earlier tests don't
  // matter.
  const std::size_t before = Log::total();
  std::string error;
  EXPECT_EQ(Texture::fromBytes(junk, sizeof junk, {}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Log::total(), before);
  EXPECT_EQ(Texture::fromContent("../outside.png", {}, &error), nullptr);
  EXPECT_NE(error.find("content folder"), std::string::npos);
}

TEST(PictureDecoding, OnlyPngAndJpegOfABoundedSizeAreDecoded) {
  // A PNG header (signature, then the IHDR chunk) claiming W x H pixels.
  auto pngHeader = [](std::uint32_t w, std::uint32_t h) {
    // After the signature comes the chunk length, 13, most significant byte first: four bytes each
    // for width and height, and the five that follow them.
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers most significant byte first, so 20000 (0x4E20) goes out as 0, 0, 0x4E,
    // 0x20.
    for (std::uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    for (std::uint8_t x : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(x);
    return b;
  };
  using namespace std::literals;
  // Taking a string_view made from an sv literal keeps the embedded zero bytes; a plain C string
  // would end at the first one.
  auto bytes = [](std::string_view s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  struct Case { const char* what; std::vector<std::uint8_t> data; const char* mentions; };
  const Case cases[] = {
      {"PNM of 13 bytes claiming 135413 x 2181", bytes("P5135413 2181\x80"sv), "not a PNG or JPEG"},
      {"PNM with no rows", bytes("P5\n3\0\x11\n255\n\0"sv), "not a PNG or JPEG"},
      {"BMP", bytes("BM\x46\0\0\0\0\0\0\0\x36\0\0\0"sv), "not a PNG or JPEG"},
      {"PNG claiming 20000 x 10", pngHeader(20000, 10), "more than a picture may have"},
      {"PNG claiming 9000 x 9000", pngHeader(9000, 9000), "more than a picture may have"},
      {"PNG header, no data", pngHeader(4, 4), "Could not decode"},
      {"nothing", {}, "no data"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(decodeImage(c.data.data(), c.data.size(), &error).empty()) << c.what;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
  }
  // A real picture still decodes, from memory and from a file.
  Image img(3, 2);
  // The corner farthest from the origin is set, so swapped or flipped rows and columns would show
  // up.
  img.setPixel(2, 1, {10, 20, 30, 255});
  const auto file = std::filesystem::temp_directory_path() / ("sl-picture-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(writePng(img, file.string()));
  const Image back = decodeImageFile(file.string());
  // Removed before the assertions, so a failure leaves no file behind, and the same path then
  // serves as the missing file below.
  std::filesystem::remove(file);
  ASSERT_EQ(back.width, 3);
  EXPECT_EQ(back.pixel(2, 1), (Pixel{10, 20, 30, 255}));
  std::string error;
  EXPECT_TRUE(decodeImageFile(file.string(), &error).empty());
  EXPECT_NE(error.find("Could not read"), std::string::npos) << error;
}

TEST(Texture, PixelsChangeOnTheCpuWithoutAContext) {
  Texture t(3, 2);
  EXPECT_EQ(t.id(), 0u) << "no live context: nothing is uploaded";
  t.fill({0, 1, 0, 1});
  t.setPixel(2, 1, {1, 0, 0, 1});
  t.setPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
  EXPECT_EQ(t.pixels().pixel(0, 0), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(t.pixels().pixel(2, 1), (Pixel{255, 0, 0, 255}));
  // The fill made every inside pixel opaque, so alpha 0 can't come from a clamped neighbour.
  EXPECT_EQ(t.getPixel(9, 9).a, 0.0f);
}

TEST(Texture, AWrappedGlTextureIsShownButNeverChanged) {
  auto owner = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owner;
  auto t = Texture::wrapGl(42, 64, 32, owner);
  // From here the wrap holds the only strong reference, and the weak pointer just watches it.
  owner.reset();
  EXPECT_FALSE(watch.expired()) << "the wrap keeps its owner alive";
  EXPECT_TRUE(t->foreign());
  EXPECT_EQ(t->id(), 42u);
  EXPECT_EQ(t->width(), 64);
  EXPECT_EQ(t->height(), 32);
  t->setPixel(0, 0, {1, 0, 0, 1});
  t->apply();
  // Had the 2 x 2 image been accepted, the width below would no longer be 64.
  t->upload(Image(2, 2));
  EXPECT_EQ(t->id(), 42u);
  EXPECT_EQ(t->width(), 64);
  t.reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace sl
