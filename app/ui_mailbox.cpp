// The UI mailbox: posting requests and carrying them out on the user-interface thread.
#include "app/ui_mailbox.h"

#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "model/views.h"
#include "platform/ui/window.h"

bool TUiMailbox::Post(unsigned message, uint32_t moduleId, int64_t value) {
  // The acquire load pairs with SetTarget's release store. Until a target is set the handle is 0,
  // so the request is dropped and false is returned.
  const THandle target = window.load(std::memory_order_acquire);
  return target != 0 && PostWindowMessage(target, message, moduleId, value);
}

bool TUiMailbox::PostRedraw(uint32_t moduleId) {
  return Post(WM_UI_REDRAW, moduleId);
}

bool TUiMailbox::PostSnapshotChanged(uint32_t instrumentId) {
  return Post(WM_UI_SNAPSHOT, instrumentId);
}

bool TUiMailbox::PostSwitchMove(uint32_t moduleId) {
  return Post(WM_UI_SWITCH_MOVE, moduleId);
}

bool TUiMailbox::PostLearntController(uint32_t instrumentId, int controller) {
  return Post(WM_UI_LEARNT_CONTROLLER, instrumentId, controller);
}

bool DeliverUiRequest(KEnsemble& ensemble, const TMsg& msg) {
  // The range test relies on the four message ids being consecutive, 1124 to 1127.
  if (msg.Message < WM_UI_REDRAW || msg.Message > WM_UI_LEARNT_CONTROLLER) return false;
  // Every message carries its id in WParam, including the instrument ids from PostSnapshotChanged
  // and PostLearntController. All of them are looked up in the root's modules.
  KSModul* module = ensemble.GetRoot().FindById(uint32_t(msg.WParam));
  // Still true: the message was one of ours, even though there is nothing left to act on.
  if (!module) return true;  // gone meanwhile
  switch (msg.Message) {
    case WM_UI_REDRAW:
      module->GetCtrlWnd().UpdateControl();
      break;
    case WM_UI_SNAPSHOT:
      if (IPanelDecFrame* frame = module->GetPanelFrame()) frame->ShowSnapshot();
      break;
    case WM_UI_SWITCH_MOVE:
      ApplySwitchMove(*module);
      break;
    case WM_UI_LEARNT_CONTROLLER:
      // The controller number travels in LParam, which Post filled from its int64_t value.
      ApplyLearntController(*module, int(msg.LParam));
      if (IPanelDecFrame* frame = module->GetPanelFrame()) frame->ShowMidiLearn();
      break;
  }
  return true;
}
