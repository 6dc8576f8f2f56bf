// The titles of the program's windows keep them apart: the hidden dialog, the sheet and the
// message boxes each have their own, so a second start finds the hidden dialog (not the sheet
// or a box) and the sheet comes forward, and closing the help windows closes the program's
// boxes and nothing else of it.
#include "HotvaneAppHarness.h"

#include "accesspoint/app/HotvaneIds.h"
#include "accesspoint/pages/AccessControlPage.h"
#include "platform/user/InputDriver.h"

#include <set>

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;

namespace {

using AC = CAccessControlPage;

constexpr char const* kSheetTitle = "Hotvane Configuration";
constexpr char const* kBoxCaption = "Hotvane";

}

TEST_F(HotvaneAppHarness, TitlesKeepTheProgramsWindowsApart)
{
    bool box_seen = false;
    bool box_ended = false;
    HWND box_handle = nullptr;
    std::unique_ptr<CHotvane2008App> second;
    std::vector<char*> argv { const_cast<char*>("Hotvane") };
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        ASSERT_TRUE(dialog.sheet_open());
        CVxPropSheet& sheet = *dialog.sheet();
        EXPECT_EQ(title_of(sheet.m_hWnd), kSheetTitle);
        EXPECT_EQ(std::set<std::string>({ HIDE_DLG_TITLE, kSheetTitle, kBoxCaption }).size(), 3u);

        // An address refused on the access control tab: its box is up over the sheet.
        on_dialog(kBoxCaption, [&](HWND box) {
            box_seen = true;
            HWND const hidden = dialog.m_hWnd;
            EXPECT_EQ(::FindWindow(nullptr, HIDE_DLG_TITLE), hidden) << "a second start finds the hidden dialog";
            EXPECT_EQ(::FindWindow(nullptr, kSheetTitle), sheet.m_hWnd);
            EXPECT_EQ(::FindWindow(nullptr, kBoxCaption), box);

            // A second start ends at once and brings the running sheet forward. (It stays
            // the framework's application object until the test ends, as a process would.)
            second = std::make_unique<CHotvane2008App>();
            second->set_command_line(int(argv.size()), argv.data());
            EXPECT_FALSE(second->InitInstance());
            second->ExitInstance();
            platform::testing::pump_until_idle();
            EXPECT_EQ(::GetForegroundWindow(), sheet.m_hWnd);

            // The help windows go: the box with them (it ends its loop), nothing else of the
            // program.
            dialog.CloseHelpWindows();
            platform::testing::pump_until_idle();
            box_ended = !::IsWindowVisible(box);
            EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));
            EXPECT_TRUE(::IsWindow(hidden));
            EXPECT_TRUE(dialog.sheet_open());
            if (!box_ended)
                ::PostMessage(box, WM_COMMAND, IDOK, 0);
            box_handle = box;
        });
        CAccessControlPage& acl = sheet.m_pageAccessControl;
        sheet.SetActivePage(&acl);
        ::SendMessage(::GetDlgItem(acl.m_hWnd, AC::IDC_POLICY), CB_SETCURSEL, 1, 0);
        ::SendMessage(acl.m_hWnd, WM_COMMAND, MAKEWPARAM(AC::IDC_POLICY, CBN_SELCHANGE),
            reinterpret_cast<LPARAM>(::GetDlgItem(acl.m_hWnd, AC::IDC_POLICY)));
        ::SetWindowText(::GetDlgItem(acl.m_hWnd, AC::IDC_ENTRY), "12");
        ::SendMessage(::GetDlgItem(acl.m_hWnd, AC::IDC_ADD), BM_CLICK, 0, 0);
        platform::testing::pump_until_idle();
        EXPECT_TRUE(box_ended) << "closing the help windows ends the box";
        EXPECT_FALSE(::IsWindow(box_handle));
        EXPECT_TRUE(dialog.sheet_open()) << "the sheet outlives its box";
    });
    run();
    second.reset();
    EXPECT_TRUE(box_seen);
}
