// The file-system redirection switch as the about tab uses it: looked up in "kernel32.dll" when
// the program starts, switched on and at once off again while a 32-bit program on a 64-bit
// system (newer systems) reads the driver's file; skipped where the system lacks it, the tab
// showing its rows all the same.
#include "HotvaneAppHarness.h"

#include "accesspoint/pages/AboutPage.h"
#include "platform/display/tests/SnapshotReader.h"
#include "platform/system/SystemExports.h"

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;
using hotvane::testing::ready_world;

namespace {

std::vector<BOOL> g_switched;

BOOL counting_redirection(BOOL enable)
{
    g_switched.push_back(enable);
    return TRUE;
}

class HotvaneAboutRun : public HotvaneAppHarness {
protected:
    // Opens the about tab; the switches it made, in order, and what its rows show.
    void open_about(std::vector<BOOL>& switched, platform::display::testing::Shown& shown)
    {
        on_running([&](CHideDlg& dialog) {
            advance(2000);
            ASSERT_TRUE(dialog.sheet_open());
            CVxPropSheet& sheet = *dialog.sheet();
            g_switched.clear();
            sheet.SetActivePage(&sheet.m_pageAbout);
            advance(100);
            switched = g_switched;
            shown = platform::display::testing::snapshot(
                platform::display::testing::snapshot_folder("hotvane_about_run", ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        });
        run();
    }
};

}

TEST_F(HotvaneAboutRun, TheSwitchGoesOnThenOffWhenTheSystemHasIt)
{
    world(ready_world("os = 10\nwow64 = 1\n"));
    platform::system::ScopedSystemExport const added("kernel32.dll", "Wow64EnableWow64FsRedirection",
        reinterpret_cast<void*>(&counting_redirection));
    std::vector<BOOL> switched;
    platform::display::testing::Shown shown;
    open_about(switched, shown);
    EXPECT_EQ(switched, (std::vector<BOOL> { TRUE, FALSE }));
    EXPECT_EQ(shown.texts[CAboutPage::IDC_MAC], "00-1A-2B-3C-4D-5E");
}

TEST_F(HotvaneAboutRun, WithoutTheSwitchNothingIsCalledAndTheRowsShow)
{
    world(ready_world("os = 10\nwow64 = 1\n"));
    std::vector<BOOL> switched;
    platform::display::testing::Shown shown;
    open_about(switched, shown);
    EXPECT_TRUE(switched.empty());
    EXPECT_EQ(shown.texts[CAboutPage::IDC_MAC], "00-1A-2B-3C-4D-5E");
    EXPECT_NE(shown.texts[CAboutPage::IDC_UTILITY], "");
}
