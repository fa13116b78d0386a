#pragma once
// The loading screen: loads a scene by name in the background, shows the
// progress on a bar and a percentage label, and lets the new scene replace
// the current one once the load is nearly complete.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class SceneLoader : public sl::Behaviour {
 public:
  std::string sceneName_s;
  sl::Ref<sl::ui::Image> loadingBar_I;
  sl::Ref<sl::ui::Text> loadingValue_T;
  bool executeInStart = false;

  // Loads sceneName_s.
  void LoadScene();
  // Sets sceneName_s, then loads it. Bound in data as "LoadSceneNamed".
  void LoadScene(const std::string& sceneName);

  void onFirstFrame() override;
  static void describe(sl::TypeBuilder<SceneLoader>& t);

 private:
  sl::Routine loading(std::string sceneName);
};
