// The hidden-network prompt and the authentication progress window as the configuration window
// shows them in its lower area, against a scripted library and a recording window.
#include "PagesTableTest.h"
#include "platform/user/BoundedWaits.h"

#include "platform/user/Testing.h"
#include "station/core/AuthStatusRing.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/survey/AuthenStatusDlg.h"
#include "station/survey/HiddenSsidDlg.h"
#include "station/survey/tests/FakeWlan.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using station::core::AuthStatusRing;
using station::testing::FakeServices;
using station::testing::FakeWlan;

namespace {

// Fixture shared by both sections: SetUp wraps the parent window in a FakeServices, and every
// message box is recorded into `shown` and answered with IDOK, so no box ever waits for a user.
class LowerDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // FakeServices needs the parent's handle, so it is built only after the base SetUp has
        // made the parent window; TearDown releases it before the base tears the parent down.
        services = std::make_unique<FakeServices>(parent.m_hWnd);
        SetMessageBoxHandler([this](std::string const& text) { return shown.push_back(text), INT_PTR(IDOK); });
    }
    void TearDown() override
    {
        // The handler captures this fixture; it is cleared first so a message box raised after
        // this test cannot write into a destroyed `shown`.
        SetMessageBoxHandler(nullptr);
        services.reset();
        DialogsTest::TearDown();
    }
    // Returns the wParam/lParam of each private message with the given id that the parent
    // recorded, in the order they arrived; empty when there were none.
    std::vector<std::pair<WPARAM, LPARAM>> sent(UINT message) const
    {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (auto const& m : parent.privates)
            if (m.message == message)
                out.emplace_back(m.wParam, m.lParam);
        return out;
    }

    FakeWlan wlan;
    std::unique_ptr<FakeServices> services;
    std::vector<std::string> shown;
};

// [SECTION] Hidden-network prompt

class HiddenPromptTest : public LowerDialogTest {
protected:
    void SetUp() override
    {
        LowerDialogTest::SetUp();
        // Set before Create so that the empty-name case can compare the message box text against a
        // known string.
        G_UiStr.IDS_HIDDEN_TEXT = "Enter the network name";
        prompt = std::make_unique<CHiddenSsidDlg>(&parent);
        ASSERT_TRUE(prompt->Create(CHiddenSsidDlg::IDD, &parent));
        prompt->ShowWindow(SW_SHOW);
        // Runs the messages queued by showing the prompt before the edit control is looked up and
        // typed into.
        pump();
        edit = ::GetDlgItem(prompt->m_hWnd, CHiddenSsidDlg::IDC_SSID);
    }
    void TearDown() override
    {
        prompt->DestroyWindow();
        prompt.reset();
        LowerDialogTest::TearDown();
    }
    // Each byte is sent as its own WM_CHAR; the cast through unsigned char keeps bytes above 0x7F,
    // such as the halves of a UTF-8 character, from becoming negative values that widen into huge
    // WPARAMs.
    void type(std::string const& text)
    {
        for (char c : text)
            ::SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    std::string text() const
    {
        char buffer[128] {};
        ::GetWindowText(edit, buffer, sizeof buffer);
        return buffer;
    }
    // BM_CLICK runs the button handler at once; pump then delivers anything that handler posted,
    // such as the message to the parent.
    void click(int id)
    {
        prompt->GetDlgItem(id)->SendMessage(BM_CLICK);
        pump();
    }

    std::unique_ptr<CHiddenSsidDlg> prompt;
    HWND edit {};
};

}

TEST_F(HiddenPromptTest, ShowingItAgainStartsEmpty)
{
    // Hiding and showing again must clear the typed text and give the edit focus.
    type("Attic");
    prompt->ShowWindow(SW_HIDE);
    prompt->ShowWindow(SW_SHOW);
    pump();
    EXPECT_EQ(text(), "");
    EXPECT_EQ(::GetFocus(), edit);
}

TEST_F(HiddenPromptTest, TakesAtMost32BytesAndNeverHalfACharacter)
{
    // 32 bytes fill the limit exactly, so the following 'b' would be byte 33 and is dropped.
    type(std::string(32, 'a'));
    type("b");
    EXPECT_EQ(text(), std::string(32, 'a')) << "a 33rd byte is refused";
    ::SetWindowText(edit, "");
    // 31 bytes plus the two-byte character would make 33, so the character is refused whole rather
    // than cut to its first byte; a one-byte 'z' still fits as byte 32.
    type(std::string(31, 'a'));
    ::SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\xC3\xA9")); // U+00E9, two bytes
    EXPECT_EQ(text(), std::string(31, 'a')) << "a two-byte character at byte 32 is refused whole";
    type("z");
    EXPECT_EQ(text().size(), 32u);
}

TEST_F(HiddenPromptTest, AnEmptyNameIsAskedForAgain)
{
    // OK with nothing typed shows the prompt text, posts nothing to the parent and leaves the
    // prompt on screen.
    click(CHiddenSsidDlg::IDC_OK);
    EXPECT_EQ(shown, std::vector<std::string> { "Enter the network name" });
    EXPECT_TRUE(sent(MSG_SHOW_HIDDENSSID).empty());
    EXPECT_TRUE(prompt->IsWindowVisible());
}

TEST_F(HiddenPromptTest, OkReportsTheNameAndStaysUpCancelEndsTheAttempt)
{
    type("Attic");
    click(CHiddenSsidDlg::IDC_OK);
    // OK posts MSG_SHOW_HIDDENSSID with lParam 1 and keeps the name in m_strSSID; Cancel posts
    // lParam 0.
    EXPECT_EQ(sent(MSG_SHOW_HIDDENSSID), (std::vector<std::pair<WPARAM, LPARAM>> { { 0, 1 } }));
    EXPECT_STREQ(prompt->m_strSSID.GetString(), "Attic");
    EXPECT_TRUE(prompt->IsWindowVisible()) << "the window hides it";
    // Cleared so the next check sees only what Cancel posts.
    parent.privates.clear();
    click(CHiddenSsidDlg::IDC_CANCEL);
    EXPECT_EQ(sent(MSG_SHOW_HIDDENSSID), (std::vector<std::pair<WPARAM, LPARAM>> { { 0, 0 } }));
}

// [SECTION] Authentication progress window

namespace {

// The library bindings below are lambdas without captures, so they reach the test's call log and
// the description switch through these globals; SetUp points g_calls at `calls` and TearDown
// clears it.
std::vector<std::string>* g_calls = nullptr;
bool g_description_ok = true;

class ProgressTest : public LowerDialogTest {
protected:
    void SetUp() override
    {
        LowerDialogTest::SetUp();
        G_UiStr.IDS_STATIC_CARDNAME = "Card name >>";
        G_UiStr.IDS_STATIC_PROFILENAME = "Profile name >>";
        G_UiStr.IDS_CONNECTED_FROM = "Connected from";
        g_calls = &calls;
        g_description_ok = true;
        // The second argument is the profile's SSID, as the site survey tests show when they
        // shorten it; the profile label is expected to show the profile name "Active".
        wlan.add("Active", "Office");
        wlan.active = "Active";
        auto& l = G_VxWlLib;
        // Writes "Test Card" and returns 1 while g_description_ok holds; otherwise returns 0 and
        // writes nothing.
        l.VXWL_ReadDriverDesc.bind([](char* text) { return g_description_ok ? (std::strcpy(text, "Test Card"), 1) : 0; });
        l.VXWL_StopAuth.bind([] { return g_calls->push_back("StopAuth"), 1; });
        l.VXWL_Disassociate.bind([] { return g_calls->push_back("Disassociate"), 1; });
        // Logged as "SetSSID(0x10)" only when the length field and every SSID byte are 0x10, so
        // the Stop test can tell that fill apart from any other SSID.
        l.VXWL_SetSSID.bind([](NDIS_802_11_SSID ssid) {
            bool const filled = ssid.SsidLength == 0x10101010u
                && std::all_of(std::begin(ssid.Ssid), std::end(ssid.Ssid), [](std::uint8_t b) { return b == 0x10; });
            return g_calls->push_back(filled ? "SetSSID(0x10)" : "SetSSID"), 1;
        });
        window = std::make_unique<CAuthenStatusDlg>(&parent);
        ASSERT_TRUE(window->Create(CAuthenStatusDlg::IDD, &parent));
        window->ShowWindow(SW_SHOW);
        pump();
    }
    void TearDown() override
    {
        window->DestroyWindow();
        window.reset();
        // Cleared after the window is gone, so no bound function can log into `calls` once it is
        // destroyed.
        g_calls = nullptr;
        LowerDialogTest::TearDown();
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (auto const& line : window->Lines())
            out.push_back(line.text.GetString());
        return out;
    }
    std::string control_text(int id) const
    {
        char buffer[256] {};
        ::GetDlgItemText(window->m_hWnd, id, buffer, sizeof buffer);
        return buffer;
    }

    std::unique_ptr<CAuthenStatusDlg> window;
    std::vector<std::string> calls;
};

}

TEST_F(ProgressTest, ShowsTheCardAndTheActiveProfile)
{
    EXPECT_EQ(control_text(CAuthenStatusDlg::IDC_CARDNAME), "Card name >> Test Card");
    EXPECT_EQ(control_text(CAuthenStatusDlg::IDC_PROFILENAME), "Profile name >> Active");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window->m_hWnd, CAuthenStatusDlg::IDC_OK)));
}

// Each case feeds the window one status line, either by announcing a slot into the ring or, with
// no slot, by posting WM_AUTH_STATUS_LINE with a raw wParam; it then checks the list, the current
// slot and whether the run ended.
TEST_F(ProgressTest, LinesBySlotContentAndWParam)
{
    struct Case {
        char const* name;
        char const* slot; // announced into the ring; null: the message names `wparam` as it is
        WPARAM wparam;
        std::vector<std::string> listed;
        bool run_ended;
    } const cases[] = {
        { "a line", "Starting network connection...", 0, { "Starting network connection..." }, false },
        { "OK with a blank is a line", "OK ", 0, { "OK " }, false },
        { "lower-case ok is a line", "ok", 0, { "ok" }, false },
        { "an empty slot", nullptr, 7, { "NULL STRING" }, false },
        { "past the ring", nullptr, 200, {}, false },
        { "below the ring", nullptr, WPARAM(-1), {}, false },
        { "OK ends the run", "OK", 0, {}, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list and an empty message log, so no case sees another's
        // lines.
        window->Reset();
        parent.privates.clear();
        if (c.slot)
            ASSERT_TRUE(AuthStatusRing::the().announce(c.slot));
        else
            window->PostMessage(WM_AUTH_STATUS_LINE, c.wparam, 0);
        pump();
        EXPECT_EQ(lines(), c.listed);
        // Announced cases use wParam 0, so the slot is 0; "an empty slot" keeps 7; 200 and
        // WPARAM(-1) fail both tests and are kept as given, -1 after the int cast. Only the exact
        // "OK" case resets to 0.
        EXPECT_EQ(window->CurrentSlot(), c.slot || c.wparam < 200 ? (c.run_ended ? 0 : int(c.wparam)) : int(c.wparam));
        EXPECT_EQ(sent(MSG_SHOW_AUTHSTATUS).size(), c.run_ended ? 1u : 0u);
        if (c.run_ended) {
            // An exact "OK" posts MSG_SHOW_AUTHSTATUS with lParam 3 and empties the ring, index
            // included.
            EXPECT_EQ(sent(MSG_SHOW_AUTHSTATUS)[0], (std::pair<WPARAM, LPARAM> { 0, 3 }));
            EXPECT_EQ(AuthStatusRing::the().index(), 0);
            EXPECT_EQ(AuthStatusRing::the().slot(0), "") << "the ring is emptied";
        }
    }
}

TEST_F(ProgressTest, EachLineIsTimeStampedAndShownInTheList)
{
    ASSERT_TRUE(AuthStatusRing::the().announce("PEAP Authenticating ..."));
    pump();
    ASSERT_EQ(window->Lines().size(), 1u);
    // The stamp checks fit a 13-character form such as "12:34:56.789 ": colon at index 2, dot at
    // index 8, trailing blank.
    std::string const time = window->Lines()[0].time.GetString();
    EXPECT_EQ(time.size(), 13u);
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[8], '.');
    EXPECT_EQ(time.back(), ' ');
    CQuickList* list = static_cast<CQuickList*>(window->GetDlgItem(CAuthenStatusDlg::IDC_LIST));
    EXPECT_EQ(list->GetItemCount(), 1);
}

TEST_F(ProgressTest, StopEndsTheAuthenticationAndEmptiesTheList)
{
    AuthStatusRing::the().announce("one");
    AuthStatusRing::the().announce("two");
    pump();
    ASSERT_EQ(lines().size(), 2u);
    // Stop must call StopAuth, Disassociate, then SetSSID with the 0x10 fill, in that order, post
    // MSG_SHOW_AUTHSTATUS with lParam 2, and clear the list.
    window->GetDlgItem(CAuthenStatusDlg::IDC_STOP)->SendMessage(BM_CLICK);
    pump();
    EXPECT_EQ(calls, (std::vector<std::string> { "StopAuth", "Disassociate", "SetSSID(0x10)" }));
    EXPECT_EQ(sent(MSG_SHOW_AUTHSTATUS), (std::vector<std::pair<WPARAM, LPARAM>> { { 0, 2 } }));
    EXPECT_TRUE(lines().empty());
    AuthStatusRing::the().announce("three");
    pump();
    // The ring is reset as well, so the next line lands in slot 0 rather than after the two
    // discarded ones.
    EXPECT_EQ(window->CurrentSlot(), 0) << "the next line uses slot 0";
    EXPECT_EQ(lines(), std::vector<std::string> { "three" });
}

TEST_F(ProgressTest, RefreshesItsTextsEvery20Milliseconds)
{
    // Moves the manual clock one refresh period; pump delivers the timer message it fires.
    platform::testing::advance(20);
    pump();
    EXPECT_EQ(control_text(CAuthenStatusDlg::IDC_PROFILENAME), "Profile name >> Active");
    // From here the driver description cannot be read: the card label keeps its last text while
    // the profile label is expected to read "Connected from".
    g_description_ok = false;
    platform::testing::advance(20);
    pump();
    EXPECT_EQ(control_text(CAuthenStatusDlg::IDC_CARDNAME), "Card name >> Test Card") << "kept";
    EXPECT_EQ(control_text(CAuthenStatusDlg::IDC_PROFILENAME), "Connected from");
}

// The status callback and a worker thread announce at once; 180 lines fit the 200 slots, so
// none is overwritten before the window reads it.
TEST_F(ProgressTest, LinesFromTwoThreadsAreEachListedOnceInOrder)
{
    // 2 × 90 = 180 lines stay under the ring's 200 slots, so neither thread can wrap round onto a
    // line the window has not read.
    constexpr int kPerThread = 90;
    auto announce = [](char const* who) {
        for (int i = 0; i < kPerThread; ++i)
            AuthStatusRing::the().announce(std::string(who) + " " + std::to_string(i));
    };
    std::thread a(announce, "callback");
    std::thread b(announce, "worker");
    // A bounded join, so a stuck announcer fails the test with this text instead of hanging it.
    platform::testing::join_within(a, "announcing from the callback's thread");
    platform::testing::join_within(b, "announcing from a worker thread");
    pump();
    // next[who] is the number each sender's next line must carry; the two senders' lines may
    // interleave, but each one's numbers must run 0, 1, 2 … without gaps or repeats.
    std::vector<int> next(2, 0);
    for (std::string const& line : lines()) {
        // rfind with position 0 matches only at the start, so this is a prefix test for
        // "callback".
        int const who = line.rfind("callback", 0) == 0 ? 0 : 1;
        EXPECT_EQ(line.substr(line.find(' ') + 1), std::to_string(next[std::size_t(who)])) << line;
        ++next[std::size_t(who)];
    }
    // Both counts reaching 90 shows that no line was lost.
    EXPECT_EQ(next, (std::vector<int> { kPerThread, kPerThread }));
}
