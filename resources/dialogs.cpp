// The list of dialog template tables.
#include "resources/resources.h"

std::vector<std::span<const TDialogTemplate>> DialogTables() {
  return {ShellDialogTemplates(), ModuleDialogTemplates(), DriverDialogTemplates(),
          SettingsDialogTemplates(), StructureDialogTemplates(), PanelDialogTemplates()};
}
