// Windows: the records behind window handles, their creation and
// destruction, and the queries and changes a CWnd offers (rectangles,
// children, the minimised state, icons).

#include <algorithm>
#include <unordered_set>

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/fltk/internal.h"
#include "platform/fltk/native_windows.h"
#include "platform/fltk/window_class.h"

namespace {

// Holds every record from NewWindowRecord until DestroyWindowTree deletes it. A handle is looked
// up here by its address alone, so IsLiveWindow can be asked about a record already deleted
// without reading it.
std::unordered_set<HWND> liveWindows;

// Null as well when the record's widget is a plain control and not a window. It reads the record,
// so a handle that may be stale goes through IsLiveWindow first.
Fl_Window* NativeWindow(HWND window) { return window && window->widget ? window->widget->as_window() : nullptr; }

void CollectPostOrder(HWND window, std::vector<HWND>& out)
{
    for (HWND child : window->children) CollectPostOrder(child, out);
    out.push_back(window);
}

void SendDestroy(HWND window)
{
    // The parent hears of it first, then its children.
    SendMessageTo(window, WM_DESTROY, 0, 0);
    // Walks a copy, because a WM_DESTROY handler may destroy a sibling and so change the list; the
    // copied handle of that sibling is then skipped as no longer live.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        if (IsLiveWindow(child)) SendDestroy(child);
    }
}

}  // namespace

std::vector<HWND> windowsInCreationOrder;

// ---------------------------------------------------------------------------
// Records

HWND NewWindowRecord(CWnd* wnd, WindowKind kind)
{
    auto* window = new HWND__;
    window->wnd = wnd;
    window->kind = kind;
    window->dc.window = window;
    liveWindows.insert(window);
    windowsInCreationOrder.push_back(window);
    // Set before any message is sent, so a WM_CREATE handler can already use the object's own
    // window.
    if (wnd) wnd->m_hWnd = window;
    return window;
}

bool IsLiveWindow(HWND window) { return window && liveWindows.count(window) != 0; }

void AttachChild(HWND parent, HWND child)
{
    child->parent = parent;
    parent->children.push_back(child);
}

// Records of other kinds are passed over: with dialog A, dialog B and then a client window
// created, B is the newest dialog and A is not. False when no dialog exists.
bool IsNewestDialog(HWND window)
{
    for (auto it = windowsInCreationOrder.rbegin(); it != windowsInCreationOrder.rend(); ++it) {
        if ((*it)->kind == WindowKind::Dialog) return *it == window;
    }
    return false;
}

// Follows parents, not owners, so an owned top-level window is its own answer. Null gives null.
HWND TopLevelOf(HWND window)
{
    while (window && window->parent) window = window->parent;
    return window;
}

void ActivateWindow(HWND window)
{
    if (Fl_Window* native = IsLiveWindow(window) ? NativeWindow(window) : nullptr) ActivateNative(native);
}

// The old state is read before the body clears it. When two of these nest on one owner, the inner
// one records false and leaves the owner disabled until the outer one ends.
DisabledOwner::DisabledOwner(HWND owner) : owner_(owner), wasEnabled_(owner && owner->enabled)
{
    if (owner_) owner_->enabled = false;
}

DisabledOwner::~DisabledOwner()
{
    // The owner may have been destroyed in the meantime, and its record with it. This also covers
    // a null owner.
    if (!IsLiveWindow(owner_)) return;
    owner_->enabled = wasEnabled_;
    ActivateWindow(owner_);
}

// One disabled ancestor is enough to shut out the whole branch below it.
bool AcceptsInput(HWND window)
{
    for (HWND w = window; w; w = w->parent) {
        if (!w->enabled) return false;
    }
    return window != nullptr;
}

POINT ClientOrigin(HWND window)
{
    POINT origin{0, 0};
    if (!window || !window->widget) return origin;
    Fl_Widget* widget = window->widget;
    // A widget's position is relative to its window; a window's to its
    // parent window, or to the screen for a top-level window.
    if (!widget->as_window()) {
        origin.x += widget->x();
        origin.y += widget->y();
        widget = widget->window();
    }
    // Adds up offsets as far as the screen: a control at (10, 20) in a child window at (5, 5) of a
    // top-level window at (100, 200) starts at (115, 225).
    while (widget) {
        origin.x += widget->x();
        origin.y += widget->y();
        widget = widget->window();
    }
    return origin;
}

Window NativeWindowOf(HWND window, bool create)
{
    Fl_Window* native = NativeWindow(window);
    if (!native) return 0;
    // A window without WS_VISIBLE is not shown just because its X window was asked for, and a
    // child waits until the window around it is shown.
    if (!native->shown() && create && (window->style & WS_VISIBLE)) {
        if (!native->parent() || native->window()->shown()) native->show();
    }
    return fl_xid(native);
}

// ---------------------------------------------------------------------------
// Creation and destruction

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // The derived part of the object is gone by now, so virtual calls made on it during this
    // destruction reach CWnd's own versions.
    if (IsLiveWindow(m_hWnd)) DestroyWindowTree(m_hWnd);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param)
{
    if (IsLiveWindow(m_hWnd)) {
        ReportError("Windows", "CreateEx: this object has a window already; destroy it first");
        return FALSE;
    }
    const WindowClass* windowClass = FindWindowClass(className);
    if (!windowClass) {
        ReportError("Windows", "CreateEx: no window class named \"%s\"; register it with AfxRegisterWndClass first",
                    className ? className : "(null)");
        return FALSE;
    }
    HWND parentWindow = parent ? parent->m_hWnd : nullptr;
    Fl_Window* parentNative = NativeWindow(parentWindow);
    if ((style & WS_CHILD) && !parentNative) {
        ReportError("Windows", "CreateEx: a child window needs a parent window that exists");
        return FALSE;
    }
    if (!EnsureDisplay()) return FALSE;

    // A rectangle with its edges reversed, such as left 30 and right 10, gives a width of 0
    // instead of -20.
    const int width = std::max<LONG>(rect.right - rect.left, 0);
    const int height = std::max<LONG>(rect.bottom - rect.top, 0);
    HWND window = NewWindowRecord(this, WindowKind::Client);
    window->id = static_cast<int>(id);
    window->text = windowName ? windowName : "";
    window->blackBackground = windowClass->background == reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));

    // With no current group, the toolkit does not put the new widget into a group left open
    // elsewhere.
    Fl_Group::current(nullptr);
    auto* native = new ClientWindow(window, rect.left, rect.top, width, height);
    window->widget = native;
    if (style & WS_CHILD) {
        parentNative->add(native);
        AttachChild(parentWindow, window);
    } else {
        native->copy_label(window->text.c_str());
        // Equal minimum and maximum sizes keep the user from resizing the window. The owner set
        // below is not a parent: destroying it does not take this window along.
        native->size_range(width, height, width, height);
        window->owner = parentWindow;
    }
    // With WS_VISIBLE in the style already, as on the platform, a pixel
    // format set during WM_CREATE makes the X window at once.
    window->style = style;

    // The fields are filled by position: height comes before width, and top before left.
    CREATESTRUCT create{param,  nullptr, parentWindow, height,     width,
                        static_cast<int>(rect.top), static_cast<int>(rect.left), style, windowName, className, exStyle};
    if (SendMessageTo(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindowTree(window);
        return FALSE;
    }
    // A handler may have destroyed the window without returning -1, so the record is checked after
    // each message before it is used again.
    if (!IsLiveWindow(window)) return FALSE;
    SendMessageTo(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    if (!IsLiveWindow(window)) return FALSE;
    if (style & WS_VISIBLE) NativeWindowOf(window, true);
    return TRUE;
}

bool DestroyWindowTree(HWND window)
{
    if (!IsLiveWindow(window)) return false;
    SendDestroy(window);
    if (!IsLiveWindow(window)) return true;

    // Gathered after the WM_DESTROY handlers ran, so it lists the children that are left. Children
    // come before their parent.
    std::vector<HWND> doomed;
    CollectPostOrder(window, doomed);
    for (HWND w : doomed) {
        KillWindowTimers(w);
        ReleaseWindowDrawable(w);
        DetachNative(w);
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == w->wnd) app->m_pMainWnd = nullptr;
    }
    // The toolkit deletes the widget, and its children with it, once it is
    // back in its loop: this may run inside one of the widget's own events.
    if (Fl_Widget* widget = window->widget) {
        // Taken out of its parent first, so the parent neither draws it nor deletes it while it
        // waits for deletion.
        if (Fl_Group* parent = widget->parent()) parent->remove(widget);
        widget->hide();
        Fl::delete_widget(widget);
    }
    if (window->parent) {
        auto& siblings = window->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    for (HWND w : doomed) {
        // The object is cleared only if it still refers to this record.
        if (w->wnd && w->wnd->m_hWnd == w) w->wnd->m_hWnd = nullptr;
        liveWindows.erase(w);
        windowsInCreationOrder.erase(std::remove(windowsInCreationOrder.begin(), windowsInCreationOrder.end(), w), windowsInCreationOrder.end());
        delete w;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Rectangles

void CWnd::GetClientRect(LPRECT rect) const
{
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    if (!IsLiveWindow(m_hWnd) || !m_hWnd->widget) return;
    rect->right = m_hWnd->widget->w();
    rect->bottom = m_hWnd->widget->h();
}

// The size is the client area's, without title bar or borders: 300 by 200 at (115, 225) gives
// right 415 and bottom 425.
void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!rect) return;
    GetClientRect(rect);
    const POINT origin = ClientOrigin(m_hWnd);
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    if (!rect) return;
    const POINT origin = ClientOrigin(m_hWnd);
    rect->left -= origin.x;
    rect->right -= origin.x;
    rect->top -= origin.y;
    rect->bottom -= origin.y;
}

POINT CentredOver(HWND owner, int w, int h)
{
    int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
    Fl::screen_work_area(screenX, screenY, screenW, screenH);
    int areaX = screenX, areaY = screenY, areaW = screenW, areaH = screenH;
    Fl_Window* ownerNative = IsLiveWindow(owner) ? NativeWindow(owner) : nullptr;
    if (ownerNative && ownerNative->shown()) {
        const POINT origin = ClientOrigin(owner);
        areaX = origin.x;
        areaY = origin.y;
        areaW = ownerNative->w();
        areaH = ownerNative->h();
    }
    // A 200-wide box over a 400-wide owner at x 100 lands at 100 + (400 - 200) / 2 = 200. The
    // result is then held inside the work area of the screen under the pointer. For a box wider
    // than that area the upper limit is raised to the left edge, as std::clamp needs limits in
    // order, so its top-left corner stays in view.
    const int x = std::clamp(areaX + (areaW - w) / 2, screenX, std::max(screenX, screenX + screenW - w));
    const int y = std::clamp(areaY + (areaH - h) / 2, screenY, std::max(screenY, screenY + screenH - h));
    return POINT{x, y};
}

void CentreOverOwner(HWND window)
{
    Fl_Window* native = NativeWindow(window);
    // A child window keeps its place in its parent.
    if (!native || native->parent()) return;
    const POINT position = CentredOver(window->owner, native->w(), native->h());
    native->position(position.x, position.y);
}

// ---------------------------------------------------------------------------
// Relations

CWnd* CWnd::GetDlgItem(int id) const
{
    if (!IsLiveWindow(m_hWnd)) return nullptr;
    // Looks at direct children, not deeper ones; of two with the same id, the one attached first
    // is returned.
    for (HWND child : m_hWnd->children) {
        if (child->id == id) return child->wnd;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// State

BOOL CWnd::IsIconic() const
{
    Fl_Window* native = NativeWindow(m_hWnd);
    // The toolkit keeps a minimised window shown, since its X window still exists, but marks it
    // not visible. A hidden window is not shown at all, which tells the two apart.
    return native && !native->parent() && native->shown() && !native->visible() ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Icons

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

void ApplyWindowIcons(HWND window)
{
    Fl_Window* native = NativeWindow(window);
    if (!native || native->parent()) return;
    // The big icon's images go first, and an image both icons share is passed once. With no images
    // the count is 0, and the toolkit uses its default icons.
    std::vector<const Fl_RGB_Image*> images = IconImages(window->bigIcon);
    for (const Fl_RGB_Image* image : IconImages(window->smallIcon)) {
        if (std::find(images.begin(), images.end(), image) == images.end()) images.push_back(image);
    }
    native->icons(images.data(), static_cast<int>(images.size()));
}
