// The program's data tables, as spans for the user interface to register at start-up
// (RegisterDialogResources, RegisterStringResources, RegisterImageResource).
#pragma once

#include <span>
#include <vector>

#include "platform/ui/dialog_types.h"

// The dialog templates, one table per topic (dialogs_<topic>.cpp).
std::span<const TDialogTemplate> ShellDialogTemplates();
std::span<const TDialogTemplate> PanelDialogTemplates();
std::span<const TDialogTemplate> ModuleDialogTemplates();
std::span<const TDialogTemplate> DriverDialogTemplates();
// The instrument properties, preferences pages and MIDI port dialog.
std::span<const TDialogTemplate> SettingsDialogTemplates();
std::span<const TDialogTemplate> StructureDialogTemplates();
// Every table of dialog templates.
std::vector<std::span<const TDialogTemplate>> DialogTables();
// The string table (strings.cpp).
std::span<const TStringResource> StringResources();
// The pictures of resources/images, by number.
std::span<const TImageResource> ImageResources();
