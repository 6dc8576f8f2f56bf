// The window size of the Add Block Ack dialog as a user types it, key by key, into the running
// program on the default world: a size outside 1-64 (or no number) is refused with the
// direction's message, the dialog stays with the text as typed and nothing reaches the library;
// 64 and 1 go out in the request's byte 8 and the originator table shows the agreement.
#include "HotvaneAppHarness.h"

#include "accesspoint/pages/BlockAckDialogs.h"
#include "accesspoint/pages/BlockAckPage.h"
#include "platform/display/tests/SnapshotReader.h"
#include "platform/user/InputDriver.h"

#include <algorithm>

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;
using hotvane::testing::LibraryCall;
using platform::display::testing::Shown;
namespace input = platform::user::input;

namespace {

using BP = CBlockAck;
using BD = CBlockAckDialogBase;

// The laptop's address as the peer list's first column shows it; select_laptop finds the laptop's
// row by this text.
constexpr char const* kLaptop = "02-30-00-00-00-01";
constexpr char const* kAddTitle = "Add Block Ack";

// It pumps until idle first, so the snapshot shows the state after every posted message has been
// handled; `step` names the snapshot's folder.
Shown look(std::string const& step)
{
    platform::testing::pump_until_idle();
    return platform::display::testing::snapshot(platform::display::testing::snapshot_folder("hotvane_block_ack_run", step));
}

HWND item(HWND parent, int id) { return ::GetDlgItem(parent, id); }
HWND item(CWnd& page, int id) { return ::GetDlgItem(page.m_hWnd, id); }

std::string text_of(HWND hwnd)
{
    char text[64] {};
    ::GetWindowText(hwnd, text, sizeof text);
    return text;
}

// Clicks the centre of the control's screen rectangle, so the click goes through the same input
// path as a user's would, focus included.
void click_on(HWND control)
{
    RECT r {};
    ::GetWindowRect(control, &r);
    input::click({ (r.left + r.right) / 2, (r.top + r.bottom) / 2 });
    platform::testing::pump_until_idle();
}

// Clicks into the edit, takes what it holds away with End and Backspace, and types `text`.
void retype(HWND edit, std::string const& text)
{
    click_on(edit);
    input::tap_key(VK_END);
    // End puts the caret at the end, and then one Backspace per character the edit holds empties
    // it, whatever it held.
    ASSERT_TRUE(input::type_text(std::string(text_of(edit).size(), '\b')));
    ASSERT_TRUE(input::type_text(text));
    platform::testing::pump_until_idle();
}

// BM_CLICK presses the button without moving the pointer or going through the input path.
void click(HWND button)
{
    ::SendMessage(button, BM_CLICK, 0, 0);
    platform::testing::pump_until_idle();
}

// Selects the laptop's row, as a click on it does.
void select_laptop(HWND dialog)
{
    // The row's position in the snapshot is used as the list-view index, so the snapshot's row
    // order must match the control's.
    auto const peers = look("add-peers").rows[BD::IDC_PEERS];
    auto const laptop = std::find_if(peers.begin(), peers.end(), [](auto const& row) { return !row.empty() && row[0] == kLaptop; });
    ASSERT_NE(laptop, peers.end());
    click_on(item(dialog, BD::IDC_PEERS));
    // Index -1 first clears selection and focus on every row, so that only the laptop's row ends
    // up selected.
    LVITEM state {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessage(item(dialog, BD::IDC_PEERS), LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessage(item(dialog, BD::IDC_PEERS), LVM_SETITEMSTATE, WPARAM(laptop - peers.begin()), reinterpret_cast<LPARAM>(&state));
    platform::testing::pump_until_idle();
}

class HotvaneBlockAckRun : public HotvaneAppHarness {
protected:
    // The block acknowledgement tab in manual set-up, applied, so that "+" opens the dialog.
    CBlockAck& manual_page(CVxPropSheet& sheet)
    {
        CBlockAck& page = sheet.m_pageBlockAck;
        sheet.SetActivePage(&page);
        advance(1000);
        // The checkbox is clicked only when it is unchecked, because a click toggles it.
        if (::SendMessage(item(page, BP::IDC_AGGREGATION), BM_GETCHECK, 0, 0) != BST_CHECKED)
            click(item(page, BP::IDC_AGGREGATION));
        click(item(page, BP::IDC_MANUAL));
        click(item(page, BP::IDC_APPLY));
        return page;
    }

    std::vector<LibraryCall> requests()
    {
        std::vector<LibraryCall> out;
        for (auto const& c : calls())
            if (c.name == "SetIMMEBA")
                out.push_back(c);
        return out;
    }
};

}

TEST_F(HotvaneBlockAckRun, SizesOutsideOneToSixtyFourAreRefusedAndSixtyFourAndOneSent)
{
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        ASSERT_TRUE(dialog.sheet_open());
        CBlockAck& page = manual_page(*dialog.sheet());
        ASSERT_TRUE(::IsWindowEnabled(item(page, BP::IDC_ORIGINATOR_ADD)));
        // Clearing the log here leaves only the requests that the Add dialog makes for requests()
        // to find.
        clear_calls();

        on_dialog(kAddTitle, [&](HWND d) {
            select_laptop(d);
            // 0 and 65 lie just outside 1-64, 256 and 300 are beyond a byte, and "abc" is no
            // number; each must raise exactly one box and send nothing.
            for (char const* size : { "0", "65", "256", "300", "abc" }) {
                SCOPED_TRACE(size);
                platform::framework::message_box_log().clear();
                retype(item(d, BD::IDC_WINDOW), size);
                std::string const typed = text_of(item(d, BD::IDC_WINDOW));
                click_on(item(d, IDOK));
                ASSERT_TRUE(::IsWindow(d));
                EXPECT_TRUE(::IsWindowVisible(d)) << "the dialog stays";
                EXPECT_EQ(text_of(item(d, BD::IDC_WINDOW)), typed) << "the edit keeps what was typed";
                ASSERT_EQ(box_texts().size(), 1u);
                // Only the numeric sizes have their message text checked; for "abc", only the
                // count of one box is asserted.
                if (std::string(size) != "abc") {
                    EXPECT_EQ(typed, size);
                    EXPECT_EQ(box_texts()[0], "The originator window size must be from 1 to 64.");
                }
                EXPECT_TRUE(requests().empty());
            }
            retype(item(d, BD::IDC_WINDOW), "64");
            click_on(item(d, IDOK));
        });
        // The Add dialog opens modally inside this click, and the script registered for its title
        // runs there.
        click(item(page, BP::IDC_ORIGINATOR_ADD));
        auto sent = requests();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].bytes.size(), sizeof(BA_REQUEST));
        // Byte 8 carries the typed window size, 64 here.
        EXPECT_EQ(sent[0].bytes[8], 64);
        EXPECT_EQ(sent[0].bytes[10], 0);
        EXPECT_EQ(sent[0].bytes[12], 0);
        // Two seconds on the clock let the polling fill the originator table with the new
        // agreement.
        advance(2000);
        auto const originated = look("originator-64").rows[BP::IDC_ORIGINATOR_LIST];
        ASSERT_EQ(originated.size(), 1u);
        EXPECT_EQ(originated[0][0], kLaptop);
        EXPECT_NE(std::find(originated[0].begin(), originated[0].end(), "64"), originated[0].end());

        clear_calls();
        // Registering the same title again replaces the earlier script in the harness's title map.
        on_dialog(kAddTitle, [&](HWND d) {
            select_laptop(d);
            retype(item(d, BD::IDC_WINDOW), "1");
            click_on(item(d, IDOK));
        });
        click(item(page, BP::IDC_RECIPIENT_ADD));
        sent = requests();
        ASSERT_EQ(sent.size(), 1u);
        // Byte 0 tells the directions apart, and it is 1 for a request made from the recipient
        // side.
        EXPECT_EQ(sent[0].bytes[0], 1) << "recipient";
        EXPECT_EQ(sent[0].bytes[8], 1);
    });
    run();
}
