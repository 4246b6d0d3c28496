/*
 * Builds the file names that tie a recovery copy to its lock file through a shared id, and takes
 * the id back out of such a name, so a folder listing is enough to pair them.
 */
#include "export/autosave_names.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace {

constexpr std::string_view kPrefix = ".autosave-";
constexpr std::string_view kCopyExtension = ".dxf";
constexpr std::string_view kLockExtension = ".lock";

}  // namespace

std::string NewAutosaveId() {
    std::random_device device;
    // The clock as well, where the device is a fixed sequence.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Two 32-bit draws fill the upper and lower halves; XOR with the clock varies the value even
    // if the draws repeat.
    const std::uint64_t value = ((static_cast<std::uint64_t>(device()) << 32) | device()) ^ ticks;
    char id[17];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(value));
    return id;
}

std::string AutosaveCopyName(const std::string& id) {
    return std::string(kPrefix) + id + std::string(kCopyExtension);
}

std::string AutosaveLockName(const std::string& id) {
    return std::string(kPrefix) + id + std::string(kLockExtension);
}

std::string AutosaveIdIn(const std::string& fileName) {
    if (!fileName.starts_with(kPrefix)) return {};
    for (const std::string_view extension : {kCopyExtension, kLockExtension}) {
        // Strictly longer, so a name with nothing between prefix and extension has no id.
        // ".autosave-12ab.lock" has 19 characters; less 10 and 5, the 4 of "12ab" remain.
        if (fileName.size() > kPrefix.size() + extension.size() && fileName.ends_with(extension)) {
            return fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - extension.size());
        }
    }
    return {};
}
