// Every text of the configuration window fits where it is drawn, in the faces a user's machine
// draws (the font substitution table) and in the pinned test font: the page buttons' labels and
// every owner-drawn button's caption in the room its drawing leaves beside its icon, the text of
// each button, check box, radio button, group box and static, every item of each drop-down
// list, the tab captions, every report list's column titles and cells with the widest values
// they show, and the progress bars' captions at their widest, on every page and lower-area
// dialog, on each system code that changes them. What may not fit is the one list in
// tests/FitAllowanceList.h, every text of which this window draws: in a user's faces each is
// cut by the figures the list gives.
#include "config_window_harness.h"

#include "LabelFitStation.h"

#include "platform/gdi/FontCache.h"
#include "station/core/UiStr.h"
#include "station/features/PageAdvanceDlg.h"
#include "station/survey/LinkStatusDlg.h"
#include "station/survey/LinkStatusTexts.h"

#include <vector>

using station::testing::ConfigWindowTest;
using station::testing::Machine;
using namespace platform::controls::testing;

namespace {

using station::testing::fit::caption_room;
using station::testing::fit::bar_misfits_under;
using station::testing::fit::check_bar_caption;

std::vector<Misfit> all_misfits_under(HWND parent)
{
    std::vector<Misfit> misfits = misfits_under(parent, {}, caption_room);
    for (HWND hwnd : children_of(parent))
        if (class_of(hwnd) == "SysListView32")
            for (Misfit const& m : list_misfits(hwnd))
                misfits.push_back(m);
    return misfits;
}

struct Setting {
    char const* name;
    int os;
    std::map<std::string, std::string> options;
};

class ConfigWindowLabelsTest : public ConfigWindowTest, public ::testing::WithParamInterface<Setting> {
protected:
    void expect_every_text_fits(std::string const& font_file)
    {
        platform::gdi::pin_font_file(font_file);
        Machine m;
        m.os = GetParam().os;
        machine(m);
        options("", GetParam().options);
        with_window([&](CHideDlg&, CVxUI2008Dlg& window) {
            ASSERT_GT(children_of(window.m_hWnd).size(), 100u);
            // The link status's 802.11n values at their widest ("short" guard interval).
            HWND const link = window.m_pLinkStatusDlg->m_hWnd;
            for (int id : { CLinkStatusDlg::IDC_BW, CLinkStatusDlg::IDC_GI, CLinkStatusDlg::IDC_MCS })
                ::SetDlgItemText(link, id, id == CLinkStatusDlg::IDC_GI ? "short" : "40");
            std::vector<Misfit> misfits = all_misfits_under(window.m_hWnd);
            for (Misfit const& m : crowded_statics_under(link))
                misfits.push_back(m);
            // The bars' captions at their widest ("Quality: 100%"), and the signal bars' other
            // captions: with Show dBm the weakest reading, and no reading.
            for (Misfit const& m : bar_misfits_under(window.m_hWnd))
                misfits.push_back(m);
            std::string const CUISTR::* const dbm[] = { &CUISTR::IDS_LINK_STRENGTH_DBM, &CUISTR::IDS_LINK_STRENGTH2_DBM,
                &CUISTR::IDS_LINK_STRENGTH3_DBM };
            std::string const CUISTR::* const none[] = { &CUISTR::IDS_LINK_STRENGTH_EMPTY_DBM,
                &CUISTR::IDS_LINK_STRENGTH2_EMPTY_DBM, &CUISTR::IDS_LINK_STRENGTH3_EMPTY_DBM, &CUISTR::IDS_STRENGTH1,
                &CUISTR::IDS_STRENGTH2, &CUISTR::IDS_STRENGTH3 };
            for (int antenna = 0; antenna < 3; ++antenna) {
                HWND const bar = ::GetDlgItem(link, CLinkStatusDlg::IDC_SIGNAL0 + antenna);
                check_bar_caption(bar, station::survey::FormatOneNumber(G_UiStr.*dbm[antenna], -100), misfits);
                check_bar_caption(bar, G_UiStr.*none[antenna], misfits);
                check_bar_caption(bar, G_UiStr.*none[antenna + 3], misfits);
            }
            // The advanced page's radio labels ("Long", "None") end before the next radio button.
            CShadeButtonST* const advanced = window.kind_button(BTN_ADVANCE);
            ASSERT_NE(advanced, nullptr);
            advanced->SendMessage(BM_CLICK);
            platform::testing::pump_until_idle();
            ASSERT_TRUE(window.m_pPageAdvanceDlg->IsWindowVisible());
            for (Misfit const& m : crowded_statics_under(window.m_pPageAdvanceDlg->m_hWnd))
                misfits.push_back(m);
            EXPECT_EQ(describe(station::testing::fit::unexpected(misfits)), "");
            // The list's figures are those a user's faces give: each of its texts is still cut,
            // in the room and by the width the list gives.
            if (font_file.empty()) {
                std::vector<std::string> const stale = fit_allowances::stale(misfits);
                EXPECT_TRUE(stale.empty()) << ::testing::PrintToString(stale);
            }
        });
    }
};

}

TEST_P(ConfigWindowLabelsTest, EveryTextFitsInTheFacesAUserDraws)
{
    expect_every_text_fits("");
}

TEST_P(ConfigWindowLabelsTest, EveryTextFitsInThePinnedTestFontToo)
{
    expect_every_text_fits(WINDOW_TEST_FONT);
}

INSTANTIATE_TEST_SUITE_P(SystemCodes, ConfigWindowLabelsTest,
    ::testing::Values(Setting { "System9", 9, {} }, Setting { "System10", 10, {} },
        Setting { "System12WithCcx", 12, { { "CCXForWin7", "1" } } }),
    [](auto const& info) { return std::string(info.param.name); });
