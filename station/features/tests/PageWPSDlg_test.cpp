// What the configuration window uses of the WPS page now: its rectangle, its seven action
// buttons and the scan-wait row of its access point list.
#include "FeaturesFixture.h"

#include "station/controls/QuickListRecords.h"
#include "station/core/UiStr.h"
#include "station/features/PageWPSDlg.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

class WpsPageTest : public FeaturesTest {
protected:
    void SetUp() override
    {
        FeaturesTest::SetUp();
        saved_ui = G_UiStr;
        G_UiStr.IDS_SITESUR_SCAN_WAIT = "Scanning, please wait";
    }
    void TearDown() override
    {
        if (page.m_hWnd)
            page.DestroyWindow();
        G_UiStr = saved_ui;
        FeaturesTest::TearDown();
    }

    CUISTR saved_ui;
    CPageWPSDlg page { &host };
};

TEST_F(WpsPageTest, KeepsThePageRectangleGivenBeforeCreation)
{
    page.SetPageRect(CRect(10, 20, 300, 200));
    ASSERT_TRUE(page.Create(CPageWPSDlg::IDD, &host));
    EXPECT_EQ(page.GetPageRect(), CRect(10, 20, 300, 200));
}

// The buttons the radio switch turns off are the page's seven run buttons, by what they show:
// Rescan and PBC first (the two the radio brings back, PBC only for the enrollee), then PIN,
// Information, Connect, Rotate and Disconnect. None exists before the page does.
TEST_F(WpsPageTest, RadioSwitchButtonsAreTheSevenRunButtonsRescanAndPbcFirst)
{
    EXPECT_EQ(page.ActionButton(0), nullptr) << "no buttons before the page exists";
    ASSERT_TRUE(page.Create(CPageWPSDlg::IDD, &host));
    std::vector<std::string> shown;
    std::set<HWND> seen;
    for (int i = 0; i < CPageWPSDlg::kActionButtons; ++i) {
        CWnd* button = page.ActionButton(i);
        ASSERT_NE(button, nullptr) << i;
        ASSERT_TRUE(::IsWindow(button->m_hWnd)) << i;
        EXPECT_EQ(::GetParent(button->m_hWnd), page.m_hWnd) << i;
        char cls[32] {};
        ::GetClassName(button->m_hWnd, cls, sizeof cls);
        EXPECT_STREQ(cls, "Button") << i;
        EXPECT_TRUE(::GetWindowLong(button->m_hWnd, GWL_STYLE) & WS_VISIBLE) << i;
        shown.push_back(text_of(button->m_hWnd));
        seen.insert(button->m_hWnd);
    }
    EXPECT_EQ(seen.size(), size_t { CPageWPSDlg::kActionButtons }) << "seven different buttons";
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Rescan");
    EXPECT_EQ(shown[1], "PBC");
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string> { "Connect", "Disconnect", "Information", "PBC", "PIN", "Rescan", "Rotate" }));
    EXPECT_EQ(page.ActionButton(-1), nullptr);
    EXPECT_EQ(page.ActionButton(CPageWPSDlg::kActionButtons), nullptr);
}

TEST_F(WpsPageTest, ScanWaitLeavesOneRowShowingTheWaitingText)
{
    ASSERT_TRUE(page.Create(CPageWPSDlg::IDD, &host));
    for (int i = 0; i < 2; ++i) {
        page.ShowScanWait();
        ASSERT_EQ(page.ApRows().size(), 1u);
        EXPECT_EQ(page.m_listAP.GetItemCount(), 1);
    }
    EXPECT_EQ(page.ApRows()[0].strBSSID, "ScanWait");
    // The row shows its waiting text in the SSID column and nothing elsewhere.
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        QuickCellRequest* cell = page.m_listAP.FillCellRequest(0, column);
        ASSERT_NE(cell, nullptr);
        EXPECT_STREQ(cell->m_strText.GetString(), column == 2 ? "Scanning, please wait" : "");
    }
    EXPECT_EQ(page.m_listProfile.GetItemCount(), 0);
}

// Before the page exists the row is kept and shown once the list is there to show it.
TEST_F(WpsPageTest, ScanWaitBeforeCreationKeepsTheRow)
{
    page.ShowScanWait();
    EXPECT_EQ(page.ApRows().size(), 1u);
}
