// Registration of the data tables of resources/.
#include "shell/ui_resources.h"

#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"
#include "platform/ui/string_table.h"
#include "resources/resources.h"

void RegisterUiResources() {
  // Each dialog table is registered as one span, then the string table as a whole, then every
  // picture on its own by id, data and size.
  for (std::span<const TDialogTemplate> table : DialogTables()) RegisterDialogResources(table);
  RegisterStringResources(StringResources());
  for (const TImageResource& image : ImageResources()) {
    RegisterImageResource(image.id, image.data, image.size);
  }
}
