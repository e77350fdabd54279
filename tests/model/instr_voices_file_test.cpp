// Voices changed at run time (the voices selector, a voice reduction, the instrument dialog)
// go into the files, undo snapshots and the clipboard, which write the module's voice fields.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "model/instr.h"

namespace {

class InstrVoicesFile : public FilesFixture {};

struct VoicesCase {
  int voices;  // set at run time, keeping the unison values 6 and 4
  int readVoices, readMaxUnison, readMinUnison;
};

// Saved after a change of voices and read back in another ensemble: the new count, with the
// unison values as set (a file clamps them to its voices when read).
TEST_F(InstrVoicesFile, VoicesSetAtRunTimeAreSaved) {
  constexpr VoicesCase kCases[] = {{12, 12, 6, 4}, {3, 3, 3, 3}};
  for (const VoicesCase& c : kCases) {
    KSModul& instrument = Add(kGroupInstrument, 0);
    KInstr& instr = instrument.GetInstr();
    instr.SetVoices(8, 6, 4);
    instr.SetVoices(c.voices, -1, -1);
    EXPECT_EQ(instrument.GetVoices(), c.voices);

    const std::vector<uint8_t> bytes = EnsembleBytes(ensemble);
    RecordingView otherView;
    KEnsemble other{FakeFactory()};
    other.SetView(&otherView);
    ASSERT_EQ(ReadEnsembleBytes(other, bytes), "");
    ASSERT_EQ(other.GetRoot().GetChildCount(), 1);
    const KInstr& read = other.GetRoot().GetChild(0)->GetInstr();
    EXPECT_EQ(read.GetVoices(), c.readVoices);
    EXPECT_EQ(read.GetMaxUnison(), c.readMaxUnison);
    EXPECT_EQ(read.GetMinUnison(), c.readMinUnison);
    other.SetView(nullptr);
    Root().DeleteChild(&instrument, true);
  }
}

}  // namespace
