// The table of source handlers and operations that instruments register sources with.
#include "engine/sources.h"
#include "engine/sources_common.h"

using namespace sources;

namespace {

// Designated initializers must follow the member order of TSourceHandlers or the table does not
// compile. A member left out would be value-initialized rather than reported. Being constexpr, the
// table is complete before any code runs, so no caller can see it half-filled.
constexpr TSourceHandlers kSourceHandlers{
    .onVelocity = OnVelocityHandler,
    .offVelocity = OffVelocityHandler,
    .gateOn = GateOnHandler,
    .gateOff = GateOffHandler,
    .singleGateOn = SingleGateOnHandler,
    .singleGateOff = SingleGateOffHandler,
    .selGateOn = SelGateOnHandler,
    .selGateOff = SelGateOffHandler,
    .notePitch = NotePitchHandler,
    .spread = SpreadHandler,
    .random = RandomHandler,
    .polyAftertouch = PolyAftertouchHandler,
    .selPolyAftertouch = SelPolyAftertouchHandler,
    .pitchBend = PitchBendHandler,
    .channelAftertouch = ChannelAftertouchHandler,
    .controller = ControllerHandler,
    .remoteNoteOn = RemoteNoteOnHandler,
    .remoteNoteOff = RemoteNoteOffHandler,
    .remotePolyAftertouch = RemotePolyAftertouchHandler,
    .remoteController = RemoteControllerHandler,
    .setSourcePosition = SetSourcePosition,
    .setCtrlPosition = RestoreCtrlPosition,  // undo puts a control back into a state
    .sendCtrlValue = SendCtrlValue,
};

}  // namespace

// Every caller gets a reference to the same static table, which stays valid for the life of the
// program.
const TSourceHandlers& SourceHandlers() {
  return kSourceHandlers;
}
