// The module property dialogs on a real ensemble: every class built and shown for a module of
// its kind, OK without edits changing nothing, the apply of the fields (one undo step, one
// edit bracket, what is redrawn and renamed), and buffer lengths that follow what the buffer's
// memory allows.
#include "dialogs/mod_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "dialogs/dlg_ctrl.h"
#include "engine/buffers.h"
#include "engine/engine_core.h"
#include "engine/engine_face.h"
#include "engine/sources.h"
#include "model/ensemble.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/views.h"
#include "platform/pstream/out_stream.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "shell/ui_resources.h"
#include "tests/model/temp_home.h"
#include "tests/support/tstr_printer.h"
#include "tests/ui_test_main.h"

namespace {

// Records every box and whether the engine lock was free while it showed.
class TLockPrompter final : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr&, unsigned) override {
    texts.push_back(text.CStr());
    lockFree.push_back(lock && !lock->IsHeldByThisThread());
    return IDOK;
  }
  TAudioLock* lock = nullptr;
  std::vector<std::string> texts;
  std::vector<bool> lockFree;
};

class TCountingBox final : public IShapeWindow {
 public:
  explicit TCountingBox(int& redraws) : redraws(redraws) {}
  void Redraw() override { ++redraws; }
  void BringToTop() override {}
  void Destroy() override { delete this; }
  int& redraws;
};

class TCaptionWindow final : public IStructureWindow {
 public:
  explicit TCaptionWindow(std::string& caption) : caption(caption) {}
  IShapeWindow* CreateShapeWindow(KSModul&) override { return nullptr; }
  void Refresh() override {}
  KSModul* InsertFromFile(const TStr&) override { return nullptr; }
  void SetCaption(const TStr& text) override { caption = text.CStr(); }
  void Destroy() override { delete this; }
  std::string& caption;
};

class ModDlgTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterUiResources(); }
  ModDlgTest() {
    prompter.lock = &EngineCoreOf(ensemble).lock;
    previous = SetPrompter(&prompter);
    ensemble.AttachMidi(nullptr, nullptr, &SourceHandlers());
    ensemble.SetUndoType(2);
    ensemble.SetUndoNumber(20);
  }
  ~ModDlgTest() override {
    if (dialog) dialog->Destroy();
    SetPrompter(previous);
  }

  KSModul& Root() { return ensemble.GetRoot(); }
  KSModul& Add(int group, int index, KSModul* parent = nullptr) {
    int placement = group == kGroupOutTerminal  ? kPlaceOutTerminal
                    : group == kGroupInTerminal ? kPlaceInTerminal
                                                : kPlaceAtNewChild;
    KSModul* m = (parent ? parent : &Root())->InsertModule(group, index, placement, false);
    EXPECT_NE(m, nullptr) << group << "/" << index;
    return *m;
  }
  // The module's dialog, shown modeless.
  TModDlg& Open(KSModul& m) {
    dialog = dynamic_cast<TModDlg*>(CreateModDlg(m, nullptr));
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Create());
    return *dialog;
  }
  QWidget* Widget(int id) { return DialogItemWidget(*dialog, id); }
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Widget(id)); }
  void Type(int id, const char* text) {
    if (auto* multi = qobject_cast<QPlainTextEdit*>(Widget(id))) {
      multi->setPlainText(QString::fromUtf8(text));
    } else {
      Edit(id)->setText(QString::fromUtf8(text));
    }
  }
  void Click(int id) { qobject_cast<QAbstractButton*>(Widget(id))->click(); }
  // OK as the button gives it, then the apply; the dialog goes.
  void Ok() {
    dialog->CloseWindow(IDOK);
    EXPECT_FALSE(dialog->IsWindow());
    dialog->Apply();
    dialog->Destroy();
    dialog = nullptr;
  }
  // The steps recorded since the start: undone one by one (the tree is read back each time).
  int UndoAll() {
    int steps = 0;
    while (ensemble.CanUndo()) {
      ensemble.Undo();
      ++steps;
    }
    return steps;
  }
  std::vector<uint8_t> Record(KSModul& m) {
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    out->Context().SetStage(TStreamContext::kHeaderStreamed);
    m.WriteTree(*out);
    return out->Data();
  }
  // The root's first child of the kind (after an undo read the tree back).
  KSModul& ChildOfKind(int group, int index) {
    for (int i = 0; i < Root().GetChildCount(); ++i) {
      if (Root().GetChild(i)->IsType(group, index)) return *Root().GetChild(i);
    }
    ADD_FAILURE() << "no " << group << "/" << index;
    return Root();
  }
  float SamplesPerMs() { return EngineCoreOf(ensemble).rates.samplesPerMs; }

  TempHome home;
  TLockPrompter prompter;
  IPrompter* previous = nullptr;
  // A small budget for the buffers of the tests that ask for it; it outlives the ensemble.
  TVirtualMemory memory{32ull << 20};
  KEnsemble ensemble{EngineFactory()};
  TModDlg* dialog = nullptr;
};

// One kind of each class; terminals inside a macro.
struct TClassCase {
  const char* name;
  int group;
  int index;
};
constexpr TClassCase kOnePerClass[] = {
    {"TConstantDlg", 1, 0},       {"TButtonDlg", 1, 17},     {"TFaderDlg", 1, 1},
    {"TMidiPolyDlg", 1, 4},       {"TSelNoteGateDlg", 1, 8}, {"TMidiCaStgDlg", 1, 11},
    {"TMidiPitchbendDlg", 1, 10}, {"TCtrlSelATDlg", 1, 12},  {"TMidiStartDlg", 1, 19},
    {"TMidiSyncDlg", 1, 21},      {"TMidiClockDlg", 1, 18},  {"TProcessingDlg", 0, 1},
    {"TMonoModDlg", 6, 0},        {"TTapedeckDlg", 0, 80},   {"TDelayDlg", 0, 120},
    {"TStaticDelayDlg", 0, 79},   {"TSamplerDlg", 0, 130},   {"TSwitchDlg", 7, 2},
    {"TCommentDlg", 0, 151},      {"TLampDlg", 0, 152},      {"TMeterDlg", 0, 154},
    {"TSmootherADlg", 0, 167},    {"TSmootherEDlg", 0, 168}, {"TETMCtrlDlg", 0, 156},
    {"TETMPolyATDlg", 0, 157},    {"TETMNoteDlg", 0, 158},   {"TMacroDlg", 4, 0},
};

TEST_F(ModDlgTest, EveryClassShowsItsModuleAndOkWithoutEditsChangesNothing) {
  KSModul& macro = Add(kGroupMacro, 0);
  for (const TClassCase& c : kOnePerClass) {
    SCOPED_TRACE(c.name);
    const bool terminal = c.group == kGroupInTerminal || c.group == kGroupOutTerminal;
    KSModul& m = Add(c.group, c.index, terminal ? &macro : nullptr);
    const std::vector<uint8_t> before = Record(m);
    TModDlg& d = Open(m);
    EXPECT_EQ(std::string(d.GetClass().name), c.name);
    EXPECT_EQ(d.GetWidget()->windowTitle().toStdString(),
              std::string(m.GetName().CStr()) + " - Properties");
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(d.GetWidget()->grab().toImage(),
                               QStringLiteral("module-dialog-%1").arg(c.name)));
    Ok();
    EXPECT_FALSE(ensemble.CanUndo());
    EXPECT_EQ(Record(m), before);
  }
  EXPECT_TRUE(prompter.texts.empty());
}

TEST_F(ModDlgTest, OutTerminalRenameRenamesTheMacroPortAndRedrawsItsBox) {
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& out = Add(kGroupOutTerminal, 0, &macro);
  int redraws = 0;
  macro.SetShapeWindow(new TCountingBox(redraws));
  std::string caption;
  macro.SetStructureWindow(new TCaptionWindow(caption));
  Open(out);
  Type(kIdcModLabel, "Left");
  Type(kIdcModInfo, "The left side");
  Ok();
  KPort* port = macro.GetOutPort(out.GetTerminalNumber());
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->GetName(), "Left");
  EXPECT_EQ(out.GetName(), "Left");
  EXPECT_EQ(out.GetInfo(), "The left side");
  EXPECT_GT(redraws, 0);

  // A macro's own rename retitles its structure window.
  Open(macro);
  Type(kIdcModLabel, "Strings");
  Ok();
  EXPECT_EQ(caption, "Strings - Structure");
  EXPECT_EQ(UndoAll(), 2);
}

TEST_F(ModDlgTest, OnlyTheUpperLimitRecomputesTheRangeInOneStep) {
  KSModul& m = Add(kGroupSources, kSourceController);
  const float low = m.GetLowValue(), high = m.GetHighValue();
  Open(m);
  Type(kIdcModUpperLimit, "100");
  Ok();
  EXPECT_EQ(m.GetHighPosition(), 100);
  EXPECT_EQ(m.GetLowValue(), low);
  EXPECT_EQ(m.GetHighValue(), high);
  ASSERT_NE(m.GetValueTable(), nullptr);
  EXPECT_FLOAT_EQ(m.GetValueTable()[100], high);
  EXPECT_EQ(UndoAll(), 1);
  EXPECT_EQ(ChildOfKind(kGroupSources, kSourceController).GetHighPosition(), 127);
}

TEST_F(ModDlgTest, IntegerFieldsOutOfRangeAreRefusedWithTheirMessages) {
  struct TCase {
    int index;
    int id;
    const char* text;
    const char* message;
  };
  const TCase cases[] = {
      {kSourceController, kIdcModUpperLimit, "0",
       "Value of 'Upper Limit' has to be between 1 and 127."},
      {kSourceController, kIdcModLowerLimit, "127",
       "Value of 'Lower Limit' has to be between 0 and 126."},
      {kSourceController, kIdcModControllerNo, "128",
       "Value of 'Controller/Note No' has to be between 0 and 127."},
  };
  for (const TCase& c : cases) {
    KSModul& m = Add(kGroupSources, c.index);
    Open(m);
    Type(c.id, c.text);
    dialog->CloseWindow(IDOK);
    EXPECT_TRUE(dialog->IsWindow()) << c.text;
    EXPECT_EQ(prompter.texts.back(), c.message);
    dialog->CloseWindow(IDCANCEL);
    dialog->Apply();
    dialog->Destroy();
    dialog = nullptr;
  }
  KSModul& sampler = Add(kGroupProcessing, kIndexSampler);
  Open(sampler);
  Type(kIdcModRootNote, "-1");
  dialog->CloseWindow(IDOK);
  EXPECT_EQ(prompter.texts.back(), "Value of 'Root Note' has to be between 0 and 127.");
  EXPECT_FALSE(ensemble.CanUndo());
}

// The constant is named by its value, when the text is a number.
// The constant is named by its value only when the whole text is a number: any other text is
// refused at OK (the dialog stays open, nothing changes); a number renames it as typed.
TEST_F(ModDlgTest, ConstantTakesValueAndNameOnlyFromANumber) {
  KSModul& m = Add(kGroupSources, kSourceConstant);
  const TStr name = m.GetName();
  const float value = m.GetLowValue();
  for (const char* text : {"abc", "0.25xyz", "", "nan", "1e40"}) {
    Open(m);
    Type(kIdcModLowValue, text);
    dialog->CloseWindow(IDOK);
    EXPECT_TRUE(dialog->IsWindow()) << text;
    EXPECT_EQ(dialog->GetWidget()->focusWidget(), Edit(kIdcModLowValue)) << text;
    dialog->CloseWindow(IDCANCEL);
    dialog->Apply();
    dialog->Destroy();
    dialog = nullptr;
    EXPECT_EQ(prompter.texts.back(), "Value of 'Constant Value' has to be a number.") << text;
    EXPECT_EQ(m.GetName(), name) << text;
    EXPECT_EQ(m.GetLowValue(), value) << text;
  }
  EXPECT_FALSE(ensemble.CanUndo());  // nothing changed, nothing recorded

  Open(m);
  Type(kIdcModLowValue, "0.5");
  Ok();
  EXPECT_EQ(m.GetName(), "0.5");
  EXPECT_EQ(m.GetLowValue(), 0.5f);
  EXPECT_EQ(UndoAll(), 1);
}

TEST_F(ModDlgTest, SyncOpensOnItsRateAndStoresTheChosenTicks) {
  KSModul& m = Add(kGroupSources, kSourceSync);
  m.SetSyncSetting(0, 12);
  m.SetSyncSetting(1, 7);  // in no entry: nothing selected, the value stays
  Open(m);
  auto* rate = qobject_cast<QComboBox*>(Widget(kIdcModRate));
  auto* duration = qobject_cast<QComboBox*>(Widget(kIdcModDuration));
  ASSERT_EQ(rate->count(), 14);
  EXPECT_EQ(rate->currentText(), "1/8");
  EXPECT_EQ(duration->currentIndex(), -1);
  rate->setCurrentIndex(10);  // "1/4T"
  Ok();
  EXPECT_EQ(m.GetSyncSetting(0), 16);
  EXPECT_EQ(m.GetSyncSetting(1), 7);
}

// A style outside the run checks no button and is never replaced by an index nobody chose.
TEST_F(ModDlgTest, StyleOutsideTheRadioRunIsKept) {
  struct TCase {
    int group, index, style, otherField;
  };
  for (const TCase c : {TCase{kGroupSources, kSourceButton, kStyleFader, kIdcModRemote},
                        TCase{kGroupSources, kSourceFader, kStyleGate, kIdcModRemote}}) {
    KSModul& m = Add(c.group, c.index);
    m.SetCtrlStyle(c.style);
    Open(m);
    Click(c.otherField);
    Ok();
    EXPECT_EQ(m.GetCtrlStyle(), c.style) << c.index;
    EXPECT_TRUE(m.IsRemote());
  }
  // A chosen button is written.
  KSModul& button = Add(kGroupSources, kSourceButton);
  Open(button);
  Click(kIdcModToggle);
  Ok();
  EXPECT_EQ(button.GetCtrlStyle(), kStyleToggle);
}

// Only the step size changed: High and Low stay the floats they were, not what their texts
// read back as.
TEST_F(ModDlgTest, StepSizeAloneKeepsHighAndLowBitForBit) {
  KSModul& m = Add(kGroupSources, kSourceFader);
  const float low = std::nextafter(0.1f, 1.0f);
  const float high = std::nextafter(0.7f, 1.0f);
  SetCtrlRange(m, low, 0, high, 127, 0.01);
  Open(m);
  Type(kIdcModStepSize, "0.05");
  Ok();
  const CtrlSourceRec* record = m.GetRuntime();
  const float shownLow = record ? record->lowValue : m.GetLowValue();
  const float shownHigh = record ? record->highValue : m.GetHighValue();
  EXPECT_EQ(std::memcmp(&shownLow, &low, sizeof low), 0);
  EXPECT_EQ(std::memcmp(&shownHigh, &high, sizeof high), 0);
  EXPECT_NEAR(m.GetStepSize(), 0.05, 1e-7);
}

TEST_F(ModDlgTest, SeveralFieldsMakeOneStepThatOneUndoRestores) {
  KSModul& m = Add(kGroupSources, kSourceFader);
  const TStr name = m.GetName();
  const bool remote = m.IsRemote();
  Open(m);
  Type(kIdcModLabel, "Cutoff");
  Click(kIdcModRemote);
  Click(kIdcModKnob);
  Type(kIdcModHighValue, "2");
  Ok();
  EXPECT_EQ(m.GetName(), "Cutoff");
  EXPECT_NE(m.IsRemote(), remote);
  EXPECT_EQ(m.GetCtrlStyle(), kStyleKnob);
  ASSERT_NE(m.GetRuntime(), nullptr);
  EXPECT_EQ(m.GetRuntime()->highValue, 2.0f);
  EXPECT_TRUE(prompter.texts.empty());
  EXPECT_EQ(UndoAll(), 1);
  KSModul& back = ChildOfKind(kGroupSources, kSourceFader);
  EXPECT_EQ(back.GetName(), name);
  EXPECT_EQ(back.IsRemote(), remote);
  EXPECT_EQ(back.GetCtrlStyle(), kStyleFader);
}

TEST_F(ModDlgTest, RunModuleDialogRunsModalAndAppliesOnOk) {
  KSModul& m = Add(kGroupProcessing, kIndexComment);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* edit = w->findChild<QLineEdit*>()) edit->setText("Notes");
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->text() == "OK") b->click();
      }
    }
  });
  RunModuleDialog(m, nullptr);
  EXPECT_EQ(m.GetName(), "Notes");
  EXPECT_EQ(UndoAll(), 1);
  // Kinds without a dialog show nothing.
  KSModul& instrument = Add(kGroupInstrument, 0);
  RunModuleDialog(instrument, nullptr);
  EXPECT_FALSE(ensemble.CanUndo());
}

// --- Buffer lengths ---------------------------------------------------------------------------

// What a length typed into a buffer's dialog gives: the buffer takes it, or a message names the
// most the buffer can hold, or (below one frame) the least length.
enum class TLengthOutcome { Taken, Most, Least };

struct TBufferCase {
  const char* what;
  int index;
  const char* text;
  TLengthOutcome outcome;
  bool seconds;  // the length counts seconds (tapes, BeatLoop), else ms
};

class ModDlgBuffers : public ModDlgTest, public testing::WithParamInterface<TBufferCase> {
 protected:
  ModDlgBuffers() { EngineCoreOf(ensemble).moduleBuffers.SetMemory(&memory); }
  int64_t Frames(KSModul& m) {
    TModuleBuffers& buffers = EngineCoreOf(ensemble).moduleBuffers;
    if (IDelayBuffer* delay = buffers.DelayBufferOf(m)) return delay->LengthFrames();
    return buffers.SampleBufferOf(m)->LengthFrames();
  }
  int64_t MaxFrames(KSModul& m) {
    TModuleBuffers& buffers = EngineCoreOf(ensemble).moduleBuffers;
    if (IDelayBuffer* delay = buffers.DelayBufferOf(m)) return delay->MaxLength();
    return buffers.SampleBufferOf(m)->MaxLength();
  }
};

// A refused length names the most the buffer can hold, or for less than one frame the least
// length (a number that, typed in, gives one frame, and within 1% of it), after the engine
// lock was released; the old length stays, the other fields apply, and the step is one.
TEST_P(ModDlgBuffers, LengthFollowsWhatTheBufferCanHold) {
  const TBufferCase& c = GetParam();
  KSModul& m = Add(kGroupProcessing, c.index);
  ASSERT_GT(SamplesPerMs(), 0.0f);
  const float oldValue = m.GetHighValue();
  const int64_t oldFrames = Frames(m);
  Open(m);
  Type(kIdcModLabel, "Renamed");
  Type(kIdcModHighValue, c.text);
  Ok();
  EXPECT_EQ(m.GetName(), "Renamed");
  const double perUnit = SamplesPerMs() * (c.seconds ? 1000.0 : 1.0);
  if (c.outcome == TLengthOutcome::Taken) {
    const float v = std::stof(c.text);
    EXPECT_EQ(m.GetHighValue(), v);
    EXPECT_EQ(Frames(m), static_cast<int64_t>(v * perUnit));
    EXPECT_TRUE(prompter.texts.empty());
    EXPECT_EQ(UndoAll(), 1);
    return;
  }
  EXPECT_EQ(m.GetHighValue(), oldValue);
  EXPECT_EQ(Frames(m), oldFrames);
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_TRUE(prompter.lockFree[0]);
  // The message as shown, without the blank lines that follow it.
  const std::string text = prompter.texts[0].substr(0, prompter.texts[0].find('\n'));
  if (c.outcome == TLengthOutcome::Most) {
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  c.seconds ? "Current available sample buffer length can be maximum %d s."
                            : "Current available delay length can be maximum %d ms.",
                  static_cast<int>(static_cast<double>(MaxFrames(m)) / perUnit));
    EXPECT_EQ(text, expected);
  } else {
    const std::string lead =
        c.seconds ? "Sample buffer length has to be at least " : "Delay length has to be at least ";
    const std::string unit = c.seconds ? " s." : " ms.";
    ASSERT_EQ(text.substr(0, lead.size()), lead) << text;
    ASSERT_EQ(text.substr(text.size() - unit.size()), unit) << text;
    const double least = std::stod(text.substr(lead.size()));
    EXPECT_GE(static_cast<double>(static_cast<float>(least)) * perUnit, 1.0) << text;
    EXPECT_LT(least * perUnit, 1.01) << text;
  }
  EXPECT_EQ(UndoAll(), 1);
}

using O = TLengthOutcome;
INSTANTIATE_TEST_SUITE_P(
    Kinds, ModDlgBuffers,
    testing::Values(TBufferCase{"StaticDelayWithin", 79, "100", O::Taken, false},
                    TBufferCase{"StaticDelayBeyond", 79, "1000000", O::Most, false},
                    TBufferCase{"StaticDelayZero", 79, "0", O::Least, false},
                    TBufferCase{"StaticDelayNegative", 79, "-5", O::Least, false},
                    TBufferCase{"StaticDelayBelowOneFrame", 79, "0.01", O::Least, false},
                    TBufferCase{"StaticDelayHuge", 79, "1e30", O::Most, false},
                    TBufferCase{"DiffuserDelay", 166, "50", O::Taken, false},
                    TBufferCase{"ModDelay", 120, "250", O::Taken, false},
                    TBufferCase{"GrainDelay", 169, "300", O::Taken, false},
                    TBufferCase{"GrainDelayBeyond", 169, "900000", O::Most, false},
                    TBufferCase{"Tapedeck1", 80, "2", O::Taken, true},
                    TBufferCase{"Tapedeck1Negative", 80, "-1", O::Least, true},
                    TBufferCase{"Tapedeck2Beyond", 81, "3600", O::Most, true},
                    TBufferCase{"BeatLoop", 170, "3", O::Taken, true}),
    [](const testing::TestParamInfo<TBufferCase>& info) { return info.param.what; });

// The budget agreed, but the system refused the memory after all: the delay keeps its lines,
// and the module's length stays the one they have, not the one asked for.
TEST_F(ModDlgBuffers, RefusedCommitLeavesTheLengthTheBufferHolds) {
  KSModul& m = Add(kGroupProcessing, kIndexStaticDelay);
  const float oldValue = m.GetHighValue();
  const int64_t oldFrames = Frames(m);
  Open(m);
  Type(kIdcModHighValue, "200");
  memory.InjectCommitFailure(0);
  Ok();
  EXPECT_EQ(Frames(m), oldFrames);
  EXPECT_NEAR(m.GetHighValue(), oldValue, 0.01f);
  EXPECT_EQ(UndoAll(), 1);
}

// Kinds whose length shows but is not theirs to change.
TEST_F(ModDlgTest, ReadOnlyLengthsAreNeverApplied) {
  for (int index : {53, 130}) {
    KSModul& m = Add(kGroupProcessing, index);
    const float value = m.GetHighValue();
    Open(m);
    EXPECT_TRUE(Edit(kIdcModHighValue)->isReadOnly()) << index;
    Type(kIdcModHighValue, "1234");
    Click(kIdcModMute);
    Ok();
    EXPECT_EQ(m.GetHighValue(), value) << index;
    EXPECT_TRUE(m.IsMuted());
  }
  EXPECT_TRUE(prompter.texts.empty());
}

// Fields one cannot type into look so: "Instrument", "Voices" and a sampler's length show on the
// dialog's face colour, the label on the field colour.
TEST_F(ModDlgTest, ReadOnlyFieldsLookReadOnly) {
  KSModul& m = Add(kGroupProcessing, kIndexSampler);  // a sampler
  Open(m);
  const QColor face = dialog->GetWidget()->palette().color(QPalette::Window);
  for (int id : {kIdcModInstrument, kIdcModVoices, kIdcModHighValue}) {
    ASSERT_NE(Edit(id), nullptr) << id;
    EXPECT_TRUE(Edit(id)->isReadOnly()) << id;
    EXPECT_EQ(Edit(id)->palette().color(QPalette::Base), face) << id;
  }
  EXPECT_FALSE(Edit(kIdcModLabel)->isReadOnly());
  EXPECT_NE(Edit(kIdcModLabel)->palette().color(QPalette::Base), face);
  QApplication::processEvents();
  EXPECT_TRUE(SaveScreenshot(dialog->GetWidget()->grab().toImage(), "module-dialog-read-only"));
  dialog->CloseWindow(IDCANCEL);
  dialog->Destroy();
  dialog = nullptr;
}

}  // namespace
