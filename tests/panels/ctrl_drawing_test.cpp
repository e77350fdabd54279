// What a macro frame and a sample control draw, caught through a draw context that records the
// calls: a frame's name once, on its outline; a sample control's box the title of its sample's
// file, or the sample itself when it is kept in the module's file (Sample Keys' "String").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/files.h"
#include "model/kind_ids.h"
#include "panels/ctrl_kinds.h"
#include "panels/panel_frame.h"
#include "platform/ui/draw_context.h"
#include "structure/structure_library.h"
#include "tests/app/app_fixture.h"

namespace {

struct TTextCall {
  std::string text;
  TPoint at;
};

// Keeps the texts and the lines drawn; draws nothing.
class TRecordingDc : public IDrawContext {
 public:
  void SetFont(IFnt*) override {}
  void DrawBitmap(IBmp*, const TPoint&) override {}
  void DrawBitmapRect(IBmp*, const TRect&) override {}
  void DrawBitmapPart(IBmp*, const TRect&, const TPoint&) override {}
  void DrawIcon(IIcn*, const TPoint&) override {}
  void MoveTo(int x, int y) override { pen = {x, y}; }
  void LineTo(int x, int y, IColor*) override {
    lines.push_back({pen.x, pen.y, x, y});
    pen = {x, y};
  }
  void FillRect(const TRect&, IColor*) override {}
  int GetTextWidth(const TStr& text) override { return 6 * int(text.Length()); }
  void TextLeft(const TPoint& point, const TRect&, const TStr& text, IColor*, IColor*) override {
    texts.push_back({text.CStr(), point});
  }
  void TextRight(const TPoint& point, const TRect&, const TStr& text, IColor*, IColor*) override {
    texts.push_back({text.CStr(), point});
  }
  void TextCenter(int y, const TRect& clip, const TStr& text, IColor*, IColor*) override {
    texts.push_back({text.CStr(), {(clip.left + clip.right) / 2, y}});
  }
  void Destroy() override {}

  int Count(const std::string& text) const {
    int n = 0;
    for (const TTextCall& t : texts) n += t.text == text;
    return n;
  }
  // The vertical lines that lie inside `box`.
  std::vector<TRect> LinesIn(const TRect& box) const {
    std::vector<TRect> inside;
    for (const TRect& l : lines) {
      if (l.left == l.right && box.Contains({l.left, l.top}) && l.left > box.left) {
        inside.push_back(l);
      }
    }
    return inside;
  }

  TPoint pen;
  std::vector<TTextCall> texts;
  std::vector<TRect> lines;  // from (left, top) to (right, bottom)
};

class CtrlDrawing : public AppFixture {
 protected:
  void SetUp() override { Start(); }

  template <class TKind>
  TKind& Control(KSModul& module) {
    auto* control = dynamic_cast<TKind*>(&module.GetCtrlWnd());
    EXPECT_NE(control, nullptr) << module.GetName().CStr();
    return *control;
  }
};

TEST_F(CtrlDrawing, AMacroFrameDrawsItsNameOnceOnItsOutline) {
  KSModul& macro = AddModule(kGroupMacro, 0);
  macro.SetName("Envelope Amp");
  ASSERT_NE(macro.InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false), nullptr);
  Root().OpenPanel();
  Pump();
  TMacroWnd& frame = Control<TMacroWnd>(macro);
  TRecordingDc dc;
  frame.Draw(dc, frame.GetAreas().window);
  ASSERT_EQ(dc.texts.size(), 1u);
  EXPECT_EQ(dc.texts[0].text, "Envelope Amp");
  EXPECT_EQ(dc.texts[0].at, frame.GetAreas().label.TopLeft());
  EXPECT_EQ(dc.lines.size(), 4u);  // the outline
}

TEST_F(CtrlDrawing, ASampleControlShowsItsFilesTitleOrItsStoredSample) {
  const TStr path = JoinPath(GetLibraryFolder(kFileInstrument), "Sample Keys.ism");
  KSModul* keys = Root().InsertModuleFromFile(path, kPlaceAtNewChild, false);
  ASSERT_NE(keys, nullptr);
  KSModul* string = nullptr;
  for (int i = 0; i < keys->GetPanelControlCount(); ++i) {
    if (keys->GetPanelControl(i)->IsIndex(kIndexSampler)) string = keys->GetPanelControl(i);
  }
  ASSERT_NE(string, nullptr);
  keys->OpenPanel();
  Pump();
  TFileWnd& control = Control<TFileWnd>(*string);
  const TRect box = control.GetAreas().display;

  // Kept in the instrument's file: no title, a column per pixel as loud as the sample there.
  TRecordingDc stored;
  control.Draw(stored, control.GetAreas().window);
  EXPECT_EQ(stored.Count("String"), 2);  // the label and its shadow
  EXPECT_EQ(stored.texts.size(), 2u);
  const std::vector<TRect> columns = stored.LinesIn(box);
  ASSERT_GE(int(columns.size()), box.Width() - 6);
  const auto height = [](const TRect& l) { return l.bottom - l.top; };
  EXPECT_GT(height(columns.front()), height(columns.back())) << "a struck string dies away";

  // With a file of its own, its title.
  string->SetSaveSample(false);
  string->SetFileName("/samples/Struck String.wav");
  TRecordingDc named;
  control.Draw(named, control.GetAreas().window);
  EXPECT_EQ(named.Count("Struck String"), 1);
  EXPECT_TRUE(named.LinesIn(box).empty());
}

}  // namespace
