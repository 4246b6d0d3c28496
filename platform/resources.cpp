// Looking resources up by number in the program's resource table, and the
// icons made from them.

#include <algorithm>
#include <map>
#include <memory>

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

#include "platform/internal.h"

// A loaded icon: its images, made once from the XPM data and kept for the
// life of the process, as shared resource icons are.
struct HICON__ {
    const IconResource* resource;
    std::vector<std::unique_ptr<Fl_RGB_Image>> images;  // in the resource's order
};

const DialogTemplate* FindDialogTemplate(UINT id)
{
    for (const DialogTemplate& dialog : ApplicationResources().dialogs) {
        if (dialog.id == id) return &dialog;
    }
    return nullptr;
}

const IconResource* FindIconResource(UINT id)
{
    for (const IconResource& icon : ApplicationResources().icons) {
        if (icon.id == id) return &icon;
    }
    return nullptr;
}

const char* FindString(UINT id)
{
    for (const StringResource& string : ApplicationResources().strings) {
        if (string.id == id) return string.text;
    }
    return nullptr;
}

BOOL CString::LoadString(UINT id)
{
    const char* text = FindString(id);
    if (!text) return FALSE;
    text_ = text;
    return TRUE;
}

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
