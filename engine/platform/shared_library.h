#pragma once
// Libraries loaded when first needed instead of linked: opening one for the rest of the
// process and looking up its functions, each failure said in one phrase.
#include <dlfcn.h>

#include <string>

namespace engine::shared_library {

/// Opens `soname` for the rest of the process; null with "cannot load <soname>: <why>".
inline void* Open(const char* soname, std::string* error) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    *error = std::string("cannot load ") + soname + (why ? std::string(": ") + why : "");
  }
  return handle;
}

/// Points `fn` at the function `name` of the library; false with "no <name> in <soname>".
template <class F>
bool Resolve(void* handle, const char* soname, const char* name, F& fn, std::string* error) {
  fn = reinterpret_cast<F>(dlsym(handle, name));
  if (!fn) *error = std::string("no ") + name + " in " + soname;
  return fn != nullptr;
}

}  // namespace engine::shared_library
