#pragma once

// Scrivel's resource table: its dialog templates, strings and icon, which
// the program registers with the platform layer when it starts
// (AfxSetResourceTable).

#include "platform/resource_table.h"

const ResourceTable& ScrivelResources();

// The program's whole version ("1.0.0.1") and its release date
// ("YYYY-MM-DD"), from CMakeLists.txt.
const char* ScrivelVersion();
const char* ScrivelReleaseDate();
