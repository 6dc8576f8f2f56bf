// The property sheet from the keyboard, in the running program on the default world: on every
// page, Tab goes once round the sheet's buttons, its tabs and the page's controls and comes
// back, Shift+Tab the same way backwards, a radio group being one stop at its checked button.
// Keys go in through the platform's input queue, routed as a keyboard's are.
#include "HotvaneAppHarness.h"

#include "accesspoint/pages/ConfigPage.h"
#include "accesspoint/pages/VxPropSheet.h"
#include "platform/display/x11/tests/AccessKeySweep.h"
#include "platform/display/x11/tests/TabSweep.h"
#include "platform/user/InputDriver.h"
#include "tests/DialogCatalogue.h"

#include <set>


using namespace hotvane;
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
        // The group shows for an 802.11n wireless mode.
        CConfigPage& config = sheet->m_pageConfig;
        sheet->SetActivePage(&config);
        settle();
        HWND const band = ::GetDlgItem(config.m_hWnd, CConfigPage::IDC_BAND);
        HWND const long_gi = ::GetDlgItem(config.m_hWnd, CConfigPage::IDC_GI_LONG);
        HWND const auto_gi = ::GetDlgItem(config.m_hWnd, CConfigPage::IDC_GI_AUTO);
        for (int i = 0; !::IsWindowVisible(auto_gi) && i < ::SendMessage(band, CB_GETCOUNT, 0, 0); ++i) {
            ::SendMessage(band, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            ::SendMessage(config.m_hWnd, WM_COMMAND, MAKEWPARAM(CConfigPage::IDC_BAND, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(band));
            settle();
        }
        ASSERT_TRUE(::IsWindowVisible(auto_gi) && ::IsWindowEnabled(auto_gi));
        ::CheckRadioButton(config.m_hWnd, CConfigPage::IDC_GI_LONG, CConfigPage::IDC_GI_AUTO, CConfigPage::IDC_GI_AUTO);
        ::SetFocus(::GetNextDlgTabItem(sheet->m_hWnd, long_gi, TRUE));
        press("Tab");
        EXPECT_EQ(::GetFocus(), auto_gi) << "entered on its checked \"Auto\"";
        press("Tab");
        EXPECT_NE(::GetFocus(), long_gi) << "one Tab leaves the group";
        EXPECT_NE(::GetFocus(), auto_gi);
    });
    run();
}

// On every page of the sheet (each page of the dialog catalogue), no two visible controls (the
// sheet's buttons and tabs, the page's controls) share an access key.
TEST_F(HotvaneAppHarness, NoTwoControlsOfASheetPageShareAnAccessKey)
{
    std::set<int> shown;
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        ASSERT_TRUE(dialog.sheet_open());
        CVxPropSheet* const sheet = dialog.sheet();
        for (int page = 0; page < sheet->GetPageCount(); ++page) {
            sheet->SetActivePage(page);
            settle();
            CPropertyPage* const active = sheet->GetActivePage();
            ASSERT_NE(active, nullptr);
            shown.insert(static_cast<int>(active->m_nIDTemplate));
            SCOPED_TRACE(active->m_nIDTemplate);
            for (std::string const& shared : access_key_sweep::shared_keys(sheet->m_hWnd))
                ADD_FAILURE() << shared;
        }
        sheet->SetActivePage(&sheet->m_pageConfig);
        settle();
        EXPECT_TRUE(access_key_sweep::keys_in(sheet->m_hWnd).count('a')) << "the configuration page's Apply has its key";
    });
    run();
    for (auto const& d : dialog_catalogue::dialogs()) {
        if (d.program == dialog_catalogue::Program::AccessPoint && d.opening == dialog_catalogue::Opening::PageButton) {
            EXPECT_TRUE(shown.count(d.template_id)) << d.what << " was not shown";
        }
    }
}
