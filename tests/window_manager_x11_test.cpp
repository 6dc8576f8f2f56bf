// The station utility under a window manager, end to end: the real program on a private X
// server, the test's own reparenting manager (TestWindowManager) running in the test's process
// and served by every wait. The user minimises the configuration window with the manager; the
// program follows (its window minimised, as its trace says); a double click on the tray icon,
// the tray menu's "Open configuration" or a second start of the program brings the window
// back, at the place it had. The program is another process: every wait is bounded, and
// nothing sleeps.
#include "ProgramOnX11.h"

#include "platform/display/x11/tests/TestWindowManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;
constexpr char kHiddenDialogTitle[] = "Vexlor Utility";
// The configuration window's caption (template 102 of the station's resources).
constexpr char kConfigurationCaption[] = "Vexlor Wireless Utility";
// The manager's frame: a one-pixel border and a title bar of twenty.
constexpr TestWindowManager::Extents kFrame { 1, 1, 20, 1 };
// A pop-up menu's first item: below the menu's one-pixel border, eighteen pixels high.
constexpr int kFirstMenuItemMiddle = 10;

enum class Way { TrayDoubleClick, TrayOpenConfiguration, SecondStart };

struct Journey {
    char const* name;
    Way way;
};

void PrintTo(Journey const& journey, std::ostream* out)
{
    *out << journey.name;
}

class ZorvelUnderAManager : public ProgramOnX11, public ::testing::WithParamInterface<Journey> {
protected:
    void SetUp() override
    {
        ProgramOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        manager = std::make_unique<TestWindowManager>(server->display(), kFrame);
        ASSERT_TRUE(manager->running()) << "another window manager runs on the test's server";
        desktop->serve_while_waiting(manager->connection_number(), [this] { manager->take_events(); });
    }

    void TearDown() override
    {
        ProgramOnX11::TearDown();
        manager.reset();
    }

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

    // The tray menu's "Open configuration", its first item, picked with the pointer.
    void open_configuration_from_the_tray_menu()
    {
        auto const before = desktop->top_level_windows();
        ASSERT_TRUE(desktop->click_icon(0, 3, 1));
        unsigned long const menu = new_window(before);
        ASSERT_NE(menu, 0ul) << "no tray menu\n" << trace();
        int r[4] {};
        ASSERT_TRUE(desktop->window_rect(menu, r));
        ASSERT_TRUE(desktop->move_pointer((r[0] + r[2]) / 2, r[1] + kFirstMenuItemMiddle, 3));
        ASSERT_TRUE(desktop->click_at((r[0] + r[2]) / 2, r[1] + kFirstMenuItemMiddle));
    }

    // Starts the program again, without arguments, as a user does: the second start hands
    // over to the running one and ends.
    void start_again()
    {
        pid_t const first = pid;
        start("Zorvel", {});
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << "the second start did not end by itself";
        pid = first;
    }

    std::unique_ptr<TestWindowManager> manager;
};

}

TEST_P(ZorvelUnderAManager, AMinimisedConfigurationWindowComesBackAtItsPlace)
{
    ASSERT_TRUE(desktop->start_tray());
    environment.emplace_back("ZORVEL_TRACE_WINDOW_STATES", "1");
    start("Zorvel", { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
    unsigned long const window = desktop->window_titled(kConfigurationCaption);
    ASSERT_NE(window, 0ul);
    ASSERT_NE(manager->frame_of(window), 0ul) << "the manager did not frame the configuration window";
    int placed[4] {};
    ASSERT_TRUE(desktop->window_rect(window, placed));

    // The user minimises it with the manager: the program's window follows.
    std::string const minimised = std::string("window minimised: \"") + kConfigurationCaption + "\"";
    std::string const restored = std::string("window restored: \"") + kConfigurationCaption + "\"";
    manager->iconify(window);
    ASSERT_TRUE(wait_for_trace(minimised, kWindowTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->wait_until_no_window(kConfigurationCaption, kWindowTimeoutMs));
    std::size_t const since = trace().find(minimised);
    EXPECT_EQ(trace().find(restored, since), std::string::npos) << "the program restored the window by itself";
    EXPECT_TRUE(manager->iconic(window));
    int const activations = manager->activations();

    switch (GetParam().way) {
    case Way::TrayDoubleClick:
        ASSERT_TRUE(desktop->click_icon(0, 1, 2));
        break;
    case Way::TrayOpenConfiguration:
        open_configuration_from_the_tray_menu();
        break;
    case Way::SecondStart:
        start_again();
        break;
    }
    if (HasFatalFailure())
        return;

    // Back on the screen, at its place, and the program's window no longer minimised; the
    // program asked the manager for activation, on the user's behalf.
    ASSERT_TRUE(desktop->wait_for_window(kConfigurationCaption, kWindowTimeoutMs)) << trace();
    EXPECT_TRUE(wait_for_trace(restored, kWindowTimeoutMs, since)) << trace().substr(since);
    EXPECT_FALSE(manager->iconic(window));
    int now[4] {};
    bool viewable = false;
    ASSERT_TRUE(desktop->window_rect(window, now, &viewable));
    EXPECT_TRUE(viewable);
    EXPECT_EQ(std::vector<int>(now, now + 4), std::vector<int>(placed, placed + 4));
    EXPECT_GT(manager->activations(), activations);
    EXPECT_EQ(manager->last_activation().window, window);
    EXPECT_EQ(manager->last_activation().source, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, ZorvelUnderAManager,
    ::testing::Values(Journey { "TrayDoubleClick", Way::TrayDoubleClick },
        Journey { "TrayOpenConfiguration", Way::TrayOpenConfiguration }, Journey { "SecondStart", Way::SecondStart }),
    [](::testing::TestParamInfo<Journey> const& info) { return std::string(info.param.name); });
