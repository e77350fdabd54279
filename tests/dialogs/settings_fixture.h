// Fixtures of the settings dialogs' tests: a private home (settings in a fresh temporary
// folder) and an ensemble on the engine's silent driver, with the program's templates
// registered and a prompter that records boxes and answers the colour dialog as scripted.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "engine/engine_core.h"
#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "shell/ui_resources.h"
#include "tests/model/temp_home.h"

class TSettingsPrompter final : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr&, unsigned) override {
    texts.push_back(text.CStr());
    return IDOK;
  }
  bool ChooseColor(unsigned& rgb, std::span<const unsigned> customColors) override {
    offered = rgb;
    custom.assign(customColors.begin(), customColors.end());
    if (!chosen) return false;
    rgb = *chosen;
    return true;
  }
  std::vector<std::string> texts;
  std::optional<unsigned> chosen;  // none: the colour dialog is cancelled
  unsigned offered = 0;
  std::vector<unsigned> custom;
};

class SettingsFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterUiResources(); }
  SettingsFixture() : ensemble(EngineFactory()) {
    previous = SetPrompter(&prompter);
    ensemble.SetUndoType(2);
  }
  ~SettingsFixture() override { SetPrompter(previous); }

  TempHome home;  // before the ensemble: its settings go here
  TSettingsPrompter prompter;
  IPrompter* previous = nullptr;
  KEnsemble ensemble;
};

// Runs `script` once the modal run of `run` has shown its window (the active modal widget).
inline void WhileModal(const std::function<void(QWidget&)>& script,
                       const std::function<void()>& run) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    ran = true;
    script(*modal);
  });
  run();
  EXPECT_TRUE(ran);
}

// Clicks the push button captioned `text` in `window`; false when there is none.
inline bool ClickButton(QWidget& window, const char* text) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == QString::fromUtf8(text)) {
      button->click();
      return true;
    }
  }
  return false;
}
