#pragma once

// Reads a Windows shortcut (.lnk, the shell link format): where it points,
// the folder the program starts in, and the icon it shows. Enough to check
// the shortcut an installer made, from Linux.

#include <optional>
#include <string>

namespace e2e {

struct ShellLink {
    std::string target;            // the local path of the file it opens ("C:\...\scrivel.exe")
    std::string workingDirectory;  // "" when it names none
    std::string iconLocation;      // "" when it names none
};

// The shortcut in these bytes; nullopt when they are no shell link or end
// before its parts do.
std::optional<ShellLink> ReadShellLink(const std::string& bytes);

}  // namespace e2e
