// The icons made from the resource table's pictures.

#include <algorithm>
#include <map>
#include <memory>

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

#include "platform/fltk/internal.h"

// A loaded icon: its images, made once from the XPM data and kept for the
// life of the process, as shared resource icons are.
struct HICON__ {
    const IconResource* resource;
    std::vector<std::unique_ptr<Fl_RGB_Image>> images;  // in the resource's order
};

HICON LoadIconResource(UINT id)
{
    static std::map<UINT, std::unique_ptr<HICON__>> loaded;
    if (auto it = loaded.find(id); it != loaded.end()) return it->second.get();
    const IconResource* resource = FindIconResource(id);
    if (!resource) {
        ReportError("Resources", "there is no icon %u", id);
        return nullptr;
    }
    auto icon = std::make_unique<HICON__>();
    icon->resource = resource;
    for (const IconImage& image : resource->images) {
        const Fl_Pixmap pixmap(image.xpm);
        icon->images.push_back(std::make_unique<Fl_RGB_Image>(&pixmap));
    }
    return (loaded[id] = std::move(icon)).get();
}

std::vector<const Fl_RGB_Image*> IconImages(HICON icon)
{
    std::vector<const Fl_RGB_Image*> images;
    if (!icon) return images;
    for (const auto& image : icon->images) images.push_back(image.get());
    return images;
}

const Fl_RGB_Image* IconImageOfSize(HICON icon, int size)
{
    if (!icon) return nullptr;
    for (const auto& image : icon->images) {
        if (image->w() == size) return image.get();
    }
    return nullptr;
}

HICON CWinApp::LoadIcon(UINT id) const { return LoadIconResource(id); }
