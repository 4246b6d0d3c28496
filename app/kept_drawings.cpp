#include "app/kept_drawings.h"

std::string KeptDrawingReport(const EmergencyCopyResult& result) {
    if (result.ok) return "Scrivel: the drawing had not been saved; it was kept in \"" + result.path + "\".\n";
    return "Scrivel: the drawing had not been saved and could not be kept: " + result.error + "\n";
}

std::string KeptDrawingsMessage(const UntoldCopies& copies, const std::string& folder) {
    if (copies.count <= 0) return {};
    if (copies.count == 1) {
        return "A drawing that was open when Scrivel was last ended was kept in \"" + copies.newest +
               "\".\n\nIt is a DXF file, as Save writes it: open it in a CAD program, and move or delete it "
               "when you no longer need it.";
    }
    return std::to_string(copies.count) + " drawings that were open when Scrivel was ended were kept in \"" +
           folder + "\"; the newest is \"" + copies.newest +
           "\".\n\nThey are DXF files, as Save writes them: open them in a CAD program, and move or delete "
           "them when you no longer need them.";
}
