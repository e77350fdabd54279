// Fuzz target of the structure-file readers: any bytes are read as an ensemble file, as an undo
// snapshot and as a lone instrument or macro tree (the clipboard), each into a fresh ensemble
// on the model tests' stand-in engine.
//
// Besides the sanitizers' own findings it checks the readers' promises: a refused stream
// leaves no module behind in the tree it was read into, and whatever was accepted is written
// back in a form that reads again and then writes the same bytes (the writer and the reader
// agree on every field they keep).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "base/prompter.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"
#include "tests/model/fake_engine.h"

namespace {

// Answers every box at once without showing it.
class TSilentPrompter final : public IPrompter {
 public:
  int MessageBox(const TStr&, const TStr&, unsigned style) override {
    return DefaultButtonId(style);
  }
};

// Clears the pending error text of a refusal.
void Forget() {
  ErrorBox("");
}

std::vector<uint8_t> Written(KEnsemble& ensemble, bool snapshot) {
  IPtr<IMemoryOutStream> out(NewMemoryOutStream());
  out->Context().SetSnapshot(snapshot);
  ensemble.WriteEnsemble(*out);
  if (out->Failed()) std::abort();
  return out->Data();
}

// Reads `bytes` as an ensemble into a fresh one; true when accepted.
bool ReadInto(KEnsemble& ensemble, const std::vector<uint8_t>& bytes, bool snapshot) {
  IPtr<IInStream> in(NewMemoryInStream(bytes));
  in->Context().SetSnapshot(snapshot);
  try {
    ensemble.ReadEnsemble(*in);
    return true;
  } catch (int) {
    Forget();
    if (ensemble.GetRoot().GetChildCount() != 0) std::abort();
    return false;
  }
}

void FuzzEnsemble(const std::vector<uint8_t>& bytes, bool snapshot) {
  KEnsemble first(FakeFactory());
  if (!ReadInto(first, bytes, snapshot)) return;
  const std::vector<uint8_t> once = Written(first, snapshot);
  KEnsemble second(FakeFactory());
  if (!ReadInto(second, once, snapshot)) std::abort();
  if (Written(second, snapshot) != once) std::abort();
}

void FuzzLoneTree(const std::vector<uint8_t>& bytes) {
  KEnsemble ensemble(FakeFactory());
  IPtr<IInStream> in(NewMemoryInStream(bytes));
  in->Context().SetStage(TStreamContext::kHeaderStreamed);
  auto* module = new KSModul(ensemble, &ensemble.GetRoot());
  try {
    module->ReadTempTree(*in);
  } catch (int) {
    Forget();
    if (module->GetChildCount() != 0) std::abort();
  }
  KSModul::DeleteSubtree(module);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSilentPrompter prompter;
  SetPrompter(&prompter);
  const std::vector<uint8_t> bytes(data, data + size);
  FuzzEnsemble(bytes, false);
  FuzzEnsemble(bytes, true);
  FuzzLoneTree(bytes);
  return 0;
}
