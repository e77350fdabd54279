// Instrument and macro files: saving without outside wires, backups, failed writes that keep
// the old file, import limits, insertion from a file, and truncated or hostile files that are
// refused with nothing changed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "files_fixture.h"
#include "model/instr.h"
#include "model/module_record.h"
#include "model/undo.h"

namespace {

constexpr int kSampler = 130;

using namespace kind;

constexpr int kComment = 151;
constexpr const char* kTooManyInTerminals = "No more In-Terminals in this module allowed.";
constexpr const char* kTooManyOutTerminals = "Too many ports.";

class StructureFile : public FilesFixture {
 protected:
  StructureFile() { ensemble.SetUndoType(2); }

  // A macro with an In terminal fed from outside, a wired inside and a panel control.
  KSModul& WiredMacro() {
    KSModul& fader = Add(kGroupSources, kFader);
    KSModul& macro = Add(kGroupMacro, 0);
    KSModul& in = Add(kGroupInTerminal, kPolyEventTerminal, &macro);
    KSModul& adder = Add0(kEventAdd2, &macro);
    Add(kGroupSources, kButton, &macro);
    EXPECT_TRUE(Wire(in, 0, adder, 0));
    EXPECT_TRUE(Wire(fader, 0, macro, 0));
    return macro;
  }
  KSModul& MacroOf(int children) {
    KSModul& macro = Add(kGroupMacro, 0);
    for (int i = 0; i < children; ++i) Add0(kComment, &macro);
    return macro;
  }
  // What must not change when a file is refused.
  struct Snapshot {
    int children;
    size_t entries;
    int controls;
    bool canUndo;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot State(const KSModul& macro) {
    return {macro.GetChildCount(), Engine().entries.size(), Root().GetPanelControlCount(),
            ensemble.CanUndo()};
  }
};

// Every kind offered to the editor at every place it may go: what the insert accepts is saved
// and read back; what the reader would refuse (terminals in the root, index -1, the old numbers
// 0/23 and 1/2) the insert refuses.
TEST_F(StructureFile, EveryKindTheEditorMakesReadsBack) {
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& instrument = Add(kGroupInstrument, 0);
  KSModul& inInstrument = Add(kGroupMacro, 0, &instrument);
  const struct {
    const char* name;
    KSModul* parent;
  } places[] = {{"root", &Root()},
                {"macro", &macro},
                {"instrument", &instrument},
                {"macro in an instrument", &inInstrument}};
  KEnsemble copy(FakeFactory());
  int saved = 0;
  for (const auto& place : places) {
    for (int group = 0; group <= 9; ++group) {
      for (int index = -1; index <= 171; ++index) {
        SCOPED_TRACE(testing::Message() << place.name << " " << group << "/" << index);
        const bool terminal = group == kGroupInTerminal || group == kGroupOutTerminal;
        const bool refused = index == -1 || (group == 0 && index == 23) ||
                             (group == 1 && index == 2) || (terminal && place.parent == &Root());
        const int placement = group == kGroupInTerminal    ? kPlaceInTerminal
                              : group == kGroupOutTerminal ? kPlaceOutTerminal
                                                           : kPlaceAtNewChild;
        KSModul* m = place.parent->InsertModule(group, index, placement, false);
        if (refused) {
          EXPECT_EQ(m, nullptr);
        }
        if (!m) continue;
        ++saved;
        EXPECT_EQ(ReadEnsembleBytes(copy, EnsembleBytes(ensemble)), "");
        while (copy.GetRoot().GetChildCount() > 0) {
          copy.GetRoot().DeleteChild(copy.GetRoot().GetChild(0), true);
        }
        place.parent->DeleteChild(m, true);
      }
    }
  }
  EXPECT_GT(saved, 4 * 200);
  EXPECT_TRUE(scripted.texts.empty());
}

// One depth limit for the editor and the reader: the deepest module of an insert, a file
// insert or an import (a paste) may lie 100 levels below the root, and the ensemble then reads
// back; one level more is refused with its message and changes nothing.
TEST_F(StructureFile, NestingDepthIsOneRuleForEditorAndReader) {
  const TStr file = PathOf("nested.mdl");
  {
    KSModul& outer = Add(kGroupMacro, 0);
    Add0(kComment, &Add(kGroupMacro, 0, &outer));  // two levels below the file's root
    ASSERT_TRUE(outer.SaveToFile(file));
    Root().DeleteChild(&outer, true);
  }
  using Operation = std::function<bool(KSModul&)>;
  const struct {
    const char* name;
    int below;  // levels of the deepest new module below the target
    Operation run;
  } operations[] = {
      {"insert", 1,
       [](KSModul& target) {
         return target.InsertModule(kGroupProcessing, kComment, kPlaceAtNewChild, true) != nullptr;
       }},
      {"insert file", 3,
       [&](KSModul& target) {
         return target.InsertModuleFromFile(file, kPlaceAtNewChild, true) != nullptr;
       }},
      {"import", 2, [&](KSModul& target) { return target.ImportFile(file); }},
  };
  for (const auto& operation : operations) {
    for (const int deepest : {99, 100, 101}) {
      SCOPED_TRACE(testing::Message() << operation.name << " to depth " << deepest);
      KSModul* target = &Root();
      for (int level = 0; level < deepest - operation.below; ++level) {
        target = &Add(kGroupMacro, 0, target);
      }
      ASSERT_EQ(target->GetDepth(), deepest - operation.below);
      scripted.texts.clear();
      const int steps = ensemble.GetUndoHistory().Count();
      const bool done = operation.run(*target);
      EXPECT_EQ(done, deepest <= kMaxTreeDepth);
      if (done) {
        EXPECT_EQ(Root().GetHeight(), deepest);
        KEnsemble copy(FakeFactory());
        EXPECT_EQ(ReadEnsembleBytes(copy, EnsembleBytes(ensemble)), "");
      } else {
        EXPECT_NE(scripted.Find("Too many nested macros and instruments. Maximum depth: 100."), "");
        EXPECT_EQ(target->GetChildCount(), 0);
        EXPECT_EQ(ensemble.GetUndoHistory().Count(), steps);
      }
      while (Root().GetChildCount() > 0) Root().DeleteChild(Root().GetChild(0), true);
    }
  }
}

// Imported terminals go only where they give a port: into a macro, not the root.
TEST_F(StructureFile, ImportRefusesTerminalsForTheRoot) {
  const TStr path = PathOf("terminals.mdl");
  KSModul& macro = Add(kGroupMacro, 0);
  Add(kGroupInTerminal, kPolyEventTerminal, &macro);
  ASSERT_TRUE(macro.SaveToFile(path));
  const int children = Root().GetChildCount();
  EXPECT_FALSE(Root().ImportFile(path));
  EXPECT_EQ(Root().GetChildCount(), children);
  EXPECT_EQ(Root().GetInPortCount(), 0);
  EXPECT_NE(scripted.Find("In and Out terminals can only be placed inside macros and instruments."),
            "");
  KEnsemble copy(FakeFactory());
  EXPECT_EQ(ReadEnsembleBytes(copy, EnsembleBytes(ensemble)), "");
}

// The file keeps the macro's inside; the wire from outside stays in the model but not in the
// file, so the inserted copy has none.
TEST_F(StructureFile, SavedMacroHoldsNoOutsideWires) {
  KSModul& macro = WiredMacro();
  const TStr path = PathOf("m.mdl");
  ASSERT_TRUE(macro.SaveToFile(path));
  EXPECT_EQ(macro.GetInPort(0)->GetWireCount(), 1);
  EXPECT_EQ(macro.GetInPort(0)->GetSourceChildNumber(0), 0);

  KSModul* copy = Root().InsertModuleFromFile(path, kPlaceAtNewChild, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetFileName(), path);
  EXPECT_EQ(copy->GetInPortCount(), 1);
  EXPECT_EQ(copy->GetInPort(0)->GetWireCount(), 0);
  ASSERT_EQ(copy->GetChildCount(), 3);
  EXPECT_EQ(copy->GetChild(1)->GetInPort(0)->GetWireSource(0), copy->GetChild(0)->GetOutPort(0));
  // Inserted after a whole read: in the engine (a button always is), listed on the panel, one
  // undo step.
  EXPECT_TRUE(InEngine(*copy->GetChild(2)));
  EXPECT_EQ(Root().GetPanelControlCount(), 5);  // the fader, two macro frames, two buttons
  EXPECT_EQ(view.undoItem, "&Undo Insert Module\tCtrl+Z");
}

// "CreateBackups" keeps the old file; off, no backup is left.
TEST_F(StructureFile, BackupsFollowTheSetting) {
  KSModul& macro = MacroOf(1);
  const TStr path = PathOf("b.mdl");
  const TStr backup = PathOf("b.bak");
  ASSERT_TRUE(macro.SaveToFile(path));
  const std::vector<uint8_t> first = ReadBytes(path);
  Add0(kComment, &macro);
  ASSERT_TRUE(macro.SaveToFile(path));
  EXPECT_EQ(ReadBytes(backup), first);
  EXPECT_NE(ReadBytes(path), first);

  fs::remove(backup.CStr());
  WriteRegInt("CreateBackups", 0);
  ASSERT_TRUE(macro.SaveToFile(path));
  EXPECT_FALSE(fs::exists(backup.CStr()));
}

// A write that fails (the file-size limit, a missing folder) is reported and leaves the old
// file exactly as it was.
TEST_F(StructureFile, FailedWriteKeepsTheOldFile) {
  KSModul& macro = MacroOf(1);
  const TStr path = PathOf("f.mdl");
  ASSERT_TRUE(macro.SaveToFile(path));
  const std::vector<uint8_t> before = ReadBytes(path);
  for (int i = 0; i < 60; ++i) Add0(kComment, &macro);

  const bool saved = WithFileSizeLimit(before.size() + 64, [&] { return macro.SaveToFile(path); });

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_NE(scripted.Find("Error while writing file " + std::string(path.CStr())), "");
  EXPECT_FALSE(macro.SaveToFile(PathOf("missing/f.mdl")));
}

// The children of the file and of the macro together may be 100.
TEST_F(StructureFile, ImportFitsUpToOneHundredChildren) {
  const TStr path = PathOf("forty.mdl");
  ASSERT_TRUE(MacroOf(40).SaveToFile(path));
  KSModul& sixty = MacroOf(60);
  ASSERT_TRUE(sixty.ImportFile(path));
  EXPECT_EQ(sixty.GetChildCount(), 100);
  EXPECT_TRUE(ensemble.CanUndo());
  EXPECT_EQ(view.undoItem, "&Undo Paste Module(s)\tCtrl+Z");

  KSModul& sixtyOne = MacroOf(61);
  const Snapshot before = State(sixtyOne);
  const int steps = ensemble.GetUndoHistory().Count();
  EXPECT_FALSE(sixtyOne.ImportFile(path));
  EXPECT_TRUE(State(sixtyOne) == before);
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), steps);
  EXPECT_NE(scripted.Find("Too many modules. Maximum per Macro: 100."), "");
}

// Imported terminals give the macro ports; the imported wires are renumbered after the macro's
// own children; imported panel controls start at the macro instrument's free panel place.
TEST_F(StructureFile, ImportJoinsTerminalsWiresAndPanel) {
  KSModul& source = WiredMacro();
  const TStr path = PathOf("w.mdl");
  ASSERT_TRUE(source.SaveToFile(path));
  KSModul& target = MacroOf(2);
  ASSERT_TRUE(target.ImportFile(path));
  ASSERT_EQ(target.GetChildCount(), 5);
  EXPECT_EQ(target.GetInPortCount(), 1);
  EXPECT_EQ(target.GetChild(2)->GetTerminalNumber(), 0);
  const KInPort& adderIn = *target.GetChild(3)->GetInPort(0);
  EXPECT_EQ(adderIn.GetSourceChildNumber(0), 2);
  EXPECT_TRUE(target.GetChild(3)->IsSelected());
  EXPECT_FALSE(target.GetChild(0)->IsSelected());
  EXPECT_TRUE(InEngine(*target.GetChild(4)));  // the button
}

// Imported boxes keep their arrangement, its top-left corner (least x, least y) at the insert
// position, which moves on by 16; the next import lands there.
TEST_F(StructureFile, ImportPlacesTheBoxesAtTheInsertPosition) {
  KSModul& source = MacroOf(3);
  const TPoint places[] = {{100, 52}, {40, 120}, {160, 200}};
  for (int i = 0; i < 3; ++i) source.GetChild(i)->SetBoxPosition(places[i]);
  const TStr path = PathOf("placed.mdl");
  ASSERT_TRUE(source.SaveToFile(path));
  KSModul& target = MacroOf(1);
  target.GetChild(0)->SetBoxPosition({40, 52});  // where the originals' corner lies
  target.SetInsertPosition({200, 300});
  ASSERT_TRUE(target.ImportFile(path));
  ASSERT_EQ(target.GetChildCount(), 4);
  EXPECT_EQ(target.GetChild(0)->GetBoxPosition(), TPoint(40, 52));
  EXPECT_EQ(target.GetChild(1)->GetBoxPosition(), TPoint(260, 300));
  EXPECT_EQ(target.GetChild(2)->GetBoxPosition(), TPoint(200, 368));
  EXPECT_EQ(target.GetChild(3)->GetBoxPosition(), TPoint(320, 448));
  EXPECT_EQ(target.GetInsertPosition(), TPoint(216, 316));
  ASSERT_TRUE(target.ImportFile(path));
  EXPECT_EQ(target.GetChild(4)->GetBoxPosition(), TPoint(276, 316));
  EXPECT_EQ(target.GetChild(5)->GetBoxPosition(), TPoint(216, 384));
}

// A macro file that holds an Audio Out (as old versions allowed) brings none into the
// ensemble, whether imported or inserted; the user is told.
TEST_F(StructureFile, FilesBringNoAudioModules) {
  KSModul& source = MacroOf(1);
  Add0(kAudioOut, &source);
  const TStr path = PathOf("out.mdl");
  ASSERT_TRUE(source.SaveToFile(path));
  KSModul& target = MacroOf(0);
  ASSERT_TRUE(target.ImportFile(path));
  EXPECT_EQ(target.GetChildCount(), 1);
  KSModul* inserted = Root().InsertModuleFromFile(path, kPlaceAtNewChild, true);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(inserted->GetChildCount(), 1);
  EXPECT_NE(scripted.Find("Audio Ins/Outs inside of macros"), "");
}

// A file is read beside the tree without holding the engine (an embedded sample can be
// large); only moving the modules in is an edit.
TEST_F(StructureFile, ImportsAreReadWithoutHoldingTheEngine) {
  KSModul& source = MacroOf(0);
  KSModul& sampler = Add0(kSampler, &source);
  sampler.SetSaveSample(true);
  store.samples[sampler.GetId()] = {3, 1, {0.5f, -0.5f, 0.25f}};
  const TStr path = PathOf("sample.mdl");
  ASSERT_TRUE(source.SaveToFile(path));
  KSModul& target = MacroOf(0);
  const int locksBefore = Engine().locks;
  ASSERT_TRUE(target.ImportFile(path));
  EXPECT_EQ(store.loadsInsideBracket, 0);
  EXPECT_EQ(store.samples.at(target.GetChild(0)->GetId()).samples,
            (std::vector<float>{0.5f, -0.5f, 0.25f}));
  EXPECT_GT(Engine().locks, locksBefore);  // the move into the tree is an edit
  EXPECT_FALSE(ensemble.IsReadingScratch());
}

// Every prefix of a good file, and a file whose root is no macro, is refused with its message;
// the macro, the engine, the panel and the history stay as they were.
TEST_F(StructureFile, TruncatedAndHostileImportsChangeNothing) {
  KSModul& source = WiredMacro();
  const TStr good = PathOf("good.mdl");
  ASSERT_TRUE(source.SaveToFile(good));
  const std::vector<uint8_t> bytes = ReadBytes(good);
  SaveSeed("wired.mdl", bytes);
  KSModul& target = MacroOf(3);
  const Snapshot before = State(target);
  const TStr cut = PathOf("cut.mdl");
  for (size_t length = 0; length < bytes.size(); length += length < 64 ? 1 : 13) {
    WriteBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
    scripted.texts.clear();
    ASSERT_FALSE(target.ImportFile(cut)) << length;
    ASSERT_TRUE(State(target) == before) << length;
    ASSERT_EQ(scripted.texts.size(), 1u);
    EXPECT_EQ(Message(scripted.texts[0]), "Error while reading file " + std::string(cut.CStr()));
  }

  RecordSpec plain;  // a lone "Comment"
  WriteBytes(cut, StreamOf({plain}));
  scripted.texts.clear();
  EXPECT_FALSE(target.ImportFile(cut));
  EXPECT_NE(scripted.texts.at(0).find("Not a valid Zandorine Module file."), std::string::npos);
  EXPECT_EQ(target.InsertModuleFromFile(cut, kPlaceAtNewChild, true), nullptr);
  EXPECT_TRUE(State(target) == before);
}

// Import reads module files only: a file that reaches no module record, or whose first module
// is no macro or instrument, is "Not a valid Zandorine Module file." (insertion keeps the
// general text); a newer file and a missing one say why. Nothing changes.
TEST_F(StructureFile, ImportSaysWhatIsNoModuleFile) {
  const std::string notModule = "Not a valid Zandorine Module file.";
  const std::string newer = NewerVersionText(151).CStr();
  RecordSpec newerMacro;
  newerMacro.header = 0x00F09700;
  newerMacro.group = kGroupMacro;
  newerMacro.index = 0;
  struct FileCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool exists;
    std::string imported;  // the reason the import shows
    std::string inserted;  // the reason the insertion shows
  };
  const std::vector<FileCase> cases = {
      {"an ensemble", EnsembleBytes(ensemble), true, notModule, kNotValidFile},
      {"an empty file", {}, true, notModule, kNotValidFile},
      {"a lone comment", StreamOf({RecordSpec{}}), true, notModule, kNotValidFile},
      {"a newer macro", StreamOf({newerMacro}), true, newer, newer},
      {"a missing file", {}, false, std::strerror(ENOENT), std::strerror(ENOENT)}};
  KSModul& target = MacroOf(1);
  const Snapshot before = State(target);
  for (const FileCase& c : cases) {
    const TStr path = PathOf("no.mdl");
    fs::remove(path.CStr());
    if (c.exists) WriteBytes(path, c.bytes);
    const std::string failure = "Error while reading file " + std::string(path.CStr()) + "\n\n";
    scripted.texts.clear();
    EXPECT_FALSE(target.ImportFile(path)) << c.what;
    EXPECT_EQ(Root().InsertModuleFromFile(path, kPlaceAtNewChild, true), nullptr) << c.what;
    EXPECT_EQ(scripted.texts,
              (std::vector<std::string>{failure + c.imported, failure + c.inserted}))
        << c.what;
    EXPECT_TRUE(State(target) == before) << c.what;
  }
}

// Imported into an Instrument, terminals become mono (event stays event) and give the
// instrument mono ports, and modules whose kind may switch become mono; wires stay.
TEST_F(StructureFile, ImportIntoAnInstrumentIsMono) {
  KSModul& source = MacroOf(0);
  KSModul& in = Add(kGroupInTerminal, kPolyEventTerminal, &source);
  KSModul& saw = Add0(kSaw, &source);
  KSModul& out = Add(kGroupOutTerminal, kPolyAudioTerminal, &source);
  Add0(kComment, &source);
  ASSERT_TRUE(Wire(in, 0, saw, 0));
  ASSERT_TRUE(Wire(saw, 0, out, 0));
  const TStr path = PathOf("poly.mdl");
  ASSERT_TRUE(source.SaveToFile(path));

  KSModul& instrument = Add(kGroupInstrument, 0);
  ASSERT_TRUE(instrument.ImportFile(path));
  ASSERT_EQ(instrument.GetChildCount(), 4);
  const KSModul& newIn = *instrument.GetChild(0);
  const KSModul& newOut = *instrument.GetChild(2);
  EXPECT_EQ(newIn.GetIndex(), kMonoEvent);
  EXPECT_EQ(newOut.GetIndex(), kMonoAudio);
  EXPECT_EQ(newIn.GetOutPort(0)->GetKind(), kMonoEvent);
  EXPECT_EQ(newOut.GetInPort(0)->GetKind(), kMonoAudio);
  EXPECT_EQ(instrument.GetInPort(0)->GetKind(), kMonoEvent);
  EXPECT_EQ(instrument.GetOutPort(0)->GetKind(), kMonoAudio);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(instrument.GetChild(i)->IsMono()) << i;
  EXPECT_EQ(instrument.GetChild(1)->GetInPort(0)->GetWireCount(), 1);
  EXPECT_EQ(newOut.GetInPort(0)->GetWireCount(), 1);
  // The file's own macro is as it was.
  EXPECT_FALSE(saw.IsMono());
  EXPECT_EQ(in.GetIndex(), kPolyEventTerminal);
}

// The terminals of the file and of the macro together may make 19 ports each way; one more is
// refused with its message and nothing changes.
TEST_F(StructureFile, ImportKeepsTheTerminalLimit) {
  struct LimitCase {
    int group;
    int existing;         // terminals of the group in the macro; the file brings 4
    const char* refusal;  // null: imported
  };
  for (const LimitCase& c : {LimitCase{kGroupInTerminal, 15, nullptr},
                             LimitCase{kGroupInTerminal, 16, kTooManyInTerminals},
                             LimitCase{kGroupOutTerminal, 15, nullptr},
                             LimitCase{kGroupOutTerminal, 16, kTooManyOutTerminals}}) {
    const auto terminals = [&](int count) -> KSModul& {
      KSModul& macro = MacroOf(0);
      for (int i = 0; i < count; ++i) Add(c.group, kPolyAudioTerminal, &macro);
      return macro;
    };
    const auto ports = [&](const KSModul& m) {
      return c.group == kGroupInTerminal ? m.GetInPortCount() : m.GetOutPortCount();
    };
    const TStr path = PathOf("four.mdl");
    ASSERT_TRUE(terminals(4).SaveToFile(path));
    KSModul& target = terminals(c.existing);
    const Snapshot before = State(target);
    scripted.texts.clear();
    EXPECT_EQ(target.ImportFile(path), c.refusal == nullptr) << c.group << "/" << c.existing;
    if (c.refusal) {
      EXPECT_TRUE(State(target) == before);
      EXPECT_EQ(ports(target), c.existing);
      EXPECT_EQ(scripted.texts, std::vector<std::string>{c.refusal});
    } else {
      EXPECT_EQ(ports(target), KSModul::kMaxTerminalPorts);
      EXPECT_EQ(target.GetChild(c.existing + 3)->GetTerminalNumber(), 18);
    }
  }
}

// The clipboard file is read as a temporary tree: nothing enters a panel list.
TEST_F(StructureFile, TemporaryFileStaysOffThePanels) {
  KSModul& macro = WiredMacro();
  const TStr path = PathOf("paste.mdl");
  ASSERT_TRUE(macro.SaveToFile(path));
  const int controls = Root().GetPanelControlCount();
  auto* pasted = new KSModul(ensemble, &Root());
  EXPECT_EQ(pasted->LoadFromTempFile(path), 1);
  EXPECT_EQ(pasted->GetChildCount(), 3);
  EXPECT_EQ(Root().GetPanelControlCount(), controls);
  KSModul::DeleteSubtree(pasted);
}

// The clipboard and its scratch file are the program's own: both Copy writers replace a link
// of that name instead of overwriting what it points to. A user's own macro saved through a
// link still writes the file that the link names.
TEST_F(StructureFile, TheClipboardReplacesALinkOfItsNameAndSavesFollowOne) {
  KSModul& macro = WiredMacro();
  macro.DeselectAll();
  macro.GetChild(1)->Select();
  const fs::path victim = root / "victim.mdl";
  const auto victimText = [&] {
    std::ifstream in(victim, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const TStr clipboard = PathOf("paste.mdl");
  const TStr scratch = clipboard + ".whole";
  const struct {
    const char* writer;
    std::function<bool()> copy;
  } copies[] = {
      {"structure", [&] { return macro.CopySelectionToFile(clipboard); }},
      {"panel",
       [&] {
         KSModul* const controls[] = {macro.GetChild(2)};
         return Root().SaveControlCopies(controls, clipboard);
       }},
  };
  for (const auto& c : copies) {
    SCOPED_TRACE(c.writer);
    std::ofstream(victim) << "precious";
    for (const TStr& name : {clipboard, scratch}) {
      fs::remove(name.CStr());
      fs::create_symlink(victim, name.CStr());
    }
    ASSERT_TRUE(c.copy());
    EXPECT_EQ(victimText(), "precious");
    EXPECT_FALSE(fs::is_symlink(clipboard.CStr()));
    auto* pasted = new KSModul(ensemble, &Root());
    EXPECT_EQ(pasted->LoadFromTempFile(clipboard), 1);
    EXPECT_EQ(pasted->GetChildCount(), 1);
    KSModul::DeleteSubtree(pasted);
  }
  EXPECT_TRUE(scripted.texts.empty());

  const TStr mine = PathOf("mine.mdl");
  fs::create_symlink(victim, mine.CStr());
  ASSERT_TRUE(macro.SaveToFile(mine));
  EXPECT_TRUE(fs::is_symlink(mine.CStr()));
  EXPECT_NE(victimText(), "precious");
}

}  // namespace
