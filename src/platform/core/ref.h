#pragma once
// Weak handles. Every scene object and component carries a life token; a
// Ref<T> holds the pointer and a weak view of the token, and reads as empty
// once its target is destroyed.
#include <memory>
#include <type_traits>

namespace sl {

class Tracked {
 public:
  Tracked() : token_(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;
  const std::shared_ptr<char>& lifeToken() const { return token_; }
  bool alive() const { return token_ != nullptr; }

 protected:
  // After this every Ref to this object reads empty.
  void expireHandles() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) { reset(o.get()); }

  void reset(T* p = nullptr) {
    if (p && p->alive()) {
      ptr_ = p;
      token_ = p->lifeToken();
    } else {
      ptr_ = nullptr;
      token_.reset();
    }
  }
  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // True when the handle once pointed at something that is gone now.
  bool wasDestroyed() const { return ptr_ && token_.expired(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace sl
