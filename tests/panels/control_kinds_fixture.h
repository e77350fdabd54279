// The panel tests' ensemble of control modules: a row per module, its kind and its control
// style, added to the root in order.
#pragma once

#include <span>
#include <vector>

#include "model/kind_ids.h"
#include "model/smodul.h"
#include "tests/app/app_fixture.h"

struct TKindRow {
  int group;
  int index;
  int style;  // 0: the kind's own
};

class ControlKindsFixture : public AppFixture {
 protected:
  // Adds a module of each row to the root; `modules` holds them in the rows' order.
  void AddKinds(std::span<const TKindRow> rows) {
    for (const TKindRow& row : rows) {
      KSModul& m = AddModule(row.group, row.index);
      if (row.style) m.SetCtrlStyle(row.style);
      modules.push_back(&m);
    }
  }

  std::vector<KSModul*> modules;
};
