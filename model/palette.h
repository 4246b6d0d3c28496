#pragma once

// The six drawing colours. They are constants for the whole run; a colour is
// always held as a pointer to one of them, and two colours are the same
// exactly when they point at the same entry.
struct PaletteColour {
    float red;
    float green;
    float blue;
};

inline constexpr PaletteColour Red{0.77f, 0.09f, 0.0f};
inline constexpr PaletteColour Green{0.0f, 0.66f, 0.27f};
inline constexpr PaletteColour Blue{0.0f, 0.30f, 0.66f};
inline constexpr PaletteColour White{1.0f, 1.0f, 1.0f};
inline constexpr PaletteColour Orange{1.0f, 0.38f, 0.0f};
inline constexpr PaletteColour Yellow{1.0f, 1.0f, 0.0f};

// The DXF layer of a colour: 1 to 6 for Green, White, Yellow, Orange, Blue and
// Red; 0 for a pointer that is none of the six (null included).
int LayerNumberOf(const PaletteColour* colour);

// The DXF colour number of a colour; 7 for a pointer that is none of the six.
int DxfColourOf(const PaletteColour* colour);

// True when colour points at one of the six entries.
bool IsPaletteEntry(const PaletteColour* colour);
