/*
 * Both LoadScene overloads end in the loading routine, which starts a background load and copies
 * its progress to the label and bar once a frame. The scene switch is held back until progress
 * reaches 0.9. The label and bar are looked up again on each pass, and either may be absent.
 */
#include "flow/scene_loader.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// The progress as a percentage in the default text of a single-precision
// number: up to seven significant digits, no fixed decimals.
std::string percentText(float progress) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(progress * 100.0f));
  std::string s(buf);
  // Below 0.0001 the %g format uses an exponent, so 0.00001 percent reads 1E-05.
  if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return "LOADING... " + s + "%";
}

}  // namespace

void SceneLoader::onFirstFrame() {
  if (executeInStart) LoadScene();
}

void SceneLoader::LoadScene() { startRoutine(loading(sceneName_s)); }

void SceneLoader::LoadScene(const std::string& sceneName) {
  sceneName_s = sceneName;
  LoadScene();
}

// The name is taken by value because the routine outlives the call that starts it.
sl::Routine SceneLoader::loading(std::string sceneName) {
  co_await sl::nextFrame();
  std::shared_ptr<sl::SceneLoad> load = sl::engine().loadSceneInBackground(sceneName);
  if (!load) co_return;
  load->allowSwitch = false;
  while (!load->done) {
    if (sl::ui::Text* t = loadingValue_T.get()) t->setText(percentText(load->progress));
    if (sl::ui::Image* bar = loadingBar_I.get()) bar->setFillAmount(load->progress);
    // Later passes write the percentage and clear it again before yielding, so the label stays
    // empty until the switch.
    if (load->progress >= 0.9f) {
      if (sl::ui::Text* t = loadingValue_T.get()) t->setText("");
      load->allowSwitch = true;
    }
    co_await sl::nextFrame();
  }
  // Still here: the load did not replace this scene.
  if (load->failed) sl::Log::error("SceneLoader: scene '" + sceneName + "' could not be loaded");
}

void SceneLoader::describe(sl::TypeBuilder<SceneLoader>& t) {
  using S = SceneLoader;
  t.field("sceneName_s", &S::sceneName_s)
      .field("loadingBar_I", &S::loadingBar_I)
      .field("loadingValue_T", &S::loadingValue_T)
      .field("executeInStart", &S::executeInStart)
      .op("LoadScene", static_cast<void (S::*)()>(&S::LoadScene))
      .op("LoadSceneNamed", sl::ParamKind::String,
          [](S& s, const sl::Arg& a) { s.LoadScene(std::get<std::string>(a)); });
}
