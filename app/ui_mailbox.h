// TUiMailbox: how the MIDI thread's requests reach the user-interface thread.
//
// The MIDI thread never touches a window. Each request it makes (redraw a control, show a
// changed snapshot, apply a switch move, apply a learnt controller) is posted here as a
// message of our own to the main window, carrying the module's id; posting never blocks and
// never allocates (PostWindowMessage), and the messages are not coalesced, so no request is
// merged with another. The main window hands each message to DeliverUiRequest, which finds
// the module by id and skips a request whose module has gone meanwhile.
//
// The mailbox must outlive its attachment to the ensemble (the ensemble's destructor stops the
// MIDI thread before the mailbox goes).
//
// Post*: any thread. DeliverUiRequest: user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "model/midi_link.h"
#include "platform/ui/handles.h"

class KEnsemble;
struct TMsg;

// The messages, each with the module id as WParam (and the controller as LParam).
inline constexpr unsigned WM_UI_REDRAW = 1124;
inline constexpr unsigned WM_UI_SNAPSHOT = 1125;
inline constexpr unsigned WM_UI_SWITCH_MOVE = 1126;
inline constexpr unsigned WM_UI_LEARNT_CONTROLLER = 1127;

class TUiMailbox final : public IUiMailbox {
 public:
  // Requests go to the window `target` (0: dropped until SetTarget).
  void SetTarget(THandle target) { window.store(target, std::memory_order_release); }

  bool PostRedraw(uint32_t moduleId) override;
  bool PostSnapshotChanged(uint32_t instrumentId) override;
  bool PostSwitchMove(uint32_t moduleId) override;
  bool PostLearntController(uint32_t instrumentId, int controller) override;

 private:
  bool Post(unsigned message, uint32_t moduleId, int64_t value = 0);

  std::atomic<THandle> window{0};
};

// Carries out one request message for `ensemble`; false when `msg` is not one of them.
bool DeliverUiRequest(KEnsemble& ensemble, const TMsg& msg);
