#pragma once
// How a game subsystem reaches the engine: through one port class of its own
// that lists what the subsystem asks of the platform (sounds, quality level,
// physics, cameras, ...). The subsystem's behaviours call `platform()` and
// never the platform's services directly, so a test can install a port that
// records or fakes those steps. The scene graph, time, routines, the log, the
// preference store and UI widgets are the engine's ground and are used
// directly.
//
//   namespace menus {
//   class Platform : public flow::Port<Platform> {
//    public:
//     virtual void playEffect(const std::string& name) {}
//   };
//   }
//   // in the subsystem's engine_platform.cpp:
//   template <> menus::Platform& flow::Port<menus::Platform>::enginePort() {
//     static menus::EnginePlatform port;
//     return port;
//   }
//
// The subsystem's port class itself does nothing and finds nothing, so with
// a port that leaves a step out, the step simply does not happen.
namespace flow {

template <class Interface>
class Port {
 public:
  virtual ~Port() = default;

  // The port in use: the installed one, else the engine's.
  static Interface& get() { return installed_ ? *installed_ : enginePort(); }
  // Installs a port; nullptr puts the engine's port back. The caller keeps
  // ownership and must uninstall it before destroying it.
  static void install(Interface* port) { installed_ = port; }

 private:
  // The port over the engine's own pieces; each subsystem defines it.
  static Interface& enginePort();
  static inline Interface* installed_ = nullptr;
};

}  // namespace flow
