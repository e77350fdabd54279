// Insertion and deletion in the structure tree: renumbering, terminals and their macro ports,
// the limits (99 children, 19 terminals, 400 panel controls), and that a deleted module leaves
// no pointer behind in the engine, the panel, its windows or the ensemble.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/prompter.h"
#include "fake_engine.h"
#include "model/kind_ids.h"
#include "model/ports.h"
#include "model/views.h"
#include "temp_home.h"
#include "tests/support/tstr_printer.h"

namespace {

class RecordingPrompter final : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr&, unsigned) override {
    texts.push_back(text.CStr());
    return IDOK;
  }
  std::vector<std::string> texts;
};

// Windows that count what the tree asks of them.
struct ViewLog {
  int boxesMade = 0, boxesDestroyed = 0, refreshes = 0, controlsMade = 0, controlsDestroyed = 0;
};

class FakeBox final : public IShapeWindow {
 public:
  explicit FakeBox(ViewLog& log) : log(log) {}
  void Redraw() override {}
  void BringToTop() override {}
  void Destroy() override {
    ++log.boxesDestroyed;
    delete this;
  }
  ViewLog& log;
};

class FakeStructure final : public IStructureWindow {
 public:
  explicit FakeStructure(ViewLog& log) : log(log) {}
  IShapeWindow* CreateShapeWindow(KSModul&) override {
    ++log.boxesMade;
    return new FakeBox(log);
  }
  void Refresh() override { ++log.refreshes; }
  KSModul* InsertFromFile(const TStr&) override { return nullptr; }
  void SetCaption(const TStr&) override {}
  void Destroy() override { delete this; }
  ViewLog& log;
};

class FakeControl final : public ICtrlWnd {
 public:
  explicit FakeControl(ViewLog& log) : log(log) {}
  void UpdateControl() override {}
  void Destroy() override {
    ++log.controlsDestroyed;
    delete this;
  }
  ViewLog& log;
};

class FakePanel final : public IPanelDecFrame {
 public:
  explicit FakePanel(ViewLog& log) : log(log) {}
  ICtrlWnd* CreateControl(KSModul&) override {
    ++log.controlsMade;
    return new FakeControl(log);
  }
  void Refresh() override {}
  void SetCaption(const TStr&) override {}
  void Destroy() override { delete this; }
  ViewLog& log;
};

class TreeEdit : public ::testing::Test {
 protected:
  TreeEdit() : ensemble(FakeFactory()) { previous = SetPrompter(&prompter); }
  ~TreeEdit() override { SetPrompter(previous); }

  TFakeEngine& Engine() { return static_cast<TFakeEngine&>(ensemble.GetEngineCore()); }
  KSModul& Root() { return ensemble.GetRoot(); }
  KSModul* Insert(int group, int index, KSModul* parent = nullptr, int placement = 1) {
    return (parent ? parent : &Root())->InsertModule(group, index, placement, false);
  }
  bool InEngine(const KSModul* m) {
    for (KSModul* e : Engine().entries) {
      if (e == m) return true;
    }
    return false;
  }
  std::vector<KSModul*> Children(const KSModul& m) {
    std::vector<KSModul*> result;
    for (int i = 0; i < m.GetChildCount(); ++i) result.push_back(m.GetChild(i));
    return result;
  }

  RecordingPrompter prompter;
  IPrompter* previous = nullptr;
  KEnsemble ensemble;
};

TEST_F(TreeEdit, DeletingAChildRenumbersTheLaterOnes) {
  // Faders: always live, so all three are in the engine.
  KSModul* a = Insert(kGroupSources, kSourceFader);
  KSModul* b = Insert(kGroupSources, kSourceFader);
  KSModul* c = Insert(kGroupSources, kSourceFader);
  EXPECT_EQ(a->GetBoxPosition(), TPoint(8, 8));
  EXPECT_EQ(c->GetBoxPosition(), TPoint(40, 40));
  const uint32_t bId = b->GetId();
  EXPECT_EQ(c->GetId(), bId + 1);

  EXPECT_TRUE(Root().DeleteChild(b, false));
  EXPECT_EQ(Children(Root()), (std::vector<KSModul*>{a, c}));
  EXPECT_EQ(Root().ChildNumber(c), 1);
  EXPECT_EQ(Root().FindById(bId), nullptr);
  EXPECT_EQ(Engine().entries, (std::vector<KSModul*>{a, c}));
  EXPECT_FALSE(Root().DeleteChild(b, false));  // already gone
  EXPECT_EQ(Engine().nesting, 0);
}

// A deleted module takes its subtree with it and leaves no pointer in the engine, the panel-
// control list, its windows, the selection or the ensemble.
TEST_F(TreeEdit, DeletingASubtreeLeavesNothingBehind) {
  ViewLog views;
  Root().SetStructureWindow(new FakeStructure(views));
  Root().SetPanelFrame(new FakePanel(views));
  KSModul* instrument = Insert(kGroupInstrument, 0);
  KSModul* macro = Insert(kGroupMacro, 0, instrument);
  Insert(kGroupSources, kSourceFader, macro);
  Insert(kGroupProcessing, kIndexSawtooth, macro);
  KSModul* rootFader = Insert(kGroupSources, kSourceFader);
  KSModul* out = Insert(0, kIndexAudioOut, nullptr, kPlaceOutTerminal);
  ensemble.SetAudioOut(out);
  EXPECT_EQ(views.controlsMade, 1);  // the root's panel is open: rootFader got its control
  EXPECT_EQ(views.boxesMade, 3);     // the root's children got boxes
  instrument->Select();
  ASSERT_EQ(ensemble.GetCurrentInstr(), &instrument->GetInstr());
  ASSERT_EQ(instrument->GetPanelControlCount(), 2);  // the macro and the fader

  EXPECT_TRUE(Root().DeleteChild(instrument, true));
  EXPECT_EQ(ensemble.GetCurrentInstr(), nullptr);
  EXPECT_EQ(Engine().entries, (std::vector<KSModul*>{rootFader, out}));

  EXPECT_TRUE(Root().DeleteChild(rootFader, false));
  EXPECT_EQ(Root().GetPanelControlCount(), 0);
  EXPECT_EQ(views.controlsDestroyed, 1);
  EXPECT_TRUE(Root().DeleteChild(out, false));
  EXPECT_EQ(ensemble.GetAudioOut(), nullptr);
  EXPECT_EQ(Engine().resetBuffers, 1);
  EXPECT_EQ(views.boxesDestroyed, 3);
  EXPECT_GE(views.refreshes, 2);
  EXPECT_TRUE(Engine().entries.empty());
}

TEST_F(TreeEdit, TerminalsGiveTheirMacroPortsAndTakeThemBack) {
  KSModul* macro = Insert(kGroupMacro, 0);
  KSModul* t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = Insert(kGroupInTerminal, 1, macro, kPlaceInTerminal);
    ASSERT_NE(t[i], nullptr);
    EXPECT_EQ(t[i]->GetTerminalNumber(), i);
    macro->GetInPort(i)->SetName(("P" + std::to_string(i)).c_str());  // renames the terminal
  }
  EXPECT_EQ(t[2]->GetName(), "P2");
  const KInPort& port = *macro->GetInPort(1);
  EXPECT_EQ(port.GetKind(), kPolyAudio);
  EXPECT_EQ(port.GetIndex(), -1);
  EXPECT_EQ(port.FindTerminal(), t[1]);
  EXPECT_EQ(port.GetPortDescriptor(), nullptr);  // Macro ports are not from the catalogue

  EXPECT_TRUE(macro->DeleteChild(t[1], false));
  ASSERT_EQ(macro->GetInPortCount(), 2);
  EXPECT_EQ(macro->GetInPort(0)->GetName(), "P0");
  EXPECT_EQ(macro->GetInPort(1)->GetName(), "P2");
  EXPECT_EQ(t[2]->GetTerminalNumber(), 1);
  EXPECT_EQ(macro->GetInPort(1)->FindTerminal(), t[2]);

  KSModul* outTerminal = Insert(kGroupOutTerminal, 3, macro, kPlaceOutTerminal);
  ASSERT_NE(outTerminal, nullptr);
  EXPECT_EQ(macro->GetOutPortCount(), 1);
  EXPECT_EQ(macro->GetOutPort(0)->GetKind(), kPolyEvent);
  EXPECT_EQ(macro->GetOutPort(0)->FindTerminal(), outTerminal);
  // Out terminals stand at the right edge of the window, In terminals at the left.
  const TSize client = KEnsemble::kDefaultClientSize;
  EXPECT_EQ(outTerminal->GetBoxPosition(),
            TPoint((client.cx - 8) / 8 * 8 - 104, (client.cy - 46) / 16 * 8 - 8 - 8));
  EXPECT_EQ(t[0]->GetBoxPosition(), TPoint(8, (client.cy - 46) / 16 * 8 - 24));
}

TEST_F(TreeEdit, InsideAnInstrumentTerminalsAreMono) {
  KSModul* instrument = Insert(kGroupInstrument, 0);
  KSModul* event = Insert(kGroupInTerminal, 3, instrument, kPlaceInTerminal);
  KSModul* audio = Insert(kGroupOutTerminal, 1, instrument, kPlaceOutTerminal);
  ASSERT_TRUE(event && audio);
  EXPECT_TRUE(event->IsType(kGroupInTerminal, 2));
  EXPECT_TRUE(event->IsMono());
  EXPECT_EQ(event->GetOutPort(0)->GetKind(), kMonoEvent);
  EXPECT_EQ(instrument->GetInPort(0)->GetKind(), kMonoEvent);
  EXPECT_TRUE(audio->IsType(kGroupOutTerminal, 0));
  EXPECT_EQ(audio->GetInPort(0)->GetKind(), kMonoAudio);
  EXPECT_EQ(instrument->GetOutPort(0)->GetKind(), kMonoAudio);
}

// The 20th terminal is refused with its message and nothing half done.
TEST_F(TreeEdit, TheTwentiethTerminalIsRefused) {
  struct Case {
    int group;
    const char* message;
  };
  for (const Case& c : {Case{kGroupInTerminal, "No more In-Terminals in this module allowed."},
                        Case{kGroupOutTerminal, "Too many ports."}}) {
    SCOPED_TRACE(c.message);
    KSModul* macro = Insert(kGroupMacro, 0);
    for (int i = 0; i < KSModul::kMaxTerminalPorts; ++i) {
      ASSERT_NE(Insert(c.group, 1, macro, 4), nullptr) << i;
    }
    prompter.texts.clear();
    EXPECT_EQ(Insert(c.group, 1, macro, 4), nullptr);
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_EQ(prompter.texts[0].find(c.message), 0u);
    EXPECT_EQ(macro->GetChildCount(), KSModul::kMaxTerminalPorts);
    const int ports =
        c.group == kGroupInTerminal ? macro->GetInPortCount() : macro->GetOutPortCount();
    EXPECT_EQ(ports, KSModul::kMaxTerminalPorts);
    EXPECT_EQ(ensemble.EditNesting(), 0);
    EXPECT_EQ(Engine().nesting, 0);
  }
}

// A kind the catalogue does not describe, or a parent that holds no children, gives no
// module: no child is added and no port appears on the parent.
TEST_F(TreeEdit, KindsWithoutADescriptorAreNotInserted) {
  KSModul* macro = Insert(kGroupMacro, 0);
  KSModul* saw = Insert(kGroupProcessing, kIndexSawtooth, macro);
  ASSERT_TRUE(macro && saw);
  struct Case {
    int group, index;
    KSModul* parent;
  } cases[] = {
      {2, 0, macro}, {3, 5, macro},  {8, 0, macro}, {10, 0, macro}, {-1, 0, macro},
      {5, 4, macro}, {6, -1, macro}, {6, 7, macro}, {1, 1, saw},    {kGroupInTerminal, 1, saw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.index));
    const int children = c.parent->GetChildCount();
    const int inPorts = c.parent->GetInPortCount();
    const int outPorts = c.parent->GetOutPortCount();
    EXPECT_EQ(c.parent->InsertModule(c.group, c.index, kPlaceInTerminal, false), nullptr);
    EXPECT_EQ(c.parent->GetChildCount(), children);
    EXPECT_EQ(c.parent->GetInPortCount(), inPorts);
    EXPECT_EQ(c.parent->GetOutPortCount(), outPorts);
  }
  EXPECT_EQ(Engine().nesting, 0);
  // The audio kinds come from the driver, which has no Audio Out for six outputs.
  FakeSettings().outputs = 6;
  ensemble.SetAudioPort(kDriverNone);
  const int children = Root().GetChildCount();
  EXPECT_EQ(Root().InsertModule(0, kIndexAudioOut, kPlaceOutTerminal, false), nullptr);
  EXPECT_EQ(Root().GetChildCount(), children);
  FakeSettings() = {};
}

// A terminal that will be refused records no undo step: the history and the saved mark stay.
TEST(TreeUndo, ARefusedTerminalRecordsNoStep) {
  TempHome home;
  KEnsemble ensemble(FakeFactory());
  RecordingPrompter prompter;
  IPrompter* previous = SetPrompter(&prompter);
  ensemble.SetUndoType(2);
  ensemble.SetUndoNumber(20);
  for (int group : {kGroupInTerminal, kGroupOutTerminal}) {
    SCOPED_TRACE(group);
    KSModul* macro = ensemble.GetRoot().InsertModule(kGroupMacro, 0, kPlaceAtNewChild, false);
    for (int i = 0; i < KSModul::kMaxTerminalPorts; ++i) {
      ASSERT_NE(macro->InsertModule(group, 1, kPlaceInTerminal, false), nullptr);
    }
    ensemble.MarkSaved();
    ASSERT_FALSE(ensemble.CanUndo());
    EXPECT_EQ(macro->InsertModule(group, 1, kPlaceInTerminal, true), nullptr);
    EXPECT_EQ(prompter.texts.size(), 1u);
    EXPECT_FALSE(ensemble.CanUndo());
    EXPECT_TRUE(ensemble.IsUnmodified());
    prompter.texts.clear();
  }
  SetPrompter(previous);
}

TEST_F(TreeEdit, AMacroTakesNinetyNineChildren) {
  KSModul* macro = Insert(kGroupMacro, 0);
  for (int i = 0; i < KSModul::kMaxInsertedChildren; ++i)
    ASSERT_NE(Insert(kGroupProcessing, kIndexComment, macro), nullptr);
  prompter.texts.clear();
  EXPECT_EQ(Insert(kGroupProcessing, kIndexComment, macro), nullptr);
  EXPECT_TRUE(prompter.texts.empty());
  EXPECT_EQ(macro->GetChildCount(), KSModul::kMaxInsertedChildren);
}

TEST_F(TreeEdit, TheFourHundredFirstControlIsNotListed) {
  std::vector<KSModul*> faders;
  KSModul* macro = nullptr;
  for (int i = 0; i < KSModul::kMaxPanelControls + 1; ++i) {
    if (!macro || macro->GetChildCount() == 90) macro = Insert(kGroupMacro, 0);
    faders.push_back(Insert(kGroupSources, kSourceFader, macro));
  }
  // The macros are panel controls (frames) too: the list was full before the last faders.
  EXPECT_EQ(Root().GetPanelControlCount(), KSModul::kMaxPanelControls);
  EXPECT_EQ(Root().GetPanelControl(KSModul::kMaxPanelControls - 1)->GetGroup(), kGroupSources);
  KSModul* last = faders.back();
  bool listed = false;
  for (int i = 0; i < Root().GetPanelControlCount(); ++i)
    listed |= Root().GetPanelControl(i) == last;
  EXPECT_FALSE(listed);
  EXPECT_TRUE(Root().DeleteChild(last, true));  // an unlisted control deletes cleanly
}

TEST_F(TreeEdit, RemoveChildAndDeleteSubtreeWorkWithoutTheEngine) {
  KSModul* macro = Insert(kGroupMacro, 0);
  KSModul* terminal = Insert(kGroupInTerminal, 1, macro, 4);
  KSModul* inner = Insert(kGroupMacro, 0, macro);
  Insert(kGroupProcessing, kIndexSawtooth, inner);
  macro->RemoveChild(terminal);
  EXPECT_EQ(macro->GetInPortCount(), 0);
  EXPECT_EQ(macro->ChildNumber(inner), 0);
  KSModul::DeleteSubtree(terminal);
  Root().RemoveChild(macro);
  EXPECT_EQ(Root().GetChildCount(), 0);
  KSModul::DeleteSubtree(macro);  // leaves the engine on the way
  EXPECT_TRUE(Engine().entries.empty());
}

}  // namespace

namespace {

// Records the windows it is asked for, in order: "S" for a structure window, "P" for a panel,
// followed by the module's name.
class RecordingMaker final : public IWindowMaker {
 public:
  explicit RecordingMaker(ViewLog& log) : log(log) {}
  IStructureWindow* MakeStructureWindow(KSModul& module) override {
    opened.push_back("S " + std::string(module.GetName().CStr()));
    return new FakeStructure(log);
  }
  IPanelDecFrame* MakePanelFrame(KSModul& module) override {
    opened.push_back("P " + std::string(module.GetName().CStr()));
    return new FakePanel(log);
  }
  ViewLog& log;
  std::vector<std::string> opened;
};

// Writes "Main" into the maker's list when the main window is brought to the front.
class FrontWindow final : public IEnsembleWindow {
 public:
  explicit FrontWindow(std::vector<std::string>& opened) : opened(opened) {}
  TSize GetClientSize() const override { return {600, 400}; }
  void ShowVoices(int) override {}
  void NoteKey(unsigned, std::uint32_t, bool) override {}
  void NoteKeysLost() override {}
  void BringToFront() override { opened.push_back("Main"); }
  std::vector<std::string>& opened;
};

// Panels and structure windows open again in one ascending order of their stamps, a panel
// before a structure window of the same stamp; windows without a stamp stay closed. The root's
// structure window is the main window's client: it is never made, its turn brings the main
// window to the front.
TEST_F(TreeEdit, ReopenWindowsFollowsTheStampsPanelsFirstOnATie) {
  ViewLog views;
  RecordingMaker maker(views);
  FrontWindow mainWindow(maker.opened);
  ensemble.SetWindowMaker(&maker);
  ensemble.SetWindow(&mainWindow);
  KSModul* a = Insert(kGroupMacro, 0);
  KSModul* b = Insert(kGroupInstrument, 0);
  KSModul* c = Insert(kGroupMacro, 0, b);
  a->SetName("A");
  b->SetName("B");
  c->SetName("C");
  Root().SetName("Root");
  a->SetStructureStamp(5);
  b->SetPanelStamp(5);
  b->SetStructureStamp(2);
  c->SetPanelStamp(9);
  c->SetStructureStamp(9);
  Root().SetPanelStamp(7);
  Root().SetStructureStamp(6);
  Root().ReopenWindows();
  EXPECT_EQ(maker.opened,
            (std::vector<std::string>{"S B", "P B", "S A", "Main", "P Root", "P C", "S C"}));
  Root().ClosePanels();
  Root().CloseStructures();
  ensemble.SetWindow(nullptr);
  ensemble.SetWindowMaker(nullptr);
}

}  // namespace
