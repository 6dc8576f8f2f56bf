// Where dialogs open: a modal dialog, or one without an owner, is centred over its owner (the
// work area when it has none or the owner is hidden) unless its initialisation placed it; a
// modeless owned dialog opens at its template's place, relative to its owner.
#include "FrameworkFixture.h"

namespace {

class PlacedDialog : public CDialog {
public:
    explicit PlacedDialog(CWnd* owner)
        : CDialog(100, owner)
    {
    }
    // Where OnInitDialog moves the dialog to, when set.
    POINT move_to { -1, -1 };

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (move_to.x >= 0)
            SetWindowPos(nullptr, move_to.x, move_to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
};

class DialogPlacementTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc {};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "PlacementOwner";
            registered = RegisterClass(&wc) != 0;
        }
        owner_hwnd = CreateWindowEx(0, "PlacementOwner", "owner", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 60, 500,
            300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_hwnd, nullptr);
        owner = CWnd::FromHandle(owner_hwnd);
    }

    // The dialog's rectangle as its modal loop starts.
    RECT modal_rect(PlacedDialog& dialog)
    {
        RECT seen {};
        platform::user::set_modal_hook([&](HWND hwnd) {
            GetWindowRect(hwnd, &seen);
            PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        dialog.DoModal();
        platform::user::set_modal_hook(nullptr);
        return seen;
    }

    static POINT centre(RECT const& r) { return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

    HWND owner_hwnd {};
    CWnd* owner {};
};

}

TEST_F(DialogPlacementTest, ModalDialogsOpenCentredOverTheirOwner)
{
    PlacedDialog dialog(owner);
    RECT const shown = modal_rect(dialog);
    RECT over {};
    GetWindowRect(owner_hwnd, &over);
    EXPECT_NEAR(centre(shown).x, centre(over).x, 1);
    EXPECT_NEAR(centre(shown).y, centre(over).y, 1);
}

TEST_F(DialogPlacementTest, WithTheOwnerHiddenOrNoOwnerTheWorkAreaIsTheCentre)
{
    platform::user::set_work_area(RECT { 0, 0, 1024, 728 });
    ShowWindow(owner_hwnd, SW_HIDE);
    struct Case {
        char const* name;
        CWnd* owner;
    } const cases[] = { { "owner hidden", owner }, { "no owner", nullptr } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedDialog dialog(c.owner);
        RECT const shown = modal_rect(dialog);
        EXPECT_NEAR(centre(shown).x, 512, 1);
        EXPECT_NEAR(centre(shown).y, 364, 1);
    }
}

TEST_F(DialogPlacementTest, ADialogItsInitialisationPlacedStaysThere)
{
    PlacedDialog dialog(owner);
    dialog.move_to = POINT { 7, 9 };
    RECT const shown = modal_rect(dialog);
    EXPECT_EQ(shown.left, 7);
    EXPECT_EQ(shown.top, 9);
}

// A modeless dialog with an owner opens at its template's offset (0, 0) from the owner's
// client area; one without an owner is centred on the work area.
TEST_F(DialogPlacementTest, ModelessDialogsStayAtTheirTemplatePlaceUnlessUnowned)
{
    PlacedDialog owned(owner);
    ASSERT_TRUE(owned.Create(100, owner));
    RECT r {};
    GetWindowRect(owned.m_hWnd, &r);
    POINT origin { 0, 0 };
    ClientToScreen(owner_hwnd, &origin);
    EXPECT_EQ(r.left, origin.x);
    EXPECT_EQ(r.top, origin.y);

    platform::user::set_work_area(RECT { 0, 0, 1024, 728 });
    PlacedDialog unowned(nullptr);
    ASSERT_TRUE(unowned.Create(100, nullptr));
    GetWindowRect(unowned.m_hWnd, &r);
    EXPECT_NEAR(centre(r).x, 512, 1);
    EXPECT_NEAR(centre(r).y, 364, 1);
}
