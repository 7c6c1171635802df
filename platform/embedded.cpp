// The registry of embedded files: name -> bytes compiled into the program, kept in
// registration order. The registry only points at the bytes; they must outlive the program.
// Registering a name again replaces its bytes and keeps its place in the order.
#include <mutex>

#include "platform/stream.h"

namespace platform {

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<std::string, EmbeddedFile>> files;  // in registration order
};

Registry& Embedded() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterEmbedded(const std::string& name, const void* data, size_t size) {
  Registry& reg = Embedded();
  std::lock_guard lock(reg.mutex);
  EmbeddedFile file{static_cast<const uint8_t*>(data), size};
  for (auto& entry : reg.files) {
    if (entry.first == name) {  // registering again replaces the bytes, keeps the place
      entry.second = file;
      return;
    }
  }
  reg.files.emplace_back(name, file);
}

void UnregisterEmbedded(const std::string& name) {
  Registry& reg = Embedded();
  std::lock_guard lock(reg.mutex);
  std::erase_if(reg.files, [&](const auto& entry) { return entry.first == name; });
}

bool FindEmbedded(const std::string& name, EmbeddedFile& out) {
  Registry& reg = Embedded();
  std::lock_guard lock(reg.mutex);
  for (const auto& entry : reg.files) {
    if (entry.first == name) {
      out = entry.second;
      return true;
    }
  }
  return false;
}

std::vector<std::string> EmbeddedNames() {
  Registry& reg = Embedded();
  std::lock_guard lock(reg.mutex);
  std::vector<std::string> names;
  names.reserve(reg.files.size());
  for (const auto& entry : reg.files) names.push_back(entry.first);
  return names;
}

}  // namespace platform
