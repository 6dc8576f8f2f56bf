// Both utilities when their X server goes away: each runs in the tray on an X server of its
// own, the server is killed, and the program ends as it does on SIGTERM (its single-instance
// object released) but with status 1 and one line on stderr. A start on a new server then
// runs as a first start. The programs are other processes: every wait for them is bounded.
#include "ProgramOnX11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;

class DisplayLostBase : public ProgramOnX11 {
protected:
    std::vector<std::string> stderr_lines() const
    {
        std::ifstream in(stderr_file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

class DisplayLostOnX11 : public DisplayLostBase, public ::testing::WithParamInterface<char const*> { };

TEST_P(DisplayLostOnX11, AKilledServerEndsTheProgramWithStatusOneAndANewServerStartsAfresh)
{
    char const* const program = GetParam();
    stderr_file = work + "/" + program + ".stderr";
    auto lost = std::make_unique<XvfbServer>();
    ASSERT_TRUE(lost->available()) << lost->failure();
    std::string const lost_name = lost->display();
    {
        TestDesktop lost_desktop(lost_name);
        ASSERT_TRUE(lost_desktop.connected());
        ASSERT_TRUE(lost_desktop.start_tray());
        environment = { { "DISPLAY", lost_name } };
        start(program, { "-s" });
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(lost_desktop.wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    }
    // The test's own connection goes first: the server's end is the program's alone.
    lost.reset();
    EXPECT_EQ(wait_exit(kExitTimeoutMs), 1) << trace();
    std::vector<std::string> const lines = stderr_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "display lost: " + lost_name), 1)
        << ::testing::PrintToString(lines);

    // The next session's program does not hand over to the one that was lost.
    XvfbServer fresh;
    ASSERT_TRUE(fresh.available()) << fresh.failure();
    TestDesktop fresh_desktop(fresh.display());
    ASSERT_TRUE(fresh_desktop.connected());
    ASSERT_TRUE(fresh_desktop.start_tray());
    environment = { { "DISPLAY", fresh.display() } };
    start(program, { "-s" });
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(fresh_desktop.wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    // A stop signal still ends it with status 0.
    ::kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(kExitTimeoutMs), 0) << trace();
}

INSTANTIATE_TEST_SUITE_P(BothUtilities, DisplayLostOnX11, ::testing::Values("Zorvel", "Hotvane"),
    [](::testing::TestParamInfo<char const*> const& info) { return std::string(info.param); });

}
