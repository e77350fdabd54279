// The module dialog classes against their templates: each class's template and a kind it serves,
// every kind (and the fallbacks) given the class its traits name, every builder's control present
// with the right kind, every field of a template read by each class that uses it, OK and Cancel
// everywhere, and the clock list.
#include "dialogs/mod_dlg_classes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dlg.h"
#include "model/catalogue.h"
#include "model/kind_ids.h"
#include "platform/ui/dialog.h"
#include "resources/control_ids.h"
#include "shell/ui_resources.h"

namespace {

using B = TModBuilder;
using K = TDialogItemKind;

// Each class with its template and one kind it serves.
struct TClassCase {
  // The class's number, which is also its index in ModDlgClasses().
  DialogClass number;
  const char* name;
  int templateId;
  int group;
  int index;
};
// One row per class; the first test requires the row count to equal the number of classes, so a
// new class needs a row here.
constexpr TClassCase kClassCases[] = {
    {kConstantDialog, "TConstantDlg", kDlgModConstant, kGroupSources, kSourceConstant},
    {kButtonDialog, "TButtonDlg", kDlgModButton, kGroupSources, kSourceButton},
    {kFaderDialog, "TFaderDlg", kDlgModFader, kGroupSources, kSourceFader},
    {kMidiPolyDialog, "TMidiPolyDlg", kDlgModMidiPoly, kGroupSources, kSourceGate},
    {kSelNoteGateDialog, "TSelNoteGateDlg", kDlgModSelNoteGate, kGroupSources, kSourceSelGate},
    {kMidiCaStgDialog, "TMidiCaStgDlg", kDlgModMidiCaStg, kGroupSources, kSourceChannelAftertouch},
    {kMidiPitchbendDialog, "TMidiPitchbendDlg", kDlgModMidiPitchbend, kGroupProcessing,
     kIndexMidiOutPitchbend},
    {kCtrlSelAtDialog, "TCtrlSelATDlg", kDlgModCtrlSelAt, kGroupSources, kSourceNrpn},
    {kMidiStartDialog, "TMidiStartDlg", kDlgModMidiStart, kGroupSources, kSourceStart},
    {kMidiSyncDialog, "TMidiSyncDlg", kDlgModMidiSync, kGroupSources, kSourceSync},
    {kMidiClockDialog, "TMidiClockDlg", kDlgModMidiClock, kGroupSources, kSourceContinue},
    {kProcessingDialog, "TProcessingDlg", kDlgModProcessing, kGroupProcessing, kIndexTwoPoleFilter},
    {kMonoModDialog, "TMonoModDlg", kDlgModMonoMod, kGroupProcessing, kIndexSelectMin},
    {kTapedeckDialog, "TTapedeckDlg", kDlgModTapedeck, kGroupProcessing, kIndexBeatLoop},
    {kDelayDialog, "TDelayDlg", kDlgModDelay, kGroupProcessing, kIndexGrainDelay},
    {kStaticDelayDialog, "TStaticDelayDlg", kDlgModStaticDelay, kGroupProcessing,
     kIndexDiffuserDelay},
    {kSamplerDialog, "TSamplerDlg", kDlgModSampler, kGroupProcessing, kIndexShuttle8},
    {kSwitchDialog, "TSwitchDlg", kDlgModSwitch, kGroupSwitch, kSwitchEvent8},
    {kCommentDialog, "TCommentDlg", kDlgModComment, kGroupProcessing, kIndexComment},
    {kLampDialog, "TLampDlg", kDlgModLamp, kGroupProcessing, kIndexEventLamp},
    {kMeterDialog, "TMeterDlg", kDlgModMeter, kGroupProcessing, kIndexAudioMeter},
    {kSmootherADialog, "TSmootherADlg", kDlgModSmootherA, kGroupProcessing, kIndexSmoother},
    {kSmootherEDialog, "TSmootherEDlg", kDlgModSmootherE, kGroupProcessing, kIndexEventSmoother},
    {kEtmCtrlDialog, "TETMCtrlDlg", kDlgModEtmCtrl, kGroupProcessing, kIndexMidiOutController},
    {kEtmPolyAtDialog, "TETMPolyATDlg", kDlgModEtmPolyAt, kGroupProcessing, kIndexMidiOutSelPolyAt},
    {kEtmNoteDialog, "TETMNoteDlg", kDlgModEtmNote, kGroupProcessing, kIndexMidiOutNote},
    {kMacroDialog, "TMacroDlg", kDlgModMacro, kGroupMacro, 0},
};

TEST(ModDlgClasses, EachClassHasItsTemplateAndServesItsKinds) {
  ASSERT_EQ(std::size(kClassCases), ModDlgClasses().size());
  for (const TClassCase& c : kClassCases) {
    SCOPED_TRACE(c.name);
    const TModDlgClass& found = ModDlgClasses()[static_cast<size_t>(c.number)];
    EXPECT_EQ(std::string(found.name), c.name);
    EXPECT_EQ(found.templateId, c.templateId);
    // ModDlgClassOf returns a pointer into the same table, so the test compares addresses rather
    // than names.
    EXPECT_EQ(ModDlgClassOf(c.group, c.index), &found);
  }
}

struct TKindCase {
  int group;
  int index;
};
// Gives GoogleTest a readable "group/index" label for each parameter in failure output.
void PrintTo(const TKindCase& c, std::ostream* os) {
  *os << c.group << "/" << c.index;
}

// Every kind of the catalogue, then the kinds without a descriptor the choice still covers.
std::vector<TKindCase> KindCases() {
  std::vector<TKindCase> cases;
  // Groups 0, 1 and 7 are scanned over indexes 0 to 170, and every index that has a catalogue
  // descriptor becomes a case.
  for (int group : {0, 1, 7}) {
    for (int index = 0; index <= 170; ++index) {
      if (FindModuleDescriptor(nullptr, group, index)) cases.push_back({group, index});
    }
  }
  // Kinds that have no descriptor but still get a class.
  for (auto [g, i] : {std::pair{4, 0}, {5, 0}, {5, 2}, {6, 0}, {6, 2}, {9, 0}}) {
    cases.push_back({g, i});
  }
  // (1, 2) and (1, 25) have no entry of their own; groups 2, 3, 8 and 10 no dialog.
  for (auto [g, i] : {std::pair{1, 2}, {1, 25}, {2, 0}, {3, 1}, {8, 0}, {10, 0}}) {
    cases.push_back({g, i});
  }
  return cases;
}

class ModDlgClassChoice : public testing::TestWithParam<TKindCase> {};

// The class a kind's traits name; none only for the instrument and the groups without kinds.
TEST_P(ModDlgClassChoice, KindGetsTheClassItsTraitsName) {
  const auto [group, index] = GetParam();
  // The class is read from the kind's UI traits, then checked against both the no-dialog rule and
  // ModDlgClassOf.
  const DialogClass named = FindKindUiTraits(group, index).dialog;
  const bool none =
      group == kGroupInstrument || group == 2 || group == 3 || group == 8 || group == 10;
  // A kind's traits name kNoDialog exactly when the kind is in the instrument group or in groups
  // 2, 3, 8 or 10.
  EXPECT_EQ(named == kNoDialog, none);
  EXPECT_EQ(ModDlgClassOf(group, index),
            none ? nullptr : &ModDlgClasses()[static_cast<size_t>(named)]);
}

// One test is generated per case; KindCases() runs when the tests are registered, before any test
// starts.
INSTANTIATE_TEST_SUITE_P(EveryKind, ModDlgClassChoice, testing::ValuesIn(KindCases()));

TEST(ModDlgClasses, NamedFallbacks) {
  // Add4 under the sources group falls back to the processing class and its template.
  EXPECT_EQ(std::string(ModDlgClassOf(kGroupSources, kIndexAdd4)->name), "TProcessingDlg");
  EXPECT_EQ(ModDlgClassOf(kGroupSources, kIndexAdd4)->templateId, kDlgModProcessing);
  EXPECT_EQ(std::string(ModDlgClassOf(kGroupInTerminal, kTerminalMonoAudio)->name), "TMonoModDlg");
  // Group 255 is not a group, and like the groups without kinds it yields null.
  for (int group : {2, 3, 8, 9, 10, 255}) EXPECT_EQ(ModDlgClassOf(group, 0), nullptr) << group;
  EXPECT_EQ(ModDlgClasses().size(), 27u);
}

// The controls a builder reads, as its row of the builder table gives them.
struct TBuilderControls {
  int firstId;
  int count;
  K kind;
};
// Maps each builder to the run of consecutive control ids it reads. For example, ButtonMode reads
// kIdcModTrigger and the next two ids as radio buttons. Some builders share a control: ModuleFile
// and SampleFile both read kIdcModFile.
TBuilderControls ControlsOf(B builder) {
  static const std::map<B, TBuilderControls> table = {
      {B::Label, {kIdcModLabel, 1, K::Edit}},
      {B::Info, {kIdcModInfo, 1, K::MultiLineEdit}},
      {B::Instrument, {kIdcModInstrument, 1, K::Edit}},
      {B::ModuleFile, {kIdcModFile, 1, K::Edit}},
      {B::SampleFile, {kIdcModFile, 1, K::Edit}},
      {B::Voices, {kIdcModVoices, 1, K::Edit}},
      {B::UpperLimit, {kIdcModUpperLimit, 1, K::Edit}},
      {B::LowerLimit, {kIdcModLowerLimit, 1, K::Edit}},
      {B::ControllerNumber, {kIdcModControllerNo, 1, K::Edit}},
      {B::RootNote, {kIdcModRootNote, 1, K::Edit}},
      {B::Mono, {kIdcModMono, 1, K::CheckBox}},
      {B::Mute, {kIdcModMute, 1, K::CheckBox}},
      {B::Remote, {kIdcModRemote, 1, K::CheckBox}},
      {B::PanelToMidiOut, {kIdcModPanelToMidiOut, 1, K::CheckBox}},
      {B::RemoteToMidiOut, {kIdcModRemoteToMidiOut, 1, K::CheckBox}},
      {B::SoftTakeover, {kIdcModSoftTakeover, 1, K::CheckBox}},
      {B::Incremental, {kIdcModIncremental, 1, K::CheckBox}},
      {B::SnapIsolate, {kIdcModSnapIsolate, 1, K::CheckBox}},
      {B::ShowLabel, {kIdcModShowLabel, 1, K::CheckBox}},
      {B::ShowValue, {kIdcModShowValue, 1, K::CheckBox}},
      {B::Loop, {kIdcModLoop, 1, K::CheckBox}},
      {B::LoopedWaveform, {kIdcModLoopedWaveform, 1, K::CheckBox}},
      {B::SaveSample, {kIdcModSaveSample, 1, K::CheckBox}},
      {B::ShowControl, {kIdcModShowControl, 1, K::CheckBox}},
      {B::SmallDesign, {kIdcModSmallDesign, 1, K::CheckBox}},
      {B::BufferLength, {kIdcModHighValue, 1, K::Edit}},
      {B::HighValue, {kIdcModHighValue, 1, K::Edit}},
      {B::LowValue, {kIdcModLowValue, 1, K::Edit}},
      {B::StepSize, {kIdcModStepSize, 1, K::Edit}},
      {B::ButtonMode, {kIdcModTrigger, 3, K::RadioButton}},
      {B::RemoteTypeTwo, {kIdcModRemoteController, 2, K::RadioButton}},
      {B::RemoteTypeThree, {kIdcModRemoteController, 3, K::RadioButton}},
      {B::FaderStyle, {kIdcModFader, 2, K::RadioButton}},
      {B::InterpolationTwo, {kIdcModInterpolationNone, 2, K::RadioButton}},
      {B::InterpolationThree, {kIdcModInterpolationNone, 3, K::RadioButton}},
      {B::PlayDirection, {kIdcModForward, 3, K::RadioButton}},
      {B::LampColour, {kIdcModLampRed, 4, K::RadioButton}},
      {B::Rate, {kIdcModRate, 1, K::DropDownList}},
      {B::Duration, {kIdcModDuration, 1, K::DropDownList}},
  };
  // The size check fails when a builder is added without a row here; table.at would throw for such
  // a builder anyway.
  EXPECT_EQ(table.size(), static_cast<size_t>(kModBuilderCount));
  return table.at(builder);
}

// Searches every group of the template for the first item with this id and returns null when there
// is none; the template itself must exist.
const TDialogItem* FindItem(int templateId, int id) {
  for (const TDialogGroup& group : FindDialogTemplate(templateId)->groups) {
    for (const TDialogItem& item : group.items) {
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}

class ModDlgTemplates : public testing::Test {
 protected:
  // Runs once before any test in the suite, so that FindDialogTemplate can find the templates.
  static void SetUpTestSuite() { RegisterUiResources(); }
};

// A builder's radio buttons are one whole run of the template: it starts at the first and the
// next control starts another run or is no radio button.
TEST_F(ModDlgTemplates, EveryBuilderFindsItsControls) {
  for (const TModDlgClass& c : ModDlgClasses()) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(FindDialogTemplate(c.templateId), nullptr);
    for (B builder : c.builders) {
      const TBuilderControls controls = ControlsOf(builder);
      for (int i = 0; i < controls.count; ++i) {
        // Every id in the builder's run must exist in the class's template with the builder's
        // kind.
        EXPECT_EQ(DialogItemKindOf(c.templateId, controls.firstId + i), controls.kind)
            << controls.firstId + i;
      }
      if (controls.kind != K::RadioButton) continue;
      // The first radio button of the run must open a group, and the item after the run must not
      // continue it; otherwise two builders' radio buttons would act as one group.
      EXPECT_TRUE(FindItem(c.templateId, controls.firstId)->flags & kItemGroupStart);
      const TDialogItem* after = FindItem(c.templateId, controls.firstId + controls.count);
      EXPECT_TRUE(!after || after->kind != K::RadioButton || (after->flags & kItemGroupStart));
    }
  }
}

TEST_F(ModDlgTemplates, EveryFieldIsReadAndEveryTemplateClosesWithOkAndCancel) {
  std::set<int> used;
  for (const TModDlgClass& c : ModDlgClasses()) {
    SCOPED_TRACE(c.name);
    used.insert(c.templateId);
    // Collects every id this class's builders read, so an unread field in the template shows up
    // below.
    std::set<int> read;
    for (B builder : c.builders) {
      const TBuilderControls controls = ControlsOf(builder);
      for (int i = 0; i < controls.count; ++i) read.insert(controls.firstId + i);
    }
    const TDialogTemplate* tmpl = FindDialogTemplate(c.templateId);
    EXPECT_EQ(std::string(tmpl->caption), "ModulProperties");
    for (const TDialogGroup& group : tmpl->groups) {
      for (const TDialogItem& item : group.items) {
        // Only ids from kIdcModLabel to kIdcModLampYellow count as module fields; buttons such as
        // OK and Cancel fall outside this range.
        if (item.id >= kIdcModLabel && item.id <= kIdcModLampYellow) {
          EXPECT_TRUE(read.count(item.id)) << item.id;
        }
      }
    }
    EXPECT_EQ(DialogItemKindOf(c.templateId, IDOK), K::PushButton);
    EXPECT_EQ(DialogItemKindOf(c.templateId, IDCANCEL), K::PushButton);
  }
  // 27 distinct template ids across the 27 classes means no two classes share a template.
  EXPECT_EQ(used.size(), 27u);
  // The dB meter template id has no registered template.
  EXPECT_EQ(FindDialogTemplate(kDlgModMeterDb), nullptr);
}

TEST(ModDlgClasses, ClockList) {
  // The list holds 14 entries, with more ticks at lower indexes: 384 ticks is index 0 and 2 ticks
  // is index 13.
  ASSERT_EQ(ClockEntries().size(), 14u);
  EXPECT_EQ(std::string(ClockEntries()[5].text), "1/8");
  EXPECT_EQ(ClockIndexOfTicks(12), 5);
  EXPECT_EQ(ClockIndexOfTicks(16), 10);
  EXPECT_EQ(ClockIndexOfTicks(384), 0);
  EXPECT_EQ(ClockIndexOfTicks(2), 13);
  // A tick count missing from the list (5) has index -1.
  EXPECT_EQ(ClockIndexOfTicks(5), -1);
  EXPECT_EQ(ClockTicksOfIndex(10), 16);
  // An index outside 0 to 13 gives 0 ticks rather than failing.
  EXPECT_EQ(ClockTicksOfIndex(14), 0);
  EXPECT_EQ(ClockTicksOfIndex(-1), 0);
}

}  // namespace
