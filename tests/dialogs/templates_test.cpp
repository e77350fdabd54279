// Every template of the program builds, shows its texts unclipped and is saved as a screenshot
// ("dialog-<id>.png") for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "shell/ui_resources.h"
#include "tests/ui_test_main.h"

namespace {

// Without registered templates the loop below would check nothing and pass.
TEST(TemplatesTest, EveryTemplateBuildsUnclippedWithItsPictures) {
  RegisterUiResources();
  ASSERT_FALSE(RegisteredDialogIds().empty());
  for (int id : RegisteredDialogIds()) {
    TDialog dialog(nullptr, id);
    // A template that fails to build stops the test, with its id in the message.
    ASSERT_TRUE(dialog.Create()) << id;
    TDialogForm* form = FormOf(dialog);
    for (QLabel* label : form->findChildren<QLabel*>()) {
      // A label smaller than its size hint in either direction would clip its text; buttons below
      // are held to their width only.
      EXPECT_GE(label->width(), label->sizeHint().width()) << id;
      EXPECT_GE(label->height(), label->sizeHint().height()) << id;
    }
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << id;
    }
    for (const TDialogGroup& group : FindDialogTemplate(id)->groups) {
      for (const TDialogItem& item : group.items) {
        if (item.kind != TDialogItemKind::Picture) continue;
        // Pictures are found by the template's item id, and each Picture item is expected to show
        // a loaded pixmap.
        auto* picture = qobject_cast<QLabel*>(form->Item(item.id));
        EXPECT_FALSE(picture->pixmap().isNull()) << id << " picture " << item.text;
      }
    }
    // Template 100, for example, is saved as dialog-100.
    EXPECT_TRUE(
        SaveScreenshot(dialog.GetWidget()->grab().toImage(), QStringLiteral("dialog-%1").arg(id)));
  }
}

}  // namespace
