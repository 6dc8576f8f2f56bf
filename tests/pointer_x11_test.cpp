// The pointer as a user gives it to the access point utility on a private X server: real
// presses through XTest, the program in another process reporting where each press went (its
// trace, ZORVEL_TRACE_PRESSES). A press inside a group box reaches the control under it; a
// double click on an access-list entry (which disables the list it captured the pointer in)
// and the in-place edit's Cancel leave no capture behind, so the next click on a tab switches
// the page; a right click at the tray's corner picks no
// command. The click sweep presses every control of every page and of the dialogs the pages'
// buttons open. Every wait is bounded; nothing sleeps.
#include "ClickSweep.h"
#include "DialogCatalogue.h"

#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;

constexpr int kTabControl = 0x3020;
constexpr int kRegionCombo = 1155; // inside the "Country Region Code" group box
constexpr int kAccessList = 1139;
constexpr int kInPlaceEdit = 1166;
constexpr int kCancelButton = 1165;
constexpr int kStationList = 1001;
constexpr int kModifyButton = 1164;
constexpr int kApplyButton = 1157;
constexpr int kEventList = 1107;
constexpr int kSecuritySetting = 1143;
constexpr int kAuthentication = 6012;
constexpr int kFirstWepKey = 1120;
constexpr int kOriginatorAdd = 1136;
constexpr int kOriginatorDelete = 1137;
constexpr int kAggregation = 1260;
constexpr int kManualSetUp = 1242;
// Rows the event log's list shows at once, fewer than the events the test makes.
constexpr std::size_t kEventRowsShown = 10;
// The width of a list's vertical scroll bar.
constexpr int kScrollBarWidth = 16;

std::string language_text(std::string const& key)
{
    std::ifstream in(ACCESSPOINT_RESOURCES_DIR "/Languages/APStr0409.ini");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

class HotvanePointer : public ClickSweep {
protected:
    // Starts the program in the tray and opens its sheet with a double click on the icon.
    void open_sheet()
    {
        caption = language_text("IDS_VEXLOR_CONFIG_TITLE");
        ASSERT_FALSE(caption.empty());
        ASSERT_TRUE(desktop->start_tray());
        environment.emplace_back("VX_SNAPSHOT_DIR", snapshots());
        environment.emplace_back("ZORVEL_TRACE_PRESSES", "1");
        start("Hotvane", { "-s" });
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(desktop->wait_for_docked_icons(1, kDockTimeoutMs)) << trace();
        ASSERT_TRUE(desktop->click_icon(0, 1, 2));
        ASSERT_TRUE(desktop->wait_for_window(caption, kWindowTimeoutMs)) << trace();
    }

    static std::pair<int, int> middle_of(int const r[4]) { return { (r[0] + r[2]) / 2, (r[1] + r[3]) / 2 }; }

    // A click in the middle of control `id`, once the tree shows it.
    void click_control(int id)
    {
        int r[4] {};
        ASSERT_TRUE(control_rect(id, r, kWindowTimeoutMs)) << "control " << id << " never shows\n" << trace();
        auto [x, y] = middle_of(r);
        ASSERT_TRUE(desktop->click_at(x, y));
    }

    // The trace names where the press at (x, y) went.
    bool press_went_to(int x, int y, std::string const& what, std::size_t from)
    {
        return wait_for_trace("press at " + std::to_string(x) + "," + std::to_string(y) + ": " + what, kWindowTimeoutMs, from);
    }

    // The tabs' texts as the tree shows them, and the selected one's.
    std::vector<std::string> tab_texts(std::string* selected = nullptr)
    {
        std::vector<std::string> texts;
        std::string handle;
        for (auto const& line : tree_lines(kWindowTimeoutMs)) {
            auto const f = platform::display::testing::split_fields(line);
            if (f.size() > 6 && f[0] == "window")
                handle = std::atoi(f[4].c_str()) == kTabControl ? f[2] : std::string();
            else if (f.size() > 4 && f[0] == "item" && f[1] == handle) {
                texts.push_back(f[4]);
                if (selected && f[3] == "1")
                    *selected = f[4];
            }
        }
        return texts;
    }

    std::string selected_tab()
    {
        std::string selected;
        tab_texts(&selected);
        return selected;
    }

    // The left edges of the tabs, once the screen shows all `count` of them: each tab's left
    // side is a line of the highlight colour (white) across the row of the tabs' labels.
    std::vector<int> tab_left_edges(std::size_t count)
    {
        int tab[4] {};
        if (!control_rect(kTabControl, tab, kWindowTimeoutMs))
            return {};
        std::vector<int> edges;
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowTimeoutMs);
        while (edges.size() != count && std::chrono::steady_clock::now() < deadline) {
            edges.clear();
            auto const row = desktop->screen_row(tab[0], tab[1] + 8, tab[2] - tab[0]);
            bool was_white = false;
            for (std::size_t i = 0; i < row.size(); ++i) {
                bool const white = row[i] == 0xFFFFFF;
                if (white && !was_white)
                    edges.push_back(tab[0] + static_cast<int>(i));
                was_white = white;
            }
        }
        return edges;
    }

    // The sheet's X window: the viewable top-level window titled with its caption.
    unsigned long sheet_window()
    {
        for (unsigned long w : desktop->top_level_windows())
            if (desktop->title_of(w) == caption)
                return w;
        return 0;
    }

    // A real click on tab `index` of the sheet; true once the tree shows it selected.
    bool click_tab(std::size_t index)
    {
        auto const texts = tab_texts();
        auto const edges = tab_left_edges(texts.size());
        int tab[4] {};
        if (index >= edges.size() || !control_rect(kTabControl, tab, kWindowTimeoutMs))
            return false;
        if (!desktop->click_at(edges[index] + 8, tab[1] + 10))
            return false;
        return wait_for_tree_where([&](auto const&) { return selected_tab() == texts[index]; }, kWindowTimeoutMs);
    }

    // Whether tree `lines` show control `id` visible and enabled.
    static bool shows_enabled(std::vector<std::string> const& lines, int id)
    {
        auto const windows = parse_tree(lines);
        return std::any_of(windows.begin(), windows.end(), [&](TreeWindow const& w) { return w.id == id && w.visible && w.enabled; });
    }

    // The block-ack page's add and delete buttons work with MPDU aggregation set up by hand:
    // the aggregation box ticked and Manual chosen, by real clicks, when they are not yet.
    void enable_agreement_buttons()
    {
        auto const lines = tree_lines(kWindowTimeoutMs);
        if (shows_enabled(lines, kOriginatorAdd))
            return;
        if (!shows_enabled(lines, kManualSetUp)) {
            click_control(kAggregation);
            ASSERT_TRUE(wait_for_tree_where([&](auto const& now) { return shows_enabled(now, kManualSetUp); }, kWindowTimeoutMs))
                << "ticking MPDU aggregation left Manual disabled";
        }
        click_control(kManualSetUp);
        ASSERT_TRUE(wait_for_tree_where([&](auto const& now) { return shows_enabled(now, kOriginatorAdd); }, kWindowTimeoutMs))
            << "Manual left the add button disabled";
    }

    std::string caption;
};

}

TEST_F(HotvanePointer, APressInsideAGroupBoxReachesTheDropDownUnderIt)
{
    open_sheet();
    int combo[4] {};
    ASSERT_TRUE(control_rect(kRegionCombo, combo, kWindowTimeoutMs)) << trace();
    auto [x, y] = middle_of(combo);
    // The pointer leaves before the release, as the click sweep presses.
    std::size_t const from = trace().size();
    ASSERT_TRUE(desktop->press_button(x, y, 1));
    ASSERT_TRUE(desktop->move_pointer(combo[0] - 200, combo[1] - 60, 2));
    ASSERT_TRUE(desktop->release_button(1));
    EXPECT_TRUE(press_went_to(x, y, "ComboBox id " + std::to_string(kRegionCombo), from)) << trace();
    ASSERT_TRUE(desktop->key_chord("Escape"));
}

TEST_F(HotvanePointer, AfterADoubleClickOnAnAccessListEntryTheNextClicksLand)
{
    // Stored: the "allow" policy and one address, as the library keeps them.
    {
        std::ofstream(work + "/store/ap_acl_policy") << "1";
        std::ofstream list(work + "/store/ap_acl_list", std::ios::binary);
        list.write("001122334455\0\0", 14);
    }
    open_sheet();
    ASSERT_TRUE(click_tab(1)) << trace();
    int list[4] {};
    ASSERT_TRUE(control_rect(kAccessList, list, kWindowTimeoutMs)) << trace();
    ASSERT_EQ(list_rows(kAccessList, kWindowTimeoutMs), std::vector<std::string> { "00-11-22-33-44-55" });

    // A real double click on the entry opens the in-place edit, focused, with its digits.
    ASSERT_TRUE(desktop->click_at(list[0] + 30, list[1] + 8, 1, 2));
    int edit[4] {};
    bool const editing = control_rect(kInPlaceEdit, edit, kWindowTimeoutMs);
    ASSERT_TRUE(editing) << trace();
    // Cancel ends the edit in place: the list is enabled again and keeps its entry.
    click_control(kCancelButton);
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            return std::any_of(lines.begin(), lines.end(), [](std::string const& line) {
                return line.find("\tListBox\t" + std::to_string(kAccessList) + "\t") != std::string::npos
                    && line.find("\tVE") != std::string::npos;
            });
        },
        kWindowTimeoutMs))
        << "the list stays disabled\n"
        << trace();
    EXPECT_EQ(list_rows(kAccessList, kWindowTimeoutMs), std::vector<std::string> { "00-11-22-33-44-55" });

    // The "Station List" tab is the third; a click on it switches the page.
    std::string const station_tab = language_text("IDS_TAB_MACTABLE");
    auto const edges = tab_left_edges(tab_texts().size());
    ASSERT_GE(edges.size(), 3u);
    int tab[4] {};
    ASSERT_TRUE(control_rect(kTabControl, tab, kWindowTimeoutMs));
    int const x = edges[2] + 8;
    int const y = tab[1] + 10;
    std::size_t const from = trace().size();
    ASSERT_TRUE(desktop->click_at(x, y));
    EXPECT_TRUE(press_went_to(x, y, "SysTabControl32", from)) << trace();
    int stations[4] {};
    EXPECT_TRUE(control_rect(kStationList, stations, kWindowTimeoutMs)) << trace();
    EXPECT_EQ(selected_tab(), station_tab);
}

// The entry changed in place as a user does it: a real double click on it, the new address
// typed over the old in the in-place edit, a click on Modify, a click on Apply; the library's
// store then holds the new address in place of the old (what VXAP_ReadAccessList returns), and
// a click on the "Station List" tab switches the page: the list that captured the pointer
// on the double click kept no capture.
TEST_F(HotvanePointer, ADoubleClickTypingAndModifyReplaceTheEntryAndApplyStoresIt)
{
    {
        std::ofstream(work + "/store/ap_acl_policy") << "1";
        std::ofstream list(work + "/store/ap_acl_list", std::ios::binary);
        list.write("001122334455\0\0", 14);
    }
    open_sheet();
    ASSERT_TRUE(click_tab(1)) << trace();
    int list[4] {};
    ASSERT_TRUE(control_rect(kAccessList, list, kWindowTimeoutMs)) << trace();
    ASSERT_EQ(list_rows(kAccessList, kWindowTimeoutMs), std::vector<std::string> { "00-11-22-33-44-55" });

    ASSERT_TRUE(desktop->click_at(list[0] + 30, list[1] + 8, 1, 2));
    int edit[4] {};
    ASSERT_TRUE(control_rect(kInPlaceEdit, edit, kWindowTimeoutMs)) << trace();
    // The edit has the focus and its digits: the old digits erased, the new address typed.
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) {
            return std::any_of(lines.begin(), lines.end(), [](std::string const& line) {
                return line.find("\tEdit\t" + std::to_string(kInPlaceEdit) + "\t") != std::string::npos && line.find("\tVEF\t") != std::string::npos;
            });
        },
        kWindowTimeoutMs))
        << "the in-place edit has no focus";
    ASSERT_TRUE(desktop->key_chord("End"));
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(desktop->key_chord("BackSpace"));
    ASSERT_TRUE(desktop->type_text("A0B1C2D3E4F5"));
    click_control(kModifyButton);
    std::vector<std::string> rows;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            rows = rows_in(lines, kAccessList);
            return rows == std::vector<std::string> { "A0-B1-C2-D3-E4-F5" };
        },
        kWindowTimeoutMs))
        << "the list shows " << ::testing::PrintToString(rows) << "\n"
        << trace();

    // Apply stores the list as the library keeps it.
    click_control(kApplyButton);
    wlan::sim::Store const store(work + "/store");
    auto stored = [&] {
        auto const bytes = store.read("ap_acl_list").value_or(std::vector<std::uint8_t> {});
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_TRUE(wait_for_file(work + "/store", [&] { return stored().rfind("A0B1C2D3E4F5", 0) == 0; },
        kWindowTimeoutMs))
        << "stored: " << stored();
    EXPECT_EQ(stored().find("001122334455"), std::string::npos) << "the old entry stays";

    // A click on the "Station List" tab, the third, switches the page.
    std::string const station_tab = language_text("IDS_TAB_MACTABLE");
    auto const edges = tab_left_edges(tab_texts().size());
    ASSERT_GE(edges.size(), 3u);
    int tab[4] {};
    ASSERT_TRUE(control_rect(kTabControl, tab, kWindowTimeoutMs));
    ASSERT_TRUE(desktop->click_at(edges[2] + 8, tab[1] + 10));
    int stations[4] {};
    EXPECT_TRUE(control_rect(kStationList, stations, kWindowTimeoutMs)) << trace();
    EXPECT_EQ(selected_tab(), station_tab);
}

// The wheel scrolls the list under the pointer, not the focused control: notches over the
// access list, which does not have the focus, scroll it and leave the focus where it was.
// A list disabled by the edit in place stays as it is under the wheel.
TEST_F(HotvanePointer, TheWheelScrollsTheUnfocusedListUnderItAndNotADisabledOne)
{
    {
        std::ofstream(work + "/store/ap_acl_policy") << "1";
        std::ofstream list(work + "/store/ap_acl_list", std::ios::binary);
        // Each address ends with a zero, and an empty one ends the list.
        for (int i = 0; i < 30; ++i) {
            char entry[14] {};
            std::snprintf(entry, sizeof entry, "0011223344%02d", i);
            list.write(entry, 13);
        }
        list.write("", 1);
    }
    open_sheet();
    ASSERT_TRUE(click_tab(1)) << trace();
    int list[4] {};
    ASSERT_TRUE(control_rect(kAccessList, list, kWindowTimeoutMs)) << trace();
    ASSERT_EQ(list_rows(kAccessList, kWindowTimeoutMs).size(), 30u);
    std::string const focus = focused_in(tree_lines(kWindowTimeoutMs));
    ASSERT_FALSE(focus.empty());
    auto const list_line = [&](std::vector<std::string> const& lines) {
        for (auto const& line : lines)
            if (line.find("\tListBox\t" + std::to_string(kAccessList) + "\t") != std::string::npos)
                return line;
        return std::string();
    };
    ASSERT_EQ(list_line(tree_lines(kWindowTimeoutMs)).find("\tVEF\t"), std::string::npos) << "the list has the focus";

    // Three notches towards the user over the middle of the list: it shows other rows.
    auto const before = settled_pixels(list, 3);
    ASSERT_FALSE(before.empty()) << "the list never settled";
    ASSERT_TRUE(desktop->turn_wheel((list[0] + list[2]) / 2, (list[1] + list[3]) / 2, -3));
    EXPECT_TRUE(desktop->wait_until([&] { return pixels_in(*desktop, list, 3) != before; }, kWindowTimeoutMs))
        << "the list did not scroll";
    EXPECT_EQ(focused_in(tree_lines(kWindowTimeoutMs)), focus) << "the wheel moved the focus";

    // Back to the top, then a double click on the first row: the edit in place disables the
    // list, and the wheel over it changes nothing there.
    ASSERT_TRUE(desktop->turn_wheel((list[0] + list[2]) / 2, (list[1] + list[3]) / 2, 3));
    ASSERT_TRUE(desktop->wait_until([&] { return pixels_in(*desktop, list, 3) == before; }, kWindowTimeoutMs))
        << "the list did not scroll back";
    ASSERT_TRUE(desktop->click_at(list[0] + 30, list[1] + 8, 1, 2));
    ASSERT_TRUE(wait_for_tree_where([&](std::vector<std::string> const& lines) { return list_line(lines).find("\tVe") != std::string::npos; },
        kWindowTimeoutMs))
        << "the list was not disabled";
    int edit[4] {};
    ASSERT_TRUE(control_rect(kInPlaceEdit, edit, kWindowTimeoutMs));
    // The rows below the edit in place, as the disabled list shows them.
    int const below[4] = { list[0], edit[3] + 2, list[2], list[3] };
    auto const disabled = settled_pixels(below, 3);
    ASSERT_FALSE(disabled.empty()) << "the disabled list never settled";
    ASSERT_TRUE(desktop->turn_wheel((list[0] + list[2]) / 2, (below[1] + below[3]) / 2, -3));
    // The wheel's events have reached the program once a later press has: a press on the edit.
    std::size_t const from = trace().size();
    ASSERT_TRUE(desktop->click_at((edit[0] + edit[2]) / 2, (edit[1] + edit[3]) / 2));
    ASSERT_TRUE(wait_for_trace("Edit id " + std::to_string(kInPlaceEdit), kWindowTimeoutMs, from)) << trace().substr(from);
    ASSERT_TRUE(control_rect(kInPlaceEdit, edit, kWindowTimeoutMs));
    EXPECT_EQ(pixels_in(*desktop, below, 3), disabled) << "the disabled list scrolled";
}

// The wheel over a full event log scrolls it while another control keeps the focus: a crowd
// of stations joining as the access point starts fills the log past what its list shows, and
// notches over the list move its rows down and back.
TEST_F(HotvanePointer, TheWheelScrollsTheFullEventLogWhileAnotherControlHasTheFocus)
{
    {
        // The default world and twenty more stations, each of whose joins is an event.
        std::ifstream in(std::string(ZORVEL_BIN_DIR) + "/scenarios/default.ini");
        std::ostringstream world;
        world << in.rdbuf();
        for (int i = 0; i < 20; ++i) {
            char station[128];
            std::snprintf(station, sizeof station, "\n[station:visitor%d]\nmac = 02:30:00:00:01:%02X\nrssi = -60\nphy = g\nmcs = 7\n", i, i);
            world << station;
        }
        std::ofstream(work + "/crowd.ini") << world.str();
        fs::create_directory_symlink(std::string(ZORVEL_BIN_DIR) + "/scenarios/certs", work + "/certs");
        environment.emplace_back("VXSIM_SCENARIO", work + "/crowd.ini");
    }
    open_sheet();
    auto const texts = tab_texts();
    auto const log_tab = std::find(texts.begin(), texts.end(), language_text("IDS_TAB_EVENTLOG"));
    ASSERT_NE(log_tab, texts.end()) << "no event log tab";
    ASSERT_TRUE(click_tab(static_cast<std::size_t>(log_tab - texts.begin()))) << trace();
    std::size_t events = 0;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            events = rows_in(lines, kEventList).size();
            return events >= 2 * kEventRowsShown;
        },
        kWindowTimeoutMs))
        << "the event log holds " << events << " events\n" << trace();
    int list[4] {};
    ASSERT_TRUE(control_rect(kEventList, list, kWindowTimeoutMs)) << trace();
    auto const lines = tree_lines(kWindowTimeoutMs);
    std::string const focus = focused_in(lines);
    ASSERT_FALSE(focus.empty());
    for (auto const& line : lines) {
        if (line.find("\tSysListView32\t" + std::to_string(kEventList) + "\t") != std::string::npos) {
            ASSERT_EQ(line.find("\tVEF\t"), std::string::npos) << "the list has the focus";
        }
    }

    // The rows the list shows, left of its scroll bar: a late event goes below them and moves
    // only the bar. As they were painted last: the same in two looks with a round trip between.
    int const rows[4] = { list[0], list[1], list[2] - 2 - kScrollBarWidth, list[3] };
    auto const before = settled_pixels(rows, 3);
    ASSERT_FALSE(before.empty()) << "the event log never settled";
    auto const [x, y] = middle_of(list);
    ASSERT_TRUE(desktop->turn_wheel(x, y, -3));
    EXPECT_TRUE(desktop->wait_until([&] { return pixels_in(*desktop, rows, 3) != before; }, kWindowTimeoutMs))
        << "the event log did not scroll";
    EXPECT_EQ(focused_in(tree_lines(kWindowTimeoutMs)), focus) << "the wheel moved the focus";
    ASSERT_TRUE(desktop->turn_wheel(x, y, 3));
    EXPECT_TRUE(desktop->wait_until([&] { return pixels_in(*desktop, rows, 3) == before; }, kWindowTimeoutMs))
        << "the event log did not scroll back";
    EXPECT_EQ(focused_in(tree_lines(kWindowTimeoutMs)), focus) << "the wheel moved the focus";
}

TEST_F(HotvanePointer, RightClickOnTheTrayIconAtTheScreenCornerPicksNoCommand)
{
    open_sheet();
    // Press and release without moving, on the icon at the bottom-right corner.
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    auto const shown = desktop->wait_for_new_windows(before, kWindowTimeoutMs);
    unsigned long menu = 0;
    for (unsigned long w : shown)
        if (desktop->title_of(w) != caption)
            menu = w;
    ASSERT_NE(menu, 0ul) << "no menu opened: the release ended it or the program\n" << trace();
    ASSERT_TRUE(desktop->press_key(menu, "Escape"));
    ASSERT_TRUE(desktop->wait_until_gone(menu, kWindowTimeoutMs)) << "Escape left the menu open";
    // Still running, its sheet still there.
    auto const lines = tree_lines(kWindowTimeoutMs);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](std::string const& line) { return line.find("\t" + caption) != std::string::npos; }))
        << trace();
    EXPECT_EQ(wait_exit(0), -1) << "the program ended";
}

// Every visible, enabled control of every page of the sheet takes a real press at a point that
// no sibling above it covers; the program reports the press at that control (or a child of it,
// a list's header); the pointer leaves before the release, so nothing acts. Statics and group
// boxes take no press of their own; the tab control switches the page, which the walk through
// the pages does with a click on each tab.
TEST_F(HotvanePointer, SweepEveryControlOfEveryPageTakesARealPress)
{
    auto const started = std::chrono::steady_clock::now();
    open_sheet();
    std::set<int> const notifying = notifying_statics(ACCESSPOINT_RESOURCES_DIR);
    std::size_t const pages = tab_texts().size();
    std::vector<std::string> seen_pages;
    int pressed = 0;
    for (std::size_t page = 0; page < pages; ++page) {
        if (page > 0) {
            ASSERT_TRUE(click_tab(page)) << "tab " << page;
        }
        std::string const tab = selected_tab();
        seen_pages.push_back(tab);
        SCOPED_TRACE("page " + tab);
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        auto const sheet = std::find_if(windows.begin(), windows.end(), [&](TreeWindow const& w) { return w.depth == 0 && w.text == caption; });
        ASSERT_NE(sheet, windows.end());
        auto const page_window = std::find_if(windows.begin(), windows.end(),
            [&](TreeWindow const& w) { return w.parent == sheet->handle && w.cls == "#32770" && w.visible; });
        ASSERT_NE(page_window, windows.end());
        int empty_x = -1;
        int empty_y = -1;
        ASSERT_TRUE(empty_point(windows, *page_window, empty_x, empty_y));
        pressed += sweep_children(page_window->handle, empty_x, empty_y,
            [&](TreeWindow const& c, std::vector<TreeWindow> const& siblings) { return common_exemption(c, siblings, notifying); });
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GE(seen_pages.size(), 5u);
    // Each page's buttons, boxes, edits and lists: most of the sheet's controls.
    EXPECT_GE(pressed, 25);
    RecordProperty("pages", static_cast<int>(seen_pages.size()));
    RecordProperty("presses", pressed);
    RecordProperty("seconds", static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()));
}

// The modal dialogs that buttons of the sheet's pages open take real presses too, each opened
// by a real click on its button and closed by Escape: the security dialog with Shared Key
// chosen, so that its WEP key fields are enabled, and the block-ack page's add and delete
// dialogs (the default world's adapter has 802.11n).
TEST_F(HotvanePointer, SweepEveryControlOfTheDialogsThePagesOpen)
{
    struct Opener {
        int template_id;
        char const* tab_key;
        int button;
    } const openers[] = {
        { 115, "IDS_TAB_CONFIG", kSecuritySetting },
        { 118, "IDS_TAB_BLOCK_ACK", kOriginatorAdd },
        { 119, "IDS_TAB_BLOCK_ACK", kOriginatorDelete },
    };
    for (auto const& d : dialog_catalogue::dialogs()) {
        if (d.program == dialog_catalogue::Program::AccessPoint && d.opening == dialog_catalogue::Opening::ModalOpener) {
            EXPECT_TRUE(std::any_of(std::begin(openers), std::end(openers), [&](Opener const& o) { return o.template_id == d.template_id; }))
                << "the sweep does not open " << d.what;
        }
    }
    open_sheet();
    std::set<int> const notifying = notifying_statics(ACCESSPOINT_RESOURCES_DIR);
    auto const exempt = [&](TreeWindow const& c, std::vector<TreeWindow> const& siblings) { return common_exemption(c, siblings, notifying); };
    for (auto const& o : openers) {
        SCOPED_TRACE("dialog " + std::to_string(o.template_id));
        auto const texts = tab_texts();
        auto const tab = std::find(texts.begin(), texts.end(), language_text(o.tab_key));
        ASSERT_NE(tab, texts.end()) << "no tab " << o.tab_key;
        if (selected_tab() != *tab) {
            ASSERT_TRUE(click_tab(static_cast<std::size_t>(tab - texts.begin())));
        }
        if (o.button != kSecuritySetting) {
            enable_agreement_buttons();
            ASSERT_FALSE(HasFatalFailure());
        }
        click_control(o.button);
        ASSERT_FALSE(HasFatalFailure());
        TreeWindow dialog;
        ASSERT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                for (auto const& w : parse_tree(lines))
                    if (w.depth == 0 && w.visible && w.cls == "#32770" && w.text != caption) {
                        dialog = w;
                        return true;
                    }
                return false;
            },
            kWindowTimeoutMs))
            << "the dialog did not open\n" << trace();
        // It opens centred over the sheet, its owner.
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        auto const sheet = std::find_if(windows.begin(), windows.end(), [&](TreeWindow const& w) { return w.depth == 0 && w.text == caption; });
        ASSERT_NE(sheet, windows.end());
        EXPECT_NEAR(dialog.rect[0] + dialog.rect[2], sheet->rect[0] + sheet->rect[2], 2) << dialog.text << " is not centred";
        EXPECT_NEAR(dialog.rect[1] + dialog.rect[3], sheet->rect[1] + sheet->rect[3], 2) << dialog.text << " is not centred";
        if (o.button == kSecuritySetting) {
            // The authentication list has the focus; one step down picks Shared Key, which
            // enables the WEP keys.
            ASSERT_TRUE(wait_for_tree_where(
                [&](std::vector<std::string> const& lines) {
                    return std::any_of(lines.begin(), lines.end(), [](std::string const& line) {
                        return line.find("\tComboBox\t" + std::to_string(kAuthentication) + "\t") != std::string::npos
                            && line.find("\tVEF\t") != std::string::npos;
                    });
                },
                kWindowTimeoutMs))
                << trace();
            ASSERT_TRUE(desktop->key_chord("Down"));
            ASSERT_TRUE(wait_for_tree_where(
                [&](std::vector<std::string> const& lines) {
                    auto const windows = parse_tree(lines);
                    return std::any_of(windows.begin(), windows.end(),
                        [](TreeWindow const& w) { return w.id == kFirstWepKey && w.visible && w.enabled; });
                },
                kWindowTimeoutMs))
                << "Shared Key left the WEP keys disabled";
        }
        int const pressed = sweep_dialog(dialog.handle, exempt);
        EXPECT_GE(pressed, 4) << dialog.text;
        unsigned long const window = desktop->window_titled(dialog.text);
        ASSERT_NE(window, 0ul);
        ASSERT_TRUE(desktop->press_key(window, "Escape"));
        ASSERT_TRUE(desktop->wait_until_gone(window, kWindowTimeoutMs)) << "Escape left " << dialog.text << " open";
        ASSERT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                auto const windows = parse_tree(lines);
                return std::none_of(windows.begin(), windows.end(), [&](TreeWindow const& w) { return w.handle == dialog.handle && w.visible; });
            },
            kWindowTimeoutMs));
    }
}
