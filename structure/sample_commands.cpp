// The WAV commands of tape and sample modules, over their sample memory.
#include "structure/sample_commands.h"

#include "engine/buffers.h"
#include "engine/engine_core.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "model/views.h"

namespace {

ISampleBuffer* SampleBufferOf(KSModul& module) {
  return EngineCoreOf(module.GetOwner()).moduleBuffers.SampleBufferOf(module);
}

}  // namespace

bool IsWavCommandEnabled(KSModul& module, TWavCommand command) {
  const ISampleBuffer* buffer = SampleBufferOf(module);
  if (!buffer) return false;
  switch (command) {
    case TWavCommand::Import:
      return true;
    case TWavCommand::Export:
      return buffer->HasData();
    case TWavCommand::Reload:
    case TWavCommand::Overwrite:
      return buffer->HasFile();
  }
  return false;
}

void RunWavCommand(KSModul& module, TWavCommand command) {
  ISampleBuffer* buffer = SampleBufferOf(module);
  if (!buffer) return;
  // A read that took swaps in a new block; a dialog cancelled or a read refused keeps the old.
  const void* before = buffer->Data();
  switch (command) {
    case TWavCommand::Import:
      buffer->ImportWav();
      break;
    case TWavCommand::Export:
      buffer->ExportWav();
      break;
    case TWavCommand::Reload:
      buffer->ReloadWav();
      break;
    case TWavCommand::Overwrite:
      buffer->RewriteWav();
      break;
  }
  const bool newSample = buffer->Data() != before;
  // The module stores the path of the file its memory was last read from or written to.
  const bool newFile = buffer->HasFile() && buffer->FileName() != module.GetFileName();
  if (newFile) module.SetFileName(buffer->FileName());
  if (!newSample && !newFile) return;
  module.GetOwner().SetModified();
  module.GetCtrlWnd().UpdateControl();
}
