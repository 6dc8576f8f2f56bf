// The statistics page: the ten counter texts read from a status record put in the status slot,
// the refresh timer that runs only while the page shows, the reset, and the two tabs.
#include "station/controls/tests/DialogsFixture.h"

#include "station/core/ConfigWindowMessages.h"
#include "station/core/HideDlgServices.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "station/survey/PageStatisticsDlg.h"
#include "station/survey/StatisticsTexts.h"

#include <cstring>
#include <memory>
#include <optional>

using station::survey::FormatStatistics;

namespace {

// Byte offsets of the counter block (at byte 208 of the record) that the page reads.
constexpr std::uint32_t kTxOk = 8, kTxFailedAck = 24, kTxRetried = 32, kRtsOk = 48, kRtsFailed = 56,
                        kRxDuplicate = 72, kRxCrc = 96;

// Writes an 8-byte counter into the counter block, so `offset` is counted from byte 208 of the
// record and not from its start.
void set_counter(WLAN_STATUS& s, std::uint32_t offset, std::int64_t value)
{
    // memcpy puts the raw bytes in host order at any alignment, as the fake library would hand
    // them to the page.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&s) + 208 + offset, &value, 8);
}

// Writes a 4-byte word at an absolute byte offset of the record; the receive words at 408, 416 and
// 420 are set this way.
void set_word(WLAN_STATUS& s, std::uint32_t offset, std::uint32_t value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&s) + offset, &value, 4);
}

// A record whose every counter is a different number.
WLAN_STATUS counting_status()
{
    // Every counter gets a different number, so each text on the page names its source: transmit
    // reads ok, retried, failed ack, RTS ok, RTS failed, then 1000 - 30 = 970 sent without retry;
    // receive reads the word at 408, CRC 8, the word at 420, duplicates 7.
    WLAN_STATUS s {};
    set_counter(s, kTxOk, 1000);
    set_counter(s, kTxRetried, 30);
    set_counter(s, kTxFailedAck, 4);
    set_counter(s, kRtsOk, 50);
    set_counter(s, kRtsFailed, 6);
    set_counter(s, kRxDuplicate, 7);
    set_counter(s, kRxCrc, 8);
    // The words at 408 and 416 differ (900 and 901), so a test can tell which one the formatter
    // picked for the OS code.
    set_word(s, 408, 900);
    set_word(s, 416, 901);
    set_word(s, 420, 9);
    return s;
}

// The in-memory library; its status record is the test's, and a reset starts every counter
// from zero again.
struct FakeCounters : station::testing::ContractLibrary {
    // Counts only queries that had a record to fill; a null pointer returns failure before the
    // count.
    int queries {};
    int resets {};
    // Keeps the request of the latest query, so a test can check which switch the page asked for.
    WLAN_STATUS_REQUEST last_request {};

    FakeCounters()
    {
        // Starts from a zero record, so until a test sets counters every text reads "0".
        status = WLAN_STATUS {};
        // The lambdas capture nothing and reach this object through the(), the library instance
        // that is active.
        G_VxWlLib.VXWL_QueryWLANStatus.bind([](WLAN_STATUS* s, WLAN_STATUS_REQUEST request) {
            STATION_CONTRACT_ENTER(QueryWLANStatus)
            if (!s)
                return VXWL_ERROR_FAIL;
            ++the().queries;
            the().last_request = request;
            *s = the().status;
            return VXWL_ERROR_SUCCESS;
        });
        G_VxWlLib.VXWL_ResetCounter.bind([] {
            STATION_CONTRACT_ENTER(ResetCounter)
            ++the().resets;
            // Zeroes just the Counters member of the record; the fields outside it are left as
            // they were.
            std::memset(the().status.Counters, 0, sizeof the().status.Counters);
            return VXWL_ERROR_SUCCESS;
        });
    }

    // Valid only while a FakeCounters is the active library, which the fixture keeps from SetUp to
    // TearDown.
    static FakeCounters& the() { return static_cast<FakeCounters&>(ContractLibrary::the()); }
};

// Registers itself as the hide-dialog services for as long as it lives, so `config_window` answers
// with the window it was given; the destructor unregisters it.
class WindowServices : public HideDlgServices {
public:
    explicit WindowServices(HWND window)
        : m_window(window)
    {
        set_hide_dlg_services(this);
    }
    ~WindowServices() override { set_hide_dlg_services(nullptr); }
    HWND config_window() const override { return m_window; }

private:
    HWND m_window;
};

}

// [SECTION] The texts of one record

TEST(StatisticsTexts, ReadTheCountersOfTheRecord)
{
    // OS code 12 takes the receive count from byte 408, giving "900" and not 901.
    auto const t = FormatStatistics(counting_status(), 12);
    EXPECT_EQ(t.tx, (std::array<std::string, 6> { "1000", "30", "4", "50", "6", "970" }));
    EXPECT_EQ(t.rx, (std::array<std::string, 4> { "900", "8", "9", "7" }));
}

TEST(StatisticsTexts, EdgeCases)
{
    struct Case {
        char const* name;
        int win_os;
        std::int64_t tx_ok, tx_retried;
        std::uint32_t rx_ok_408, rx_ok_416;
        char const* want_tx_ok;
        char const* want_no_retry;
        char const* want_rx_ok;
    };
    // In the first case 4294967301 - 5 = 4294967296, one more than any 32-bit value, so a correct
    // text shows the subtraction is done in 64 bits; in the fourth, 3 - 5 gives "-2".
    Case const cases[] = {
        { "above 2^32 in full; the no-retry figure in 64 bits", 12, 4294967301LL, 5, 1, 2, "4294967301", "4294967296",
            "1" },
        { "code 10 reads byte 408", 10, 0, 0, 77, 88, "0", "0", "77" },
        { "code 9 reads byte 416", 9, 0, 0, 77, 88, "0", "0", "88" },
        { "more retries than successes: a negative figure, as signed counters give", 12, 3, 5, 0, 0, "3", "-2", "0" },
        { "a full 32-bit receive count", 12, 0, 0, 4294967295u, 0, "0", "0", "4294967295" },
    };
    for (Case const& c : cases) {
        // Labels each failure with its case's name, since all the cases share the same three
        // checks.
        SCOPED_TRACE(c.name);
        WLAN_STATUS s {};
        set_counter(s, kTxOk, c.tx_ok);
        set_counter(s, kTxRetried, c.tx_retried);
        set_word(s, 408, c.rx_ok_408);
        set_word(s, 416, c.rx_ok_416);
        auto const t = FormatStatistics(s, c.win_os);
        EXPECT_EQ(t.tx[0], c.want_tx_ok);
        EXPECT_EQ(t.tx[5], c.want_no_retry);
        EXPECT_EQ(t.rx[0], c.want_rx_ok);
    }
}

// [SECTION] The page

class StatisticsPageTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The fake is made after the base SetUp and binds its own functions into the library
        // table.
        counters.emplace();
        auto& s = G_UiStr;
        // The label texts are set before any page opens, so the tab buttons, labels and reset
        // button show them.
        s.IDS_STA_TX = "Transmit";
        s.IDS_STA_RX = "Receive";
        s.IDS_STA_TXOK = "Sent";
        s.IDS_STA_TXOKNORETRY = "Sent at once";
        s.IDS_STA_RXOK = "Received";
        s.IDS_STA_RXDUPLI = "Duplicates";
        s.IDS_STA_RESETCOUNTER = "Zero the counters";
    }
    void TearDown() override
    {
        // The reverse of SetUp: the page goes first, while the fake it may call is still in place.
        page.reset();
        counters.reset();
        DialogsTest::TearDown();
    }

    FakeCounters& fake() { return *counters; }
    std::optional<FakeCounters> counters;

    CPageStatisticsDlg& open()
    {
        page = std::make_unique<CPageStatisticsDlg>(&parent);
        EXPECT_TRUE(page->Create(CPageStatisticsDlg::IDD, &parent));
        // Showing the page and pumping its messages lets the page handle the show, which is what
        // starts its refresh timer.
        page->ShowWindow(SW_SHOW);
        pump();
        return *page;
    }

    std::string tx(int row) const
    {
        // Transmit values sit in rows 0 to 5 and receive values in rows 0 to 3, each at
        // IDC_FIRST_VALUE plus the row.
        return text_of(::GetDlgItem(page->TxTab().m_hWnd, CPageStatisticsTXDlg::IDC_FIRST_VALUE + row));
    }
    std::string rx(int row) const
    {
        return text_of(::GetDlgItem(page->RxTab().m_hWnd, CPageStatisticsRXDlg::IDC_FIRST_VALUE + row));
    }
    // Reads the WS_VISIBLE style bit, not whether the window is actually on screen.
    bool shown(CWnd& w) const { return (w.GetStyle() & WS_VISIBLE) != 0; }

    std::unique_ptr<CPageStatisticsDlg> page;
};

TEST_F(StatisticsPageTest, RefreshesEveryTwoSecondsWhileShown)
{
    fake().status = counting_status();
    open();
    // Opening alone does not query; the first refresh waits a full 2000 ms.
    EXPECT_EQ(fake().queries, 0);
    platform::testing::advance(1999);
    EXPECT_EQ(fake().queries, 0);
    platform::testing::advance(1);
    EXPECT_EQ(fake().queries, 1);
    // The page asks for switch 4 alone; the sum of switches 0 to 3 must stay zero.
    EXPECT_EQ(fake().last_request.Switch[4], 1u);
    EXPECT_EQ(fake().last_request.Switch[0] + fake().last_request.Switch[1] + fake().last_request.Switch[2]
            + fake().last_request.Switch[3],
        0u);
    EXPECT_EQ(tx(0), "1000");
    EXPECT_EQ(tx(5), "970");
    EXPECT_EQ(rx(0), "900");
    EXPECT_EQ(rx(3), "7");

    page->ShowWindow(SW_HIDE);
    pump();
    // 10000 ms would hold five refreshes, so a single query taking place while hidden would show.
    platform::testing::advance(10000);
    EXPECT_EQ(fake().queries, 1) << "no queries while hidden";
    page->ShowWindow(SW_SHOW);
    pump();
    platform::testing::advance(1999);
    EXPECT_EQ(fake().queries, 1);
    platform::testing::advance(1);
    EXPECT_EQ(fake().queries, 2) << "shown again, the first refresh comes after 2000 ms";
}

TEST_F(StatisticsPageTest, ResetShowsZerosAtOnceAndTellsTheWindow)
{
    WindowServices services(parent.m_hWnd);
    fake().status = counting_status();
    open();
    platform::testing::advance(2000);
    ASSERT_EQ(tx(0), "1000");
    // Clears the parent's record so that only messages sent from here on are counted.
    parent.privates.clear();
    ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(CPageStatisticsDlg::IDC_RESET_COUNTER, BN_CLICKED),
        reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, CPageStatisticsDlg::IDC_RESET_COUNTER)));
    // The zeros are there straight after the click, before any pump or timer tick.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(tx(row), "0") << "transmit row " << row;
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(rx(row), "0") << "receive row " << row;
    EXPECT_EQ(fake().resets, 1);
    // The notice to the parent comes only after a pump, so it is checked after this line.
    pump();
    ASSERT_EQ(parent.privates.size(), 1u);
    EXPECT_EQ(parent.privates[0].message, UINT { DLG_MSG_EXCHANGE });
    EXPECT_EQ(parent.privates[0].wParam, WPARAM { PAGE_STATISTICS_DLG });
    EXPECT_EQ(parent.privates[0].lParam, 0);

    // A new record for the fake, so the next tick shows what the library reports and not the zeros
    // left by the reset.
    fake().status = WLAN_STATUS {};
    set_counter(fake().status, kTxOk, 12);
    platform::testing::advance(2000);
    EXPECT_EQ(tx(0), "12") << "the next refresh shows the library's counters";
}

TEST_F(StatisticsPageTest, ResetWithoutAWindowStillResets)
{
    open();
    // No WindowServices is registered here and the control handle is 0; the library reset and the
    // zero texts must still come.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CPageStatisticsDlg::IDC_RESET_COUNTER, BN_CLICKED), 0);
    EXPECT_EQ(fake().resets, 1);
    EXPECT_EQ(tx(0), "0");
}

TEST_F(StatisticsPageTest, TabButtonsSwitchTheTabs)
{
    open();
    HWND const tx_button = ::GetDlgItem(page->m_hWnd, CPageStatisticsDlg::IDC_TX_BUTTON);
    HWND const rx_button = ::GetDlgItem(page->m_hWnd, CPageStatisticsDlg::IDC_RX_BUTTON);
    ASSERT_NE(tx_button, nullptr);
    ASSERT_NE(rx_button, nullptr);
    EXPECT_EQ(text_of(tx_button), "Transmit");
    EXPECT_EQ(text_of(rx_button), "Receive");
    // The transmit tab starts shown and the receive tab hidden; each button click swaps the two.
    EXPECT_TRUE(shown(page->TxTab()));
    EXPECT_FALSE(shown(page->RxTab()));
    ::SendMessage(rx_button, BM_CLICK, 0, 0);
    pump();
    EXPECT_FALSE(shown(page->TxTab()));
    EXPECT_TRUE(shown(page->RxTab()));
    ::SendMessage(tx_button, BM_CLICK, 0, 0);
    pump();
    EXPECT_TRUE(shown(page->TxTab()));
    EXPECT_FALSE(shown(page->RxTab()));
}

TEST_F(StatisticsPageTest, TabsSitOverTheirAreaWithTheLanguageTexts)
{
    open();
    RECT area {}, host {};
    ::GetWindowRect(::GetDlgItem(page->m_hWnd, CPageStatisticsDlg::IDC_TAB_AREA), &area);
    ::GetWindowRect(page->TabHost().m_hWnd, &host);
    // The tab host takes exactly the rectangle of the IDC_TAB_AREA placeholder control.
    EXPECT_EQ(host.left, area.left);
    EXPECT_EQ(host.top, area.top);
    EXPECT_EQ(host.right, area.right);
    EXPECT_EQ(host.bottom, area.bottom);
    EXPECT_EQ(::GetParent(page->TxTab().m_hWnd), page->TabHost().m_hWnd);
    EXPECT_EQ(text_of(::GetDlgItem(page->TxTab().m_hWnd, CPageStatisticsTXDlg::IDC_FIRST_LABEL)), "Sent");
    EXPECT_EQ(text_of(::GetDlgItem(page->TxTab().m_hWnd, CPageStatisticsTXDlg::IDC_FIRST_LABEL + 5)), "Sent at once");
    EXPECT_EQ(text_of(::GetDlgItem(page->RxTab().m_hWnd, CPageStatisticsRXDlg::IDC_FIRST_LABEL)), "Received");
    EXPECT_EQ(text_of(::GetDlgItem(page->RxTab().m_hWnd, CPageStatisticsRXDlg::IDC_FIRST_LABEL + 3)), "Duplicates");
    EXPECT_EQ(text_of(::GetDlgItem(page->m_hWnd, CPageStatisticsDlg::IDC_RESET_COUNTER)), "Zero the counters");
}

TEST_F(StatisticsPageTest, EtchedLineAcrossTheTop)
{
    open();
    ::UpdateWindow(page->m_hWnd);
    pump();
    CRect client;
    page->GetClientRect(&client);
    // Checks the left edge, the middle and the right edge: row 0 is shadow and row 1 is highlight,
    // and row 2 at x = 0 is plain face colour.
    for (int x : { 0, client.Width() / 2, client.Width() - 1 }) {
        EXPECT_EQ(pixel(page->m_hWnd, x, 0), ::GetSysColor(COLOR_BTNSHADOW)) << x;
        EXPECT_EQ(pixel(page->m_hWnd, x, 1), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << x;
    }
    EXPECT_EQ(pixel(page->m_hWnd, 0, 2), ::GetSysColor(COLOR_BTNFACE));
}
