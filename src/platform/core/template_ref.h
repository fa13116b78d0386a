#pragma once
// References from data to object templates and data assets under content/.
#include <string>

namespace sl {

class Asset;

// An object template by its content path ("levels/env0/level03").
struct TemplateRef {
  std::string path;
  TemplateRef() = default;
  TemplateRef(std::string p) : path(std::move(p)) {}
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

// A data asset by its content path; the asset is loaded once and shared.
template <class T>
struct AssetRef {
  T* ptr = nullptr;
  std::string path;
  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace sl
