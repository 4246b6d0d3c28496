/*
 * Builds the resource table the tests register: two dialog templates, one string and one icon in
 * three sizes. TestResources assembles it on its first call from function-local statics and hands
 * back the same table afterwards. The button list and the icon pictures are computed then, while
 * the small dialog's controls are a constant array.
 */
#include "tests/platform/test_resources.h"

#include <string>
#include <vector>

namespace {

constexpr DWORD kPushButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// Close, the placeholder, then twelve buttons one under another.
const std::vector<DialogControl>& ButtonsDialogControls()
{
    static const std::vector<DialogControl> controls = [] {
        std::vector<DialogControl> made = {
            {IDCANCEL, ControlKind::PushButton, "Close", 0, 6, 7, 50, 16, kPushButton},
            {kPlaceholder, ControlKind::BlackFrame, nullptr, 0, 66, 7, 377, 277, WS_CHILD | SS_BLACKFRAME},
        };
        static const char* const kLabels[] = {"One", "Two",   "Three", "Four",   "Five",   "Six",
                                              "Seven", "Eight", "Nine", "Ten", "Eleven", "Twelve"};
        // Labels pair with kButtonIds by index, so kLabels needs an entry for each id. Tops step
        // by 20 units for a height of 14, leaving gaps of 6: the first button is at 31, the
        // twelfth at 31 + 20 * 11 = 251.
        for (std::size_t i = 0; i < kButtonIds.size(); ++i) {
            made.push_back({kButtonIds[i], ControlKind::PushButton, kLabels[i], 0, 6,
                            static_cast<short>(31 + 20 * i), 50, 14, kPushButton});
        }
        return made;
    }();
    return controls;
}

const DialogControl kSmallDialogControls[] = {
    {-1, ControlKind::Icon, nullptr, kTestIcon, 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
    {-1, ControlKind::Text, "A small dialog", 0, 40, 10, 119, 8, WS_CHILD | WS_VISIBLE | WS_GROUP},
    {IDOK, ControlKind::DefaultPushButton, "OK", 0, 178, 7, 50, 16,
     WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;

// A square picture of `size` pixels as XPM text: a white frame around blue.
class SquarePicture {
public:
    explicit SquarePicture(int size)
    {
        // The XPM header gives width, height, colour count and characters per pixel, so size 16
        // yields "16 16 2 1", two colour lines and 16 rows.
        lines_.push_back(std::to_string(size) + " " + std::to_string(size) + " 2 1");
        lines_.push_back("w c #FFFFFF");
        lines_.push_back("b c #2040C0");
        for (int y = 0; y < size; ++y) {
            std::string row;
            for (int x = 0; x < size; ++x) row += (x == 0 || y == 0 || x == size - 1 || y == size - 1) ? 'w' : 'b';
            lines_.push_back(row);
        }
        // Pointers are taken only once lines_ is complete, since growing the vector can move its
        // strings and leave earlier c_str() results dangling.
        for (const std::string& line : lines_) pointers_.push_back(line.c_str());
    }
    const char* const* xpm() const { return pointers_.data(); }

private:
    std::vector<std::string> lines_;
    std::vector<const char*> pointers_;
};

}  // namespace

const ResourceTable& TestResources()
{
    // Static because the images below keep pointers into these objects' strings.
    static const SquarePicture large(48), medium(32), small(16);
    static const IconImage images[] = {{48, large.xpm()}, {32, medium.xpm()}, {16, small.xpm()}};
    static const IconResource icons[] = {{kTestIcon, images}};
    static const StringResource strings[] = {{kTestString, kTestStringText}};
    static const DialogTemplate dialogs[] = {
        {kButtonsDialog, kButtonsDialogCaption, 0, 0, 450, 291, kDialogStyle | WS_VISIBLE, 0, "MS Shell Dlg", 8, 0,
         0, 1, ButtonsDialogControls()},
        {kSmallDialog, "Small dialog", 0, 0, 235, 55, kDialogStyle, 0, "MS Shell Dlg", 8, 0, 0, 1,
         kSmallDialogControls},
    };
    static const ResourceTable table = {dialogs, strings, icons, {}};
    return table;
}
