#include "app/kept_drawings.h"

std::string KeptDrawingReport(const EmergencyCopyResult& result) {
    if (result.ok) return "Scrivel: the drawing had not been saved; it was kept in \"" + result.path + "\".\n";
    return "Scrivel: the drawing had not been saved and could not be kept: " + result.error + "\n";
}

std::string KeptDrawingsQuestion(const UntoldCopies& copies, const std::string& folder) {
    if (copies.count <= 0) return {};
    if (copies.count == 1) {
        return "A drawing that was open when Scrivel was last ended was kept in \"" + copies.newest +
               "\".\n\nDo you want to continue it? Yes shows it here as it was, not saved yet. The file stays "
               "where it is either way: it is a DXF file, as Save writes it; move or delete it when you no "
               "longer need it.";
    }
    return std::to_string(copies.count) + " drawings that were open when Scrivel was ended were kept in \"" +
           folder + "\"; the newest is \"" + copies.newest +
           "\".\n\nDo you want to continue the newest? Yes shows it here as it was, not saved yet. The files "
           "stay where they are either way, the others too: they are DXF files, as Save writes them; move or "
           "delete them when you no longer need them.";
}

std::string KeptDrawingRefusedMessage(const std::string& error) {
    return "The kept drawing could not be continued, as it is not a drawing as Scrivel writes it:\n\n" + error +
           "\n\nNothing of it was loaded, and the file was left as it is. Scrivel starts with an empty drawing.";
}
