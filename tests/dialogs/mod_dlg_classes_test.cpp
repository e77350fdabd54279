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
#include "shell/ui_resources.h"

namespace {

using B = TModBuilder;
using K = TDialogItemKind;

// Each class with its template and one kind it serves.
struct TClassCase {
  DialogClass number;
  const char* name;
  int templateId;
  int group;
  int index;
};
constexpr TClassCase kClassCases[] = {
    {kConstantDialog, "TConstantDlg", 7060, kGroupSources, kSourceConstant},
    {kButtonDialog, "TButtonDlg", 7080, kGroupSources, kSourceButton},
    {kFaderDialog, "TFaderDlg", 7100, kGroupSources, kSourceFader},
    {kMidiPolyDialog, "TMidiPolyDlg", 7180, kGroupSources, kSourceGate},
    {kSelNoteGateDialog, "TSelNoteGateDlg", 7160, kGroupSources, kSourceSelGate},
    {kMidiCaStgDialog, "TMidiCaStgDlg", 7200, kGroupSources, kSourceChannelAftertouch},
    {kMidiPitchbendDialog, "TMidiPitchbendDlg", 7220, kGroupProcessing, kIndexMidiOutPitchbend},
    {kCtrlSelAtDialog, "TCtrlSelATDlg", 7140, kGroupSources, kSourceNrpn},
    {kMidiStartDialog, "TMidiStartDlg", 7380, kGroupSources, kSourceStart},
    {kMidiSyncDialog, "TMidiSyncDlg", 7400, kGroupSources, kSourceSync},
    {kMidiClockDialog, "TMidiClockDlg", 7420, kGroupSources, kSourceContinue},
    {kProcessingDialog, "TProcessingDlg", 7240, kGroupProcessing, kIndexTwoPoleFilter},
    {kMonoModDialog, "TMonoModDlg", 7260, kGroupProcessing, kIndexSelectMin},
    {kTapedeckDialog, "TTapedeckDlg", 7280, kGroupProcessing, kIndexBeatLoop},
    {kDelayDialog, "TDelayDlg", 7300, kGroupProcessing, kIndexGrainDelay},
    {kStaticDelayDialog, "TStaticDelayDlg", 7320, kGroupProcessing, kIndexDiffuserDelay},
    {kSamplerDialog, "TSamplerDlg", 7340, kGroupProcessing, kIndexShuttle8},
    {kSwitchDialog, "TSwitchDlg", 7120, kGroupSwitch, kSwitchEvent8},
    {kCommentDialog, "TCommentDlg", 7440, kGroupProcessing, kIndexComment},
    {kLampDialog, "TLampDlg", 7460, kGroupProcessing, kIndexEventLamp},
    {kMeterDialog, "TMeterDlg", 7500, kGroupProcessing, kIndexAudioMeter},
    {kSmootherADialog, "TSmootherADlg", 7520, kGroupProcessing, kIndexSmoother},
    {kSmootherEDialog, "TSmootherEDlg", 7540, kGroupProcessing, kIndexEventSmoother},
    {kEtmCtrlDialog, "TETMCtrlDlg", 7560, kGroupProcessing, kIndexMidiOutController},
    {kEtmPolyAtDialog, "TETMPolyATDlg", 7580, kGroupProcessing, kIndexMidiOutSelPolyAt},
    {kEtmNoteDialog, "TETMNoteDlg", 7600, kGroupProcessing, kIndexMidiOutNote},
    {kMacroDialog, "TMacroDlg", 7360, kGroupMacro, 0},
};

TEST(ModDlgClasses, EachClassHasItsTemplateAndServesItsKinds) {
  ASSERT_EQ(std::size(kClassCases), ModDlgClasses().size());
  for (const TClassCase& c : kClassCases) {
    SCOPED_TRACE(c.name);
    const TModDlgClass& found = ModDlgClasses()[static_cast<size_t>(c.number)];
    EXPECT_EQ(std::string(found.name), c.name);
    EXPECT_EQ(found.templateId, c.templateId);
    EXPECT_EQ(ModDlgClassOf(c.group, c.index), &found);
  }
}

struct TKindCase {
  int group;
  int index;
};
void PrintTo(const TKindCase& c, std::ostream* os) {
  *os << c.group << "/" << c.index;
}

// Every kind of the catalogue, then the kinds without a descriptor the choice still covers.
std::vector<TKindCase> KindCases() {
  std::vector<TKindCase> cases;
  for (int group : {0, 1, 7}) {
    for (int index = 0; index <= 170; ++index) {
      if (FindModuleDescriptor(nullptr, group, index)) cases.push_back({group, index});
    }
  }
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
  const DialogClass named = FindKindUiTraits(group, index).dialog;
  const bool none =
      group == kGroupInstrument || group == 2 || group == 3 || group == 8 || group == 10;
  EXPECT_EQ(named == kNoDialog, none);
  EXPECT_EQ(ModDlgClassOf(group, index),
            none ? nullptr : &ModDlgClasses()[static_cast<size_t>(named)]);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ModDlgClassChoice, testing::ValuesIn(KindCases()));

TEST(ModDlgClasses, NamedFallbacks) {
  EXPECT_EQ(std::string(ModDlgClassOf(kGroupSources, kIndexAdd4)->name), "TProcessingDlg");
  EXPECT_EQ(ModDlgClassOf(kGroupSources, kIndexAdd4)->templateId, 7240);
  EXPECT_EQ(std::string(ModDlgClassOf(kGroupInTerminal, kTerminalMonoAudio)->name), "TMonoModDlg");
  for (int group : {2, 3, 8, 9, 10, 255}) EXPECT_EQ(ModDlgClassOf(group, 0), nullptr) << group;
  EXPECT_EQ(ModDlgClasses().size(), 27u);
}

// The controls a builder reads, as its row of the builder table gives them.
struct TBuilderControls {
  int firstId;
  int count;
  K kind;
};
TBuilderControls ControlsOf(B builder) {
  static const std::map<B, TBuilderControls> table = {
      {B::Label, {7001, 1, K::Edit}},
      {B::Info, {7002, 1, K::MultiLineEdit}},
      {B::Instrument, {7003, 1, K::Edit}},
      {B::ModuleFile, {7004, 1, K::Edit}},
      {B::SampleFile, {7004, 1, K::Edit}},
      {B::Voices, {7005, 1, K::Edit}},
      {B::UpperLimit, {7011, 1, K::Edit}},
      {B::LowerLimit, {7012, 1, K::Edit}},
      {B::ControllerNumber, {7013, 1, K::Edit}},
      {B::RootNote, {7039, 1, K::Edit}},
      {B::Mono, {7006, 1, K::CheckBox}},
      {B::Mute, {7007, 1, K::CheckBox}},
      {B::Remote, {7017, 1, K::CheckBox}},
      {B::PanelToMidiOut, {7027, 1, K::CheckBox}},
      {B::RemoteToMidiOut, {7028, 1, K::CheckBox}},
      {B::SoftTakeover, {7021, 1, K::CheckBox}},
      {B::Incremental, {7029, 1, K::CheckBox}},
      {B::SnapIsolate, {7022, 1, K::CheckBox}},
      {B::ShowLabel, {7026, 1, K::CheckBox}},
      {B::ShowValue, {7025, 1, K::CheckBox}},
      {B::Loop, {7033, 1, K::CheckBox}},
      {B::LoopedWaveform, {7034, 1, K::CheckBox}},
      {B::SaveSample, {7038, 1, K::CheckBox}},
      {B::ShowControl, {7040, 1, K::CheckBox}},
      {B::SmallDesign, {7041, 1, K::CheckBox}},
      {B::BufferLength, {7008, 1, K::Edit}},
      {B::HighValue, {7008, 1, K::Edit}},
      {B::LowValue, {7009, 1, K::Edit}},
      {B::StepSize, {7010, 1, K::Edit}},
      {B::ButtonMode, {7014, 3, K::RadioButton}},
      {B::RemoteTypeTwo, {7018, 2, K::RadioButton}},
      {B::RemoteTypeThree, {7018, 3, K::RadioButton}},
      {B::FaderStyle, {7023, 2, K::RadioButton}},
      {B::InterpolationTwo, {7030, 2, K::RadioButton}},
      {B::InterpolationThree, {7030, 3, K::RadioButton}},
      {B::PlayDirection, {7035, 3, K::RadioButton}},
      {B::LampColour, {7044, 4, K::RadioButton}},
      {B::Rate, {7042, 1, K::DropDownList}},
      {B::Duration, {7043, 1, K::DropDownList}},
  };
  EXPECT_EQ(table.size(), static_cast<size_t>(kModBuilderCount));
  return table.at(builder);
}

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
        EXPECT_EQ(DialogItemKindOf(c.templateId, controls.firstId + i), controls.kind)
            << controls.firstId + i;
      }
      if (controls.kind != K::RadioButton) continue;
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
    std::set<int> read;
    for (B builder : c.builders) {
      const TBuilderControls controls = ControlsOf(builder);
      for (int i = 0; i < controls.count; ++i) read.insert(controls.firstId + i);
    }
    const TDialogTemplate* tmpl = FindDialogTemplate(c.templateId);
    EXPECT_EQ(std::string(tmpl->caption), "ModulProperties");
    for (const TDialogGroup& group : tmpl->groups) {
      for (const TDialogItem& item : group.items) {
        if (item.id >= 7001 && item.id <= 7047) {
          EXPECT_TRUE(read.count(item.id)) << item.id;
        }
      }
    }
    EXPECT_EQ(DialogItemKindOf(c.templateId, 1), K::PushButton);
    EXPECT_EQ(DialogItemKindOf(c.templateId, 2), K::PushButton);
  }
  EXPECT_EQ(used.size(), 27u);
  EXPECT_EQ(FindDialogTemplate(7480), nullptr);
}

TEST(ModDlgClasses, ClockList) {
  ASSERT_EQ(ClockEntries().size(), 14u);
  EXPECT_EQ(std::string(ClockEntries()[5].text), "1/8");
  EXPECT_EQ(ClockIndexOfTicks(12), 5);
  EXPECT_EQ(ClockIndexOfTicks(16), 10);
  EXPECT_EQ(ClockIndexOfTicks(384), 0);
  EXPECT_EQ(ClockIndexOfTicks(2), 13);
  EXPECT_EQ(ClockIndexOfTicks(5), -1);
  EXPECT_EQ(ClockTicksOfIndex(10), 16);
  EXPECT_EQ(ClockTicksOfIndex(14), 0);
  EXPECT_EQ(ClockTicksOfIndex(-1), 0);
}

}  // namespace
