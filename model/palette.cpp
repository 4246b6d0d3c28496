/*
 * Looks up DXF layer and colour numbers by the address of a palette entry, so a copy with equal
 * components does not match.
 */
#include "model/palette.h"

namespace {

struct DxfNumbers {
    const PaletteColour* entry;
    int layer;
    int colour;
};

constexpr DxfNumbers kDxfNumbers[] = {
    {&Red, 6, 1},    {&Green, 1, 90},   {&Blue, 5, 170},
    {&White, 2, 7},  {&Orange, 4, 40},  {&Yellow, 3, 50},
};

// What a pointer that is none of the six maps to.
constexpr DxfNumbers kNoEntry{nullptr, 0, 7};

const DxfNumbers& NumbersOf(const PaletteColour* colour) {
    for (const DxfNumbers& numbers : kDxfNumbers) {
        if (numbers.entry == colour) return numbers;
    }
    return kNoEntry;
}

}  // namespace

int LayerNumberOf(const PaletteColour* colour) { return NumbersOf(colour).layer; }

int DxfColourOf(const PaletteColour* colour) { return NumbersOf(colour).colour; }

bool IsPaletteEntry(const PaletteColour* colour) {
    // The null test is needed because kNoEntry's own entry is null, and a null `colour` would
    // otherwise compare equal to it.
    return colour != nullptr && NumbersOf(colour).entry == colour;
}
