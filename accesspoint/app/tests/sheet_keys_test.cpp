// The property sheet from the keyboard, in the running program on the default world: on every
// page, Tab goes once round the sheet's buttons, its tabs and the page's controls and comes
// back, Shift+Tab the same way backwards, a radio group being one stop at its checked button.
// Keys go in through the platform's input queue, routed as a keyboard's are.
#include "HotvaneAppHarness.h"

#include "accesspoint/pages/VxPropSheet.h"
#include "platform/display/x11/tests/TabSweep.h"
#include "platform/user/InputDriver.h"

using hotvane::testing::HotvaneAppHarness;

namespace {

void press(char const* chord)
{
    namespace input = platform::user::input;
    bool const shift = std::string(chord) == "Shift+Tab";
    if (shift)
        input::press_key(VK_SHIFT);
    input::tap_key(VK_TAB);
    if (shift)
        input::release_key(VK_SHIFT);
    platform::testing::pump_until_idle();
}

}

TEST_F(HotvaneAppHarness, TabGoesRoundEverySheetPage)
{
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        ASSERT_TRUE(dialog.sheet_open());
        CVxPropSheet* const sheet = dialog.sheet();
        for (int page = 0; page < sheet->GetPageCount(); ++page) {
            SCOPED_TRACE(page);
            sheet->SetActivePage(page);
            settle();
            for (std::string const& failure : tab_sweep::run(sheet->m_hWnd, press))
                ADD_FAILURE() << failure;
        }

        // The configuration page's guard-interval group is entered on its checked button.
        sheet->SetActivePage(&sheet->m_pageConfig);
        settle();
        HWND const long_gi = ::GetDlgItem(sheet->m_pageConfig.m_hWnd, 6275);
        HWND const auto_gi = ::GetDlgItem(sheet->m_pageConfig.m_hWnd, 6276);
        if (::IsWindowVisible(auto_gi) && ::IsWindowEnabled(auto_gi)) {
            ::CheckRadioButton(sheet->m_pageConfig.m_hWnd, 6275, 6276, 6276);
            HWND const before = ::GetNextDlgTabItem(sheet->m_hWnd, long_gi, TRUE);
            ::SetFocus(before);
            press("Tab");
            EXPECT_EQ(::GetFocus(), auto_gi);
        }
    });
    run();
}
