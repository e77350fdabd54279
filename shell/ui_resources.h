// Registers the program's data tables with the user interface: dialog templates, the string
// table and the pictures. The program calls it once at start-up, before it opens a window.
//
// User-interface thread only.
#pragma once

void RegisterUiResources();
