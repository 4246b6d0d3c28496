// Scrivel's Windows installer (the MSI that scripts/windows-package.sh
// builds) under Wine, as a person uses it: installed with msiexec, the
// program started from what the Start-menu shortcut points at, a line drawn
// and saved through the save dialog, and removed again; then installed
// twice; then every release upgraded by the next, which raises one field of
// major.minor.patch, and the older one refused over it.
//
// The tests run in the Wine prefix the other Wine tests share, and leave
// Scrivel uninstalled there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "installer_releases.h"
#include "res/resource_ids.h"
#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/scrivel_session.h"
#include "tests/e2e/shell_link.h"
#include "tests/e2e/wine_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// msiexec under Wine on a busy machine takes seconds; a minute is far more.
constexpr milliseconds kInstallerTimeout{120000};

// Windows Installer's answer when a newer version of the product is installed
// already (ERROR_INSTALL_FAILURE, after the downgrade message). A process's
// exit status on Linux keeps only the low eight bits of Wine's exit code.
constexpr int kInstallFailure = 1603 & 0xFF;

const char* const kInstalledProgram = "C:\\Program Files\\Scrivel\\scrivel.exe";

fs::path WinePrefix() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".wine";
}

// Where a C: path lies in the prefix.
fs::path OnDriveC(const std::string& windowsPath) {
    std::string relative = windowsPath.substr(3);  // after "C:\"
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return WinePrefix() / "drive_c" / relative;
}

WineCommandOutcome Msiexec(const std::string& option, const std::string& installer) {
    return RunWineCommand({"msiexec", option, WindowsPathOf(installer), "/qn"}, kInstallerTimeout);
}

// The values of every registry key under `root` (searched through) whose
// `name` value is `value`: one map of value names to data per key.
using RegistryKey = std::vector<std::pair<std::string, std::string>>;

std::vector<RegistryKey> KeysWith(const std::string& root, const std::string& name, const std::string& value) {
    const WineCommandOutcome query = RunWineCommand({"reg", "query", root, "/s"});
    std::vector<RegistryKey> keys;
    RegistryKey key;
    auto finish = [&] {
        for (const auto& [keyName, data] : key) {
            if (keyName == name && data == value) {
                keys.push_back(key);
                break;
            }
        }
        key.clear();
    };
    std::istringstream lines(query.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("HKEY_", 0) == 0) {
            finish();
            continue;
        }
        // "    Name    REG_SZ    data"
        std::istringstream fields(line);
        std::string valueName;
        std::string type;
        if (!(fields >> valueName >> type) || type.rfind("REG_", 0) != 0) continue;
        std::string data;
        std::getline(fields >> std::ws, data);
        key.emplace_back(valueName, data);
    }
    finish();
    return keys;
}

std::string ValueOf(const RegistryKey& key, const std::string& name) {
    for (const auto& [valueName, data] : key) {
        if (valueName == name) return data;
    }
    return "";
}

// The entries of installed programs named Scrivel (Apps, Add/Remove Programs).
std::vector<RegistryKey> InstalledEntries() {
    return KeysWith("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "DisplayName", "Scrivel");
}

// The Start-menu shortcuts named Scrivel, in the menu of all users or of
// any one user. (Wine's installer puts a per-machine product's shortcut in
// the installing user's menu; Windows puts it in the menu of all users.)
std::vector<fs::path> StartMenuShortcuts() {
    const fs::path programs = "Microsoft/Windows/Start Menu/Programs/Scrivel";
    std::vector<fs::path> folders{WinePrefix() / "drive_c/ProgramData" / programs};
    std::error_code error;
    for (const auto& user : fs::directory_iterator(WinePrefix() / "drive_c/users", error)) {
        folders.push_back(user.path() / "AppData/Roaming" / programs);
    }
    std::vector<fs::path> found;
    for (const fs::path& folder : folders) {
        if (fs::exists(folder, error)) found.push_back(folder / "Scrivel.lnk");
    }
    return found;
}

// The keys of installed programs that name scrivel.exe for their icon: the
// entry's own, whose icon the installer writes beside the system's values.
std::vector<RegistryKey> EntriesWithScrivelsIcon() {
    return KeysWith("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "DisplayIcon",
                    std::string(kInstalledProgram) + ",0");
}

// What an installation leaves: the program's folder, the shortcuts' folders
// and the entries in the list of installed programs.
void ExpectNothingInstalled(const std::string& when) {
    EXPECT_FALSE(fs::exists(OnDriveC(kInstalledProgram).parent_path())) << when << ": the program's folder is left";
    for (const fs::path& shortcut : StartMenuShortcuts()) {
        ADD_FAILURE() << when << ": the Start-menu folder " << shortcut.parent_path() << " is left";
    }
    EXPECT_TRUE(InstalledEntries().empty()) << when << ": the entry in the list of installed programs is left";
    EXPECT_TRUE(EntriesWithScrivelsIcon().empty()) << when << ": the entry's icon is left";
}

// Where `name` lies in the Documents folder of the prefix's user (one user).
std::optional<fs::path> InDocuments(const std::string& name) {
    std::error_code error;
    for (const auto& user : fs::directory_iterator(WinePrefix() / "drive_c/users", error)) {
        const fs::path candidate = user.path() / "Documents" / name;
        if (fs::exists(candidate, error)) return candidate;
    }
    return std::nullopt;
}

class Installer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(SCRIVEL_WINDOWS_INSTALLER)) << "no installer at " << SCRIVEL_WINDOWS_INSTALLER;
        ExpectNothingInstalled("before the test");
    }
    // Whatever a failed test left installed goes, so the next test starts clean.
    void TearDown() override {
        for (const Release& release : kReleases) {
            if (!InstalledEntries().empty()) Msiexec("/x", release.installer);
        }
    }
};

TEST_F(Installer, InstallsAProgramThatDrawsAndSavesAndRemovesItAll) {
    const WineCommandOutcome install = Msiexec("/i", SCRIVEL_WINDOWS_INSTALLER);
    ASSERT_EQ(install.status, 0) << install.output;

    // The program, exactly the one built.
    const fs::path installed = OnDriveC(kInstalledProgram);
    ASSERT_TRUE(fs::exists(installed)) << "no " << kInstalledProgram;
    EXPECT_TRUE(ReadFile(installed) == ReadFile(SCRIVEL_WINDOWS_PROGRAM)) << "the installed program is not the one built";

    // The entry in the list of installed programs: its icon (the program's
    // own) and the folder it is in. (Its size, EstimatedSize, is the
    // installer's own to write; Wine's writes 0.)
    const std::vector<RegistryKey> entries = InstalledEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ValueOf(entries[0], "DisplayVersion"), SCRIVEL_VERSION);
    EXPECT_EQ(ValueOf(entries[0], "Publisher"), "The Scrivel developers");
    EXPECT_EQ(ValueOf(entries[0], "DisplayIcon"), std::string(kInstalledProgram) + ",0");
    EXPECT_EQ(ValueOf(entries[0], "InstallLocation"), "C:\\Program Files\\Scrivel\\");
    const std::vector<RegistryKey> products = KeysWith("HKCR\\Installer\\Products", "ProductName", "Scrivel");
    ASSERT_EQ(products.size(), 1u);
    const std::string productIcon = ValueOf(products[0], "ProductIcon");
    EXPECT_TRUE(ReadFile(OnDriveC(productIcon)) == ReadFile(SCRIVEL_ICON_FILE))
        << "the product's icon " << productIcon << " is not the program's icon";

    // The shortcut opens the installed program, in its folder, with its icon.
    const std::vector<fs::path> shortcuts = StartMenuShortcuts();
    ASSERT_EQ(shortcuts.size(), 1u) << "one Start-menu folder with the shortcut";
    const std::optional<ShellLink> link = ReadShellLink(ReadFile(shortcuts[0]));
    ASSERT_TRUE(link) << shortcuts[0] << " is no shortcut";
    EXPECT_EQ(link->target, kInstalledProgram);
    EXPECT_EQ(link->workingDirectory, "C:\\Program Files\\Scrivel\\");
    EXPECT_EQ(link->iconLocation, productIcon);

    // Started as the shortcut starts it, in the program's folder, where a
    // user cannot write: a line drawn and saved through the save dialog,
    // which opens in Documents, under a bare name without an extension.
    {
        const WorkingFolder workingFolder(OnDriveC(link->workingDirectory));
        WineScrivelSession scrivel(link->target);
        const ScreenRect view = scrivel.viewRect();
        const int fromX = view.width / 4, fromY = view.height / 4;
        const int toX = view.width * 3 / 4, toY = view.height * 3 / 4;
        scrivel.ClickButton(kLineButton);
        scrivel.ClickInView(fromX, fromY, 1);
        scrivel.ClickInView(toX, toY, 3);
        scrivel.EnterPath(scrivel.PressSave(), "installed");
        std::optional<fs::path> saved;
        EXPECT_TRUE(WaitUntil([&] { return (saved = InDocuments("installed.dxf")).has_value(); }, kWindowTimeout))
            << "nothing was saved as installed.dxf in Documents";
        EXPECT_FALSE(fs::exists(OnDriveC("C:\\Program Files\\Scrivel\\installed.dxf")));
        EXPECT_FALSE(fs::exists(OnDriveC("C:\\Program Files\\Scrivel\\installed")));
        const DrawingPoint start = DrawingPointOfPixel(fromX, fromY, view.width, view.height);
        const DrawingPoint end = DrawingPointOfPixel(toX, toY, view.width, view.height);
        EXPECT_EQ(scrivel.Close(), std::optional<int>(0));
        if (saved) {
            EXPECT_EQ(ReadFile(*saved), ExpectedDxf({{start, end, 2, 7}}));
            fs::remove(*saved);
        }
    }

    const WineCommandOutcome remove = Msiexec("/x", SCRIVEL_WINDOWS_INSTALLER);
    EXPECT_EQ(remove.status, 0) << remove.output;
    ExpectNothingInstalled("after msiexec /x");
}

// Installing the same version again repairs it in place.
TEST_F(Installer, ReinstallsInPlace) {
    ASSERT_EQ(Msiexec("/i", SCRIVEL_WINDOWS_INSTALLER).status, 0);
    const WineCommandOutcome again = Msiexec("/i", SCRIVEL_WINDOWS_INSTALLER);
    EXPECT_EQ(again.status, 0) << again.output;
    const std::vector<RegistryKey> entries = InstalledEntries();
    ASSERT_EQ(entries.size(), 1u) << "installed twice, listed once";
    EXPECT_EQ(ValueOf(entries[0], "DisplayVersion"), SCRIVEL_VERSION);
    EXPECT_TRUE(fs::exists(OnDriveC(kInstalledProgram)));
    EXPECT_EQ(StartMenuShortcuts().size(), 1u);

    const WineCommandOutcome remove = Msiexec("/x", SCRIVEL_WINDOWS_INSTALLER);
    EXPECT_EQ(remove.status, 0) << remove.output;
    ExpectNothingInstalled("after msiexec /x");
}

// Each release replaces the one before it, whichever field of
// major.minor.patch it raised (Windows Installer compares three fields
// only), leaving one entry; the one before is then refused over it and
// changes nothing. The first is the last release with a fourth field, which
// this version upgrades. Each pair starts from a clean install of the older
// one, so that each step stands alone.
TEST_F(Installer, EveryReleaseReplacesTheOneBeforeWhichIsThenRefused) {
    for (std::size_t i = 1; i < std::size(kReleases); ++i) {
        const Release& older = kReleases[i - 1];
        const Release& newer = kReleases[i];
        SCOPED_TRACE(std::string(older.version) + " then " + newer.version);

        const WineCommandOutcome install = Msiexec("/i", older.installer);
        ASSERT_EQ(install.status, 0) << install.output;
        const WineCommandOutcome upgrade = Msiexec("/i", newer.installer);
        EXPECT_EQ(upgrade.status, 0) << upgrade.output;
        std::vector<RegistryKey> entries = InstalledEntries();
        ASSERT_EQ(entries.size(), 1u) << "the newer version replaces the older one";
        EXPECT_EQ(ValueOf(entries[0], "DisplayVersion"), newer.version);
        EXPECT_TRUE(fs::exists(OnDriveC(kInstalledProgram)));
        EXPECT_EQ(StartMenuShortcuts().size(), 1u);

        const WineCommandOutcome downgrade = Msiexec("/i", older.installer);
        EXPECT_EQ(downgrade.status, kInstallFailure) << "an older version over a newer one is refused\n"
                                                     << downgrade.output;
        entries = InstalledEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(ValueOf(entries[0], "DisplayVersion"), newer.version) << "the newer version stays";
        EXPECT_TRUE(fs::exists(OnDriveC(kInstalledProgram)));

        const WineCommandOutcome remove = Msiexec("/x", newer.installer);
        EXPECT_EQ(remove.status, 0) << remove.output;
        ExpectNothingInstalled(std::string("after removing ") + newer.version);
    }
}

}  // namespace
}  // namespace e2e
