// The module catalogue: lookup and its fallbacks, the audio driver's kinds, bounded port access,
// the example kinds field by field, and the rules every descriptor must keep.
#include "model/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/kind_ids.h"
#include "model/setter_ids.h"

namespace {

// A driver with a given number of outputs, answering as every audio driver does.
class FakeDriver : public IAudioDescriptors {
 public:
  explicit FakeDriver(int outputs) : outputs_(outputs) {}
  const ModuleDescriptor* GetAudioInDescriptor() const override {
    return AudioInDriverDescriptor();
  }
  const ModuleDescriptor* GetAudioOutDescriptor() const override {
    return AudioOutDriverDescriptor(outputs_);
  }

 private:
  int outputs_;
};

const ModuleDescriptor* Find(int group, int index) {
  return FindModuleDescriptor(nullptr, group, index);
}

// Maps a null C string to "(null)" so EXPECT_EQ compares std::string values, and a missing name
// fails with a readable message instead of a null dereference.
std::string Str(const char* s) {
  return s ? s : "(null)";
}

// Keeps the group and index a descriptor was reached by, so KindName and the "group/index" keys in
// EditableSetsAndClassCodes can name it.
struct Kind {
  int group;
  int index;
  const ModuleDescriptor* d;
};

// Every static descriptor once, with the kind that owns it: group-0 and group-1 indices whose
// lookup falls through to another group are not entries of their own.
std::vector<Kind> StaticKinds() {
  // Group 0 is listed first, then group 1's own entries, then every switch, then the six fixed
  // kinds; GroupCounts checks that no descriptor appears twice in the result.
  std::vector<Kind> kinds;
  for (int i = 0; i < kProcessingKindCount; ++i) {
    const ModuleDescriptor* d = Find(0, i);
    if (d && d != Find(4, 0)) kinds.push_back({0, i, d});
  }
  for (int i = 0; i < kSourceKindCount; ++i) {
    if (Find(1, i) != Find(0, i)) kinds.push_back({1, i, Find(1, i)});
  }
  // Switches are pushed without a null check; GroupCounts expects exactly kSwitchKindCount of
  // them.
  for (int i = 0; i < kSwitchKindCount; ++i) kinds.push_back({7, i, Find(7, i)});
  for (auto [g, i] : {std::pair{4, 0}, {5, 0}, {5, 2}, {6, 0}, {6, 2}, {9, 0}}) {
    kinds.push_back({g, i, Find(g, i)});
  }
  return kinds;
}

std::vector<const ModuleDescriptor*> DriverDescriptors() {
  return {AudioInDriverDescriptor(), AudioOutDriverDescriptor(1), AudioOutDriverDescriptor(2),
          AudioOutDriverDescriptor(8)};
}

// Gives "0/0 " followed by the name, for SCOPED_TRACE labels.
std::string KindName(const Kind& k) {
  return std::to_string(k.group) + "/" + std::to_string(k.index) + " " + Str(k.d->name);
}

// Out-of-range indices in groups 0, 1, 4 and 7 fall back to Macro (0/171, 0/-1, 1/200, 4/57,
// 7/14), as do the in-range 0/23, 0/97, 0/145 and 0/146, and any index in group 9 gives
// Instrument. Terminal groups 5 and 6 return null past their range, and groups 2, 3, 8, -1, 10 and
// 1000 return null.
TEST(CatalogueTest, LookupAndFallbacks) {
  struct Case {
    int group, index;
    const char* name;  // nullptr: none
    int inPorts;       // -1: not checked
  } cases[] = {
      {4, 57, "Macro", 0},  {4, -3, "Macro", 0},     {9, 3, "Instrument", 0},
      {1, 15, "Saw FM", 3}, {1, 16, "Saw Sync", 4},  {1, 2, "+", 4},
      {1, 14, "X", 2},      {1, 25, "Random", 2},    {1, 24, "Spread", 1},
      {0, 23, "Macro", 0},  {0, 97, "Macro", 0},     {0, 145, "Macro", 0},
      {0, 146, "Macro", 0}, {0, 171, "Macro", 0},    {0, -1, "Macro", 0},
      {0, 3, "+", 3},       {0, 170, "BeatLoop", 3}, {7, 14, "Macro", 0},
      {7, -1, "Macro", 0},  {7, 13, "Switch 8", 8},  {1, 200, "Macro", 0},
      {5, 0, "In", 0},      {5, 1, "In", 0},         {5, 3, "In", 0},
      {6, 1, "Out", 1},     {6, 2, "Out", 1},        {5, 4, nullptr, -1},
      {5, -1, nullptr, -1}, {6, 4, nullptr, -1},     {3, 0, nullptr, -1},
      {2, 0, nullptr, -1},  {8, 1, nullptr, -1},     {-1, 0, nullptr, -1},
      {10, 0, nullptr, -1}, {1000, 0, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.index));
    const ModuleDescriptor* d = Find(c.group, c.index);
    // A row with no name expects no descriptor, so the field checks are skipped.
    if (!c.name) {
      EXPECT_EQ(d, nullptr);
      continue;
    }
    // ASSERT leaves the whole test on a missing descriptor, since the fields below would
    // dereference it.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Str(d->name), c.name);
    EXPECT_EQ(static_cast<int>(d->inPorts.size()), c.inPorts);
  }
  // Falling through is the same descriptor, not a copy.
  EXPECT_EQ(Find(1, 15), Find(0, 15));
  // 0/23 gives Macro's own pointer, which is how StaticKinds and GroupCounts recognise a fallback.
  EXPECT_EQ(Find(0, 23), Find(4, 0));
  // 5/1 shares the audio in terminal's descriptor, while the event in terminal 5/2 has its own.
  EXPECT_EQ(Find(5, 1), Find(5, 0));
  EXPECT_NE(Find(5, 2), Find(5, 0));
  EXPECT_EQ(InPortDescriptor(Find(6, 2), 0)->kind, kPolyEvent);
}

TEST(CatalogueTest, AudioKindsComeFromTheDriver) {
  const int outIndices[] = {82, 83, 85, 114};
  // Six outputs is an unsupported count, so every out index gives null there, while 1, 2 and 8
  // give a descriptor.
  for (int outputs : {1, 2, 6, 8}) {
    SCOPED_TRACE(outputs);
    FakeDriver driver(outputs);
    // The processing group's audio-in index, looked up with a driver, comes from
    // GetAudioInDescriptor.
    const ModuleDescriptor* in = FindModuleDescriptor(&driver, kGroupProcessing, kIndexAudioIn);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(Str(in->name), "Audio In");
    ASSERT_EQ(in->outPorts.size(), 2u);
    EXPECT_EQ(Str(in->outPorts[0].name), "L");
    EXPECT_EQ(Str(in->outPorts[1].name), "R");
    // A group-1 index without an entry of its own goes through group 0, driver included.
    EXPECT_EQ(FindModuleDescriptor(&driver, kGroupSources, kIndexAudioIn), in);
    for (int index : outIndices) {
      const ModuleDescriptor* out = FindModuleDescriptor(&driver, 0, index);
      if (outputs == 6) {
        EXPECT_EQ(out, nullptr) << index;
        continue;
      }
      ASSERT_NE(out, nullptr) << index;
      EXPECT_EQ(Str(out->name), "Audio Out");
      EXPECT_EQ(static_cast<int>(out->inPorts.size()), outputs + 2);
      EXPECT_EQ(out->audioInputs, outputs);
    }
  }
  for (int index : {82, 83, 85, 113, 114}) EXPECT_EQ(Find(0, index), nullptr) << index;
  // Only the counts that get a descriptor of their own produce one; any other count, including
  // zero and negative, gives null.
  EXPECT_EQ(AudioOutDriverDescriptor(0), nullptr);
  EXPECT_EQ(AudioOutDriverDescriptor(4), nullptr);
  EXPECT_EQ(AudioOutDriverDescriptor(-2), nullptr);
}

TEST(CatalogueTest, PortAccessStaysInsideTheLists) {
  // The mixer at 0/41 has four inputs and one output, so input 4, output 1 and any negative index
  // are one past or before the list and must give null.
  const ModuleDescriptor* mixer = Find(0, 41);
  ASSERT_EQ(mixer->inPorts.size(), 4u);
  EXPECT_EQ(Str(InPortDescriptor(mixer, 3)->name), "In2");
  EXPECT_EQ(InPortDescriptor(mixer, 4), nullptr);
  EXPECT_EQ(InPortDescriptor(mixer, -1), nullptr);
  EXPECT_EQ(Str(OutPortDescriptor(mixer, 0)->name), "Out");
  EXPECT_EQ(OutPortDescriptor(mixer, 1), nullptr);
  // Kinds made from a longer list (a 2-input adder shares the 8-input list) end at their own.
  EXPECT_EQ(InPortDescriptor(Find(0, 0), 2), nullptr);
  // Macro has no input ports, and Instrument and 0/151 have no outputs, so even index 0 is out of
  // range.
  EXPECT_EQ(InPortDescriptor(Find(4, 0), 0), nullptr);
  EXPECT_EQ(OutPortDescriptor(Find(9, 0), 0), nullptr);
  EXPECT_EQ(OutPortDescriptor(Find(0, 151), 0), nullptr);
  // A stored Audio Out with eight outputs read against a two-output driver.
  const ModuleDescriptor* stereo = AudioOutDriverDescriptor(2);
  // The two-output descriptor has four inputs (Tune, Master, L, R), so 3 is its last index; 4 and
  // 9, the last input of an eight-output Audio Out, must give null.
  EXPECT_NE(InPortDescriptor(stereo, 3), nullptr);
  EXPECT_EQ(InPortDescriptor(stereo, 4), nullptr);
  EXPECT_EQ(InPortDescriptor(stereo, 9), nullptr);
  // A null descriptor yields a null port rather than a crash.
  EXPECT_EQ(InPortDescriptor(nullptr, 0), nullptr);
  EXPECT_EQ(OutPortDescriptor(nullptr, 0), nullptr);
}

// Every field is compared exactly, floats included, with no tolerance; the ASSERT leaves only this
// helper, so the calling test goes on.
void ExpectInPort(const PortDescriptor* p, const char* shortName, int kind, int index,
                  const char* longName, float minimum, float maximum, float step, float def,
                  int code) {
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Str(p->name), shortName);
  EXPECT_EQ(p->kind, kind);
  EXPECT_EQ(p->index, index);
  EXPECT_EQ(Str(p->longName), longName);
  EXPECT_EQ(p->minimum, minimum);
  EXPECT_EQ(p->maximum, maximum);
  EXPECT_EQ(p->step, step);
  EXPECT_EQ(p->defaultValue, def);
  EXPECT_EQ(p->valueCode, code);
}

// The three engine sizes that ExpectConsistent checks against the ports.
void ExpectCounts(const ModuleDescriptor* d, int events, int audio, int state) {
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->eventRecords, events);
  EXPECT_EQ(d->audioInputs, audio);
  EXPECT_EQ(d->stateValues, state);
}

TEST(CatalogueTest, ExampleKinds) {
  // The two-input adder has two audio inputs in slots 0 and 1, so audioInputs is 2 and its single
  // output needs one state value.
  const ModuleDescriptor* add = Find(0, 0);
  EXPECT_FALSE(add->nameEditable);
  EXPECT_EQ(add->iconId, 0);
  EXPECT_EQ(add->classCode, kClassOrdinary);
  ExpectCounts(add, 0, 2, 1);
  EXPECT_FALSE(add->monoDefault);
  EXPECT_TRUE(add->monoSwitchable);
  EXPECT_TRUE(add->fixedPorts);
  EXPECT_FALSE(add->infoEditable);
  EXPECT_EQ(Str(add->help), "Adder for two audio signals.");
  ExpectInPort(InPortDescriptor(add, 0), "", kPolyAudio, 0, "Add 1", -1, 1, 0.02f, 0, 2);
  ExpectInPort(InPortDescriptor(add, 1), "", kPolyAudio, 1, "Add 2", -1, 1, 0.02f, 0, 2);
  EXPECT_EQ(Str(add->outPorts[0].name), "");
  EXPECT_EQ(Str(add->outPorts[0].help), "Output for the sum signal.");

  // The crossfader's inputs X, In1 and In2 use slots 0 to 2, which is why audioInputs is 3.
  const ModuleDescriptor* fade = Find(0, 78);
  EXPECT_EQ(fade->iconId, 11199);
  ExpectCounts(fade, 0, 3, 1);
  EXPECT_TRUE(fade->monoSwitchable);
  EXPECT_EQ(Str(fade->help),
            "Crossfading module. The output signal is mixed from the both input signals (In1) "
            "and (In2). The mix ratio is controlled by the (X) input.");
  ExpectInPort(InPortDescriptor(fade, 0), "X", kPolyAudio, 0, "X-Fade", 0, 1, 0.01f, 0, 1);
  ExpectInPort(InPortDescriptor(fade, 1), "In1", kPolyAudio, 1, "In 1", -1, 1, 0.02f, 0, 2);
  ExpectInPort(InPortDescriptor(fade, 2), "In2", kPolyAudio, 2, "In 2", -1, 1, 0.02f, 0, 2);
  EXPECT_EQ(Str(OutPortDescriptor(fade, 0)->help), "Output for the crossfaded signal.");

  const ModuleDescriptor* one = Find(1, 0);
  ExpectCounts(one, 1, 0, 1);
  EXPECT_TRUE(one->monoDefault);
  EXPECT_FALSE(one->monoSwitchable);
  EXPECT_TRUE(one->inPorts.empty());
  EXPECT_EQ(Str(one->help), "Source for a constant event/audio signal.");
  EXPECT_EQ(one->outPorts[0].kind, kMonoEvent);
  EXPECT_EQ(Str(one->outPorts[0].help),
            "Output for the constant value. The value is shown in the label.");

  const ModuleDescriptor* fader = Find(1, 1);
  EXPECT_EQ(fader->classCode, kClassFader);
  ExpectCounts(fader, 1, 0, 1);
  EXPECT_TRUE(fader->infoEditable);
  EXPECT_EQ(Str(fader->help), "");
  EXPECT_EQ(Str(fader->outPorts[0].help), "Output for the control value.");

  const ModuleDescriptor* sw = Find(7, 1);
  EXPECT_EQ(sw->iconId, 11195);
  EXPECT_EQ(sw->classCode, kClassSwitch);
  ExpectCounts(sw, 0, 0, 0);
  EXPECT_TRUE(sw->infoEditable);
  ExpectInPort(InPortDescriptor(sw, 1), "In 2", kPolyAudio, -1, "In 2", -1, 1, 0.02f, 0, 2);
  EXPECT_EQ(OutPortDescriptor(sw, 0)->index, -1);
  EXPECT_EQ(Str(OutPortDescriptor(sw, 0)->help), "Output for the selected audio signal.");

  EXPECT_EQ(Str(Find(5, 0)->help), "Audio in terminal.");
  EXPECT_EQ(Str(Find(5, 0)->outPorts[0].help), "Output of the audio in terminal.");
  EXPECT_EQ(Find(5, 2)->outPorts[0].kind, kPolyEvent);
  EXPECT_EQ(Str(Find(5, 2)->help), "Event in terminal.");
  EXPECT_EQ(Str(Find(6, 0)->help), "Audio out terminal.");
  // Terminal ports are slotless too, with index -1.
  ExpectInPort(InPortDescriptor(Find(6, 0), 0), "", kPolyAudio, -1, "Out", -1, 1, 0.02f, 0, 2);
  EXPECT_EQ(Str(Find(6, 2)->help), "Event out terminal.");
  ExpectInPort(InPortDescriptor(Find(6, 2), 0), "", kPolyEvent, -1, "Out", 0, 1, 0.01f, 0, 2);

  const ModuleDescriptor* macro = Find(4, 0);
  EXPECT_EQ(macro->iconId, 11139);
  EXPECT_EQ(macro->classCode, kClassMacro);
  EXPECT_TRUE(macro->monoSwitchable && macro->fixedPorts && macro->infoEditable);
  const ModuleDescriptor* instrument = Find(9, 0);
  EXPECT_EQ(instrument->iconId, 11137);
  EXPECT_EQ(instrument->classCode, kClassInstrument);
  EXPECT_FALSE(instrument->monoSwitchable || instrument->fixedPorts);
  EXPECT_TRUE(instrument->infoEditable);

  const ModuleDescriptor* out2 = AudioOutDriverDescriptor(2);
  EXPECT_EQ(Str(out2->name), "Audio Out");
  EXPECT_FALSE(out2->nameEditable);
  EXPECT_EQ(out2->iconId, 11110);
  // The state counts shown, 4, 7 and 25 for 1, 2 and 8 outputs, each equal three times the outputs
  // plus one.
  ExpectCounts(out2, 0, 2, 7);
  EXPECT_TRUE(out2->monoDefault);
  EXPECT_FALSE(out2->monoSwitchable);
  // Event input indices are setter numbers (35, 10) and must stay below kSetterCount in
  // ExpectConsistent.
  ExpectInPort(InPortDescriptor(out2, 0), "Tun", kMonoEvent, 35, "Tune", -1, 1, 0, 0, 2);
  ExpectInPort(InPortDescriptor(out2, 1), "Lvl", kMonoEvent, 10, "Master", -60, 0, 0.5f, 0, 1);
  // Audio inputs L and R take slots 0 and 1, below audioInputs of 2.
  ExpectInPort(InPortDescriptor(out2, 2), "L", kMonoAudio, 0, "L", -1, 1, 0.02f, 0, 2);
  ExpectInPort(InPortDescriptor(out2, 3), "R", kMonoAudio, 1, "R", -1, 1, 0.02f, 0, 2);
  ExpectCounts(AudioOutDriverDescriptor(1), 0, 1, 4);
  EXPECT_EQ(Str(AudioOutDriverDescriptor(1)->inPorts[2].name), "In");
  ExpectCounts(AudioOutDriverDescriptor(8), 0, 8, 25);
  EXPECT_EQ(Str(AudioOutDriverDescriptor(8)->inPorts[9].name), "8");
  const ModuleDescriptor* in = AudioInDriverDescriptor();
  EXPECT_EQ(in->iconId, 11101);
  ExpectCounts(in, 0, 0, 6);
  EXPECT_TRUE(in->monoDefault);
  EXPECT_EQ(in->outPorts[1].kind, kMonoAudio);
  EXPECT_EQ(in->outPorts[1].index, 1);
}

// Rows of the port table whose spelling or numbering stands out; kept exactly as they are.
TEST(CatalogueTest, PortTableOddities) {
  // "out" picks the output list over the input list, and "slot" is compared against the port's
  // index field.
  struct Case {
    int group, index, port;
    bool out;
    const char* name;
    int kind, slot;
  } cases[] = {
      {0, 129, 0, true, "0ut", kPolyAudio, 0},      {0, 64, 3, false, "SL2", kPolyAudio, 4},
      {0, 132, 2, false, "A", kPolyEvent, 19},      {0, 135, 3, true, "Hit", kPolyAudio, 18},
      {0, 144, 7, true, "Ot7", kPolyAudio, 31},     {0, 144, 9, true, "Pos", kPolyEvent, 1},
      {0, 139, 0, true, "F", kPolyEvent, 1},        {0, 119, 0, true, "Sign", kPolyAudio, 1},
      {0, 111, 4, true, "BH4", kPolyAudio, 7},      {0, 158, 0, false, "P", kPolyAudio, 0},
      {0, 166, 0, false, "Dly", kMonoEvent, 23},    {0, 170, 2, false, "Frz", kMonoEvent, 124},
      {0, 29, 18, false, "S16", kMonoAudio, 19},    {0, 107, 9, false, "S8", kPolyEvent, 59},
      {0, 162, 14, false, "Lvl8", kPolyEvent, 116}, {1, 24, 0, false, "", kPolyEvent, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.index));
    const ModuleDescriptor* d = Find(c.group, c.index);
    // Choosing the accessor keeps the bounds checks, so a row past the list fails the ASSERT
    // instead of reading out of range.
    const PortDescriptor* p = c.out ? OutPortDescriptor(d, c.port) : InPortDescriptor(d, c.port);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Str(p->name), c.name);
    EXPECT_EQ(p->kind, c.kind);
    EXPECT_EQ(p->index, c.slot);
  }
  // Long names can differ from the short ones checked above; 0/158's "P" has the long name "Ctrl".
  EXPECT_EQ(Str(Find(0, 158)->inPorts[0].longName), "Ctrl");
  EXPECT_EQ(Str(Find(1, 24)->inPorts[0].longName), "Spread");
}

// Counts per group follow from the index tables: every group-0 index below the count has a
// descriptor of its own unless the driver answers it or it falls back to Macro; group 1 adds
// the indices it does not hand to group 0; group 7 has one switch per index. Each descriptor
// answers one kind only.
TEST(CatalogueTest, GroupCounts) {
  std::vector<Kind> kinds = StaticKinds();
  // Ten counters cover groups 0 to 9, the only groups StaticKinds emits.
  int perGroup[10] = {};
  std::set<const ModuleDescriptor*> distinct;
  for (const Kind& k : kinds) {
    ++perGroup[k.group];
    distinct.insert(k.d);
  }
  int driverKinds = 0;
  int fallbacks = 0;
  for (int i = 0; i < kProcessingKindCount; ++i) {
    // The bool results are summed to count the driver indices and the Macro fallbacks below
    // kProcessingKindCount.
    driverKinds += IsDriverKindIndex(i);
    fallbacks += Find(0, i) == Find(4, 0);
    // Null exactly on driver indices, so any other index without a descriptor fails here.
    EXPECT_EQ(Find(0, i) == nullptr, IsDriverKindIndex(i)) << i;
  }
  // Every group-0 index is either its own kind, a driver index or a Macro fallback.
  EXPECT_EQ(perGroup[0], kProcessingKindCount - driverKinds - fallbacks);
  int toGroup0 = 0;
  for (int i = 0; i < kSourceKindCount; ++i) toGroup0 += Find(1, i) == Find(0, i);
  EXPECT_EQ(perGroup[1], kSourceKindCount - toGroup0);
  EXPECT_EQ(perGroup[7], kSwitchKindCount);
  EXPECT_EQ(perGroup[4] + perGroup[5] + perGroup[6] + perGroup[9], 6);
  // Equal sizes mean no descriptor is reached by two kinds.
  EXPECT_EQ(distinct.size(), kinds.size());
}

// Lists with no ports count as mono, so a kind without any ports returns true.
bool HasOnlyMonoPorts(const ModuleDescriptor* d) {
  for (const auto* list : {&d->inPorts, &d->outPorts}) {
    for (const PortDescriptor& p : *list) {
      if (p.kind == kPolyAudio || p.kind == kPolyEvent) return false;
    }
  }
  return true;
}

// Engine counts and setter numbers against the ports, and the ranges a fader is made from.
void ExpectConsistent(const ModuleDescriptor* d) {
  // Names and help texts are dereferenced by Str and the traces below, so null stops this helper.
  ASSERT_NE(d->name, nullptr);
  ASSERT_NE(d->help, nullptr);
  EXPECT_GE(d->eventRecords, 0);
  EXPECT_LE(d->eventRecords, 2);
  EXPECT_LE(d->audioInputs, 20);
  EXPECT_LE(d->stateValues, 36);
  for (const PortDescriptor& p : d->inPorts) {
    SCOPED_TRACE(Str(p.longName));
    ASSERT_TRUE(p.name && p.longName && p.help);
    // An audio input's slot must lie below audioInputs; the crossfader's In2 in slot 2 needs at
    // least 3.
    if (IsAudioKind(p.kind) && p.index >= 0) {
      EXPECT_GT(d->audioInputs, p.index);
    }
    if (IsEventKind(p.kind) && p.index >= 0) {
      // An event input's slot is a setter number: below kSetterCount and never 41 through 45.
      EXPECT_LT(p.index, kSetterCount);
      EXPECT_FALSE(p.index >= 41 && p.index <= 45);
    }
    // Range rules for inputs: minimum strictly below maximum, default inside, and step between
    // zero and the span; Master's -60 to 0 with step 0.5 passes.
    EXPECT_LT(p.minimum, p.maximum);
    EXPECT_GE(p.defaultValue, p.minimum);
    EXPECT_LE(p.defaultValue, p.maximum);
    EXPECT_GE(p.step, 0);
    EXPECT_LE(p.step, p.maximum - p.minimum);
    // The value code must lie numerically between kValueLevelDb and kValueSwitch.
    EXPECT_GE(p.valueCode, kValueLevelDb);
    EXPECT_LE(p.valueCode, kValueSwitch);
  }
  int eventOutputs = 0;
  for (const PortDescriptor& p : d->outPorts) {
    SCOPED_TRACE(Str(p.name));
    ASSERT_TRUE(p.name && p.longName && p.help);
    if (IsAudioKind(p.kind) && p.index >= 0) {
      // Audio outputs are checked against stateValues, not audioInputs.
      EXPECT_GT(d->stateValues, p.index);
    }
    // Slotted event outputs are counted, and the total must equal eventRecords.
    if (IsEventKind(p.kind) && p.index >= 0) ++eventOutputs;
    EXPECT_EQ(Str(p.longName), "");
    EXPECT_EQ(p.valueCode, 0);
  }
  EXPECT_EQ(d->eventRecords, eventOutputs);
  if (HasOnlyMonoPorts(d)) {
    EXPECT_TRUE(d->monoDefault || !d->fixedPorts || d == Find(4, 0));
    EXPECT_FALSE(d->monoSwitchable && d != Find(4, 0));
  } else {
    EXPECT_FALSE(d->monoDefault);
    EXPECT_TRUE(d->monoSwitchable);
  }
}

TEST(CatalogueTest, EveryDescriptorIsConsistent) {
  for (const Kind& k : StaticKinds()) {
    SCOPED_TRACE(KindName(k));
    ExpectConsistent(k.d);
    // Only switch and terminal ports have no slot, and theirs is always -1.
    const bool slotless = k.group == 5 || k.group == 6 || k.group == 7;
    for (const auto* list : {&k.d->inPorts, &k.d->outPorts}) {
      for (const PortDescriptor& p : *list) EXPECT_EQ(p.index < 0, slotless) << Str(p.name);
    }
  }
  // The driver's ports carry slots, so only the shared rules apply to them, along with a fixed
  // name.
  for (const ModuleDescriptor* d : DriverDescriptors()) {
    SCOPED_TRACE(Str(d->name));
    ExpectConsistent(d);
    EXPECT_FALSE(d->nameEditable);
  }
}

// A kind's traits are its own descriptor's: an index that borrows another group's descriptor
// (or the Macro's) borrows none, the driver's kinds have none, every switch index keeps
// positions.
TEST(CatalogueTest, TraitsBelongToTheKindsOwnDescriptor) {
  // Default-constructed traits are the expected value for every kind with no traits of its own.
  const KindTraits none{};
  const ModuleDescriptor* macro = Find(4, 0);
  // The range runs one past each end, so -1 and kProcessingKindCount test fallbacks, and driver
  // indices (null) also expect the Macro group's traits object.
  for (int i = -1; i <= kProcessingKindCount; ++i) {
    const ModuleDescriptor* d = Find(0, i);
    const bool own = d && d != macro;
    EXPECT_EQ(&FindKindTraits(0, i), own ? &d->traits : &FindKindTraits(kGroupMacro, 0)) << i;
  }
  // Unlike group 0, a group-1 index that falls through, or lies out of range, gets empty traits
  // rather than group 0's.
  for (int i = -1; i <= kSourceKindCount + 1; ++i) {
    const bool own = i >= 0 && i < kSourceKindCount && Find(1, i) != Find(0, i);
    const KindTraits& t = FindKindTraits(1, i);
    if (own) {
      EXPECT_EQ(&t, &Find(1, i)->traits) << i;
    } else {
      EXPECT_EQ(t, none) << i;
    }
  }
  // Every switch index, even -1 and past the count, has a position table and nothing else.
  for (int i = -1; i <= kSwitchKindCount + 1; ++i) {
    EXPECT_EQ(FindKindTraits(7, i), KindTraits{.positionTable = true}) << i;
  }
  for (auto [g, i] : {std::pair{4, 0}, {5, 0}, {5, 2}, {6, 0}, {6, 2}, {9, 0}, {3, 0}, {-1, 0}}) {
    EXPECT_EQ(FindKindTraits(g, i), none) << g << "/" << i;
  }
  for (const ModuleDescriptor* d : DriverDescriptors()) EXPECT_EQ(d->traits, none) << d->name;
  EXPECT_EQ(FindKindTraits(kGroupProcessing, kIndexAdd2), none);
}

// Each trait stands where it can act: buffers, record tails and entry seeds on group-0 kinds;
// snapshot positions, value tables, step sizes and sync settings on the sources; a start that
// sets state words on a kind that has them. A kind with a sample buffer is a sample control,
// one whose tail keeps a panel place a lamp or meter, and a kind keeps input slots beyond its
// audio ports only for the pointers its buffer lays there.
TEST(CatalogueTest, TraitsStandWhereTheyAct) {
  // Each trait is checked against the group and the counts it relies on.
  for (const Kind& k : StaticKinds()) {
    SCOPED_TRACE(KindName(k));
    const KindTraits& t = k.d->traits;
    if (k.group != kGroupProcessing) {
      EXPECT_EQ(t.buffer, kNoBuffer);
      EXPECT_EQ(t.tail, kTailNone);
    }
    if (k.group != kGroupSources) {
      EXPECT_FALSE(t.positionTable);
      EXPECT_EQ(t.valueTable, kNoValueTable);
      EXPECT_FALSE(t.stepSize);
      EXPECT_EQ(t.syncA | t.syncB, 0);
    }
    // A step size is only meaningful with a value table to step through.
    if (t.stepSize) {
      EXPECT_NE(t.valueTable, kNoValueTable);
    }
    // Starts that set state words need more than 1 or more than 4 of them; the seed, timer and
    // no-step starts are confined to group 0.
    switch (t.start) {
      case kStartVoiceNumbers:
      case kStartNoGateVoice:
        EXPECT_GT(k.d->stateValues, 1);
        break;
      case kStartUnitFactors:
        EXPECT_GT(k.d->stateValues, 4);
        break;
      case kStartRandomSeed:
      case kStartTimerFrame:
      case kStartNoStep:
        EXPECT_EQ(k.group, kGroupProcessing);
        break;
      default:
        break;
    }
    // Both of these checks go both ways: a sample buffer exactly on sample controls, and a
    // range-and-place tail exactly on lamps and meters.
    EXPECT_EQ(IsSampleBuffer(t.buffer), k.d->classCode == kClassSample);
    EXPECT_EQ(t.tail == kTailRangeAndPlace,
              k.d->classCode == kClassLamp || k.d->classCode == kClassMeter);
    // Audio inputs beyond the slots its input ports take are allowed only on a kind with a buffer.
    if (k.d->audioInputs > AudioSlotCount(k.d->inPorts)) {
      EXPECT_NE(t.buffer, kNoBuffer);
    }
    // A buffered kind has no tail and must give a positive high value.
    if (t.buffer != kNoBuffer) {
      EXPECT_EQ(t.tail, kTailNone);
      ASSERT_TRUE(t.high.has_value());
      EXPECT_GT(*t.high, 0.0f);
    }
  }
}

// What the windows offer for a kind: a kind offered in the "Modules" menu is one of its own
// (not an index that borrows), has a dialog class, and its command id and its place in its
// sub-menu are its alone; the Macro and the Instrument come from files, not from the menu, and
// only the Instrument, and the groups without kinds, have no dialog class.
TEST(CatalogueTest, OfferedKindsHaveOneCommandEachAndADialogClass) {
  // insert(...).second is false on a repeat, which catches a shared command id or menu place.
  std::set<int> ids;
  std::set<std::pair<InsertMenu, int>> places;
  int offered = 0;
  for (const KindGroup& group : kKindGroups) {
    for (int index = 0; index < group.count; ++index) {
      SCOPED_TRACE(std::to_string(group.group) + "/" + std::to_string(index));
      const KindUiTraits ui = FindKindUiTraits(group.group, index);
      // No dialog is only for the Instrument group, checked for every index whether offered or
      // not.
      EXPECT_EQ(ui.dialog == kNoDialog, group.group == kGroupInstrument);
      // A zero command id means the kind is not in the menu.
      if (ui.insert.id == 0) continue;
      ++offered;
      EXPECT_NE(FindModuleDescriptor(nullptr, group.group, index), nullptr);
      EXPECT_NE(std::string(ui.insert.text), "");
      EXPECT_TRUE(ids.insert(ui.insert.id).second) << ui.insert.id;
      EXPECT_TRUE(places.insert({ui.insert.menu, ui.insert.place}).second) << ui.insert.text;
    }
  }
  EXPECT_EQ(offered, 187);  // the 188 items of "Modules" less the Knob, a Fader by another name
  for (auto [g, i] : {std::pair{kGroupSources, 2},
                      {kGroupSources, 30},
                      {kGroupInTerminal, 0},
                      {kGroupOutTerminal, 2},
                      {kGroupSwitch, 20},
                      {kGroupProcessing, 23}}) {
    EXPECT_EQ(FindKindUiTraits(g, i).insert, InsertCommand{}) << g << "/" << i;
  }
  EXPECT_EQ(FindKindUiTraits(kGroupSources, kIndexSequencer6).dialog, kMonoModDialog);
  EXPECT_EQ(FindKindUiTraits(kGroupInTerminal, kTerminalMonoEvent).dialog, kMonoModDialog);
  EXPECT_EQ(FindKindUiTraits(kGroupSwitch, 20).dialog, kSwitchDialog);
  EXPECT_EQ(FindKindUiTraits(kGroupProcessing, 23).dialog, kProcessingDialog);
  // Groups without kinds, and an invalid group, give no dialog.
  for (int group : {2, 3, 8, 10, -1}) EXPECT_EQ(FindKindUiTraits(group, 0).dialog, kNoDialog);
}

TEST(CatalogueTest, EditableSetsAndClassCodes) {
  // Operators are matched by descriptor name, not by key, and keep a fixed name; every other
  // kind's name can be edited.
  const std::set<std::string> operators = {"+",   "X",   "-1",  "}",   "T", "S",
                                           "E/A", "Exp", "Log", "1/x", "/", "Spread"};
  const std::set<std::string> infoEditable = {"4/0",   "9/0",   "5/0",   "5/2",   "6/0",   "6/2",
                                              "1/1",   "1/17",  "0/151", "0/152", "0/153", "0/154",
                                              "0/155", "0/80",  "0/81",  "0/130", "0/131", "0/135",
                                              "0/136", "0/137", "0/144", "0/170", "0/169"};
  const std::set<std::string> sampleKinds = {"0/80",  "0/81",  "0/130", "0/131", "0/135",
                                             "0/136", "0/137", "0/144", "0/170"};
  const std::set<std::string> emptyHelp = {"0/129", "0/164", "0/165", "1/1"};
  for (const Kind& k : StaticKinds()) {
    const std::string key = std::to_string(k.group) + "/" + std::to_string(k.index);
    SCOPED_TRACE(KindName(k));
    EXPECT_EQ(k.d->nameEditable, !operators.count(k.d->name));
    // Every switch is info-editable in addition to the listed keys.
    EXPECT_EQ(k.d->infoEditable, infoEditable.count(key) || k.group == 7);
    EXPECT_EQ(Str(k.d->help).empty(), emptyHelp.count(key) == 1);

    // Later assignments win, so the group-wide switch, macro and instrument classes override any
    // key match; "0/152" ends as a lamp.
    int expectedClass = kClassOrdinary;
    if (sampleKinds.count(key)) expectedClass = kClassSample;
    if (key == "0/152" || key == "0/153") expectedClass = kClassLamp;
    if (key == "0/154" || key == "0/155") expectedClass = kClassMeter;
    if (key == "1/1") expectedClass = kClassFader;
    if (key == "1/17") expectedClass = kClassButton;
    if (k.group == 7) expectedClass = kClassSwitch;
    if (k.group == 4) expectedClass = kClassMacro;
    if (k.group == 9) expectedClass = kClassInstrument;
    EXPECT_EQ(k.d->classCode, expectedClass);

    // Port names are the user's only on switch inputs and on the test module's ports.
    for (const PortDescriptor& p : k.d->inPorts) {
      // Input names are editable only on switches and 0/129, and 0/129 alone has ports with empty
      // help.
      EXPECT_EQ(p.nameEditable, k.group == 7 || key == "0/129") << Str(p.longName);
      EXPECT_EQ(Str(p.help).empty(), key == "0/129") << Str(p.longName);
    }
    for (const PortDescriptor& p : k.d->outPorts) {
      EXPECT_EQ(p.nameEditable, key == "0/129") << Str(p.name);
      EXPECT_EQ(Str(p.help).empty(), key == "0/129") << Str(p.name);
    }
  }
  // 0/129 has 17 inputs.
  EXPECT_EQ(Find(0, 129)->inPorts.size(), 17u);
}

}  // namespace
