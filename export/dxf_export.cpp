/*
 * Builds the whole DXF text in memory before touching the disk, so running out of memory leaves
 * the target alone.
 */
#include "export/dxf_export.h"

#include <new>
#include <utility>

#include "export/dxf_writer.h"
#include "files/atomic_file.h"

ExportResult ExportDxf(const std::string& path, const DrawingStore& store) {
    std::string text;
    try {
        text = DxfTextOf(store);
    } catch (const std::bad_alloc&) {
        return {false, "Could not save \"" + path +
                           "\": not enough memory to put the file together. Any file already "
                           "there is unchanged."};
    }
    std::string error = WriteFileAtomically(path, text);
    // Braces evaluate left to right, so empty() reads the message before it is moved.
    return {error.empty(), std::move(error)};
}
