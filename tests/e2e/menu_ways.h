#pragma once

// The ways a person opens the main dialog's system menu (where About is),
// as F1's help names them, for the Linux program and for scrivel.exe alike.

#include <ostream>
#include <string>

#include "tests/e2e/x_session.h"

namespace e2e {

enum class MenuWay { AltSpace, ShiftF10, MenuKey, RightClickOnBackground };

inline constexpr MenuWay kEveryMenuWay[] = {MenuWay::AltSpace, MenuWay::ShiftF10, MenuWay::MenuKey,
                                            MenuWay::RightClickOnBackground};

std::string NameOf(MenuWay way);
void PrintTo(MenuWay way, std::ostream* out);

// Asks `session`'s main dialog for its system menu the way `way` names:
// the keys with the dialog focused, or a right click at the middle of
// `background`, a spot of the dialog's own background.
template <typename Session>
void AskForSystemMenu(Session& session, MenuWay way, const ScreenRect& background) {
    switch (way) {
    case MenuWay::AltSpace:
        session.KeyIn(session.mainWindow(), "space", {"Alt_L"});
        break;
    case MenuWay::ShiftF10:
        session.KeyIn(session.mainWindow(), "F10", {"Shift_L"});
        break;
    case MenuWay::MenuKey:
        session.KeyIn(session.mainWindow(), "Menu");
        break;
    case MenuWay::RightClickOnBackground:
        session.x().Click(background.x + background.width / 2, background.y + background.height / 2, 3);
        break;
    }
}

}  // namespace e2e
