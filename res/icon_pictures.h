#pragma once

// The pictures of icon 128 (made by tools/make_icon.py).

#include "platform/resource_table.h"

extern const IconImage kScrivelIconImages[3];  // 48, 32 and 16 pixels
