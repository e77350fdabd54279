// Tests of the error path (ThrowError, RethrowError, the pending text) and of the message
// boxes as a recording prompter receives them; also the prompter slot and default buttons.
#include "base/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/prompter.h"

namespace {

// One recorded call of the prompter: the text, caption and style it was given.
struct ShownBox {
  std::string text;
  std::string caption;
  unsigned style;
};

// Prompter double that records every box and answers each with IDOK, so no box ever waits for a
// user.
class RecordingPrompter : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr& caption, unsigned style) override {
    shown.push_back({text.CStr(), caption.CStr(), style});
    return IDOK;
  }
  std::vector<ShownBox> shown;
};

// Installs a recording prompter for each test and starts without a pending error.
class ErrorsTest : public testing::Test {
 protected:
  // SetPrompter returns the prompter it replaces. It is kept in previous and put back in TearDown,
  // so later tests see the standard one again.
  void SetUp() override {
    previous = SetPrompter(&prompter);
    ErrorBox("");  // clears any pending text
    // The clearing ErrorBox call itself goes through the recording prompter, so its box is dropped
    // from the record.
    prompter.shown.clear();
  }
  void TearDown() override { SetPrompter(previous); }

  // Runs ThrowError(text) and returns the thrown value.
  static int Thrown(const TStr& text) {
    // ThrowError is expected to throw an int. -1 comes back only if it returned normally, which no
    // test accepts.
    try {
      ThrowError(text);
    } catch (int value) {
      return value;
    }
    return -1;
  }

  RecordingPrompter prompter;
  IPrompter* previous = nullptr;
};

TEST_F(ErrorsTest, ErrorBoxShowsLeadingTextBlankLineAndPendingTextThenClearsIt) {
  // ThrowError throws 0 and keeps its text pending until an ErrorBox shows it.
  EXPECT_EQ(Thrown("bad record"), 0);
  EXPECT_EQ(PendingErrorText(), "bad record");
  EXPECT_EQ(ErrorBox("Load failed."), IDOK);
  EXPECT_EQ(PendingErrorText(), "");
  // With nothing pending, the second box still carries the two newlines after the leading text, as
  // shown[1] checks.
  ErrorBox("Load failed.");

  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, "Load failed.\n\nbad record");
  EXPECT_EQ(prompter.shown[0].caption, "Zandorine");
  // This is the style for a box with the task-modal flag at 0; TaskModalFlagAddsTheTaskModalStyle
  // expects the same value for 0.
  EXPECT_EQ(prompter.shown[0].style, 0x40030u);
  EXPECT_EQ(prompter.shown[1].text, "Load failed.\n\n");
}

TEST_F(ErrorsTest, RethrowErrorKeepsThePendingText) {
  int caught = -1;
  try {
    try {
      ThrowError("Error while reading file a.ens");
    } catch (int) {
      RethrowError();  // a constructor's clean-up passing the error on
    }
  } catch (int value) {
    caught = value;
  }
  EXPECT_EQ(caught, 0);
  EXPECT_EQ(PendingErrorText(), "Error while reading file a.ens");
  // ErrorBoxCaption takes its own caption. With 1 as the last argument it gets the same style as
  // the non-zero task-modal cases.
  ErrorBoxCaption("Error while reading temporary file x", "Paste", 1);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text,
            "Error while reading temporary file x\n\nError while reading file a.ens");
  EXPECT_EQ(prompter.shown[0].caption, "Paste");
  EXPECT_EQ(prompter.shown[0].style, 0x42030u);
}

TEST_F(ErrorsTest, MsgBoxNeitherShowsNorClearsThePendingText) {
  Thrown("bad record");
  MsgBox("Too many modules.");
  MsgBoxCaption("Refused.", "Ports");
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, "Too many modules.");
  EXPECT_EQ(prompter.shown[0].caption, "Zandorine");
  EXPECT_EQ(prompter.shown[1].caption, "Ports");
  // MsgBox and MsgBoxCaption show only their own text; only ErrorBox appends and clears the
  // pending text.
  EXPECT_EQ(PendingErrorText(), "bad record");
}

TEST_F(ErrorsTest, TaskModalFlagAddsTheTaskModalStyle) {
  struct Case {
    int taskModal;
    unsigned style;
  };
  // Any non-zero flag, negative or above 1, gives the same style as 1; only 0 gives the plain
  // style.
  for (Case c : {Case{0, 0x40030}, Case{1, 0x42030}, Case{-1, 0x42030}, Case{2, 0x42030}}) {
    prompter.shown.clear();
    MsgBox("m", c.taskModal);
    ErrorBox("e", c.taskModal);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].style, c.style) << c.taskModal;
    EXPECT_EQ(prompter.shown[1].style, c.style) << c.taskModal;
  }
}

TEST(PrompterTest, SetPrompterReturnsThePreviousOneAndNullRestoresTheDefault) {
  IPrompter* standard = GetPrompter();
  ASSERT_NE(standard, nullptr);
  RecordingPrompter recording;
  EXPECT_EQ(SetPrompter(&recording), standard);
  EXPECT_EQ(GetPrompter(), &recording);
  // Null does not leave the slot empty: GetPrompter hands back the standard prompter again.
  EXPECT_EQ(SetPrompter(nullptr), &recording);
  EXPECT_EQ(GetPrompter(), standard);
}

TEST(PrompterTest, DefaultPrompterWritesToStderrAndPressesTheDefaultButton) {
  testing::internal::CaptureStderr();
  int pressed = GetPrompter()->MessageBox("Save changes?", "Zandorine",
                                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
  std::string written = testing::internal::GetCapturedStderr();
  // The default prompter prints caption and text to stderr and returns the default button instead
  // of waiting. Here that is the second of Yes, No and Cancel, which is IDNO.
  EXPECT_EQ(pressed, IDNO);
  EXPECT_NE(written.find("Zandorine"), std::string::npos);
  EXPECT_NE(written.find("Save changes?"), std::string::npos);
}

TEST(PrompterTest, DefaultButtonIdFollowsButtonsAndDefaultBits) {
  struct Case {
    unsigned style;
    int id;
  };
  for (Case c :
       {Case{MB_OK, IDOK}, Case{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, Case{MB_YESNO, IDYES},
        Case{MB_YESNO | MB_DEFBUTTON2, IDNO}, Case{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        Case{MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
        Case{MB_OK | MB_DEFBUTTON2, IDOK}, Case{MB_RETRYCANCEL, IDRETRY},
        Case{MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        Case{0xE | MB_ICONSTOP, IDOK}}) {  // unknown button set: a lone OK
    // DefaultButtonId is called on the bare style without showing a box, and the style is printed
    // in hex when a case fails.
    EXPECT_EQ(DefaultButtonId(c.style), c.id) << std::hex << c.style;
  }
}

}  // namespace
