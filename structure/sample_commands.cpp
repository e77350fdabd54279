// The WAV commands of tape and sample modules, over their sample memory.
#include "structure/sample_commands.h"

#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "model/views.h"

bool IsWavCommandEnabled(KSModul& module, TWavCommand command) {
  const TSampleMemory memory(module);
  if (!memory) return false;
  switch (command) {
    case TWavCommand::Import:
      return true;
    case TWavCommand::Export:
      return memory.HasData();
    case TWavCommand::Reload:
    case TWavCommand::Overwrite:
      return memory.HasFile();
  }
  return false;
}

void RunWavCommand(KSModul& module, TWavCommand command) {
  TSampleMemory memory(module);
  if (!memory) return;
  // A read that took swaps in a new block; a dialog cancelled or a read refused keeps the old.
  const void* before = memory.Data();
  switch (command) {
    case TWavCommand::Import:
      memory.ImportWav();
      break;
    case TWavCommand::Export:
      memory.ExportWav();
      break;
    case TWavCommand::Reload:
      memory.ReloadWav();
      break;
    case TWavCommand::Overwrite:
      memory.RewriteWav();
      break;
  }
  const bool newSample = memory.Data() != before;
  // The module stores the path of the file its memory was last read from or written to.
  const bool newFile = memory.HasFile() && memory.FileName() != module.GetFileName();
  if (newFile) module.SetFileName(memory.FileName());
  if (!newSample && !newFile) return;
  module.GetOwner().SetModified();
  module.GetCtrlWnd().UpdateControl();
}
