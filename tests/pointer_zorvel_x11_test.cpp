// A right click on the station utility's tray icon at the screen's bottom-right corner, the
// button let go where it went down, picks no command: the menu opens beside the pointer, not
// under it, and stays open until Escape; the program keeps running. It runs in another
// process; every wait is bounded.
#include "ProgramOnX11.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace x11_program_testing;
constexpr char kHiddenDialogTitle[] = "Vexlor Utility";

class ZorvelPointer : public ProgramOnX11 {
protected:
    // The first new top-level window that is not the hidden dialog; 0 when none comes.
    unsigned long new_window(std::vector<unsigned long> known)
    {
        for (;;) {
            auto const shown = desktop->wait_for_new_windows(known, kWindowTimeoutMs);
            if (shown.empty())
                return 0;
            for (unsigned long w : shown) {
                if (desktop->title_of(w) != kHiddenDialogTitle)
                    return w;
                known.push_back(w);
            }
        }
    }
};

}

TEST_F(ZorvelPointer, RightClickOnTheTrayIconAtTheScreenCornerPicksNoCommand)
{
    ASSERT_TRUE(desktop->start_tray());
    start("Zorvel", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();

    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window(before);
    ASSERT_NE(menu, 0ul) << "no menu opened: the release ended it or the program\n" << trace();
    ASSERT_TRUE(desktop->press_key(menu, "Escape"));
    ASSERT_TRUE(desktop->wait_until_gone(menu, kWindowTimeoutMs)) << "Escape left the menu open";

    // Still running: a double click on the icon opens its configuration window.
    auto const shown = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    EXPECT_NE(new_window(shown), 0ul) << "the program ended\n" << trace();
}
