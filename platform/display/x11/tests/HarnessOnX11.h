// A program's harness (its start-up run in the test's own process) shown on a private X
// server: the X11 presenter is installed, and the test gives keys through XTest, so that they
// take the user's way (the server, the presenter, the message filter, the dialog manager).
// The tests of a suite share one server.
#pragma once

#include "InProcessScreen.h"
#include "TestDesktop.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace x11_testing {

template<typename Harness>
class HarnessOnX11 : public XvfbSuite<Harness> {
protected:
    void SetUp() override
    {
        XvfbServer const& x = *XvfbSuite<Harness>::server;
        if (!x.installed())
            GTEST_SKIP() << x.failure();
        ASSERT_TRUE(x.available()) << x.failure();
        desktop = std::make_unique<TestDesktop>(x.display());
        ASSERT_TRUE(desktop->connected());
        if (!desktop->can_fake_input())
            GTEST_SKIP() << "libXtst is not installed";
        Harness::SetUp();
        m_harness_set_up = true;
        if (this->HasFatalFailure())
            return;
        std::string error;
        ASSERT_TRUE(screen.open(x.display(), error)) << error;
    }

    void TearDown() override
    {
        screen.close();
        if (m_harness_set_up)
            Harness::TearDown();
        desktop.reset();
    }

    // Plays `chords` in turn to the window with the X focus, then waits until the program
    // has taken them and done what they asked.
    void keys(std::vector<std::string> const& chords)
    {
        for (std::string const& chord : chords)
            EXPECT_TRUE(desktop->key_chord(chord)) << chord;
        settle_input();
    }

    // The keyboard goes to top-level window `top`, as a window manager gives it.
    void focus_on(HWND top)
    {
        settle_input();
        screen.give_focus(top);
        settle_input();
    }

    void settle_input()
    {
        for (int round = 0; round < 2; ++round) {
            desktop->sync();
            screen.sync();
            this->settle();
        }
    }

    std::unique_ptr<TestDesktop> desktop;
    InProcessScreen screen;

private:
    bool m_harness_set_up {};
};

}
