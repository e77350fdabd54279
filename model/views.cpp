// The shared dummy control window.
#include "model/views.h"

namespace {

class TDummyCtrlWnd final : public ICtrlWnd {
 public:
  void UpdateControl() override {}
  void Destroy() override {}  // shared: never destroyed
};

}  // namespace

ICtrlWnd& DummyCtrlWnd() {
  static TDummyCtrlWnd dummy;  // stateless; shared by every module of every ensemble
  return dummy;
}
