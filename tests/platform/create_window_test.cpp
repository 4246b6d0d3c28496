// CreateEx: WM_CREATE and then the first WM_SIZE, with the client size,
// before it returns; -1 from OnCreate, an unknown class or a missing parent
// make it fail. Destruction sends WM_DESTROY, the parent first.

#include "tests/platform/display_test.h"

namespace {

// Records the messages a window receives, in order of arrival, so that the tests can compare whole
// sequences.
class CreationWindow : public CWnd {
public:
    std::vector<std::string> log;
    // Returned by OnCreate once the base class has succeeded; -1 makes CreateEx fail.
    int createResult = 0;
    // A shallow copy: its name and parameter pointers still refer to memory this window does not
    // own.
    CREATESTRUCT seen{};
protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct)
    {
        seen = *createStruct;
        log.push_back("create");
        // The entry is logged before this call, so a refused creation still shows "create". A
        // failure of the base class takes precedence over createResult.
        if (CWnd::OnCreate(createStruct) == -1) return -1;
        return createResult;
    }
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        CWnd::OnSize(type, cx, cy);
        log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    // No table takes WM_DESTROY in the program: it is seen here, on its way
    // to the table.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Logged before the message is passed on, while the window still has its handle.
        if (message == WM_DESTROY) log.push_back("destroy");
        return CWnd::WindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CreationWindow, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

using CreateWindowTest = DisplayTest;

// The log is compared as a whole, so a second WM_SIZE during creation would fail the test as
// surely as a missing one.
TEST_F(CreateWindowTest, CreateExDeliversCreateThenSizeBeforeItReturns)
{
    CreationWindow window;
    // Only the address matters: it must come back unchanged as lpCreateParams.
    int marker = 5;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(CS_OWNDC), "title", WS_VISIBLE, CRect(20, 30, 220, 130),
                                nullptr, 9, &marker));
    // The rectangle's edges give the size: 220 - 20 = 200 wide and 130 - 30 = 100 high. The
    // leading 0 is the type SIZE_RESTORED.
    const std::vector<std::string> expected = {"create", "size 0 200x100"};
    EXPECT_EQ(window.log, expected);
    EXPECT_EQ(window.seen.lpCreateParams, &marker);
    EXPECT_EQ(window.seen.cx, 200);
    EXPECT_EQ(window.seen.cy, 100);
    EXPECT_STREQ(window.seen.lpszName, "title");
    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200);
    EXPECT_EQ(client.Height(), 100);
    EXPECT_TRUE(platform_test::DestroyWindow(window.m_hWnd));
    EXPECT_EQ(window.log.back(), "destroy");
    EXPECT_EQ(window.m_hWnd, nullptr);
}

TEST_F(CreateWindowTest, ChildWindowLiesAtItsRectangleInTheParentsClientArea)
{
    CreationWindow parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
    CreationWindow child;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "child", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 70),
                               &parent, 0));
    CRect rect;
    child.GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, so the parent's own position at (100, 100) has
    // to be taken out before comparing with the rectangle given to CreateEx.
    parent.ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 110);
    EXPECT_EQ(rect.bottom, 70);
    EXPECT_EQ(platform_test::Parent(child.m_hWnd), parent.m_hWnd);

    // Destroying the parent destroys the child, the parent hearing of it first.
    platform_test::DestroyWindow(parent.m_hWnd);
    // Nothing destroys the child directly, yet its object must lose its handle too, or it would
    // keep pointing at a window that is gone.
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(child.log.back(), "destroy");
}

TEST_F(CreateWindowTest, CreateExFailsWhenOnCreateReturnsMinusOne)
{
    CreationWindow window;
    window.createResult = -1;
    EXPECT_FALSE(window.CreateEx(0, AfxRegisterWndClass(0), "", 0, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(window.m_hWnd, nullptr);
    // The refusal comes before any WM_SIZE, so no size is logged, but the window already existed
    // and is still sent WM_DESTROY.
    EXPECT_EQ(window.log, (std::vector<std::string>{"create", "destroy"}));
}

TEST_F(CreateWindowTest, CreateExSaysWhyItFails)
{
    CreationWindow window;
    // Both failures write into one capture, which is read once after the second call.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(window.CreateEx(0, "NoSuchClass", "", 0, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_FALSE(window.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 0));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Windows: CreateEx: no window class named \"NoSuchClass\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("Windows: CreateEx: a child window needs a parent"), std::string::npos) << errors;
    // Both calls are turned down before a window exists, so not even WM_CREATE arrives.
    EXPECT_TRUE(window.log.empty());
}

TEST_F(CreateWindowTest, SameClassValuesGiveTheSameClassName)
{
    const HBRUSH black = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Compared as text, since equal names need not share an address.
    EXPECT_STREQ(AfxRegisterWndClass(CS_OWNDC, nullptr, black), AfxRegisterWndClass(CS_OWNDC, nullptr, black));
    // Leaving out the brush must change the name. Both results are read in one expression, so the
    // second call must not overwrite the first one's text.
    EXPECT_STRNE(AfxRegisterWndClass(CS_OWNDC, nullptr, black), AfxRegisterWndClass(CS_OWNDC));
}

}  // namespace
