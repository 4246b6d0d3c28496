#pragma once

// A fresh folder for a benchmark's files under $TMPDIR (or /tmp), removed
// when the program ends. The figures depend on its file system, since
// syncing is part of what is timed.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& OutputFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "scrivel-bench-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) {
                std::perror("creating a folder for the benchmark files");
                std::exit(1);
            }
            path = pattern;
        }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    return folder.path;
}
