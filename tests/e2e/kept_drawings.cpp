/*
 * Drives a session through drawing and saving, and lists the files kept in a state folder. Both
 * drivers poll until the effect can be seen and throw on a timeout, so a caller that gets control
 * back can rely on the line or file being there.
 */
#include "tests/e2e/kept_drawings.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "res/resource_ids.h"

namespace e2e {

namespace {

namespace fs = std::filesystem;

constexpr int kWhiteLayer = 2;
constexpr int kWhiteColour = 7;

}  // namespace

ExpectedLine DrawLine(ScrivelSession& session, double fromY, double toY) {
    const ScreenRect view = session.viewRect();
    const int x0 = view.width / 4, y0 = static_cast<int>(fromY * view.height);
    const int x1 = 3 * view.width / 4, y1 = static_cast<int>(toY * view.height);
    session.ClickButton(kLineButton);
    session.ClickInView(x0, y0, 1);
    // The left click starts the line and this right click ends it.
    session.ClickInView(x1, y1, 3);
    // A rubber band from the start to here would cross (x0 + x2) / 2, (y0 + y2) / 2.
    const int x2 = view.width / 4, y2 = view.height - 4;
    session.MoveInView(x2, y2);
    const int bandX = x0, bandY = (y0 + y2) / 2;
    const bool committed = WaitUntil(
        [&] {
            const Screenshot shot = session.x().Capture(session.view());
            bool bandShows = false;
            for (int dx = -2; dx <= 2; ++dx) bandShows = bandShows || shot.At(bandX + dx, bandY) != Rgb{};
            // Both conditions must hold in the same capture: a lit middle alone could still be the
            // preview.
            return shot.At((x0 + x1) / 2, (y0 + y1) / 2) != Rgb{} && !bandShows;
        },
        kWindowTimeout);
    if (!committed) throw std::runtime_error("the line drawn did not show as a committed line");
    // No colour is chosen here, so the session must still be drawing in white for this expectation
    // to hold.
    return ExpectedLine{DrawingPointOfPixel(x0, y0, view.width, view.height),
                        DrawingPointOfPixel(x1, y1, view.width, view.height), kWhiteLayer, kWhiteColour};
}

void SaveAs(ScrivelSession& session, const std::string& path) {
    const XWindow chooser = session.PressSave();
    session.EnterPath(chooser, path);
    if (!WaitUntil([&] { return !ReadFile(path).empty(); }, kWindowTimeout)) {
        throw std::runtime_error("the drawing was not saved as " + path);
    }
    if (!session.x().WaitForGone(chooser, kWindowTimeout)) throw std::runtime_error("the chooser stayed open");
}

std::vector<std::string> StateFolder::Named(const std::string& prefix, const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder(), error)) {
        const std::string name = entry.path().filename();
        if (name.starts_with(prefix) && name.ends_with(extension)) names.push_back(name);
    }
    // Directory order is unspecified; sorting makes results comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> StateFolder::Copies() const { return Named("unsaved-", ".dxf"); }
std::vector<std::string> StateFolder::RecoveryCopies() const { return Named(".autosave-", ".dxf"); }
std::vector<std::string> StateFolder::LockFiles() const { return Named(".autosave-", ".lock"); }

}  // namespace e2e
