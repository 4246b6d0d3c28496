#include "tests/app/gl_call_counts.h"

// clang-format off
#include <windows.h>
#include <GL/gl.h>
// clang-format on

#include <cstring>

#include "tests/app/windows_input.h"

// On Windows the program calls glClear and SwapBuffers through its import
// address table (one table for the whole executable: the view is linked in
// statically). Before main runs, the table's entries for them are pointed at
// counting functions that hand each call on to the library's.

namespace {

int depthClears = 0;
int swaps = 0;

using ClearFunction = void(APIENTRY*)(GLbitfield);
using SwapBuffersFunction = BOOL(WINAPI*)(HDC);
ClearFunction realClear = nullptr;
SwapBuffersFunction realSwapBuffers = nullptr;

void APIENTRY CountingClear(GLbitfield mask)
{
    if (mask & GL_DEPTH_BUFFER_BIT) ++depthClears;
    realClear(mask);
}

BOOL WINAPI CountingSwapBuffers(HDC dc)
{
    ++swaps;
    return realSwapBuffers(dc);
}

// Points this executable's import of `function` from `library` at
// `replacement`; returns what the entry held, or nullptr when there is none.
void* RedirectImport(const char* library, const char* function, void* replacement)
{
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), library) != 0) continue;
        // The names, in the same order as the entries the loader filled in.
        auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++entry) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD protection = 0;
            if (!VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection)) return nullptr;
            void* const real = reinterpret_cast<void*>(entry->u1.Function);
            entry->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(entry, sizeof *entry, protection, &protection);
            return real;
        }
    }
    return nullptr;
}

// Done before main: every call the program makes is counted. Should an entry
// not be found, nothing is counted and the tests' checks that the drawing was
// drawn and swapped fail.
const bool redirected = [] {
    realClear = reinterpret_cast<ClearFunction>(
        RedirectImport("opengl32.dll", "glClear", reinterpret_cast<void*>(&CountingClear)));
    realSwapBuffers = reinterpret_cast<SwapBuffersFunction>(
        RedirectImport("gdi32.dll", "SwapBuffers", reinterpret_cast<void*>(&CountingSwapBuffers)));
    return realClear != nullptr && realSwapBuffers != nullptr;
}();

}  // namespace

namespace gl_call_counts {

int DepthClears() { return depthClears; }
int Swaps() { return swaps; }

bool PumpUntilSwapsSettle(double deadlineSeconds) { return windows_test::PumpUntil(SwapsSettled(), deadlineSeconds); }

}  // namespace gl_call_counts
