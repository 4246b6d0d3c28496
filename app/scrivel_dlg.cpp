#include "app/scrivel_dlg.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/about_dlg.h"
#include "app/kept_drawings.h"
#include "app/minimised_icon.h"
#include "export/autosave_recovery.h"
#include "export/dxf_export.h"
#include "export/dxf_reader.h"
#include "export/emergency_copy.h"
#include "res/resource_ids.h"

namespace {

// Posted at start-up, so that the message about kept drawings shows over
// the main dialog once it is on the screen.
constexpr UINT kTellKeptDrawingsMessage = WM_APP + 1;

// The dialog's own timer, at which the recovery copy follows the drawing.
constexpr UINT_PTR kAutosaveTimerId = 1;
constexpr UINT kAutosaveIntervalMs = 100;

}  // namespace

CScrivelDlg::CScrivelDlg(CWnd* parent)
    : CDialog(kMainDialogTemplate, parent),
      icon(AfxGetApp()->LoadIcon(kScrivelIcon)),
      autosave(RecoveryCopyFolder(EmergencyCopyPlaces())) {}

BEGIN_MESSAGE_MAP(CScrivelDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_MESSAGE(kTellKeptDrawingsMessage, &CScrivelDlg::OnTellKeptDrawings)
    ON_BN_CLICKED(kLineButton, &CScrivelDlg::OnLine)
    ON_BN_CLICKED(kCircleButton, &CScrivelDlg::OnCircle)
    ON_BN_CLICKED(kRectangleButton, &CScrivelDlg::OnRectangle)
    ON_BN_CLICKED(kLineLoopButton, &CScrivelDlg::OnLineLoop)
    ON_BN_CLICKED(kLineStripButton, &CScrivelDlg::OnLineStrip)
    ON_BN_CLICKED(kRedButton, &CScrivelDlg::OnRed)
    ON_BN_CLICKED(kGreenButton, &CScrivelDlg::OnGreen)
    ON_BN_CLICKED(kBlueButton, &CScrivelDlg::OnBlue)
    ON_BN_CLICKED(kOrangeButton, &CScrivelDlg::OnOrange)
    ON_BN_CLICKED(kWhiteButton, &CScrivelDlg::OnWhite)
    ON_BN_CLICKED(kYellowButton, &CScrivelDlg::OnYellow)
    ON_BN_CLICKED(kSaveButton, &CScrivelDlg::OnSave)
    ON_COMMAND(kUndoCommand, &CScrivelDlg::OnUndo)
    ON_COMMAND(kRedoCommand, &CScrivelDlg::OnRedo)
    ON_COMMAND(kDropLastVertexCommand, &CScrivelDlg::OnDropLastVertex)
END_MESSAGE_MAP()

BOOL CScrivelDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        CString aboutText;
        aboutText.LoadString(kAboutMenuString);
        if (!aboutText.IsEmpty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, kAboutCommand, aboutText);
        }
    }

    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    LoadAccelTable(kMainDialogKeys);

    // The view lies exactly over the hidden placeholder control.
    CRect drawingArea;
    GetDlgItem(kDrawingAreaPlaceholder)->GetWindowRect(&drawingArea);
    ScreenToClient(&drawingArea);
    if (!view.CreateView(drawingArea, this)) {
        // No usable OpenGL context: the dialog ends before its loop runs, so
        // nothing is ever drawn or saved with it.
        EndDialog(-1);
        return TRUE;
    }

    view.SetTimer(kRefreshTimerId, 1, nullptr);
    view.SelectColour(White);
    savedGeneration = view.store().generation;
    KeepRecoveryCopiesOfEndedPrograms();
    SetTimer(kAutosaveTimerId, kAutosaveIntervalMs, nullptr);
    PostMessage(kTellKeptDrawingsMessage);
    return TRUE;
}

void CScrivelDlg::OnSysCommand(UINT command, LPARAM lParam) {
    // The low four bits of a system command are the platform's own.
    if ((command & 0xFFF0) == kAboutCommand) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(command, lParam);
    }
}

void CScrivelDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    CRect client;
    GetClientRect(&client);
    const int x = CentredIconOffset(client.Width(), GetSystemMetrics(SM_CXICON));
    const int y = CentredIconOffset(client.Height(), GetSystemMetrics(SM_CYICON));
    DrawIcon(dc.m_hDC, x, y, icon);
}

HCURSOR CScrivelDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(icon); }

void CScrivelDlg::OnSize(UINT type, int cx, int cy) { CDialog::OnSize(type, cx, cy); }

// Hands the recovery copy's writer what changed; it never waits for the disk.
void CScrivelDlg::OnTimer(UINT_PTR id) {
    if (id == kAutosaveTimerId) autosave.Follow(view.store(), savedGeneration);
    CDialog::OnTimer(id);
}

// Before the start tells about kept drawings: the recovery copies of
// programs that died become kept drawings, told about like the others.
void CScrivelDlg::KeepRecoveryCopiesOfEndedPrograms() {
    RecoveredDrawings recovered;
    for (const KeepingPlace& place : EmergencyCopyPlaces()) {
        RecoveredDrawings found = KeepOrphanedRecoveryCopies(place.folder);
        recovered.kept.insert(recovered.kept.end(), found.kept.begin(), found.kept.end());
        recovered.failures.insert(recovered.failures.end(), found.failures.begin(), found.failures.end());
    }
    for (const std::string& path : recovered.kept) {
        std::fprintf(stderr, "Scrivel: the recovery copy of a drawing whose program had ended was kept in \"%s\".\n",
                     path.c_str());
    }
    for (const std::string& failure : recovered.failures) {
        std::fprintf(stderr, "Scrivel: the recovery copy of a drawing whose program had ended could not be kept "
                             "(it stays for the next start): %s\n", failure.c_str());
    }
    std::fflush(stderr);
}

void CScrivelDlg::OnSave() {
    // A name typed without an extension gets ".dxf", as CAD programs list
    // only such files; an extension typed is kept.
    CFileDialog fileDialog(FALSE, "dxf", nullptr, OFN_OVERWRITEPROMPT,
                           "DXF Files (*.dxf)|*.dxf||", nullptr, 0);
    if (fileDialog.DoModal() != IDOK) return;

    const CString path = fileDialog.GetPathName();
    const ExportResult result = ExportDxf(path.GetString(), view.store());
    if (result.ok) {
        savedGeneration = view.store().generation;
        autosave.Follow(view.store(), savedGeneration);
    } else {
        const std::string message = "The drawing was not saved.\n\n" + result.error +
                                    "\n\nNothing has been lost: choose another file or folder "
                                    "and save again.";
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONERROR);
    }
}

bool CScrivelDlg::HasUnsavedShapes() const {
    const CommitGeneration& now = view.store().generation;
    return now.commits > 0 && !(now == savedGeneration);
}

// Never holds the session's end up: the drawing is kept when it ends.
BOOL CScrivelDlg::OnQueryEndSession() { return TRUE; }

// The program ends without the person choosing it (the session ends; on
// Linux also a signal or the display's loss, which the platform delivers the
// same way): an unsaved drawing is kept as a file of its own, in the first
// place that takes it, and the path goes to stderr. The next start says
// where, or, when no place took it, why it could not be kept.
void CScrivelDlg::OnEndSession(BOOL ending) {
    if (!ending) return;
    if (HasUnsavedShapes()) {
        const std::vector<KeepingPlace> places = EmergencyCopyPlaces();
        const std::tm now = LocalTimeNow();
        const EmergencyCopyResult result = KeepEmergencyCopyInTheFirstPlaceThatTakesIt(view.store(), places, now);
        const std::string record = result.ok ? "" : RecordUnkeptDrawing(places, now, result.error);
        std::fputs(KeptDrawingReport(result, record).c_str(), stderr);
        std::fflush(stderr);
        // Without the kept copy, the recovery copy stays for the next start.
        if (!result.ok) return;
        savedGeneration = view.store().generation;
    }
    autosave.Discard();
}

LRESULT CScrivelDlg::OnTellKeptDrawings(WPARAM, LPARAM) {
    const KeptDrawingsNews news = TakeKeptDrawingsNews(EmergencyCopyPlaces());
    if (news.message.empty()) return 0;
    // On stderr too, where a session's log keeps it.
    std::fprintf(stderr, "Scrivel: %s\n", news.message.c_str());
    std::fflush(stderr);
    if (news.newest.empty()) {
        AfxMessageBox(news.message.c_str(), MB_OK | MB_ICONINFORMATION);
    } else if (AfxMessageBox(news.message.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        ContinueKeptDrawing(news.newest);
    }
    return 0;
}

// The kept drawing is read whole before anything is shown; a file that is not
// exactly what Scrivel writes leaves the empty drawing as it is, and why goes
// to a message box and to stderr. The drawing
// continued counts as unsaved: savedGeneration is still the empty one's.
void CScrivelDlg::ContinueKeptDrawing(const std::string& path) {
    DxfReadResult read = ReadDxfFile(path);
    if (!read.ok) {
        const std::string message = KeptDrawingRefusedMessage(read.error);
        std::fputs(("Scrivel: " + message + "\n").c_str(), stderr);
        std::fflush(stderr);
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    view.ContinueDrawing(std::move(read.store));
}
