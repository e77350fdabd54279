// The null view of a headless ensemble.
#include "model/ensemble_view.h"

namespace {

class TNullEnsembleView final : public IEnsembleView {
 public:
  bool QuerySave(KEnsemble&) override { return true; }
  void ShowFileName(const TStr&) override {}
  void ShowNewTree(KSModul&) override {}
  void ShowSampleRate(int) override {}
  void ShowUndoMenu(const TStr&, const TStr&) override {}
  void ReopenPanels(KSModul&) override {}
  void KeepFocus(KSModul&) override {}
  void ReopenWindows(KSModul&) override {}
  void StorePlacements(KSModul&) override {}
};

}  // namespace

IEnsembleView& NullEnsembleView() {
  static TNullEnsembleView view;  // stateless; shared by every ensemble
  return view;
}
