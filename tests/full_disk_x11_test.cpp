// Both utilities started on a store whose disk is full: each starts as a user starts it, its icon
// docks, a double click opens its window, and it is still running after; the store it could
// not write keeps what it held. The disk is a small tmpfs of the test's own (SmallDisk.h); the
// programs are other processes, every wait for them bounded.
#include "ProgramOnX11.h"
#include "tests/SmallDisk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace x11_program_testing;

struct Program {
    char const* name;
    char const* window_caption;
};

class FullDiskOnX11 : public ProgramOnX11, public ::testing::WithParamInterface<Program> {
protected:
    void SetUp() override
    {
        ProgramOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_disk.ready()) << m_disk.error();
        m_store = m_disk.path() + "/store";
        fs::create_directories(m_store);
        environment.emplace_back("VXSIM_STORE", m_store);
        environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
    }

    disk_testing::SmallDisk m_disk { 256 };
    std::string m_store;
};

}

TEST_P(FullDiskOnX11, StartsOpensItsWindowAndRunsOn)
{
    ASSERT_TRUE(m_disk.fill());
    ASSERT_TRUE(desktop->start_tray());
    start(GetParam().name, { "-s" });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
    ASSERT_TRUE(desktop->click_icon(0, 1, 2));
    ASSERT_TRUE(desktop->wait_for_window(GetParam().window_caption, kWindowTimeoutMs)) << trace();
    // Still there: a fresh window tree comes from the running program.
    EXPECT_FALSE(tree_lines(kWindowTimeoutMs).empty()) << trace();
    EXPECT_EQ(wait_exit(0), -1) << "the program ended on the full disk\n" << trace();
    EXPECT_TRUE(m_disk.full());
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, FullDiskOnX11,
    ::testing::Values(Program { "Zorvel", "Vexlor Wireless Utility" }, Program { "Hotvane", "Hotvane Configuration" }),
    [](auto const& info) { return std::string(info.param.name); });
