// The shipped template "new.ens": an empty root receiving channel 0 at the rate start-up
// chooses, read and written back byte for byte by the model's reader and writer.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/engine_core.h"
#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/smodul.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"
#include "resources/command_ids.h"
#include "resources/data_files.h"

namespace {

// Copies the bytes of the embedded data file whose name matches exactly; when no name matches it
// returns an empty vector, which the tests read as "not shipped".
std::vector<uint8_t> Shipped(const char* name) {
  for (const TEmbeddedFile& file : DataFiles()) {
    if (std::strcmp(file.name, name) == 0) return {file.bytes.begin(), file.bytes.end()};
  }
  return {};
}

TEST(DataFiles, TheTemplateLoadsAndRewritesUnchanged) {
  const std::vector<uint8_t> bytes = Shipped("new.ens");
  // An empty result means the name was not found, so the checks below would have nothing to read.
  ASSERT_FALSE(bytes.empty());
  KEnsemble ensemble(EngineFactory());
  IPtr<IInStream> in(NewMemoryInStream(bytes));
  ensemble.ReadEnsemble(*in);
  KSModul& root = ensemble.GetRoot();
  EXPECT_EQ(root.GetChildCount(), 0);
  ASSERT_EQ(root.GetInstr().GetReceiveChannelCount(), 1);
  EXPECT_EQ(root.GetInstr().GetReceiveChannel(0), 0);
  EXPECT_EQ(ensemble.GetRateCommand(), kCmRate6);

  // Writing back and comparing with the shipped bytes checks every field the reader and writer
  // handle, not just the few tested above.
  IPtr<IMemoryOutStream> out(NewMemoryOutStream());
  ensemble.WriteEnsemble(*out);
  EXPECT_EQ(out->Data(), bytes);
}

TEST(DataFiles, TheHelpPagesAreShipped) {
  for (const char* page : {"help/index.html", "help/menus.html", "help/keys.html",
                           "help/start.html", "help/style.css"}) {
    EXPECT_FALSE(Shipped(page).empty()) << page;
  }
  const std::vector<uint8_t> index = Shipped("help/index.html");
  // The index must link to the start page by a relative href, so it still works from the data
  // folder.
  EXPECT_NE(std::string(index.begin(), index.end()).find("href=\"start.html\""),
            std::string::npos)
      << "the contents lead to Getting started";
}

}  // namespace
