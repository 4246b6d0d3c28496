/*
 * Makes and removes the folder a save test works in, and lists its contents as text so that two
 * states can be compared. SetUp fills folder_, TearDown makes what lies below it removable and
 * deletes it, and Contents sorts what it finds.
 */
#include "tests/export/save_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "tests/export/test_drawings.h"

namespace fs = std::filesystem;

const std::string kOldBytes = "the drawing saved before\r\n";

void SaveFolderTest::SetUp() {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("scrivel-save-" + std::to_string(random()));
        // False means that the name is taken, and another number is tried.
        if (fs::create_directory(candidate)) folder_ = candidate.string();
    }
    ASSERT_FALSE(folder_.empty()) << "could not make a fresh folder in " << fs::temp_directory_path();
}

void SaveFolderTest::TearDown() {
    // Undo read-only folders and files so that everything can be removed.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        // The permissions would be set on the link's target, not on the link.
        if (entry.is_symlink()) continue;
        std::error_code ignored;
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder_);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::u8string name = entry.path().u8string();
        std::string line(name.begin(), name.end());
        // Asked first, since is_regular_file would follow the link.
        if (entry.is_symlink()) {
            line += " -> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            line += " = " + FileBytes(entry.path());
        } else if (!entry.is_directory()) {
            // Named but not opened: reading a pipe would wait for a writer.
            line += " (special file)";
        }
        entries.push_back(line);
    }
    // Directory order is unspecified.
    std::sort(entries.begin(), entries.end());
    return entries;
}
