#pragma once
// Base of every scene object and component, and the weak handle that reads empty once its
// target is destroyed.
#include <memory>

namespace engine {

class Object {
 public:
  Object() : cell_(std::make_shared<Object*>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *cell_ = nullptr; }

  /// Shared cell holding this object's address until it is destroyed.
  const std::shared_ptr<Object*>& Cell() const { return cell_; }

 private:
  std::shared_ptr<Object*> cell_;
};

/// A reference to an object or component that becomes empty when the target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {
    if (target) cell_ = static_cast<const Object*>(target)->Cell();
  }
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const {
    if (!cell_ || !*cell_) return nullptr;
    return static_cast<T*>(*cell_);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { cell_.reset(); }

 private:
  std::shared_ptr<Object*> cell_;
};

}  // namespace engine
