// The WAV commands of sample and tape modules from both places they are offered: the module
// box's menu (kCmBoxWav...) and the panel control's (kCmCtrlWav...). One implementation serves
// both; the
// module keeps the path of its sample's file, and the ensemble counts as changed.
#include "structure/sample_commands.h"

#include <gtest/gtest.h>

#include "engine/buffers.h"
#include "engine/engine_core.h"
#include "model/kind_ids.h"
#include "model/smodul.h"
#include "panels/ctrl_wnd.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "resources/command_ids.h"
#include "structure/shape_window.h"
#include "structure/structure_window.h"
#include "tests/app/app_fixture.h"
#include "tests/engine/wav_bytes.h"

namespace {

using namespace wav_bytes;

constexpr int kSampler = 130;
constexpr int kTapedeck1 = 80;

class SampleCommandsTest : public AppFixture {
 protected:
  void SetUp() override { Start(); }

  KSModul& Insert(int index) {
    KSModul* child = Root().InsertModule(kGroupProcessing, index, kPlaceAtNewChild, false);
    EXPECT_NE(child, nullptr);
    Pump();
    Ensemble().SetUnmodified();
    return *child;
  }
  ShapeWindow& Box(const KSModul& module) {
    return *dynamic_cast<TStructureWindow*>(Root().GetStructureWindow())->BoxOf(module);
  }
  // The command's state and effect through the box's menu.
  bool BoxEnabled(KSModul& module, int id) {
    TCommandEnabler enabler(id);
    Box(module).RouteCommandEnable(enabler);
    return enabler.IsEnabled();
  }
  TCtrlWnd& Control(KSModul& module) {
    if (!Root().GetPanelFrame()) Root().OpenPanel();
    Pump();
    return *dynamic_cast<TCtrlWnd*>(&module.GetCtrlWnd());
  }
  bool PanelEnabled(KSModul& module, int id) {
    TCommandEnabler enabler(id);
    Control(module).RouteCommandEnable(enabler);
    return enabler.IsEnabled();
  }
  ISampleBuffer& Buffer(KSModul& module) {
    return *EngineCoreOf(Ensemble()).moduleBuffers.SampleBufferOf(module);
  }

  ScratchFolder folder;
  const std::string mono = folder.Write("mono.wav", Pcm(1, 44100, 16, Samples16({1, 2, 3, 4})));
  const std::string other = folder.Write("other.wav", Pcm(1, 22050, 16, Samples16({5, 6})));
};

TEST_F(SampleCommandsTest, BoxImportKeepsThePathAndEnablesReload) {
  KSModul& sampler = Insert(kSampler);
  EXPECT_TRUE(BoxEnabled(sampler, kCmBoxWavImport));
  for (int id : {kCmBoxWavExport, kCmBoxWavReload, kCmBoxWavOverwrite}) {
    EXPECT_FALSE(BoxEnabled(sampler, id)) << id;
  }

  prompter.openPath = mono.c_str();
  ASSERT_TRUE(Box(sampler).RouteCommand(kCmBoxWavImport));
  EXPECT_EQ(Buffer(sampler).FileName(), TStr(mono.c_str()));
  EXPECT_EQ(sampler.GetFileName(), TStr(mono.c_str()));  // the whole path, to find it again
  EXPECT_FALSE(Ensemble().IsUnmodified());
  for (int id : {kCmBoxWavImport, kCmBoxWavExport, kCmBoxWavReload, kCmBoxWavOverwrite}) {
    EXPECT_TRUE(BoxEnabled(sampler, id)) << id;
  }
}

// The panel's commands are the same ones: the control's menu imports and reloads.
TEST_F(SampleCommandsTest, PanelImportAndReloadActOnTheSameSample) {
  KSModul& sampler = Insert(kSampler);
  EXPECT_TRUE(PanelEnabled(sampler, kCmCtrlWavImport));
  EXPECT_FALSE(PanelEnabled(sampler, kCmCtrlWavReload));
  prompter.openPath = other.c_str();
  ASSERT_TRUE(Control(sampler).RouteCommand(kCmCtrlWavImport));
  EXPECT_EQ(sampler.GetFileName(), TStr(other.c_str()));
  EXPECT_EQ(Buffer(sampler).PlayableFrames(), 2);
  EXPECT_TRUE(PanelEnabled(sampler, kCmCtrlWavReload));

  folder.Write("other.wav", Pcm(1, 22050, 16, Samples16({5, 6, 7})));
  Ensemble().SetUnmodified();
  ASSERT_TRUE(Control(sampler).RouteCommand(kCmCtrlWavReload));
  EXPECT_EQ(Buffer(sampler).PlayableFrames(), 3);
  EXPECT_FALSE(Ensemble().IsUnmodified());
}

// A file the memory refuses (three channels) leaves the sample, the path and the ensemble.
TEST_F(SampleCommandsTest, ARefusedFileChangesNothing) {
  KSModul& sampler = Insert(kSampler);
  prompter.openPath = mono.c_str();
  Box(sampler).RouteCommand(kCmBoxWavImport);
  Ensemble().SetUnmodified();
  const std::string bad = folder.Write("bad.wav", Pcm(3, 44100, 16, Samples16({1, 2, 3})));
  prompter.openPath = bad.c_str();
  Box(sampler).RouteCommand(kCmBoxWavImport);
  EXPECT_EQ(prompter.Count("Unable to open file"), 1);
  EXPECT_EQ(sampler.GetFileName(), TStr(mono.c_str()));
  EXPECT_EQ(Buffer(sampler).PlayableFrames(), 4);
  EXPECT_TRUE(Ensemble().IsUnmodified());
}

// A cancelled dialog does nothing at all.
TEST_F(SampleCommandsTest, ACancelledDialogChangesNothing) {
  KSModul& sampler = Insert(kSampler);
  prompter.openPath = "";
  Box(sampler).RouteCommand(kCmBoxWavImport);
  EXPECT_TRUE(sampler.GetFileName().IsEmpty());
  EXPECT_TRUE(Ensemble().IsUnmodified());
}

// A tape exports to a new file, which the module then keeps; Overwrite writes it again.
TEST_F(SampleCommandsTest, TapeExportNamesTheFileAndOverwriteRewritesIt) {
  KSModul& tape = Insert(kTapedeck1);
  EXPECT_FALSE(BoxEnabled(tape, kCmBoxWavExport));
  prompter.openPath = mono.c_str();
  Box(tape).RouteCommand(kCmBoxWavImport);
  ASSERT_TRUE(BoxEnabled(tape, kCmBoxWavExport));

  const std::string exported = folder.File("out.wav");
  prompter.savePath = exported.c_str();
  Ensemble().SetUnmodified();
  ASSERT_TRUE(Box(tape).RouteCommand(kCmBoxWavExport));
  EXPECT_EQ(folder.Read("out.wav").size(), 44u + 4 * 2);
  EXPECT_EQ(tape.GetFileName(), TStr(exported.c_str()));
  EXPECT_FALSE(Ensemble().IsUnmodified());

  std::filesystem::remove(exported);
  ASSERT_TRUE(PanelEnabled(tape, kCmCtrlWavOverwrite));
  ASSERT_TRUE(Control(tape).RouteCommand(kCmCtrlWavOverwrite));
  EXPECT_EQ(folder.Read("out.wav").size(), 44u + 4 * 2);
}

// A sampler copied from its box or from the panel, then pasted, names its sample by the
// whole path, so the copy finds the file wherever the ensemble is opened from.
TEST_F(SampleCommandsTest, ACopiedSamplerKeepsThePathOfItsSample) {
  KSModul& sampler = Insert(kSampler);
  prompter.openPath = mono.c_str();
  Box(sampler).RouteCommand(kCmBoxWavImport);
  Root().DeselectAll();
  sampler.Select();
  auto* structure = dynamic_cast<TStructureWindow*>(Root().GetStructureWindow());
  Root().OpenPanel();
  Pump();
  auto* frame = dynamic_cast<TPanelDecFrame*>(Root().GetPanelFrame());
  ASSERT_NE(frame, nullptr);
  for (int from = 0; from < 2; ++from) {
    Root().DeselectAll();
    sampler.Select();
    if (from == 0) {
      structure->CmCopy();
    } else {
      ASSERT_TRUE(frame->GetPanel().CopySelected());
    }
    const int before = Root().GetChildCount();
    structure->CmPaste();
    ASSERT_EQ(Root().GetChildCount(), before + 1) << from;
    KSModul& pasted = *Root().GetChild(before);
    EXPECT_TRUE(pasted.IsType(kGroupProcessing, kSampler)) << from;
    EXPECT_EQ(pasted.GetFileName(), TStr(mono.c_str())) << from;
  }
}

// Kinds without sample memory offer none of the commands.
TEST_F(SampleCommandsTest, OtherKindsHaveNoWavCommands) {
  KSModul& saw = Insert(88);
  for (TWavCommand c :
       {TWavCommand::Import, TWavCommand::Export, TWavCommand::Reload, TWavCommand::Overwrite}) {
    EXPECT_FALSE(IsWavCommandEnabled(saw, c));
    RunWavCommand(saw, c);
  }
  EXPECT_TRUE(Ensemble().IsUnmodified());
}

}  // namespace
