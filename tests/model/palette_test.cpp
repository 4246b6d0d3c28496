/*
 * Checks the layer number and DXF colour given for a pointer to a palette entry, null and a
 * stranger's pointer included. One table of rows drives a single parameterised test, which runs
 * both lookups on the row's entry.
 */
#include "model/palette.h"

#include <gtest/gtest.h>

namespace {

struct PaletteRow {
    const char* name;
    const PaletteColour* entry;
    int layer;
    int dxfColour;
};

class PaletteMapping : public testing::TestWithParam<PaletteRow> {};

TEST_P(PaletteMapping, GivesLayerAndDxfColour) {
    const PaletteRow& row = GetParam();
    EXPECT_EQ(LayerNumberOf(row.entry), row.layer);
    EXPECT_EQ(DxfColourOf(row.entry), row.dxfColour);
}

// An entry with White's values that is not White itself: colours compare by identity.
constexpr PaletteColour kLookalikeWhite{1.0f, 1.0f, 1.0f};

// Null and the lookalike get the fallback, layer 0 with colour 7. White also gives 7, so only its
// layer 2 tells it apart.
INSTANTIATE_TEST_SUITE_P(
    AllEntries, PaletteMapping,
    testing::Values(PaletteRow{"Red", &Red, 6, 1}, PaletteRow{"Green", &Green, 1, 90},
                    PaletteRow{"Blue", &Blue, 5, 170}, PaletteRow{"White", &White, 2, 7},
                    PaletteRow{"Orange", &Orange, 4, 40}, PaletteRow{"Yellow", &Yellow, 3, 50},
                    PaletteRow{"Null", nullptr, 0, 7},
                    PaletteRow{"LookalikeWhite", &kLookalikeWhite, 0, 7}),
    [](const testing::TestParamInfo<PaletteRow>& info) { return info.param.name; });

}  // namespace
