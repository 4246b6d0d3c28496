#include "tests/export/save_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/export/test_drawings.h"

namespace fs = std::filesystem;

const std::string kOldBytes = "the drawing saved before\r\n";

void SaveFolderTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "scrivel-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    folder_ = pattern;
}

void SaveFolderTest::TearDown() {
    // Undo read-only folders so that everything can be removed.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
    }
    fs::remove_all(folder_);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().string();
        if (entry.is_symlink()) {
            line += " -> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            line += " = " + FileBytes(entry.path().string());
        } else if (!entry.is_directory()) {
            line += " (special file)";
        }
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}
