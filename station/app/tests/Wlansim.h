// Runs wlansim, the simulated world's command-line tool built beside the program under test, and
// answers what it printed. A command that fails fails the test.
#pragma once

#include "platform/user/BoundedWaits.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace station::testing {

inline std::string wlansim(std::string const& arguments)
{
    std::string const command = std::string(VXWLAPI_FOLDER) + "/wlansim " + arguments;
    auto const run = platform::testing::run_command_within(command, false);
    EXPECT_TRUE(run.succeeded()) << command << "\n" << run.output;
    return run.output;
}

}
