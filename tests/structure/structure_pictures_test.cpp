// Every picture the structure editor names decodes at the size it is drawn for.
#include <gtest/gtest.h>

#include "platform/ui/gdi.h"
#include "resources/picture_ids.h"
#include "shell/ui_resources.h"

namespace {

TEST(StructurePicturesTest, EveryPictureDecodesAtItsSize) {
  RegisterUiResources();
  struct TCase {
    int id;
    int width;
    int height;
  };
  std::vector<TCase> cases;
  for (int id : kCatalogueIconIds) cases.push_back({id, 32, 32});
  // Inclusive range: every id from kPictureStateMuted through kPictureStateNormal must be a 13 by
  // 13 picture, so ids added between them fall under this size too.
  for (int id = kPictureStateMuted; id <= kPictureStateNormal; ++id) cases.push_back({id, 13, 13});
  for (int id = kPictureInNormal; id <= kPictureEventMark; ++id) cases.push_back({id, 10, 16});
  for (int id = kPictureBoxKnob; id <= kPictureBoxClock; ++id) {
    cases.push_back({id, kSourcePictureSize, kSourcePictureSize});
  }
  // Only these two box pictures are checked at the display size, each named one by one rather than
  // as a range.
  for (int id : {kPictureBoxLamp, kPictureBoxMeter}) {
    cases.push_back({id, kDisplayPictureSize, kDisplayPictureSize});
  }
  for (const TCase& c : cases) {
    TIcon icon;
    // The id is passed as its decimal text, so id 205 loads the resource named "205"; a failed
    // load ends the test before the size checks.
    ASSERT_TRUE(icon.LoadResource(std::to_string(c.id).c_str())) << c.id;
    EXPECT_EQ(icon.Width(), c.width) << c.id;
    EXPECT_EQ(icon.Height(), c.height) << c.id;
  }
}

}  // namespace
