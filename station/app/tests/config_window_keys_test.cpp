// The configuration window from the keyboard: Tab goes round the page buttons, the page shown,
// the lower child shown and the expand button as one dialog, on every page; a lower child
// shown from a page takes the focus and gives it back when link status returns. Keys go in
// through the platform's input queue, routed as a keyboard's are.
#include "PageRunHarness.h"
#include "Wlansim.h"

#include "platform/display/x11/tests/TabSweep.h"
#include "platform/user/InputDriver.h"
#include "station/profiles/PageProfileDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"
#include "station/profiles/PageSystemConfigDlg.h"
#include "station/profiles/ProfileEditorDlg.h"

#include <algorithm>

using namespace station::testing;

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

void tap(int key)
{
    platform::user::input::tap_key(key);
    platform::testing::pump_until_idle();
}

// Tab until `target` has the focus, at most once round the window's stops.
bool tab_to(HWND window, HWND target)
{
    size_t const bound = tab_sweep::expected_stops(window).size() + 1;
    for (size_t i = 0; i < bound && ::GetFocus() != target; ++i)
        press("Tab");
    return ::GetFocus() == target;
}

bool inside(CWnd* parent, HWND hwnd) { return parent && parent->m_hWnd && ::IsChild(parent->m_hWnd, hwnd); }

}

TEST_F(ConfigWindowTest, TabGoesRoundButtonsPageLowerChildAndExpandButtonOnEveryPage)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        window.ShowSubDialog(CVxUI2008Dlg::SUB_HIDDEN_SSID);
        settle();
        CWnd* const lower = window.lower_child(CVxUI2008Dlg::SUB_HIDDEN_SSID);
        for (CShadeButtonST* button : window.page_host()->PageButtons()) {
            if (!visible(button) || !enabled(button))
                continue;
            button->SendMessage(BM_CLICK);
            settle();
            char text[64] {};
            button->GetWindowText(text, sizeof text);
            SCOPED_TRACE(text);
            std::vector<HWND> const stops = tab_sweep::expected_stops(window.m_hWnd);
            auto has = [&](auto in) { return std::any_of(stops.begin(), stops.end(), in); };
            EXPECT_TRUE(has([&](HWND h) { return h == button->m_hWnd; })) << "the page buttons";
            EXPECT_TRUE(has([&](HWND h) { return inside(lower, h); })) << "the lower child";
            EXPECT_TRUE(has([&](HWND h) { return ::GetDlgCtrlID(h) == CVxUI2008Dlg::IDC_EXPAND; })) << "the expand button";
            for (std::string const& failure : tab_sweep::run(window.m_hWnd, press))
                ADD_FAILURE() << failure;
        }
    });
}

TEST_F(ConfigWindowTest, LowerChildTakesTheFocusAndLinkStatusGivesItBack)
{
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        CWnd* const expand = window.GetDlgItem(CVxUI2008Dlg::IDC_EXPAND);
        ASSERT_NE(expand, nullptr);
        expand->SetFocus();
        window.ShowSubDialog(CVxUI2008Dlg::SUB_ADD_BLOCK_ACK);
        settle();
        CWnd* const editor = window.lower_child(CVxUI2008Dlg::SUB_ADD_BLOCK_ACK);
        EXPECT_TRUE(inside(editor, ::GetFocus())) << "on the shown child's first tab stop";
        EXPECT_EQ(::GetFocus(), tab_sweep::expected_stops(editor->m_hWnd).front());

        window.ShowSubDialog(CVxUI2008Dlg::SUB_LINK_STATUS);
        settle();
        EXPECT_EQ(::GetFocus(), expand->m_hWnd) << "back where it was";

        // Where it was is gone: the page shown takes it.
        window.ShowSubDialog(CVxUI2008Dlg::SUB_ADD_BLOCK_ACK);
        settle();
        expand->EnableWindow(FALSE);
        window.ShowSubDialog(CVxUI2008Dlg::SUB_LINK_STATUS);
        settle();
        EXPECT_TRUE(inside(window.site_survey_page(), ::GetFocus()) || ::GetFocus() == window.site_survey_page()->m_hWnd);
        expand->EnableWindow(TRUE);
    });
}

using station::testing::PageRunTest;

// The lower area by keys alone: Space on the profile page's Add opens the editor with the focus
// on its first tab stop; Tab reaches the name and SSID fields and OK; Return stores the
// profile, and the focus is back on Add.
TEST_F(PageRunTest, ProfileAddedByKeysAloneGivesTheFocusBackToAdd)
{
    world(station::testing::shipped_world("default.ini"));
    with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
        click(window.kind_button(BTN_PROFILE));
        CPageProfileDlg& page = *window.m_pPageProfileDlg;
        HWND const add = page.GetDlgItem(CPageProfileDlg::IDC_ADD)->m_hWnd;
        ::SetFocus(add);
        tap(VK_SPACE);
        settle();
        CProfileEditorDlg* const editor = window.m_pProfileEditorDlg;
        ASSERT_TRUE(visible(editor));
        ASSERT_TRUE(inside(editor, ::GetFocus()));
        EXPECT_EQ(::GetFocus(), tab_sweep::expected_stops(editor->m_hWnd).front());
        // Where the user begins: the first tab's button, at the editor's top left, not OK.
        EXPECT_EQ(::GetFocus(), editor->tab_button(TAB_BUTTON_SYSCONFIG)->m_hWnd);

        CPageSystemConfigDlg& sys = *editor->m_pPageSystemConfigDlg;
        ASSERT_TRUE(tab_to(window.m_hWnd, sys.GetDlgItem(CPageSystemConfigDlg::IDC_NAME)->m_hWnd));
        ASSERT_TRUE(platform::user::input::type_text("Attic Den"));
        settle();
        press("Tab");
        press("Tab");
        HWND const ssid = sys.GetDlgItem(CPageSystemConfigDlg::IDC_SSID)->m_hWnd;
        ASSERT_TRUE(::GetFocus() == ssid || ::IsChild(ssid, ::GetFocus()));
        ASSERT_TRUE(platform::user::input::type_text("Attic"));
        settle();
        ASSERT_TRUE(tab_to(window.m_hWnd, editor->GetDlgItem(CProfileEditorDlg::IDC_OK)->m_hWnd));
        tap(VK_RETURN);
        settle();

        EXPECT_FALSE(visible(editor));
        EXPECT_NE(station::testing::wlansim("profiles").find("\tAttic Den\tAttic\t"), std::string::npos)
            << station::testing::wlansim("profiles");
        EXPECT_EQ(::GetFocus(), add);
    });
}
