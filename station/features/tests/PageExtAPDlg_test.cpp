// The hosted network page over a fake library: what Apply refuses and stores, the channel list,
// the address refresh on timer 1, and the lower child it shows with itself.
#include "FakeHostedLibrary.h"
#include "FeaturesFixture.h"

#include "station/controls/PageFrame.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/UiStr.h"
#include "station/features/PageExtAPDlg.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class PageExtAPTest : public FeaturesTest {
protected:
    void SetUp() override
    {
        FeaturesTest::SetUp();
        // The whole string table is saved before three refusal strings are set to their own names,
        // so a box text shows which check refused. TearDown restores the copy so later tests see
        // the real texts.
        saved_ui = G_UiStr;
        G_UiStr.IDS_MSG_INVALID_MAXCLIENT = "IDS_MSG_INVALID_MAXCLIENT";
        G_UiStr.IDS_ADHOCINPUTSSID = "IDS_ADHOCINPUTSSID";
        G_UiStr.IDS_MSGPSKKEYINVALID = "IDS_MSGPSKKEYINVALID";
        // Every box text is recorded in `boxes` and answered with IDOK, so no modal box blocks the
        // test and a test can count how many boxes an apply raised.
        SetMessageBoxHandler([this](std::string const& text) {
            boxes.push_back(text);
            return INT_PTR { IDOK };
        });
    }
    void TearDown() override
    {
        // The page is destroyed before the handler is cleared and the strings restored, so
        // anything the page does while closing still finds both in place.
        page.reset();
        SetMessageBoxHandler(nullptr);
        G_UiStr = saved_ui;
        FeaturesTest::TearDown();
    }

    // Assigning to `page` destroys any earlier page. Showing and then pumping lets the load done
    // on showing finish before the caller checks the controls.
    CPageExtAPDlg& open()
    {
        page = std::make_unique<CPageExtAPDlg>(&host);
        EXPECT_TRUE(page->Create(CPageExtAPDlg::IDD, &host));
        page->ShowWindow(SW_SHOW);
        pump();
        return *page;
    }
    void type(int id, std::string const& text) { ::SetDlgItemText(page->m_hWnd, id, text.c_str()); }
    std::string shown(int id) const { return text_of(::GetDlgItem(page->m_hWnd, id)); }
    bool visible(int id) const { return ::IsWindowVisible(::GetDlgItem(page->m_hWnd, id)) != FALSE; }
    void apply()
    {
        // Sends the same WM_COMMAND a click on Apply would produce, with the button's handle as
        // lParam. The pump then runs anything the handler posted before the test looks at `boxes`
        // or the library.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CPageExtAPDlg::IDC_APPLY, BN_CLICKED),
            reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, CPageExtAPDlg::IDC_APPLY)));
        pump();
    }
    std::vector<std::string> channel_items() const
    {
        std::vector<std::string> items;
        HWND combo = ::GetDlgItem(page->m_hWnd, CPageExtAPDlg::IDC_CHANNEL);
        // Each item is read into a 16-byte buffer, which is enough for a channel number. The count
        // is asked again on every pass, so the loop reads exactly the items present.
        for (int i = 0; i < int(::SendMessage(combo, CB_GETCOUNT, 0, 0)); ++i) {
            char text[16] {};
            ::SendMessage(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    std::string selected_channel() const
    {
        HWND combo = ::GetDlgItem(page->m_hWnd, CPageExtAPDlg::IDC_CHANNEL);
        int const sel = int(::SendMessage(combo, CB_GETCURSEL, 0, 0));
        char text[16] {};
        // With no selection CB_GETCURSEL returns a negative value, the buffer stays zeroed and the
        // result is an empty string.
        if (sel >= 0)
            ::SendMessage(combo, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
        return text;
    }

    // The page reads `stored`, `record`, `channels` and `op_mode` from the fake. The fake collects
    // what the page sends in `writes`, `setups`, `reads` and `sub_dialogs`.
    FakeHostedLibrary lib;
    std::unique_ptr<CPageExtAPDlg> page;
    std::vector<std::string> boxes;
    CUISTR saved_ui;
};

// Starts from a zeroed record, so every field not set here, IpAddress included, is zero. The
// lengths are byte counts and the bytes are copied without a terminator. The caller must keep ssid
// and key within the Ssid and Key arrays.
ExtAPConfig record(std::string const& ssid, std::string const& key, std::uint32_t channel, std::uint32_t peers)
{
    ExtAPConfig r {};
    r.SsidLength = std::uint32_t(ssid.size());
    std::memcpy(r.Ssid, ssid.data(), ssid.size());
    r.Channel = channel;
    r.KeyLength = std::uint32_t(key.size());
    std::memcpy(r.Key, key.data(), key.size());
    r.MaxPeers = peers;
    return r;
}

// 64 characters, all hexadecimal digits in both cases. It is the longest key form, and the case
// that swaps its last character for 'g' shows that any non-hex character refuses it.
std::string const kHex64 = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";

}

// Max peers is checked first, then the SSID, then the key; only the first refusal is shown.
TEST_F(PageExtAPTest, ApplyRefusesInTheOrderOfItsChecks)
{
    struct Case {
        char const* name;
        std::string peers;
        std::string ssid;
        std::string key;
        char const* refusal; // null: accepted
    };
    // The first case has an invalid peer count, an empty SSID and a one-character key, yet only
    // the peer message may appear. Peer counts from 0 to 33 bracket the accepted range. Trailing
    // letters and an empty text are refused too. With 20 peers, keys of 8 to 63 characters pass, 7
    // is refused, and 64 passes only if all are hex.
    Case const cases[] = {
        { "max peers 0", "0", "", "1", "IDS_MSG_INVALID_MAXCLIENT" },
        { "max peers 33", "33", "Den", "12345678", "IDS_MSG_INVALID_MAXCLIENT" },
        { "max peers abc", "abc", "Den", "12345678", "IDS_MSG_INVALID_MAXCLIENT" },
        { "max peers 12abc", "12abc", "Den", "12345678", "IDS_MSG_INVALID_MAXCLIENT" },
        { "max peers empty", "", "Den", "12345678", "IDS_MSG_INVALID_MAXCLIENT" },
        { "max peers 32", "32", "Den", "12345678", nullptr },
        { "empty SSID", "20", "", "1", "IDS_ADHOCINPUTSSID" },
        { "key of 7", "20", "Den", "1234567", "IDS_MSGPSKKEYINVALID" },
        { "key of 63", "20", "Den", std::string(63, 'x'), nullptr },
        { "64 hexadecimal", "20", "Den", kHex64, nullptr },
        { "64 with one g", "20", "Den", kHex64.substr(0, 63) + "g", "IDS_MSGPSKKEYINVALID" },
    };
    open();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // One page applies every case in turn, so what the previous case recorded must be cleared
        // first.
        boxes.clear();
        lib.writes.clear();
        lib.setups.clear();
        type(CPageExtAPDlg::IDC_MAX_PEERS, c.peers);
        type(CPageExtAPDlg::IDC_SSID, c.ssid);
        type(CPageExtAPDlg::IDC_KEY, c.key);
        apply();
        // A refusal must raise exactly one box and reach neither the write nor the set-up. An
        // accepted apply does one of each and raises no box.
        if (c.refusal) {
            EXPECT_EQ(boxes, std::vector<std::string> { c.refusal });
            EXPECT_TRUE(lib.writes.empty());
            EXPECT_TRUE(lib.setups.empty());
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(lib.writes.size(), 1u);
            EXPECT_EQ(lib.setups.size(), 1u);
        }
        // Checked after every case: apply, refused or not, never resets the SSID the user typed.
        EXPECT_EQ(shown(CPageExtAPDlg::IDC_SSID), c.ssid) << "the page keeps its values";
    }
}

// The record is zeroed, then filled; the set-up gets the very same bytes.
TEST_F(PageExtAPTest, ApplyStoresTheRecordByteForByteThenSetsItUp)
{
    // The stored record is loaded on open. SSID, key and peers are then overwritten, so its
    // channel 11 is the only loaded value that must survive into the write.
    lib.stored = true;
    lib.record = record("Old", "old-key-1", 11, 5);
    open();
    // 32 bytes fills the SSID edit's limit exactly.
    std::string const ssid(32, 'S');
    type(CPageExtAPDlg::IDC_SSID, ssid);
    type(CPageExtAPDlg::IDC_KEY, "hosted-key");
    type(CPageExtAPDlg::IDC_MAX_PEERS, "32");
    apply();
    ASSERT_EQ(lib.writes.size(), 1u);
    ASSERT_EQ(lib.setups.size(), 1u);
    ExtAPConfig const expected = record(ssid, "hosted-key", 11, 32);
    EXPECT_EQ(lib.writes[0].SsidLength, 32u);
    // memcmp covers the whole struct, padding and unused array tails included. It only passes if
    // the page zeroes the record before filling it and hands that same record to the set-up.
    EXPECT_EQ(std::memcmp(&lib.writes[0], &expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&lib.setups[0], &expected, sizeof expected), 0);
}

TEST_F(PageExtAPTest, EditsHoldThirtyTwoAndSixtyFourBytes)
{
    open();
    // The edit limits match the sizes checked in the next test: 32 bytes for the SSID, 64 for the
    // key.
    EXPECT_EQ(page->SendDlgItemMessage(CPageExtAPDlg::IDC_SSID, EM_GETLIMITTEXT), 32);
    EXPECT_EQ(page->SendDlgItemMessage(CPageExtAPDlg::IDC_KEY, EM_GETLIMITTEXT), 64);
}

// A record whose lengths pass their fields shows no more than the fields hold; a failed read
// leaves the texts alone.
TEST_F(PageExtAPTest, LoadReadsWithinTheFields)
{
    lib.stored = true;
    // Both fields are filled to their full size, then given lengths past them (40 and 200). The
    // page must clamp each length to its array rather than read beyond it.
    lib.record = record(std::string(32, 'n'), std::string(64, 'k'), 6, 8);
    lib.record.SsidLength = 40;
    lib.record.KeyLength = 200;
    lib.record.IpAddress[0] = 192;
    lib.record.IpAddress[1] = 168;
    lib.record.IpAddress[2] = 137;
    lib.record.IpAddress[3] = 1;
    open();
    EXPECT_EQ(shown(CPageExtAPDlg::IDC_SSID), std::string(32, 'n'));
    EXPECT_EQ(page->m_strKey.str(), std::string(64, 'k'));
    EXPECT_EQ(shown(CPageExtAPDlg::IDC_MAX_PEERS), "8");
    // The four IpAddress bytes are shown in order, joined by dots.
    EXPECT_EQ(shown(CPageExtAPDlg::IDC_IP), "192.168.137.1");
    // With `stored` false the next load's read fails. Hiding and showing triggers that load, and
    // the value from the earlier load must stay.
    lib.stored = false;
    page->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    EXPECT_EQ(shown(CPageExtAPDlg::IDC_MAX_PEERS), "8");
}

TEST_F(PageExtAPTest, ChannelListLeavesOutTheFortyMegahertzCentresAndSelectsTheStoredChannel)
{
    // 34, 38, 42 and 46 must be dropped. The other channels keep the library's order.
    lib.channels = { 1, 6, 34, 36, 38, 40, 42, 44, 46, 48 };
    lib.stored = true;
    lib.record = record("Den", "12345678", 44, 20);
    // op_mode 1 is the value under which the channel controls are visible; the next test uses 2
    // and expects them hidden.
    lib.op_mode = 1;
    open();
    EXPECT_EQ(channel_items(), (std::vector<std::string> { "1", "6", "36", "40", "44", "48" }));
    EXPECT_EQ(selected_channel(), "44");
    EXPECT_TRUE(visible(CPageExtAPDlg::IDC_CHANNEL));
    EXPECT_TRUE(visible(CPageExtAPDlg::IDC_CHANNEL_LABEL));

    // Channel 13 is not in the list. Re-showing reloads, and the selection falls back to the first
    // item.
    lib.record.Channel = 13;
    page->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    EXPECT_EQ(selected_channel(), "1") << "a channel the list lacks selects the first";
}

// Hidden controls still carry the selection into the record; an empty list stores channel 0.
TEST_F(PageExtAPTest, ChannelIsStoredEvenWhileItsControlsAreHidden)
{
    lib.stored = true;
    lib.record = record("Den", "12345678", 6, 20);
    lib.op_mode = 2;
    open();
    EXPECT_FALSE(visible(CPageExtAPDlg::IDC_CHANNEL));
    EXPECT_FALSE(visible(CPageExtAPDlg::IDC_CHANNEL_LABEL));
    apply();
    ASSERT_EQ(lib.writes.size(), 1u);
    // The hidden combo still held channel 6 from the load, and apply stored it.
    EXPECT_EQ(lib.writes[0].Channel, 6u);

    // An empty list leaves the combo empty after the reload, and apply then stores 0.
    lib.channels.clear();
    page->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    apply();
    ASSERT_EQ(lib.writes.size(), 2u);
    EXPECT_EQ(lib.writes[1].Channel, 0u);

    // A count past the 64-byte array is read no further than the array.
    lib.channels.assign(64, 9);
    // The reported count is 1000 while only 64 entries exist. The combo must end at 64 items.
    lib.channel_count_override = 1000;
    page->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    EXPECT_EQ(channel_items().size(), 64u);
}

// Timer 1 runs while the page is shown: the address of a network that started shows within
// one tick; a hidden page reads nothing.
TEST_F(PageExtAPTest, AddressFollowsTheNetworkWhileShown)
{
    lib.stored = true;
    lib.record = record("Den", "12345678", 6, 20);
    open();
    // A record from `record` has a zero address, so the first load shows all zeros.
    EXPECT_EQ(shown(CPageExtAPDlg::IDC_IP), "0.0.0.0");
    lib.record.IpAddress[0] = 192;
    lib.record.IpAddress[1] = 168;
    lib.record.IpAddress[2] = 137;
    lib.record.IpAddress[3] = 1;
    // The change is not picked up at 1999 ms, only at the 2000th, so the refresh runs on a 2000 ms
    // timer started when the page is shown.
    platform::testing::advance(1999);
    EXPECT_EQ(shown(CPageExtAPDlg::IDC_IP), "0.0.0.0");
    platform::testing::advance(1);
    EXPECT_EQ(shown(CPageExtAPDlg::IDC_IP), "192.168.137.1");

    page->ShowWindow(SW_HIDE);
    pump();
    // After hiding, `reads` must not grow over 10000 ms, five timer periods, so hiding stops the
    // timer.
    int const reads = lib.reads;
    platform::testing::advance(10000);
    EXPECT_EQ(lib.reads, reads);
}

TEST_F(PageExtAPTest, ShowingThePageShowsTheStationTableAndHidingItTheDefaultChild)
{
    open();
    // Showing asks the library for sub-dialog 11 and hiding asks for 0. The test name calls these
    // the station table and the default child.
    EXPECT_EQ(lib.sub_dialogs, std::vector<int> { 11 });
    page->ShowWindow(SW_HIDE);
    EXPECT_EQ(lib.sub_dialogs, (std::vector<int> { 11, 0 }));
}

TEST_F(PageExtAPTest, ShowPasswordOptionDecidesHowTheKeyShows)
{
    // bShowPassword is a global option read when the page is created. It is saved here and
    // restored at the end so other tests keep their value.
    int const saved = G_VxWlLib.bShowPassword;
    G_VxWlLib.bShowPassword = 0;
    open();
    EXPECT_FALSE(visible(CPageExtAPDlg::IDC_SHOW_PASSWORD));
    // With the option off the show-password box is hidden and the key is masked with '*'.
    EXPECT_EQ(page->SendDlgItemMessage(CPageExtAPDlg::IDC_KEY, EM_GETPASSWORDCHAR), '*');
    // The first page is destroyed so the second creation reads the changed option.
    page.reset();

    G_VxWlLib.bShowPassword = 1;
    open();
    EXPECT_TRUE(visible(CPageExtAPDlg::IDC_SHOW_PASSWORD));
    page->CheckDlgButton(CPageExtAPDlg::IDC_SHOW_PASSWORD, BST_CHECKED);
    // The box is checked first and the click is sent with lParam 0, so the handler must decide
    // from the check state alone. Password character 0 means the key shows in plain text.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CPageExtAPDlg::IDC_SHOW_PASSWORD, BN_CLICKED), 0);
    EXPECT_EQ(page->SendDlgItemMessage(CPageExtAPDlg::IDC_KEY, EM_GETPASSWORDCHAR), 0);
    G_VxWlLib.bShowPassword = saved;
}

// The shared hit-test: with the small-screen flag a press drags the configuration window.
TEST_F(PageExtAPTest, HitTestDragsTheWindowOnSmallScreens)
{
    BOOL small = FALSE;
    // The flag is bound by address, so setting `small` to TRUE later affects the next hit-test
    // without rebinding. It is unbound before the local goes out of scope.
    BindHideTabIcon(&small);
    open();
    LPARAM const point = MAKELPARAM(5, 5);
    page->SendMessage(WM_NCHITTEST, 0, point);
    // Without the flag a hit-test sends nothing to the parent.
    EXPECT_TRUE(parent.privates.empty());
    small = TRUE;
    page->SendMessage(WM_NCHITTEST, 0, point);
    ASSERT_EQ(parent.privates.size(), 1u);
    // With the flag the parent receives WM_NCLBUTTONDOWN with HTCAPTION, the pair that makes
    // Windows start dragging that window.
    EXPECT_EQ(parent.privates[0].message, UINT(WM_NCLBUTTONDOWN));
    EXPECT_EQ(parent.privates[0].wParam, WPARAM(HTCAPTION));
    BindHideTabIcon(nullptr);
}
