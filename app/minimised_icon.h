#pragma once

// Where the icon goes, along one axis, when the minimised dialog paints it
// centred in its client area: (client - icon + 1) / 2, truncated toward zero.
// A client one pixel narrower than the icon still gives 0, not -1.
constexpr int CentredIconOffset(int clientExtent, int iconExtent) {
    return (clientExtent - iconExtent + 1) / 2;
}
