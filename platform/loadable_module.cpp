#include "platform/loadable_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace game {

namespace {

std::vector<std::filesystem::path> candidates(std::string_view fileName) {
  std::error_code ec;
  const std::filesystem::path binaryDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  return {binaryDir / fileName, binaryDir / ".." / "lib" / "tapsum" / fileName};
}

std::string lastLoaderError() {
  const char* said = ::dlerror();
  return said ? said : "no reason given";
}

}  // namespace

std::string modulePath(std::string_view fileName) {
  const auto places = candidates(fileName);
  for (const auto& place : places) {
    std::error_code ec;
    if (std::filesystem::exists(place, ec)) return place.lexically_normal().string();
  }
  return places.front().lexically_normal().string();
}

Result<void*> loadModuleEntry(std::string_view fileName, const char* entry) {
  const std::string path = modulePath(fileName);
  // RTLD_NOW: a module that cannot resolve a symbol fails here, with its
  // name, not later mid-game. RTLD_GLOBAL: a module may use the code of one
  // loaded before it (the creatives' decoders use the window's). Never
  // closed: what it made may outlive any one caller.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!module) return fail("cannot load " + path + ": " + lastLoaderError());
  void* address = ::dlsym(module, entry);
  if (!address) return fail(path + " has no " + entry + ": " + lastLoaderError());
  return address;
}

}  // namespace game
