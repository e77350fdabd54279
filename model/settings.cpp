// Settings access over the platform's settings store.
//
// The open key is shared through a shared_ptr so that a reader on another thread keeps its
// store alive even while the key is being replaced or closed.
#include "model/settings.h"

#include <memory>
#include <mutex>
#include <string_view>

#include "platform/settings/settings_store.h"

namespace {

std::mutex keyMutex;  // guards appKey itself, not the store (which locks on its own)
std::shared_ptr<TSettingsStore> appKey;

std::shared_ptr<TSettingsStore> AppKey() {
  std::lock_guard guard(keyMutex);
  return appKey;
}

void SetAppKey(std::shared_ptr<TSettingsStore> key) {
  std::lock_guard guard(keyMutex);
  appKey = std::move(key);
}

// A null name stands for the key's unnamed value, as it does in the registry.
std::string_view NameOf(const char* name) {
  return name ? name : "";
}

}  // namespace

void OpenAppRegKey(const TStr& keyPath) {
  SetAppKey(std::make_shared<TSettingsStore>(keyPath.CStr()));
}

void CloseAppRegKey() {
  SetAppKey(nullptr);
}

int ReadRegInt(const char* name, int def) {
  auto key = AppKey();
  if (!key) return def;
  return key->ReadInt(NameOf(name)).value_or(def);
}

TStr ReadRegStr(const char* name, const TStr& def) {
  auto key = AppKey();
  if (!key) return def;
  auto text = key->ReadStr(NameOf(name));
  return text ? TStr(text->c_str()) : def;
}

void WriteRegInt(const char* name, int value) {
  if (auto key = AppKey()) key->WriteInt(NameOf(name), value);
}

void WriteRegStr(const char* name, const TStr& value) {
  if (auto key = AppKey()) key->WriteStr(NameOf(name), value.CStr());
}

void DeleteRegValue(const char* name) {
  if (auto key = AppKey()) key->Delete(NameOf(name));
}
