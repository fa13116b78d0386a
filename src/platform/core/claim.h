#pragma once
// The claiming rule of single behaviours. On creation the first one claims
// the class-wide instance and a later duplicate destroys its own object;
// reading the instance when none is claimed (or the claimed one is gone)
// finds the first active one in the loaded scenes and keeps it.
//
//   class GameController : public sl::Behaviour {
//    public:
//     static inline sl::Claimed<GameController> instance;
//     static GameController* Instance() { return instance.get(); }
//     void onCreate() override { if (!instance.claim(this)) return; ... }
//   };
#include "platform/core/engine.h"

namespace sl {

template <class T>
class Claimed {
 public:
  // True when `self` now holds the claim; false when another instance does,
  // in which case self's object has been marked for destruction.
  bool claim(T* self) {
    T* cur = ref_.get();
    if (cur && cur != self) {
      Engine::current().destroy(&self->object());
      return false;
    }
    ref_.reset(self);
    return true;
  }
  T* get() {
    if (T* cur = ref_.get()) return cur;
    if (!Engine::hasCurrent()) return nullptr;
    T* found = Engine::current().findFirst<T>();
    ref_.reset(found);
    return found;
  }
  // The claimed instance without searching.
  T* peek() const { return ref_.get(); }
  void clear() { ref_.reset(); }

 private:
  Ref<T> ref_;
};

}  // namespace sl
