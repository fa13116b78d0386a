/*
 * Renders small scenes offscreen and judges the result by reading single pixels, draw statistics
 * and component state. The fixture puts a headless RenderSystem of 160 x 120 into an Engine; a
 * test describes its scene as JSON, loads it, and calls shot() for each picture it needs. Pixel
 * rows count down from the top, and worldToScreen uses the same coordinates, so tests can find the
 * pixel of a world point. The quality level is global state, so the fixture sets it before and
 * after each test. Lit scenes are compared with tolerances or with another pixel, and exact
 * colours are kept for flat clears and quads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/context.h"
#include "platform/render/gl.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/quality.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/render/text3d.h"

namespace sl {
namespace {

// Draws a 1 x 1 texture of half-opaque black over the screen in the drawing pass.
struct HalfFade : Behaviour {
  // Made in the first onDraw and kept, so later frames draw the same texture again.
  TexturePtr tex;
  void onDraw() override {
    RenderSystem* rs = RenderSystem::current();
    if (!tex) {
      tex = std::make_shared<Texture>(1, 1);
      tex->setPixel(0, 0, {0, 0, 0, 0.5f});
      tex->apply();
    }
    rs->drawScreenTexture(tex.get(), 0, 0, static_cast<float>(rs->width()), static_cast<float>(rs->height()));
  }
};

class RenderScene : public ::testing::Test {
 protected:
  // The component types must be registered before a scene naming them is loaded. The level is set
  // here as well as in TearDown because it is shared by the whole process, and the pixel checks
  // depend on it.
  void SetUp() override {
    registerRenderTypes();
    TypeRegistry::global().add<HalfFade>("HalfFade");
    QualityLevels::global().set(2);
    system = RenderSystem::headless(160, 120);
    ASSERT_TRUE(system && system->renderer()) << "no offscreen rendering";
    system->setKeepFrames(true);
    engine.addSystem(system.get());
    engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Test"]})"));
  }
  // The engine was given a plain pointer to the system, so the system is taken out of it before
  // being destroyed.
  void TearDown() override {
    engine.removeSystem(system.get());
    system.reset();
    QualityLevels::global().set(2);
  }
  // Takes the JSON array of objects as text and wraps it as the scene "Test", the one name in the
  // index above. A failed assertion in here returns from this helper but does not end the calling
  // test.
  void load(const char* objects) {
    engine.content().put("scenes/Test", Json::parse(std::string(R"({"objects": )") + objects + "}"));
    ASSERT_TRUE(engine.loadSceneNow("Test"));
  }
  // Renders one frame and returns it.
  Image shot() {
    // A headless system renders only when a picture is asked for, so a screenshot is requested
    // just to get the frame drawn. The file is thrown away and the pixels come from lastFrame().
    // The callback writes to a local, so it has to run within the single frame below.
    auto path = std::filesystem::temp_directory_path() / "sl_render_system_shot.png";
    bool ok = false;
    system->requestScreenshot(path.string(), [&](bool r) { ok = r; });
    engine.runFrames(1);
    EXPECT_TRUE(ok);
    std::filesystem::remove(path);
    return system->lastFrame();
  }
  Engine engine;
  std::unique_ptr<RenderSystem> system;
};

// Light changes how bright a surface comes out, so these ask which channel dominates and do not
// compare exact colours.
bool isRed(Pixel p) { return p.r > 120 && p.g < 60 && p.b < 60; }
bool isGreen(Pixel p) { return p.g > 120 && p.r < 60 && p.b < 60; }

// The camera is level with the box and looks along +z, so the box covers the screen's middle,
// pixel (80, 60). The twin has the same colour but stands far to the side, out of that pixel.
constexpr const char* kStreet = R"([
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 2, -10]},
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "Light"}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [400, 0, 400],
                                     "texture": "textures/checker.png", "textureScale": [0.25, 0.25]}]},
  {"name": "Box", "transform": {"position": [0, 2, 0]},
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 2, 2], "color": [0.9, 0.05, 0.05]}]},
  {"name": "Twin", "transform": {"position": [30, 2, 30]},
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 2, 2], "color": [0.9, 0.05, 0.05]}]}
])";

TEST_F(RenderScene, SceneFromDataShowsSkyGroundAndTheRedBox) {
  load(kStreet);
  Image img = shot();
  ASSERT_EQ(img.width, 160);
  EXPECT_TRUE(isRed(img.pixel(80, 60)));
  Pixel sky = img.pixel(80, 2);
  EXPECT_GT(sky.b, sky.r);
  Pixel ground = img.pixel(80, 117);
  EXPECT_GT(ground.g, ground.b);
  EXPECT_EQ(system->camerasDrawn(), 1);
}

TEST_F(RenderScene, HeadlessFramesAreDrawnOnlyForScreenshots) {
  load(kStreet);
  engine.runFrames(3);
  // The three frames before this had no screenshot pending, so nothing was rendered or kept.
  EXPECT_TRUE(system->lastFrame().empty());
  EXPECT_FALSE(shot().empty());
  system->requestScreenshot("/nonexistent-dir/shot.png", [](bool ok) { EXPECT_FALSE(ok); });
  engine.runFrames(1);
}

TEST_F(RenderScene, OwnMaterialColourAndDisabledRenderers) {
  load(kStreet);
  auto* box = engine.find("Box")->getComponent<MeshRenderer>();
  auto* twin = engine.find("Twin")->getComponent<MeshRenderer>();
  EXPECT_EQ(box->materialColor(), (Color{0.9f, 0.05f, 0.05f, 1}));
  box->setMaterialColor({0.05f, 0.9f, 0.05f, 1});
  EXPECT_EQ(twin->materialColor(), (Color{0.9f, 0.05f, 0.05f, 1})) << "each renderer has its own material";
  EXPECT_TRUE(isGreen(shot().pixel(80, 60)));
  // With the box off, the middle must show neither its new colour nor its old one; testing for
  // both rules out a fallback to the colour from the scene data.
  box->setEnabled(false);
  EXPECT_FALSE(isGreen(shot().pixel(80, 60)));
  EXPECT_FALSE(isRed(shot().pixel(80, 60)));
}

TEST_F(RenderScene, CamerasDrawByDepthAndOnlyWhenEnabled) {
  load(R"([
    {"name": "Back", "components": [{"type": "Camera", "depth": 0, "clearMode": 1, "clearColor": [0, 0, 1]}]},
    {"name": "Inset", "components": [{"type": "Camera", "depth": 1, "clearMode": 1, "clearColor": [0, 1, 0],
                                      "viewportPosition": [0.5, 0], "viewportSize": [0.5, 1]}]}])");
  // The inset covers the right half, columns 80 to 159: column 140 lies in it, and column 20 shows
  // the camera below.
  Image a = shot();
  EXPECT_EQ(a.pixel(20, 60), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(a.pixel(140, 60), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(system->camerasDrawn(), 2);
  // The inset drawn first is covered by the full-screen camera, which
  // clears all of it: it is not drawn at all.
  auto* inset = engine.find("Inset")->getComponent<Camera>();
  auto* back = engine.find("Back")->getComponent<Camera>();
  inset->depth = -1;
  EXPECT_EQ(shot().pixel(140, 60), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(system->camerasDrawn(), 1);
  // Over a camera it does not clear (depth only), or only partly covers,
  // the one below is drawn and shows.
  back->clearMode = 2;
  EXPECT_EQ(shot().pixel(140, 60), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(system->camerasDrawn(), 2);
  back->clearMode = 1;
  // 0.9 of 160 columns is 144, so the upper camera leaves columns 144 to 159 free. The inset still
  // covers the right half, and column 150 must show it.
  back->viewportSize = {0.9f, 1};
  inset->viewportSize = {0.5f, 1};
  Image part = shot();
  EXPECT_EQ(part.pixel(150, 60), (Pixel{0, 255, 0, 255})) << "the inset's strip beyond the camera over it";
  EXPECT_EQ(system->camerasDrawn(), 2);
  back->viewportSize = {1, 1};
  back->setEnabled(false);
  Image c = shot();
  EXPECT_EQ(c.pixel(140, 60), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(system->camerasDrawn(), 1);
}

TEST_F(RenderScene, DrawingPassFadeOverWhiteReadsHalfGrey) {
  load(R"([
    {"name": "Cam", "components": [{"type": "Camera", "clearMode": 1, "clearColor": [1, 1, 1]}]},
    {"name": "Fade", "components": [{"type": "HalfFade"}]}])");
  Image img = shot();
  // Half-opaque black over white leaves 255 * 0.5 = 127.5. The points near two opposite corners
  // show that the quad reaches across the whole screen.
  for (auto [x, y] : {std::pair{1, 1}, std::pair{80, 60}, std::pair{158, 118}}) {
    EXPECT_NEAR(img.pixel(x, y).r, 127, 2);
    EXPECT_NEAR(img.pixel(x, y).b, 127, 2);
  }
}

// Draws a green marker sphere at the origin in the drawing pass.
struct OriginMarker : Behaviour {
  // The result of the latest drawMarkerSphere call, which the test expects to be the number of
  // cameras the marker went into. It starts at -1 so that 0 proves onDraw has run.
  int drawnInto = -1;
  void onDraw() override { drawnInto = RenderSystem::current()->drawMarkerSphere({0, 0, 0}, 1, {0, 1, 0, 1}); }
};

TEST_F(RenderScene, MarkerSpheresShowOnlyInCamerasWithTheDebugView) {
  TypeRegistry::global().add<OriginMarker>("OriginMarker");
  load(R"([
    {"name": "Cam", "transform": {"position": [0, 0, -6]},
     "components": [{"type": "Camera", "clearMode": 1, "clearColor": [0, 0, 0]}]},
    {"name": "Marker", "components": [{"type": "OriginMarker"}]}])");
  auto* marker = engine.find("Marker")->getComponent<OriginMarker>();
  EXPECT_EQ(shot().pixel(80, 60), (Pixel{0, 0, 0, 255})) << "the game's own view shows no marker";
  EXPECT_EQ(marker->drawnInto, 0);
  engine.find("Cam")->getComponent<Camera>()->debugView = true;
  EXPECT_TRUE(isGreen(shot().pixel(80, 60)));
  EXPECT_EQ(marker->drawnInto, 1);
  // The field still holds 1 from the last shot, so its change to 0 shows that onDraw is called
  // even in a frame that is not rendered.
  engine.runFrames(1);
  EXPECT_EQ(marker->drawnInto, 0) << "headless frames nobody looks at draw nothing";
}

TEST_F(RenderScene, OverlaysDrawAfterTheCameras) {
  load(R"([{"name": "Cam", "components": [{"type": "Camera", "clearMode": 1, "clearColor": [0, 0, 0]}]}])");
  // The counter tells an overlay that was not called from one that was called but drew nothing
  // visible; after removal it has to stay at 1.
  int calls = 0;
  int id = system->addOverlay([&](Renderer& r) {
    ++calls;
    r.drawScreenQuad(nullptr, 0, 0, 20, 20, {1, 1, 0, 1});
  });
  Image img = shot();
  EXPECT_EQ(calls, 1);
  // The quad covers the 20 x 20 pixels at the top left, so (5, 5) lies well inside it.
  EXPECT_EQ(img.pixel(5, 5), (Pixel{255, 255, 0, 255}));
  system->removeOverlay(id);
  EXPECT_EQ(shot().pixel(5, 5), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(calls, 1);
}

TEST_F(RenderScene, QualityLevelLimitsTheDrawDistance) {
  load(R"([
    {"name": "Cam", "components": [{"type": "Camera", "clearMode": 1, "clearColor": [0, 0, 0], "farClip": 2000}]},
    {"name": "Far", "transform": {"position": [0, 0, 500]},
     "components": [{"type": "MeshRenderer", "mesh": "box", "size": [300, 300, 1], "lit": false, "color": [1, 0, 0]}]}])");
  // The box stands 500 m away, between the two draw distances, and the camera's own far clip of
  // 2000 m is beyond both, so only the level can hide it.
  EXPECT_TRUE(isRed(shot().pixel(80, 60))) << "High sees 1000 m";
  ASSERT_TRUE(QualityLevels::global().set(0));
  EXPECT_EQ(shot().pixel(80, 60), (Pixel{0, 0, 0, 255})) << "Low sees 350 m";
}

TEST(SoftwareRasterizer, TellsCpuRasterisersFromGpus) {
  struct Case { const char* renderer; bool software; };
  // Hardware drivers may also have LLVM or Mesa in their names, so those words alone must not
  // count as software. An empty name counts as hardware.
  for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                        Case{"Google SwiftShader", true}, Case{"GDI Generic Software Rasterizer", true},
                        Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
                        Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"", false}})
    EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

// The anisotropy the texture of `picture` is bound with.
float boundAnisotropy(RenderSystem& system, const char* picture) {
  // Needs the GL context to be current, and leaves the texture bound to GL_TEXTURE_2D. A result of
  // -1 means there was no such texture or the query wrote nothing; real values start at 1, so it
  // cannot pass for one.
  TexturePtr t = system.texture(picture);
  if (!t) return -1;
  glBindTexture(GL_TEXTURE_2D, t->id());
  GLfloat a = -1;
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &a);
  return a;
}

TEST_F(RenderScene, TexturesTakeTheLevelsFilteringExceptOnACpuRasteriser) {
  // Anisotropic filtering is part of core OpenGL from 4.6 on; before that it needs the extension.
  if (!epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && epoxy_gl_version() < 46)
    GTEST_SKIP() << "no anisotropic filtering here";
  const bool software = isSoftwareRasterizer(GraphicsContext::rendererName());
  load(kStreet);
  // The order goes up to the highest level and then down to the lowest, so a texture already
  // loaded has to follow the level both ways. The shot() after each change gives the renderer a
  // frame in which to apply it.
  for (int level : {2, 6, 0}) {
    ASSERT_TRUE(QualityLevels::global().set(level));
    shot();
    const float asked = QualityLevels::global().level().anisotropy;
    EXPECT_FLOAT_EQ(boundAnisotropy(*system, "textures/checker.png"), software ? 1.0f : asked)
        << QualityLevels::global().level().name << " on " << GraphicsContext::rendererName();
  }
}

// A grey ground seen from straight above, a box floating over it and the
// sun slanting towards +z, so the box's shadow falls just beyond it (screen
// up is +z).
constexpr const char* kShadowYard = R"([
  {"name": "Cam", "transform": {"position": [0, 30, 0], "rotation": [90, 0, 0]},
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "transform": {"rotation": [60, 0, 0]}, "components": [{"type": "Light"}]},
  {"name": "Sky", "components": [{"type": "SkyAndFog", "fog": false}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [200, 0, 200],
                                     "color": [0.5, 0.5, 0.5]}]},
  {"name": "Box", "transform": {"position": [0, 3, 0], "rotation": [0, 30, 0]},
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 2, 2], "color": [0.9, 0.05, 0.05]}]}
])";

// The sum of the three channels, from 0 to 765. A tolerance of 6 in the checks below therefore
// means about 2 per channel.
int brightness(Pixel p) { return p.r + p.g + p.b; }

TEST_F(RenderScene, TheSunsShadowDarkensTheGroundUnderTheBoxOnlyWhereTheLevelDrawsShadows) {
  load(kShadowYard);
  // Seen from above, row 52 is just beyond the box on the side its shadow falls, and row 80 is
  // open ground on the other side. Moving the camera, the sun or the box means choosing these rows
  // again.
  const int shadowRow = 52, litRow = 80, x = 80;
  Image high = shot();
  EXPECT_EQ(system->renderer()->shadowMapSize(), QualityLevels::global().level(2).shadowMapSize);
  EXPECT_TRUE(isRed(high.pixel(x, 60))) << "the box itself";
  EXPECT_LT(brightness(high.pixel(x, shadowRow)), brightness(high.pixel(x, litRow)) * 0.6)
      << "the ground under the box is in its shadow";
  EXPECT_NEAR(brightness(high.pixel(x - 40, litRow)), brightness(high.pixel(x, litRow)), 6)
      << "open ground is evenly lit";

  // A renderer that casts no shadow, a light that casts none, and the
  // lowest level all leave the ground lit.
  auto* box = engine.find("Box")->getComponent<MeshRenderer>();
  box->material().castShadows = false;
  EXPECT_NEAR(brightness(shot().pixel(x, shadowRow)), brightness(high.pixel(x, litRow)), 6);
  // Each cause is put back before the next is tried, so every picture has just one reason for the
  // missing shadow.
  box->material().castShadows = true;
  engine.find("Sun")->getComponent<Light>()->shadows = false;
  EXPECT_NEAR(brightness(shot().pixel(x, shadowRow)), brightness(high.pixel(x, litRow)), 6);
  engine.find("Sun")->getComponent<Light>()->shadows = true;
  ASSERT_TRUE(QualityLevels::global().set(0));
  Image low = shot();
  EXPECT_NEAR(brightness(low.pixel(x, shadowRow)), brightness(low.pixel(x, litRow)), 6) << "Low draws no shadows";
  // Going back up from the level without shadows shows that they return, and that turning them off
  // was not lasting.
  ASSERT_TRUE(QualityLevels::global().set(1));
  EXPECT_LT(brightness(shot().pixel(x, shadowRow)), brightness(high.pixel(x, litRow)) * 0.6);
}

// The shadow pass draws only the faces of a closed shape that are turned
// towards the sun; an open shape casts from either side. A panel turned
// face down, away from the sun, and a mirrored box shade the ground as the
// box does.
TEST_F(RenderScene, OpenAndMirroredCastersShadeTheGroundAsAClosedOneDoes) {
  load(kShadowYard);
  const int shadowRow = 52, litRow = 80, x = 80;
  Image box = shot();
  ASSERT_LT(brightness(box.pixel(x, shadowRow)), brightness(box.pixel(x, litRow)) * 0.6);
  Object* caster = engine.find("Box");
  auto* r = caster->getComponent<MeshRenderer>();
  // The mesh and size are changed on a renderer that has already been drawn, and the next frame
  // has to show the new shape. The panel keeps the box's 2 x 2 m outline and its turn of 30
  // degrees, so the two shadows can be compared at the same pixel.
  r->mesh = "plane";
  r->size = {2, 0, 2};
  caster->transform().setLocalEulerAngles({180, 30, 0});
  Image panel = shot();
  EXPECT_FALSE(isRed(panel.pixel(x, 60))) << "the panel shows the camera its back";
  EXPECT_NEAR(brightness(panel.pixel(x, shadowRow)), brightness(box.pixel(x, shadowRow)), 12)
      << "a panel turned from the sun still casts";
  r->mesh = "box";
  r->size = {2, 2, 2};
  caster->transform().setLocalEulerAngles({0, 30, 0});
  // A negative scale on one axis reverses the winding of the triangles. Drawing that culls faces
  // has to allow for it, or the near sides would vanish and the far ones show.
  caster->transform().setLocalScale({-1, 1, 1});
  Image mirrored = shot();
  EXPECT_TRUE(isRed(mirrored.pixel(x, 60)));
  EXPECT_NEAR(brightness(mirrored.pixel(x, shadowRow)), brightness(box.pixel(x, shadowRow)), 12)
      << "a mirrored box casts";
  EXPECT_NEAR(brightness(mirrored.pixel(x, 60)), brightness(box.pixel(x, 60)), 12)
      << "and its sunny top is not shaded by itself";
}

// What casts into the view is found from the sun: a tall box behind the
// camera's view still darkens the ground in it. A view with nothing lit
// near enough for a shadow to show (they fade out at the level's shadow
// distance from the camera) draws no shadow map at all.
TEST_F(RenderScene, CastersOutOfViewShadeItAndAViewBeyondTheShadowsReachDrawsNoMap) {
  load(kShadowYard);
  Object* box = engine.find("Box");
  Camera* cam = engine.find("Cam")->getComponent<Camera>();
  // The 2 m box becomes 8 m wide, centred 18 m up, so its top is at 22 m. Turned by 30 degrees,
  // its corners reach 4 * (cos 30 + sin 30), about 5.5 m, from its middle along z; the check on
  // its nearest edge uses both figures.
  box->transform().setLocalScale({4, 4, 4});
  box->transform().setPosition({0, 18, -30});
  // With the box at z = -30 the middle of its shadow falls near z = -30 + 10.4 = -19.6, which
  // leaves the spot measured below in the sun. This picture gives the lit value for the same
  // pixel.
  Image lit = shot();
  box->transform().setPosition({0, 18, -22});
  // Its shadow falls 18 m * tan(30 degrees) further along +z, on the ground in view.
  const Vec3 spot = cam->worldToScreen({0, 0, -22 + 18 * 0.577f});
  ASSERT_GT(cam->worldToScreen({0, 22, -22 + 5.5f}).y, 120) << "the box's nearest edge is out of view";
  const int x = static_cast<int>(spot.x), y = static_cast<int>(spot.y);
  Image shaded = shot();
  EXPECT_LT(brightness(shaded.pixel(x, y)), brightness(lit.pixel(x, y)) * 0.6) << "its shadow is drawn";

  // High above the yard (High's shadows reach 100 m), nothing lit is in reach.
  engine.find("Cam")->transform().setPosition({0, 130, 0});
  // The box's top is now 4 m up, 126 m below the camera, and the ground is 130 m below it; both
  // are beyond the 100 m.
  box->transform().setPosition({0, 3, 0});
  box->transform().setLocalScale({1, 1, 1});
  shot();
  EXPECT_EQ(system->renderer()->stats().shadowDrawCalls, 0);
  // At this height the top of the box is 41 m up, 130 - 41 = 89 m from the camera and so within
  // the 100 m.
  box->transform().setPosition({0, 40, 0});
  shot();
  EXPECT_GT(system->renderer()->stats().shadowDrawCalls, 0) << "the box's top is within reach";
}

TEST_F(RenderScene, ShadowEdgesAreSoftAndEdgesSmoothedWithSamples) {
  load(kShadowYard);
  // Across the shadow's far edge (screen rows above it) the ground goes from
  // dark to lit through steps in between when the kernel filters it.
  auto steps = [](const Image& img, int x, int y0, int y1) {
    int mid = 0;
    const int dark = brightness(img.pixel(x, y1)), lit = brightness(img.pixel(x, y0));
    for (int y = y0; y <= y1; ++y) {
      int b = brightness(img.pixel(x, y));
      mid += b > dark + 12 && b < lit - 12;
    }
    return mid;
  };
  // Edges of the box against the ground: with samples, pixels in between.
  auto blended = [](const Image& img) {
    int n = 0;
    for (int y = 50; y < 70; ++y)
      for (int x = 60; x < 100; ++x) {
        Pixel p = img.pixel(x, y);
        // Grey has equal channels and fails the second test; the box's red has little green and
        // fails the first. An even mix of red (180, 10, 10) and grey (100, 100, 100) gives (140,
        // 55, 55), which passes both.
        n += p.g > 45 && p.r - p.g > 40;  // neither the red box nor the grey ground
      }
    return n;
  };
  ASSERT_TRUE(QualityLevels::global().set(4));
  Image soft = shot();
  ASSERT_TRUE(QualityLevels::global().set(1));
  Image hard = shot();
  // The two counts are compared with each other and not with a fixed number, since the width of
  // the soft edge depends on the level.
  EXPECT_GT(steps(soft, 80, 40, 54), steps(hard, 80, 40, 54));
  EXPECT_GT(blended(soft), 0) << "multisampled edges";
  EXPECT_EQ(blended(hard), 0) << "Medium draws without samples";
}

// A grey crate standing on grey ground, lit from straight above without
// shadows and seen at a slant, so only occlusion can tell the ground at its
// foot from open ground.
constexpr const char* kCrateYard = R"([
  {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 5, -9], "rotation": [30, 0, 0]},
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "transform": {"rotation": [90, 0, 0]}, "components": [{"type": "Light", "shadows": false}]},
  {"name": "Sky", "components": [{"type": "SkyAndFog", "fog": false}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [200, 0, 200],
                                     "color": [0.6, 0.6, 0.6]}]},
  {"name": "Crate", "transform": {"position": [0, 1.5, 0]},
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [3, 3, 3], "color": [0.6, 0.6, 0.6]}]}
])";

TEST_F(RenderScene, OcclusionDarkensTheGroundAtAFootOnlyOnLevelsThatAskForIt) {
  // Levels alike but for the occlusion, with and without samples; the
  // built-in table comes back whatever happens.
  struct Restore {
    // Runs when the test body is left, also through a failed assertion, and so before TearDown
    // picks level 2. Without it the three-level table would stay in place for the tests that
    // follow.
    ~Restore() { QualityLevels::global() = QualityLevels{}; }
  } restore;
  ASSERT_TRUE(QualityLevels::global().load(Json::parse(R"({"levels": [
      {"msaaSamples": 4, "shadowMapSize": 0, "ambientOcclusion": 0},
      {"msaaSamples": 4, "shadowMapSize": 0, "ambientOcclusion": 1},
      {"msaaSamples": 0, "shadowMapSize": 0, "ambientOcclusion": 1}]})")));
  load(kCrateYard);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // Reads the brightness at the pixel a world point projects to. The camera stays still
  // throughout, so a point gives the same pixel in each picture.
  auto at = [&](const Image& img, Vec3 world) {
    Vec3 s = cam->worldToScreen(world);
    return brightness(img.pixel(static_cast<int>(s.x), static_cast<int>(s.y)));
  };
  // The crate's front face is at z = -1.5. The foot point is on the ground 0.15 m in front of it,
  // the open point 3.5 m in front, and the face point on the crate itself, 2.2 m up.
  const Vec3 foot{0, 0, -1.65f}, open{0, 0, -5}, face{0, 2.2f, -1.5f};
  ASSERT_TRUE(QualityLevels::global().set(0));
  Image off = shot();
  EXPECT_NEAR(at(off, foot), at(off, open), 6) << "without occlusion the ground is even";
  for (int level : {1, 2}) {
    ASSERT_TRUE(QualityLevels::global().set(level));
    Image on = shot();
    // A drop of 30 in the sum is 10 per channel, well above the tolerance of 8 allowed where
    // nothing should change.
    EXPECT_LT(at(on, foot), at(off, foot) - 30) << "level " << level << ": the ground at the crate's foot darkens";
    EXPECT_NEAR(at(on, open), at(off, open), 8) << "level " << level << ": open ground stays lit";
    EXPECT_NEAR(at(on, face), at(off, face), 8) << "level " << level << ": the open face stays lit";
  }
}

// A yard of still boxes of two colours, a textured and a mirrored one, a
// row of spinning coin models, and the sun.
std::string batchYard() {
  std::string objs = R"([
  {"name": "Cam", "transform": {"position": [0, 14, -26], "rotation": [25, 0, 0]},
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "Light"}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [300, 0, 300],
                                     "texture": "textures/checker.png", "textureScale": [0.25, 0.25]}]},
  {"name": "Mirror", "transform": {"position": [-8, 1, 8], "scale": [-1, 1, 1]},
   "components": [{"type": "MeshRenderer", "mesh": "wedge", "size": [3, 2, 4], "color": [0.2, 0.4, 0.9]}]})";
  // Four rows of six boxes, 5 m apart in x and 6 m in z. Every third one is textured; of the rest,
  // odd numbers are red and even ones green. Box 7 has 7 % 6 = 1 and 7 / 6 = 1, so it stands at x
  // = -7, z = 6, and is red. The tests below pick boxes by number and count on their colour.
  for (int i = 0; i < 24; ++i) {
    const int x = (i % 6) * 5 - 12, z = (i / 6) * 6;
    objs += R"(, {"name": "Box)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(x) +
            ", 1, " + std::to_string(z) + R"(]}, "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 2, 2], )" +
            (i % 3 == 0 ? R"("texture": "textures/stripes.png", "textureScale": [2, 1])"
                        : i % 2 ? R"("color": [0.9, 0.1, 0.1])" : R"("color": [0.1, 0.8, 0.2])") + "}]}";
  }
  for (int i = 0; i < 6; ++i)
    objs += R"(, {"name": "Coin)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i * 3 - 8) +
            R"(, 4, -6]}, "components": [{"type": "MeshRenderer", "model": "props/coin.glb"}]})";
  return objs + "]";
}

class Batching : public RenderScene {
 protected:
  // The coins turn every frame, so they are never merged.
  void spinCoins(float degrees) {
    // Looks the coins up by the names batchYard() gives them, so that scene must be loaded first.
    for (int i = 0; i < 6; ++i) engine.find("Coin" + std::to_string(i))->transform().setLocalEulerAngles({0, degrees, 0});
  }
  // A frame with the coins turned on a little.
  Image frame() {
    spinCoins(angle_ += 20);
    return shot();
  }
  // Three drawn frames, one more than a still renderer needs before it is merged.
  void settle() {
    for (int i = 0; i < 3; ++i) frame();
  }
  // Grows by 20 degrees with each frame(), so the coins never have the same pose in two frames
  // running.
  float angle_ = 0;
};

TEST_F(Batching, MergedAndInstancedDrawingShowsTheSamePictureInFewerDraws) {
  load(batchYard().c_str());
  system->setBatching(false);
  // The plain and the merged picture are both taken with the coins at 30 degrees, so that a
  // difference between them can come only from the way they are drawn.
  spinCoins(30);
  Image plain = shot();
  const int plainDraws = system->renderer()->stats().drawCalls;
  system->setBatching(true);
  for (int i = 0; i < 3; ++i) {  // still renderers are merged after two drawn frames
    // The angles run 0, 20, 40 and then 30 for the picture itself, so the coins move before each
    // frame and stay out of the merged batches.
    spinCoins(i * 20.0f);
    shot();
  }
  spinCoins(30);
  Image merged = shot();
  const int mergedDraws = system->renderer()->stats().drawCalls;
  RenderSystem::BatchStats b = system->batchStats();
  // 24 boxes, the ground and the mirrored wedge make 26; the six coins are not among them.
  EXPECT_EQ(b.mergedRenderers, 26) << "ground, mirror and boxes";
  EXPECT_GE(b.instancedDraws, 1) << "the turning coins";
  // The six coins share one model and are drawn together, so the copies come in sixes however many
  // instanced draws there were.
  EXPECT_EQ(b.instancedCopies % 6, 0);
  EXPECT_LT(mergedDraws * 3, plainDraws);

  int differ = 0, worst = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      Pixel a = plain.pixel(x, y), c = merged.pixel(x, y);
      int d = std::max({std::abs(a.r - c.r), std::abs(a.g - c.g), std::abs(a.b - c.b)});
      worst = std::max(worst, d);
      // A pixel counts as different when a channel is off by more than 3. Fewer than 160 * 120 /
      // 200 = 96 pixels may be, which leaves room for rounding along edges but not for a missing
      // or misplaced object.
      differ += d > 3;
    }
  EXPECT_LT(differ, plain.width * plain.height / 200) << "worst difference " << worst;
}

// Merged batches are culled by their own bounds: one behind the camera is
// left out whole, one reaching into the view from its edge is drawn.
TEST_F(Batching, ABatchOutOfViewIsLeftOutAndOnePartlyInViewIsDrawn) {
  load(R"([
    {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 60, "clearMode": 1, "clearColor": [0, 0, 0]}]},
    {"name": "Front", "transform": {"position": [2, 0, 10]},
     "components": [{"type": "MeshRenderer", "mesh": "box", "size": [1, 1, 1], "lit": false, "color": [1, 0, 0]}]},
    {"name": "Edge", "transform": {"position": [-25, 0, 20]},
     "components": [{"type": "MeshRenderer", "mesh": "box", "size": [30, 2, 2], "lit": false, "color": [0, 1, 0]}]},
    {"name": "Behind", "transform": {"position": [0, 0, -200]},
     "components": [{"type": "MeshRenderer", "mesh": "box", "size": [5, 5, 5], "lit": false, "color": [0, 0, 1]}]}])");
  for (int i = 0; i < 3; ++i) shot();  // still renderers are merged after two drawn frames
  Image img = shot();
  // The three boxes stand far enough apart to land in separate batches, so each batch holds one
  // box and can be culled by itself.
  ASSERT_EQ(system->batchStats().groups, 3) << "one batch per square of the ground";
  const RenderStats& s = system->renderer()->stats();
  EXPECT_EQ(s.culled, 1) << "the batch behind the camera";
  // A box has 12 triangles, so two of them make 24. The scene has no light or ground that could
  // add more.
  EXPECT_EQ(s.triangles, 24) << "the two boxes in view";
  Camera* cam = engine.find("Cam")->getComponent<Camera>();
  // The long box runs from x = -40 to x = -10, so this point is 1 m inside its near end, while
  // most of the box lies outside the view.
  const Vec3 edge = cam->worldToScreen({-11, 0, 20});
  ASSERT_GE(edge.x, 0) << "the long box's end is in view";
  EXPECT_TRUE(isGreen(img.pixel(static_cast<int>(edge.x), static_cast<int>(edge.y))));
  EXPECT_TRUE(isRed(img.pixel(static_cast<int>(cam->worldToScreen({2, 0, 10}).x), 60)));
}

TEST_F(Batching, AMergedRendererThatMovesHidesOrGoesIsDrawnWhereItIsNow) {
  load(batchYard().c_str());
  settle();
  ASSERT_EQ(system->batchStats().mergedRenderers, 26);
  // Box 13 (red) stands at (3, 1, 12); moved up into the sky it shows there.
  Object* box = engine.find("Box13");
  Vec3 at = box->transform().position();
  Camera* cam = engine.find("Cam")->getComponent<Camera>();
  Vec3 spot = cam->worldToScreen(at + Vec3{0, 9, 0});
  const int sx = static_cast<int>(spot.x), sy = static_cast<int>(spot.y);
  // Nothing red may be at the spot beforehand, or the check after the move would prove nothing.
  EXPECT_FALSE(isRed(frame().pixel(sx, sy)));
  box->transform().setPosition(at + Vec3{0, 9, 0});
  EXPECT_TRUE(isRed(frame().pixel(sx, sy))) << "the moved box is drawn at its new place";
  // The moved box has left its batch and is drawn by itself, while the other 25 stay merged.
  EXPECT_EQ(system->batchStats().mergedRenderers, 25);
  box->getComponent<MeshRenderer>()->setEnabled(false);
  EXPECT_FALSE(isRed(frame().pixel(sx, sy)));

  // Hiding or destroying a merged box takes it out of the picture at once.
  Object* other = engine.find("Box19");
  // The box is 2 m high, so 0.9 m above its centre is just under its top, which the boxes in the
  // rows in front do not cover from this camera.
  Vec3 o = cam->worldToScreen(other->transform().position() + Vec3{0, 0.9f, 0});
  const int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
  ASSERT_TRUE(isRed(frame().pixel(ox, oy)));
  other->setActive(false);
  EXPECT_FALSE(isRed(frame().pixel(ox, oy)));
  // Shown again, the box must be back in the next frame. This also sets up the destroy step, which
  // starts from a visible box.
  other->setActive(true);
  EXPECT_TRUE(isRed(frame().pixel(ox, oy)));
  // The pixel was worked out from the box's position earlier, so the pointer is not used again
  // once the object has been destroyed.
  engine.destroy(other);
  engine.runFrames(1);
  EXPECT_FALSE(isRed(frame().pixel(ox, oy)));
  // A colour change shows too.
  auto* first = engine.find("Box7")->getComponent<MeshRenderer>();
  Vec3 f = cam->worldToScreen(first->transform().position() + Vec3{0, 0.9f, 0});
  const int fx = static_cast<int>(f.x), fy = static_cast<int>(f.y);
  ASSERT_TRUE(isRed(frame().pixel(fx, fy)));
  first->setMaterialColor({0.1f, 0.1f, 0.9f, 1});
  // The new colour is lit like the old one, so the check is that blue now outweighs red, not an
  // exact value.
  Pixel now = frame().pixel(fx, fy);
  EXPECT_GT(now.b, now.r);
}

TEST_F(RenderScene, Text3DDrawsGlyphs) {
  load(R"([
    {"name": "Cam", "components": [{"type": "Camera", "clearMode": 1, "clearColor": [0, 0, 0]}]},
    {"name": "Sign", "transform": {"position": [0, 0, 5]},
     "components": [{"type": "Text3D", "text": "GO", "fontSize": 30, "characterSize": 0.1, "color": [1, 1, 1]}]}])");
  Image img = shot();
  int bright = 0, left = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixel(x, y).r > 200) {
        ++bright;
        // Column 80 is the middle of the screen. More than 50 bright pixels must be left of it
        // and, by the last check, more than 50 at or right of it.
        left += x < 80;
      }
  EXPECT_GT(bright, 200);
  EXPECT_GT(left, 50) << "centred text reaches both halves";
  EXPECT_LT(left, bright - 50);
  // Empty text must draw nothing and clear the glyphs made for the earlier one, so the middle goes
  // back to the clear colour.
  engine.find("Sign")->getComponent<Text3D>()->setText("");
  EXPECT_EQ(shot().pixel(80, 60), (Pixel{0, 0, 0, 255}));
}

TEST_F(RenderScene, ParticleEffectsPlayStopAndDraw) {
  load(R"([
    {"name": "Cam", "components": [{"type": "Camera", "clearMode": 1, "clearColor": [0, 0, 0]}]},
    {"name": "Sparks", "transform": {"position": [0, 0, 6]},
     "components": [{"type": "ParticleEffect", "rate": 200, "speed": 0.5, "lifetime": 0.5, "startSize": 1.5,
                     "endSize": 1.5, "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 1]}]}])");
  auto* fx = engine.find("Sparks")->getComponent<ParticleEffect>();
  EXPECT_FALSE(fx->isPlaying());
  // Called by name through the type registry, which also checks that the method is registered
  // under that name.
  ASSERT_TRUE(TypeRegistry::global().call(*fx, "Play"));
  engine.runFrames(10);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_GT(shot().pixel(80, 60).r, 100);
  ASSERT_TRUE(TypeRegistry::global().call(*fx, "Stop"));
  // Particles already alive keep the effect playing after Stop, so these frames have to last
  // longer than their 0.5 s lifetime.
  engine.runFrames(60);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(shot().pixel(80, 60), (Pixel{0, 0, 0, 255}));
}

TEST_F(RenderScene, NamedTexturesStayInsideTheContentFolder) {
  load("[]");
  EXPECT_TRUE(system->texture("textures/checker.png"));
  std::size_t mark = Log::total();
  // A path that climbs out of the folder, an absolute path and a name with no file behind it. Each
  // gives a null texture and one log entry, hence the 3.
  EXPECT_FALSE(system->texture("../../etc/passwd"));
  EXPECT_FALSE(system->texture("/etc/hostname"));
  EXPECT_FALSE(system->texture("pictures/missing.png"));
  EXPECT_EQ(Log::since(mark).size(), 3u);
  EXPECT_FALSE(system->texture("pictures/missing.png"));
  EXPECT_EQ(Log::since(mark).size(), 3u) << "a missing texture is reported once";
}

TEST_F(RenderScene, AnimatorPlaysClipsOnTriggersAndHoldsWhileDisabled) {
  load(R"([{"name": "Door", "components": [{"type": "Animator", "clips": [
      {"name": "Open", "trigger": "Animate", "curves": {"position.y": [[0, 0], [1, 4]], "euler.y": [[0, 0], [1, 90]]}},
      {"name": "Spin", "loop": true, "curves": {"euler.y": [[0, 0], [2, 360, 180, 180]]}}]}]}])");
  Object* door = engine.find("Door");
  auto* anim = door->getComponent<Animator>();
  ASSERT_EQ(anim->clips.size(), 2u);
  // Neither clip names this trigger. One that a clip does name starts that clip, as the next call
  // shows.
  anim->SetTrigger("Knock");
  EXPECT_TRUE(anim->isTriggerSet("Knock")) << "no clip takes it: it stays set";
  EXPECT_TRUE(anim->playing().empty());

  ASSERT_TRUE(TypeRegistry::global().call(*anim, "SetTrigger", std::string("Animate")));
  EXPECT_EQ(anim->playing(), "Open");
  // Halfway through the one-second clip the height should be near the middle of 0 to 4. The bounds
  // of 1 and 3 leave room for the shape of the curve and the frame steps.
  engine.runSeconds(0.5);
  float midY = door->transform().localPosition().y;
  EXPECT_GT(midY, 1.0f);
  EXPECT_LT(midY, 3.0f);
  anim->setEnabled(false);
  engine.runSeconds(1.0);
  EXPECT_FLOAT_EQ(door->transform().localPosition().y, midY) << "a disabled animator holds the pose";
  anim->setEnabled(true);
  // Together with the 0.5 s before the pause this makes 1.5 s of running time, past the last key
  // at 1 s. The clip must stop there and leave its end values in place.
  engine.runSeconds(1.0);
  EXPECT_NEAR(door->transform().localPosition().y, 4, 1e-4f) << "a one-shot ends on its last key";
  EXPECT_NEAR(door->transform().localEulerAngles().y, 90, 1e-2f);
  EXPECT_TRUE(anim->playing().empty());
}

TEST_F(RenderScene, BadAnimationDataFailsTheLoadWithItsField) {
  // The scene is put in place by hand because load() asserts that loading succeeds, and here it
  // has to fail on a curve for an unknown property.
  engine.content().put("scenes/Test", Json::parse(R"({"objects": [{"name": "Door", "components": [
      {"type": "Animator", "clips": [{"name": "Open", "curves": {"colour.r": [[0, 0]]}}]}]}]})"));
  std::size_t mark = Log::total();
  EXPECT_FALSE(engine.loadSceneNow("Test"));
  bool named = false;
  // It is enough for one of the new log entries to contain the field's name; the rest of the
  // wording is left open.
  for (const auto& l : Log::since(mark)) named |= l.text.find("colour.r") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(RenderScene, CameraScreenPointsRoundTrip) {
  load(R"([{"name": "Cam", "tag": "MainCamera", "transform": {"position": [1, 2, 3], "rotation": [10, 40, 0]},
            "components": [{"type": "Camera", "fieldOfView": 50}]}])");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Vec3 p{4, 3, 12};
  Vec3 s = cam->worldToScreen(p);
  // The z from worldToScreen is passed back in, since x and y alone give a line of sight and not a
  // single point.
  Vec3 back = cam->screenToWorld(s);
  EXPECT_NEAR(back.x, p.x, 1e-3f);
  EXPECT_NEAR(back.y, p.y, 1e-3f);
  EXPECT_NEAR(back.z, p.z, 1e-3f);
  // A point 10 m straight ahead must land in the middle of the 160 x 120 screen with z = 10, so z
  // is the distance along the camera's forward in metres and not a depth buffer value.
  Vec3 centre = cam->worldToScreen(cam->transform().position() + cam->transform().forward() * 10);
  EXPECT_NEAR(centre.x, 80, 1e-2f);
  EXPECT_NEAR(centre.y, 60, 1e-2f);
  EXPECT_NEAR(centre.z, 10, 1e-3f);
}

}  // namespace
}  // namespace sl
