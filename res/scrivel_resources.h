#pragma once

// Scrivel's resource table: its dialog templates, strings and icon, which
// the program registers with the platform layer when it starts
// (AfxSetResourceTable).

#include "platform/resource_table.h"

const ResourceTable& ScrivelResources();
