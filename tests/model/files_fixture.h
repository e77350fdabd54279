// Fixtures for the tests of structure files, the open ensemble's files and undo: a private
// home (settings and data folders in a fresh temporary folder), a prompter that records every
// box and answers it as told, a view that records what the ensemble shows, an in-memory
// sample store, and a builder of hand-made module records.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/errors.h"
#include "model/ensemble_view.h"
#include "model/module_record.h"
#include "model/sample_store.h"
#include "model/settings.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"
#include "temp_home.h"
#include "wiring_fixture.h"

// Records every box; answers message boxes with `answer` and save dialogs with `savePath`
// (cancelled when empty).
class ScriptedPrompter final : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr&, unsigned) override {
    texts.push_back(text.CStr());
    return answer;
  }
  bool SaveFileDialog(const TFileDialogRequest&, TStr& path) override {
    if (savePath.IsEmpty()) return false;
    path = savePath;
    return true;
  }
  // The first box whose text starts with `start`, or "".
  std::string Find(const std::string& start) const {
    for (const std::string& t : texts) {
      if (t.rfind(start, 0) == 0) return t;
    }
    return {};
  }
  std::vector<std::string> texts;
  int answer = IDOK;
  TStr savePath;
};

class RecordingView final : public IEnsembleView {
 public:
  bool QuerySave(KEnsemble&) override {
    ++queries;
    return goOn;
  }
  void ShowFileName(const TStr& name) override { shownName = name; }
  void ShowNewTree(KSModul&) override { ++newTrees; }
  void ShowSampleRate(int index) override { rateIndex = index; }
  void ShowUndoMenu(const TStr& undoText, const TStr& redoText) override {
    undoItem = undoText;
    redoItem = redoText;
  }
  void ReopenPanels(KSModul&) override { ++panelReopens; }
  void KeepFocus(KSModul&) override {}
  void ReopenWindows(KSModul&) override { ++windowReopens; }
  void StorePlacements(KSModul&) override { ++placementStores; }

  bool goOn = true;
  int queries = 0;
  int newTrees = 0;
  int rateIndex = 0;
  int panelReopens = 0;
  int windowReopens = 0;
  int placementStores = 0;
  TStr shownName;
  TStr undoItem;
  TStr redoItem;
};

// Samples by module id, and the samples kept for modules that may come back.
class MemorySampleStore final : public ISampleStore {
 public:
  bool CopySamples(const KSModul& module, TSampleData& data) override {
    auto found = samples.find(module.GetId());
    if (found == samples.end()) return false;
    data = found->second;
    return true;
  }
  bool LoadSamples(KSModul& module, const TSampleData& data) override {
    samples[module.GetId()] = data;
    if (module.GetOwner().IsEditOpen()) ++loadsInsideBracket;
    return true;
  }
  void ReclaimBuffers(KSModul& root) override {
    for (auto it = kept.begin(); it != kept.end();) {
      if (root.FindById(it->first)) {
        samples[it->first] = it->second;
        it = kept.erase(it);
      } else {
        ++it;
      }
    }
  }
  void DropKeptBuffers() override { kept.clear(); }
  void ForgetBuffers(const KSModul& module, bool keep) override {
    auto found = samples.find(module.GetId());
    if (found == samples.end()) return;
    if (keep) kept.insert(*found);
    samples.erase(found);
  }
  void RefreshBuffers(KSModul&) override {}

  std::map<uint32_t, TSampleData> samples;
  std::map<uint32_t, TSampleData> kept;
  int loadsInsideBracket = 0;  // samples loaded while an edit bracket held the engine
};

// A module record written by hand, field by field (format version 150 unless changed).
struct RecordSpec {
  uint32_t header = kRecordHeaderWord;
  const char* keyword = "Module";  // null: none
  int group = 0;
  int index = 151;  // "Comment": no ports, no panel control, no tail
  int terminal = 0;
  int inPorts = 0;
  int outPorts = 0;
  int children = 0;
  int mono = 0;
  uint8_t flags[4] = {0x06, 160, 16, 1};  // name and info are the catalogue's
  std::function<void(IOutStream&)> tail;  // the kind tail, when the kind has one

  int Version() const { return static_cast<int>((header >> 8) & 0xFFF); }
  void Write(IOutStream& out) const {
    const bool spares = Version() < 120;
    out.BeginObject("KSModul", 1);
    out.WriteU32(header);
    if (keyword) out.WriteString(keyword);
    for (int word : {8, 16, group, index, terminal, inPorts}) out.WriteI32(word);
    if (spares)
      for (int i = 0; i < 3; ++i) out.WriteI32(0);
    out.WriteI32(outPorts);
    if (spares) out.WriteI32(0);
    out.WriteI32(0);  // event records
    if (spares) out.WriteI32(0);
    for (int word : {0, 0, children}) out.WriteI32(word);
    if (spares)
      for (int i = 0; i < 2; ++i) out.WriteI32(0);
    out.WriteI32(mono);
    if (Version() > 95)
      for (uint8_t b : flags) out.WriteU8(b);
    if (tail) tail(out);
    out.EndObject();
  }
};

// Bytes of a stream holding `records` in order.
inline std::vector<uint8_t> StreamOf(const std::vector<RecordSpec>& records) {
  IPtr<IMemoryOutStream> out(NewMemoryOutStream());
  for (const RecordSpec& r : records) r.Write(*out);
  return out->Data();
}

// "" when the two streams are equal, else where they first differ, with the bytes around.
inline std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return "";
  std::string text = "differ at " + std::to_string(at) + ":";
  for (const std::vector<uint8_t>* bytes : {&a, &b}) {
    text += "\n ";
    for (size_t i = at > 24 ? at - 24 : 0; i < at + 24 && i < bytes->size(); ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, i == at ? "|%02x" : " %02x", (*bytes)[i]);
      text += hex;
    }
  }
  return text;
}

// Keeps `bytes` as a seed of the structure reader's fuzz target when ZAN_STRUCTURE_CORPUS
// names a folder.
inline void SaveSeed(const std::string& name, const std::vector<uint8_t>& bytes) {
  const char* folder = std::getenv("ZAN_STRUCTURE_CORPUS");
  if (!folder || !*folder) return;
  std::ofstream file(fs::path(folder) / name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// What `write` returns while no file may grow beyond `bytes` (a full disk, as the writer sees
// it: writes past the limit fail with EFBIG).
template <class Write>
bool WithFileSizeLimit(size_t bytes, Write write) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = write();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);
  return written;
}

inline std::vector<uint8_t> ReadBytes(const TStr& path) {
  std::ifstream file(path.CStr(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const TStr& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path.CStr(), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// An ensemble on the fake engine in a private home, with the recording view and store.
class FilesFixture : protected TempHome, public WiringFixture {
 protected:
  FilesFixture() {
    wiringPrompter = SetPrompter(&scripted);
    ensemble.SetView(&view);
    ensemble.SetSampleStore(&store);
  }
  ~FilesFixture() override {
    ensemble.SetView(nullptr);
    ensemble.SetSampleStore(nullptr);
    SetPrompter(wiringPrompter);
  }

  // The pending error text, which is then cleared (by a box nobody records).
  static std::string TakePendingText() {
    std::string text = PendingErrorText().CStr();
    ScriptedPrompter silent;
    IPrompter* shown = SetPrompter(&silent);
    ErrorBox("");
    SetPrompter(shown);
    return text;
  }
  // The whole ensemble as a stream (the ensemble record, then the root's tree).
  static std::vector<uint8_t> EnsembleBytes(KEnsemble& e, bool snapshot = false) {
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    out->Context().SetSnapshot(snapshot);
    e.WriteEnsemble(*out);
    EXPECT_FALSE(out->Failed());
    return out->Data();
  }
  // Reads `bytes` as an ensemble into `e` (with an empty root); the refusal text, or "" when
  // read.
  static std::string ReadEnsembleBytes(KEnsemble& e, std::vector<uint8_t> bytes,
                                       bool snapshot = false) {
    IPtr<IInStream> in(NewMemoryInStream(std::move(bytes)));
    in->Context().SetSnapshot(snapshot);
    try {
      e.ReadEnsemble(*in);
      return "";
    } catch (int) {
      return TakePendingText();
    }
  }
  // Reads `bytes` as a lone tree into a new module below `parent` (the root when none); the
  // refusal text, or "".
  // The module is deleted afterwards unless `kept` takes it.
  std::string ReadTreeBytes(std::vector<uint8_t> bytes, int stage = 1, KSModul** kept = nullptr,
                            KSModul* parent = nullptr) {
    IPtr<IInStream> in(NewMemoryInStream(std::move(bytes)));
    in->Context().SetStage(stage);
    auto* module = new KSModul(ensemble, parent ? parent : &Root());
    std::string text;
    try {
      module->ReadTree(*in);
    } catch (int) {
      text = TakePendingText();
    }
    if (kept && text.empty()) {
      *kept = module;
    } else {
      KSModul::DeleteSubtree(module);
    }
    return text;
  }
  int Count(const std::vector<uint8_t>& bytes, const std::string& text) {
    int n = 0;
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end(); ++it) {
      ++n;
    }
    return n;
  }

  ScriptedPrompter scripted;
  RecordingView view;
  MemorySampleStore store;
  IPrompter* wiringPrompter = nullptr;
};
