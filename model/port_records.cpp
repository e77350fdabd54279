// The persistent records of the ports: InPortRecord and OutPortRecord, each inside the object
// framing of its class ("KInPort", "KOutPort", class version 1), written and read through the
// persistent object streams.
//
// InPortRecord: kind (u32), index (u32), wire count n (u32), n pairs (source sibling number,
// source out-port number; u32 each), flags (u32), name unless flag bit 1, info unless flag
// bit 2. OutPortRecord: kind, index, flags, name unless bit 1, info unless bit 2. Records of
// modules older than format version 120 hold three more words after the pairs (in-ports) or
// after the index (out-ports), which reading skips.
//
// Bits 1 and 2 ("name/info equal the catalogue's") are computed afresh on every write, so a
// renamed port always stores its name; a port without a descriptor, and every port of the
// audio driver's kinds, always stores both texts.
// The "disabled" bit (a channel the active driver lacks) is never stored: it follows the driver
// the file is opened with, so a file saved without a device or with fewer channels is the file
// it was.
// Reading treats the stream as hostile: kinds, counts and flags are checked or masked, and the
// wire pairs are only numbers until the parent makes them into wires, dropping any that name
// no fitting port.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"

namespace {

// Module format version from which the records lost their three spare words.
constexpr int kVersionWithoutSpareWords = 120;
constexpr uint64_t kSpareWordBytes = 3 * 4;
// Stored sibling and port numbers above this name nothing.
constexpr uint32_t kMaxSiblingNumber = 0x7FFFFFFF;
// The flag bits a record may carry.
constexpr uint32_t kInPortFlagBits = 0x3F;
constexpr uint32_t kOutPortFlagBits = 0x0F;

bool HasSpareWords(const KSModul& owner) {
  const int version = owner.GetRecordVersion();
  return version > 0 && version < kVersionWithoutSpareWords;
}

bool IsAudioOutKind(const KSModul& m) {
  if (!m.IsGroup(kGroupProcessing)) return false;
  const int index = m.GetIndex();
  return index == kIndexAudioOut || index == kIndexOldAudioOut1 || index == kIndexOldAudioOut2 ||
         index == kIndexOldAudioOut8;
}

// The kinds whose descriptors come from the audio driver.
bool IsDriverKind(const KSModul& m) {
  return IsAudioOutKind(m) || m.IsType(kGroupProcessing, kIndexAudioIn);
}

// Only the driver's kinds have more ports than their descriptor: channels the active driver
// lacks, which are audio ports. An event port there would pick a setter by its stored index,
// one of another kind that writes into state this module does not have.
bool ChannelsAreAudio(const KSModul& m, const std::vector<std::unique_ptr<KInPort>>& newIn,
                      const std::vector<std::unique_ptr<KOutPort>>& newOut) {
  if (m.IsMacroOrInstrument()) return true;
  const ModuleDescriptor* d = m.GetDescriptor();
  for (size_t i = 0; i < newIn.size(); ++i) {
    if (!InPortDescriptor(d, static_cast<int>(i)) && !newIn[i]->IsAudio()) return false;
  }
  for (size_t i = 0; i < newOut.size(); ++i) {
    if (!OutPortDescriptor(d, static_cast<int>(i)) && !newOut[i]->IsAudio()) return false;
  }
  return true;
}

}  // namespace

// --- Both kinds of port ------------------------------------------------------------------

// The ports of the audio driver's kinds always store their texts: a file may be loaded with
// a driver whose descriptor has fewer ports.
uint32_t KPort::FlagsToStore() const {
  uint32_t stored = flags & ~(kDefaultName | kDefaultInfo);
  if (IsDriverKind(owner)) return stored;
  if (const PortDescriptor* d = GetPortDescriptor()) {
    if (name == d->name) stored |= kDefaultName;
    if (info == d->help) stored |= kDefaultInfo;
  }
  return stored;
}

void KPort::ReadKind(IInStream& in) {
  const uint32_t storedKind = in.ReadU32();
  if (storedKind > kPolyEvent) in.Fail(TStreamStatus::kBadData);
  kind = static_cast<int>(storedKind);
  index = in.ReadI32();
}

void KPort::ReadFlagsAndTexts(IInStream& in, uint32_t bits) {
  flags = in.ReadU32() & bits;
  name = (flags & kDefaultName) ? "" : in.ReadString().c_str();
  info = (flags & kDefaultInfo) ? "" : in.ReadString().c_str();
}

// The out-ports of In terminals and "SelPolyAT" show no name; the out-port of "Gate" is poly.
void KPort::RepairReadOutPort() {
  if (owner.IsInTerminal() || owner.IsType(kGroupSources, kSourceSelPolyAftertouch)) name = "";
  if (owner.IsType(kGroupSources, kSourceGate)) kind = kPolyEvent;
}

void KPort::WriteTexts(IOutStream& out, uint32_t storedFlags) const {
  if (!(storedFlags & kDefaultName)) out.WriteString(name.CStr());
  if (!(storedFlags & kDefaultInfo)) out.WriteString(info.CStr());
}

void KPort::UpdateFromDescriptor() {
  const PortDescriptor* d = GetPortDescriptor();
  if (!d) return;
  kind = d->kind;
  index = d->index;
  if ((flags & kDefaultName) || !d->nameEditable) name = d->name;
  if ((flags & kDefaultInfo) || !d->infoEditable) info = d->help;
}

// --- In-ports ----------------------------------------------------------------------------

void KInPort::Streamer::Write(const KInPort& port, IOutStream& out, bool withWires) {
  out.BeginObject(kClassName, kClassVersion);
  out.WriteU32(static_cast<uint32_t>(port.GetKind()));
  out.WriteU32(static_cast<uint32_t>(port.GetIndex()));
  const int pairs = withWires ? port.wireCount : 0;
  out.WriteU32(static_cast<uint32_t>(pairs));
  for (int i = 0; i < pairs; ++i) {
    out.WriteU32(static_cast<uint32_t>(port.childNumbers[i]));
    out.WriteU32(static_cast<uint32_t>(port.outNumbers[i]));
  }
  const uint32_t stored = port.FlagsToStore() & ~kDisabled;
  out.WriteU32(stored);
  port.WriteTexts(out, stored);
  out.EndObject();
}

bool KInPort::Streamer::Read(KInPort& port, IInStream& in) {
  if (in.BeginObject(kClassName, kClassVersion) == 0) return false;
  port.ReadKind(in);
  const int pairs = static_cast<int>(in.ReadCount(kMaxWires));
  for (int i = 0; i < pairs; ++i) {
    const uint32_t child = in.ReadU32();
    const uint32_t out = in.ReadU32();
    port.childNumbers[i] = child < kMaxSiblingNumber ? static_cast<int>(child) : -1;
    port.outNumbers[i] = out < kMaxSiblingNumber ? static_cast<int>(out) : -1;
  }
  if (HasSpareWords(port.GetOwner())) in.Skip(kSpareWordBytes);
  port.ReadFlagsAndTexts(in, kInPortFlagBits);
  if (!in.EndObject()) return false;
  port.pendingCount = pairs;
  return true;
}

// --- Out-ports ---------------------------------------------------------------------------

void KOutPort::Streamer::Write(const KOutPort& port, IOutStream& out) {
  out.BeginObject(kClassName, kClassVersion);
  out.WriteU32(static_cast<uint32_t>(port.GetKind()));
  out.WriteU32(static_cast<uint32_t>(port.GetIndex()));
  const uint32_t stored = port.FlagsToStore() & ~kDisabled;
  out.WriteU32(stored);
  port.WriteTexts(out, stored);
  out.EndObject();
}

bool KOutPort::Streamer::Read(KOutPort& port, IInStream& in) {
  if (in.BeginObject(kClassName, kClassVersion) == 0) return false;
  port.ReadKind(in);
  if (HasSpareWords(port.GetOwner())) in.Skip(kSpareWordBytes);
  port.ReadFlagsAndTexts(in, kOutPortFlagBits);
  if (!in.EndObject()) return false;
  port.RepairReadOutPort();
  return true;
}

// --- A module's ports --------------------------------------------------------------------

void KSModul::WritePortRecords(IOutStream& out, bool withOutsideWires) const {
  for (int i = 0; i < inPortCount; ++i)
    KInPort::Streamer::Write(*inPorts[i], out, withOutsideWires);
  for (int i = 0; i < outPortCount; ++i) KOutPort::Streamer::Write(*outPorts[i], out);
}

bool KSModul::ReadPortRecords(IInStream& in, int inCount, int outCount) {
  if (inCount < 0 || inCount > kMaxPorts || outCount < 0 || outCount > kMaxPorts) {
    in.Fail(TStreamStatus::kBadData);
    return false;
  }
  // Read everything first: a failed stream leaves the module as it was.
  std::vector<std::unique_ptr<KInPort>> newIn;
  std::vector<std::unique_ptr<KOutPort>> newOut;
  for (int i = 0; i < inCount && !in.Failed(); ++i) {
    newIn.push_back(std::make_unique<KInPort>(*this));
    KInPort::Streamer::Read(*newIn.back(), in);
  }
  for (int i = 0; i < outCount && !in.Failed(); ++i) {
    newOut.push_back(std::make_unique<KOutPort>(*this));
    KOutPort::Streamer::Read(*newOut.back(), in);
  }
  if (in.Failed() || !ChannelsAreAudio(*this, newIn, newOut)) {
    in.Fail(TStreamStatus::kBadData);
    return false;
  }

  BeginEdit();
  for (int i = 0; i < inPortCount; ++i) delete std::exchange(inPorts[i], nullptr);
  for (int i = 0; i < outPortCount; ++i) delete std::exchange(outPorts[i], nullptr);
  inPortCount = inCount;
  outPortCount = outCount;
  for (int i = 0; i < inCount; ++i) inPorts[i] = newIn[i].release();
  for (int i = 0; i < outCount; ++i) outPorts[i] = newOut[i].release();
  for (int i = 0; i < inCount; ++i) inPorts[i]->UpdateFromDescriptor();
  for (int i = 0; i < outCount; ++i) outPorts[i]->UpdateFromDescriptor();
  DerivePortFlags();
  // The siblings' wires from the old out-ports went with them.
  if (parent) parent->RenumberChildWires();
  EndEdit();
  return true;
}

void KSModul::DerivePortFlags() {
  const IAudioInOut& driver = owner.GetAudioInOut();
  const bool audioOut = IsAudioOutKind(*this);
  const int routed = SwitchRoutedInput(inPortCount, position);
  for (int i = 0; i < inPortCount; ++i) {
    KInPort& port = *inPorts[i];
    port.SetPolyConflict(false);
    audioOut&& i >= 2 && i >= driver.GetNumOutputs() + 2 ? port.Disable() : port.Enable();
    IsSwitch() && i != routed ? port.SwitchOff() : port.SwitchOn();
  }
  const bool audioIn = IsType(kGroupProcessing, kIndexAudioIn);
  for (int i = 0; i < outPortCount; ++i) {
    audioIn&& i >= driver.GetNumInputs() ? outPorts[i]->Disable() : outPorts[i]->Enable();
  }
}
