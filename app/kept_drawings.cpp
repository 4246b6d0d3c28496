/*
 * Words the messages about kept drawings and gathers them into one text for the next start. Each
 * place is asked in turn for its untold copies and its records of failures, and each finding
 * becomes a paragraph. The newest copy is tracked across all places, so that the closing question
 * and the returned path mean the same file.
 */
#include "app/kept_drawings.h"

std::string KeptDrawingReport(const EmergencyCopyResult& result, const std::string& record) {
    if (result.ok) {
        std::string report = "Scrivel: the drawing had not been saved; it was kept in \"" + result.path + "\"";
        // A copy can succeed and still carry an error text, which is then added in brackets as a
        // remark.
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
        return "A drawing that was open when Scrivel was last ended was kept in \"" + copies.newest + "\".";
    }
    return std::to_string(copies.count) + " drawings that were open when Scrivel was ended were kept in \"" +
           folder + "\"; the newest is \"" + copies.newest + "\".";
}

std::string UnkeptDrawingMessage(const std::string& why) {
    return "A drawing that was open when Scrivel was last ended could not be kept: " + why;
}

namespace {

std::string FileNameOf(const std::string& path) {
    // Either kind of slash ends the folder part; a path with neither is already a file name.
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Copies are named by the local time they were written, so of two names the
// later one in order is the newer copy.
bool IsNewerCopy(const std::string& path, const std::string& than) {
    // Whole paths would compare by folder first: "/z/1.dxf" would beat "/a/2.dxf", though 2 is the
    // later name. An empty `than` means no copy has been found yet, so any copy wins.
    return than.empty() || FileNameOf(path) > FileNameOf(than);
}

}  // namespace

KeptDrawingsNews TakeKeptDrawingsNews(const std::vector<KeepingPlace>& places) {
    KeptDrawingsNews news;
    int copies = 0;
    std::vector<std::string> parts;
    for (const KeepingPlace& place : places) {
        const UntoldCopies untold = TakeUntoldEmergencyCopies(place.folder);
        std::string kept = KeptDrawingsMessage(untold, place.folder);
        // The warning belongs to this place's paragraph, so copies in a lasting folder are not
        // said to be at risk.
        if (!kept.empty() && place.temporary) {
            kept += "\n\nThe usual folder could not take it, so it is in the temporary folder, which the system "
                    "may empty when the computer restarts: move it somewhere safe soon.";
        }
        if (!kept.empty()) parts.push_back(kept);
        copies += untold.count;
        // With equal file names the copy from the earlier place stays, as the comparison is
        // strict.
        if (untold.count > 0 && IsNewerCopy(untold.newest, news.newest)) news.newest = untold.newest;
        for (const std::string& why : TakeRecordsOfUnkeptDrawings(place.folder)) {
            parts.push_back(UnkeptDrawingMessage(why));
        }
    }
    // Records of failures alone bring no question, since there is no file to continue. The total
    // counts all places: one copy in each of two places makes 2, so the question must name the
    // newest, as each paragraph spoke of its own.
    if (copies > 0) {
        parts.push_back(std::string(copies == 1 ? "Do you want to continue it?"
                                                : "Do you want to continue the newest, \"" + news.newest + "\"?") +
                        " Yes shows it here as it was, not saved yet. The kept files stay where they are either "
                        "way: they are DXF files, as Save writes them; move or delete them when you no longer "
                        "need them.");
    }
    // A blank line goes before each part except the first; with no parts the message stays empty,
    // which tells the caller there is no news.
    for (const std::string& part : parts) news.message += (news.message.empty() ? "" : "\n\n") + part;
    return news;
}

std::string KeptDrawingRefusedMessage(const std::string& error) {
    return "The kept drawing could not be continued, as it is not a drawing as Scrivel writes it:\n\n" + error +
           "\n\nNothing of it was loaded, and the file was left as it is. Scrivel starts with an empty drawing.";
}
