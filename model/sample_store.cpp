// The sample store of an engine without buffers.
#include "model/sample_store.h"

namespace {

class TNullSampleStore final : public ISampleStore {
 public:
  bool CopySamples(const KSModul&, TSampleData&) override { return false; }
  bool LoadSamples(KSModul&, const TSampleData&) override { return false; }
  void ReclaimBuffers(KSModul&) override {}
  void DropKeptBuffers() override {}
  void ForgetBuffers(const KSModul&, bool) override {}
  void RefreshBuffers(KSModul&) override {}
};

}  // namespace

ISampleStore& NullSampleStore() {
  static TNullSampleStore store;  // stateless; shared by every ensemble
  return store;
}
