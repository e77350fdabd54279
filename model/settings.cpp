// Settings access over the platform's settings store.
//
// The open key is shared through a shared_ptr so that a reader on another thread keeps its
// store alive even while the key is being replaced or closed.
#include "model/settings.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include "base/errors.h"
#include "platform/settings/settings_store.h"

namespace {

// The open key, and whether a failed write was told since it was opened.
struct TAppKey {
  explicit TAppKey(const TStr& keyPath) : store(keyPath.CStr()) {}
  TSettingsStore store;
  std::atomic<bool> failureTold{false};
};

std::mutex keyMutex;  // guards appKey itself, not the store (which locks on its own)
std::shared_ptr<TAppKey> appKey;

std::shared_ptr<TAppKey> AppKey() {
  std::lock_guard guard(keyMutex);
  return appKey;
}

void SetAppKey(std::shared_ptr<TAppKey> key) {
  std::lock_guard guard(keyMutex);
  appKey = std::move(key);
}

// A null name stands for the key's unnamed value, as it does in the registry.
std::string_view NameOf(const char* name) {
  return name ? name : "";
}

// The first write or delete that fails tells the user (a read-only or full folder, a file where
// the folder should be); later ones would only repeat it.
void TellIfFailed(TAppKey& key, bool written) {
  if (written || key.failureTold.exchange(true)) return;
  const std::string& file = key.store.FilePath();
  const TStr where = file.empty() ? TStr(": no folder for them") : TStr(" to ") + file.c_str();
  MsgBox(TStr("The settings could not be written") + where +
         ".\nSettings changed in this run may be lost.");
}

}  // namespace

void OpenAppRegKey(const TStr& keyPath) {
  SetAppKey(std::make_shared<TAppKey>(keyPath));
}

void CloseAppRegKey() {
  SetAppKey(nullptr);
}

int ReadRegInt(const char* name, int def) {
  auto key = AppKey();
  if (!key) return def;
  return key->store.ReadInt(NameOf(name)).value_or(def);
}

TStr ReadRegStr(const char* name, const TStr& def) {
  auto key = AppKey();
  if (!key) return def;
  auto text = key->store.ReadStr(NameOf(name));
  return text ? TStr(text->c_str()) : def;
}

void WriteRegInt(const char* name, int value) {
  if (auto key = AppKey()) TellIfFailed(*key, key->store.WriteInt(NameOf(name), value));
}

void WriteRegStr(const char* name, const TStr& value) {
  if (auto key = AppKey()) TellIfFailed(*key, key->store.WriteStr(NameOf(name), value.CStr()));
}

void DeleteRegValue(const char* name) {
  if (auto key = AppKey()) TellIfFailed(*key, key->store.Delete(NameOf(name)));
}
