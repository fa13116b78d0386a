#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace sl {
namespace {

TEST(ContentPicturePath, OnlyPathsInsideTheContentFolderResolve) {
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
    if (c.inside) EXPECT_EQ(full.rfind(root.string(), 0), 0u) << c.path << " -> " << full;
    else EXPECT_FALSE(error.empty()) << c.path;
  }
}

TEST(Texture, ABadPictureReportsToTheCallerInsteadOfTheLog) {
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  const std::size_t before = Log::total();
  std::string error;
  EXPECT_EQ(Texture::fromBytes(junk, sizeof junk, {}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Log::total(), before);
  EXPECT_EQ(Texture::fromContent("../outside.png", {}, &error), nullptr);
  EXPECT_NE(error.find("content folder"), std::string::npos);
}

TEST(Texture, PixelsChangeOnTheCpuWithoutAContext) {
  Texture t(3, 2);
  EXPECT_EQ(t.id(), 0u) << "no live context: nothing is uploaded";
  t.fill({0, 1, 0, 1});
  t.setPixel(2, 1, {1, 0, 0, 1});
  t.setPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
  EXPECT_EQ(t.pixels().pixel(0, 0), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(t.pixels().pixel(2, 1), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(t.getPixel(9, 9).a, 0.0f);
}

TEST(Texture, AWrappedGlTextureIsShownButNeverChanged) {
  auto owner = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owner;
  auto t = Texture::wrapGl(42, 64, 32, owner);
  owner.reset();
  EXPECT_FALSE(watch.expired()) << "the wrap keeps its owner alive";
  EXPECT_TRUE(t->foreign());
  EXPECT_EQ(t->id(), 42u);
  EXPECT_EQ(t->width(), 64);
  EXPECT_EQ(t->height(), 32);
  t->setPixel(0, 0, {1, 0, 0, 1});
  t->apply();
  t->upload(Image(2, 2));
  EXPECT_EQ(t->id(), 42u);
  EXPECT_EQ(t->width(), 64);
  t.reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace sl
