/*
 * Gives each way of opening the menu a readable name.
 */
#include "tests/e2e/menu_ways.h"

namespace e2e {

std::string NameOf(MenuWay way) {
    switch (way) {
    case MenuWay::AltSpace: return "AltSpace";
    case MenuWay::ShiftF10: return "ShiftF10";
    case MenuWay::MenuKey: return "MenuKey";
    case MenuWay::RightClickOnBackground: return "RightClickOnBackground";
    }
    return "Unknown";
}

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter.
void PrintTo(MenuWay way, std::ostream* out) { *out << NameOf(way); }

}  // namespace e2e
