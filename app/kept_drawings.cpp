#include "app/kept_drawings.h"

std::string KeptDrawingReport(const EmergencyCopyResult& result, const std::string& record) {
    if (result.ok) {
        std::string report = "Scrivel: the drawing had not been saved; it was kept in \"" + result.path + "\"";
        if (!result.error.empty()) report += " (" + result.error + ")";
        return report + ".\n";
    }
    std::string report = "Scrivel: the drawing had not been saved and could not be kept: " + result.error;
    if (!record.empty()) return report + "\nScrivel: the next start will say so; the note is \"" + record + "\".\n";
    return report + "\nScrivel: no folder could take even a note of this, so the next start cannot tell.\n";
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

std::string UnkeptDrawingMessage(const std::string& why) {
    return "A drawing that was open when Scrivel was last ended could not be kept: " + why;
}

std::string TakeKeptDrawingsNews(const std::vector<KeepingPlace>& places) {
    std::vector<std::string> parts;
    for (const KeepingPlace& place : places) {
        std::string kept = KeptDrawingsMessage(TakeUntoldEmergencyCopies(place.folder), place.folder);
        if (!kept.empty() && place.temporary) {
            kept += "\n\nThe usual folder could not take it, so it is in the temporary folder, which the system "
                    "may empty when the computer restarts: move it somewhere safe soon.";
        }
        if (!kept.empty()) parts.push_back(kept);
        for (const std::string& why : TakeRecordsOfUnkeptDrawings(place.folder)) {
            parts.push_back(UnkeptDrawingMessage(why));
        }
    }
    std::string news;
    for (const std::string& part : parts) news += (news.empty() ? "" : "\n\n") + part;
    return news;
}
