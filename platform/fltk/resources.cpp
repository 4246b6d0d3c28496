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
    std::vector<std::unique_ptr<Fl_RGB_Image>> scaled;  // made for sizes it has no image of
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
    if (!icon || icon->images.empty() || size <= 0) return nullptr;
    for (const auto& images : {&icon->images, &icon->scaled}) {
        for (const auto& image : *images) {
            if (image->w() == size) return image.get();
        }
    }
    // Another size (a scaled desktop's): made from the smallest image at
    // least that large, else the largest, as the platform scales icons.
    Fl_RGB_Image* source = nullptr;
    Fl_RGB_Image* largest = nullptr;
    for (const auto& image : icon->images) {
        if (!largest || image->w() > largest->w()) largest = image.get();
        if (image->w() >= size && (!source || image->w() < source->w())) source = image.get();
    }
    if (!source) source = largest;
    const Fl_RGB_Scaling previous = Fl_Image::RGB_scaling();
    Fl_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
    icon->scaled.emplace_back(static_cast<Fl_RGB_Image*>(source->copy(size, size)));
    Fl_Image::RGB_scaling(previous);
    return icon->scaled.back().get();
}

HICON CWinApp::LoadIcon(UINT id) const { return LoadIconResource(id); }
