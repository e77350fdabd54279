// The data folder from the settings, and the names of the files in it.
#include "model/data_folder.h"

#include "model/files.h"
#include "model/settings.h"

TStr DataFolder() {
  return ReadRegStr("HelpPath", UserDataDir());
}

TStr NewEnsembleTemplatePath() {
  return JoinPath(DataFolder(), "new.ens");
}

TStr ClipboardPath() {
  return JoinPath(DataFolder(), "paste.mdl");
}
