// Message tables: a class's table sits on its base's, what no table takes
// gets default processing, a handler sees default processing before or after
// its own work as it chooses, and commands go on to the application.

#include "tests/platform/display_test.h"

namespace {

// Records what default processing saw, so its place in the order shows.
class RecordingWindow : public CWnd {
public:
    // Handlers in derived classes and default processing write to this one log, so the order of
    // its entries is the order in which they ran. Creating a window sends messages too, so the
    // tests clear it after Create.
    std::vector<std::string> log;
    BOOL Create()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "recording", WS_VISIBLE, CRect(10, 10, 110, 60), nullptr, 0);
    }
    // Default processing started by a handler, by Default() or by a message no table takes all
    // comes through this override. It notes the message number, wParam and lParam in decimal and
    // then passes them on unchanged.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        log.push_back("default " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                      std::to_string(lParam));
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
};

class BaseWindow : public RecordingWindow {
protected:
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        CWnd::OnSize(type, cx, cy);  // default first
        log.push_back("base size");
    }
    afx_msg void OnTimer(UINT_PTR id)
    {
        log.push_back("base timer " + std::to_string(id));
        CWnd::OnTimer(id);  // default afterwards
    }
    DECLARE_MESSAGE_MAP()
};

// The second argument names the class whose table is searched next when this one has no entry.
BEGIN_MESSAGE_MAP(BaseWindow, RecordingWindow)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

// Takes WM_TIMER itself; WM_SIZE still reaches the base's handler.
class DerivedWindow : public BaseWindow {
protected:
    // It does not call CWnd::OnTimer, so a timer message handled here leaves no default entry in
    // the log.
    afx_msg void OnTimer(UINT_PTR id) { log.push_back("derived timer " + std::to_string(id)); }
    afx_msg void OnPaint()
    {
        log.push_back("derived paint");
        // A message sent from a handler does not change what Default() sees.
        SendMessage(WM_SYSCOMMAND, 0x1234, 0);
        // Default() takes no arguments, so it depends on the layer remembering the message in
        // hand. The nested SendMessage must therefore put the paint message back when it returns,
        // or the system command would be processed twice.
        Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWindow, BaseWindow)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

using MessageMapTest = DisplayTest;

TEST_F(MessageMapTest, DefaultProcessingRunsBeforeOrAfterTheHandlerAsItChooses)
{
    BaseWindow window;
    ASSERT_TRUE(window.Create());
    window.log.clear();
    window.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40));
    window.SendMessage(WM_TIMER, 7, 0);
    // The size entry has the default line first and the timer entry has it last, matching where
    // each handler calls its CWnd version. 5 is WM_SIZE and 275 is WM_TIMER.
    const std::vector<std::string> expected = {
        "default 5 0 2621470", "base size",  // MAKELPARAM(30, 40) = 40 << 16 | 30
        "base timer 7", "default 275 7 0"};
    EXPECT_EQ(window.log, expected);
}

TEST_F(MessageMapTest, DerivedTableSitsOnTheBaseTable)
{
    DerivedWindow window;
    ASSERT_TRUE(window.Create());
    window.log.clear();
    window.SendMessage(WM_TIMER, 3, 0);  // the derived entry hides the base's
    window.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 2));  // the base's entry
    // 131073 is 2 << 16 | 1. There is no default entry for the timer because the derived handler
    // does not ask for one.
    const std::vector<std::string> expected = {"derived timer 3", "default 5 0 131073", "base size"};
    EXPECT_EQ(window.log, expected);
}

TEST_F(MessageMapTest, MessagesNoTableTakesGetDefaultProcessing)
{
    DerivedWindow window;
    ASSERT_TRUE(window.Create());
    window.log.clear();
    window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4, 5));
    window.SendMessage(WM_QUERYDRAGICON);
    // 512 is WM_MOUSEMOVE, with MK_LBUTTON as 1 and 5 << 16 | 4 = 327684. 55 is WM_QUERYDRAGICON,
    // sent with both parameters left at zero.
    const std::vector<std::string> expected = {"default 512 1 327684", "default 55 0 0"};
    EXPECT_EQ(window.log, expected);
}

TEST_F(MessageMapTest, DefaultSeesTheMessageBeingHandledEvenAfterSendingAnother)
{
    DerivedWindow window;
    ASSERT_TRUE(window.Create());
    window.log.clear();
    window.SendMessage(WM_PAINT, 0, 0);
    // The nested WM_SYSCOMMAND (274, with 0x1234 = 4660) is finished before Default() runs.
    // Default() then still sees WM_PAINT, which is 15.
    const std::vector<std::string> expected = {"derived paint", "default 274 4660 0", "default 15 0 0"};
    EXPECT_EQ(window.log, expected);
}

// Commands: the window's table, then the application's.
class CommandApp : public CWinApp {
public:
    int helps = 0;
    int others = 0;
    afx_msg void OnHelp() { ++helps; }
    afx_msg void OnOther() { ++others; }
    DECLARE_MESSAGE_MAP()
};

// Command 42 is in this table and in CommandWindow's, so a test can tell which of the two is asked
// first.
BEGIN_MESSAGE_MAP(CommandApp, CWinApp)
    ON_COMMAND(ID_HELP, &CommandApp::OnHelp)
    ON_COMMAND(42, &CommandApp::OnOther)
END_MESSAGE_MAP()

class CommandWindow : public RecordingWindow {
public:
    int clicks = 0;
protected:
    afx_msg void OnButton() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandWindow, RecordingWindow)
    ON_BN_CLICKED(42, &CommandWindow::OnButton)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, CommandsTheWindowDoesNotTakeGoToTheApplication)
{
    // Nothing hands the application to the window: the layer finds it by itself, so the object
    // must exist before the commands are sent.
    CommandApp app;
    CommandWindow window;
    ASSERT_TRUE(window.Create());
    window.log.clear();

    window.SendMessage(WM_COMMAND, MAKEWPARAM(42, BN_CLICKED), 0);
    EXPECT_EQ(window.clicks, 1);
    // The window's handler ends the search, so the application's entry for the same command is not
    // called as well.
    EXPECT_EQ(app.others, 0);

    window.SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
    EXPECT_EQ(app.helps, 1);  // the virtual handler, through the base's member

    window.SendMessage(WM_COMMAND, MAKEWPARAM(77, 0), 0);  // nobody's: default processing
    // 273 is WM_COMMAND. That this is the only entry also shows that the two commands sent before
    // it, once handled, did not go on to default processing.
    EXPECT_EQ(window.log, std::vector<std::string>{"default 273 77 0"});
}

// Posted messages of the program's own, and the session's end.
class PostingWindow : public RecordingWindow {
public:
    // Numbers from WM_APP up are left to programs, so these two cannot clash with a system
    // message.
    static constexpr UINT kFirst = WM_APP + 1;
    static constexpr UINT kSecond = WM_APP + 2;
    BOOL queryAnswer = TRUE;
    // Kept apart from log, where default processing also writes whatever other messages the
    // running loop brings.
    std::vector<std::string> posted;  // what the posted messages' handlers saw

protected:
    afx_msg LRESULT OnFirst(WPARAM w, LPARAM l)
    {
        posted.push_back("first " + std::to_string(w) + " " + std::to_string(l));
        return 0;
    }
    afx_msg LRESULT OnSecond(WPARAM, LPARAM)
    {
        posted.push_back("second");
        return 0;
    }
    afx_msg BOOL OnQueryEndSession()
    {
        log.push_back("query end");
        // The answer goes back to the sender as SendMessage's result, without default processing,
        // which would let the session end.
        return queryAnswer;
    }
    afx_msg void OnEndSession(BOOL ending)
    {
        log.push_back("end session " + std::to_string(ending));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PostingWindow, RecordingWindow)
    ON_MESSAGE(PostingWindow::kFirst, &PostingWindow::OnFirst)
    ON_MESSAGE(PostingWindow::kSecond, &PostingWindow::OnSecond)
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, PostedMessagesArriveFromTheLoopInTheOrderPosted)
{
    PostingWindow window;
    ASSERT_TRUE(window.Create());
    // The second message is posted first on purpose, so the expected order can only come from the
    // queue and not from the message numbers or the order of the table.
    ASSERT_TRUE(window.PostMessage(PostingWindow::kSecond));
    ASSERT_TRUE(window.PostMessage(PostingWindow::kFirst, 3, 4));
    EXPECT_EQ(window.posted, std::vector<std::string>{}) << "a posted message waits for the loop";
    ASSERT_TRUE(platform_test::PumpUntil([&] { return window.posted.size() >= 2; }, 10.0)) << window.posted.size();
    EXPECT_EQ(window.posted, (std::vector<std::string>{"second", "first 3 4"}));

    // Create was not called on this object, so there is no window to post to and the call must
    // fail.
    CWnd noWindow;
    EXPECT_FALSE(noWindow.PostMessage(PostingWindow::kFirst));
}

TEST_F(MessageMapTest, TheSessionsEndReachesItsHandlersAndDefaultProcessingLetsItEnd)
{
    PostingWindow window;
    ASSERT_TRUE(window.Create());
    window.log.clear();
    window.queryAnswer = FALSE;
    EXPECT_EQ(window.SendMessage(WM_QUERYENDSESSION), FALSE);
    // FALSE in wParam says that the session is not ending after all, as follows a refused query.
    // The handler gets it as its argument, hence "end session 0".
    window.SendMessage(WM_ENDSESSION, FALSE);
    EXPECT_EQ(window.log, (std::vector<std::string>{"query end", "end session 0"}));

    // A window whose table does not take it lets the session end.
    RecordingWindow plain;
    ASSERT_TRUE(plain.Create());
    EXPECT_EQ(plain.SendMessage(WM_QUERYENDSESSION), TRUE);
}

// A plain TEST, since packing and unpacking numbers needs no display.
TEST(SignedPositions, CoordinatesTravelAsSigned16BitValues)
{
    // Each coordinate keeps its low 16 bits: -5 becomes 0xFFFB and -32768 becomes 0x8000.
    // GET_X_LPARAM and GET_Y_LPARAM restore the sign, while LOWORD and HIWORD give the same bits
    // unsigned, so -5 would read as 65531.
    const LPARAM packed = MAKELPARAM(-5, -32768);
    EXPECT_EQ(GET_X_LPARAM(packed), -5);
    EXPECT_EQ(GET_Y_LPARAM(packed), -32768);
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(32767, 0)), 32767);
    EXPECT_EQ(LOWORD(packed), 0xFFFB);
    EXPECT_EQ(HIWORD(packed), 0x8000);
}

}  // namespace
