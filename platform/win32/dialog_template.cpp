// Writing a DialogTemplate as an extended in-memory dialog template: a header
// (styles, size, caption, font) and one item per control, each item starting
// on a DWORD boundary. Text is UTF-16; a control's class is one of the
// system's predefined ones, named by its number.

#include "platform/win32/dialog_template.h"

#include "platform/win32/utf.h"

namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kOrdinal = 0xFFFF;  // the next word is a number, not text

class TemplateWriter {
public:
    void Word(WORD value) { words_.push_back(value); }
    void Dword(DWORD value)
    {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    void Short(short value) { Word(static_cast<WORD>(value)); }
    void Text(const char* utf8)
    {
        for (wchar_t c : Widen(utf8)) Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignToDword()
    {
        if (words_.size() % 2 != 0) Word(0);
    }
    std::vector<WORD> Take() { return std::move(words_); }

private:
    std::vector<WORD> words_;
};

WORD ClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        return kButtonClass;
    case ControlKind::BlackFrame:
    case ControlKind::Icon:
    case ControlKind::Text:
        break;
    }
    return kStaticClass;
}

}  // namespace

std::vector<WORD> BuildDialogTemplate(const DialogTemplate& resource)
{
    TemplateWriter out;
    out.Word(1);        // version of the extended template
    out.Word(0xFFFF);   // its signature
    out.Dword(0);       // help context
    out.Dword(resource.exStyle);
    out.Dword(resource.style);
    out.Word(static_cast<WORD>(resource.controls.size()));
    out.Short(resource.x);
    out.Short(resource.y);
    out.Short(resource.cx);
    out.Short(resource.cy);
    out.Word(0);  // no menu
    out.Word(0);  // the system's dialog class
    out.Text(resource.caption);
    if (resource.style & DS_SETFONT) {
        out.Word(resource.pointSize);
        out.Word(resource.weight);
        out.Word(static_cast<WORD>(resource.italic | (resource.charset << 8)));
        out.Text(resource.fontName);
    }

    for (const DialogControl& control : resource.controls) {
        out.AlignToDword();
        out.Dword(0);  // help context
        out.Dword(0);  // extended style
        out.Dword(control.style);
        out.Short(control.x);
        out.Short(control.y);
        out.Short(control.cx);
        out.Short(control.cy);
        out.Dword(static_cast<DWORD>(control.id));
        out.Word(kOrdinal);
        out.Word(ClassOf(control.kind));
        if (control.kind == ControlKind::Icon) {
            // The icon resource by number, loaded by the control from the program.
            out.Word(kOrdinal);
            out.Word(static_cast<WORD>(control.iconId));
        } else {
            out.Text(control.text);
        }
        out.Word(0);  // no creation data
    }
    return out.Take();
}
