// Access keys of the configuration window. The window, its page host, the page shown and the
// lower child shown navigate as one dialog, so on each page with each lower child no two
// usable controls share a key; the page buttons the row scrolls out of sight share none with
// them either, since scrolling brings them back beside the same page. Every page and lower
// child of the dialog catalogue that the world offers is visited.
#include "config_window_harness.h"

#include "platform/display/x11/tests/AccessKeySweep.h"
#include "tests/DialogCatalogue.h"

#include <set>

using namespace station::testing;

namespace {

// The templates of the dialogs shown inside `parent`.
void shown_templates(HWND parent, std::set<int>& ids)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(child)))
            ids.insert(static_cast<int>(dialog->m_nIDTemplate));
        shown_templates(child, ids);
    }
}

class ConfigWindowKeysTest : public ConfigWindowTest {
protected:
    // On every page the row offers (scrolled into sight in turn), with each lower child:
    // no shared key. Returns the templates shown.
    std::set<int> expect_no_shared_key()
    {
        std::set<int> visited;
        with_window([&](CHideDlg& dialog, CVxUI2008Dlg& window) {
            // The hosted network's button shows once the hidden dialog lets it (after a
            // switch to hosted-network client mode).
            dialog.m_bHideAPButton = FALSE;
            window.ShoworHideSTAButton();
            std::vector<CShadeButtonST*> const buttons = window.page_host()->PageButtons();
            auto visit = [&](CShadeButtonST* button) {
                button->SendMessage(BM_CLICK);
                settle();
                std::string const page = access_key_sweep::text_of(button->m_hWnd);
                for (int sub = 0; sub < CVxUI2008Dlg::SUB_COUNT; ++sub) {
                    window.ShowSubDialog(sub);
                    settle();
                    SCOPED_TRACE(page + ", lower child " + std::to_string(sub));
                    shown_templates(window.m_hWnd, visited);
                    auto keys = access_key_sweep::keys_in(window.m_hWnd);
                    for (CShadeButtonST* other : buttons)
                        if (other->m_hWnd && !visible(other))
                            if (char const key = access_key_sweep::key_of(access_key_sweep::text_of(other->m_hWnd)))
                                keys[key].push_back(other->m_hWnd);
                    for (std::string const& shared : access_key_sweep::shared(keys))
                        ADD_FAILURE() << shared;
                    EXPECT_TRUE(keys.count('p')) << "the profile page's button has its key";
                }
            };
            // The row shows some of its buttons at a time; its right arrow brings in the others.
            std::set<CShadeButtonST*> done;
            for (size_t scroll = 0; scroll <= buttons.size(); ++scroll) {
                for (CShadeButtonST* button : buttons)
                    if (visible(button) && enabled(button) && done.insert(button).second)
                        visit(button);
                window.SendMessage(WM_COMMAND, CVxUI2008Dlg::IDC_BTN_RIGHT);
                settle();
            }
        });
        return visited;
    }
};

// The templates of the catalogue's dialogs of the configuration window.
std::set<int> window_templates()
{
    std::set<int> ids;
    for (auto const& d : dialog_catalogue::dialogs()) {
        bool const in_window = d.opening == dialog_catalogue::Opening::PageButton
            || d.opening == dialog_catalogue::Opening::LowerChild || d.opening == dialog_catalogue::Opening::WithParent;
        if (d.program == dialog_catalogue::Program::Station && in_window)
            ids.insert(d.template_id);
    }
    return ids;
}

}

// An administrator's window on the newer system, the CCX page allowed, single sign-on offered:
// every page of the catalogue but WMM, which wants a link.
TEST_F(ConfigWindowKeysTest, NoTwoControlsShownAtOnceShareAnAccessKey)
{
    options("", { { "CCXForWin7", "1" } });
    std::string text = kOneAdapterWorld;
    text.replace(0, text.find("ap_mode"),
        "[world]\nos = 12\nadmin = 1\nzero_config = 0\nconfig_tool = 1\nhw_radio = 1\nsw_radio = 1\nsso = 1\n");
    world(text);
    std::set<int> const visited = expect_no_shared_key();
    for (int id : window_templates())
        if (id != 117) {
            EXPECT_TRUE(visited.count(id)) << "template " << id << " was not shown";
        }
}
