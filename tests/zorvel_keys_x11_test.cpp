// The station utility by the keyboard, on a private X server: a letter typed in the site
// survey's list selects the next network whose name begins with it, and Connect joins the
// network the list shows selected; the file dialog of the profile page's Export takes Return
// and Escape. Real input (XTest) on the program in another process, results read from its
// window tree, its tray tip and the files it writes. Every wait is bounded.
#include "ZorvelWindowOnX11.h"

#include "wlan/sim/ProfileCommands.h"
#include "wlan/sim/Store.h"

#include "platform/user/BoundedWaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;

// The profile page's list and Export.
constexpr int kProfileList = 1040;
constexpr int kExportButton = 1381;
// The site survey's list and Connect; the security editor's first key field and OK.
constexpr int kSurveyList = 1023;
constexpr int kConnect = 1026;
constexpr int kWepKey = 1246;
constexpr int kEditorOk = 1331;

// One row of a list as the dump shows it.
struct Row {
    bool selected {};
    std::vector<std::string> cells;
};

std::vector<Row> rows_of(std::vector<std::string> const& lines, int id)
{
    std::vector<Row> rows;
    std::string handle;
    for (auto const& line : lines) {
        auto const f = platform::display::testing::split_fields(line);
        if (f.size() > 6 && f[0] == "window")
            handle = std::atoi(f[4].c_str()) == id && f[6][0] == 'V' ? f[2] : std::string();
        else if (f.size() > 4 && f[0] == "item" && !handle.empty() && f[1] == handle)
            rows.push_back({ f[3] == "1", { f.begin() + 4, f.end() } });
    }
    return rows;
}

bool has_cell(Row const& row, std::string const& text)
{
    return std::find(row.cells.begin(), row.cells.end(), text) != row.cells.end();
}

class ZorvelByKeys : public ZorvelWindowOnX11 {
protected:
    // The survey's rows once they list `ssid`.
    std::vector<Row> rows_listing(std::string const& ssid)
    {
        std::vector<Row> rows;
        EXPECT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                rows = rows_of(lines, kSurveyList);
                return std::any_of(rows.begin(), rows.end(), [&](Row const& r) { return has_cell(r, ssid); });
            },
            kWindowTimeoutMs))
            << "the survey does not list \"" << ssid << "\"\n" << trace();
        return rows;
    }

    // The name in the survey's one selected row ("" when none or several are), once it is
    // `name` or the wait ends.
    std::string wait_for_selected(std::string const& name)
    {
        std::string seen;
        wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                seen = selected_name(rows_of(lines, kSurveyList));
                return seen == name;
            },
            kWindowTimeoutMs);
        return seen;
    }

    std::string selected_name(std::vector<Row> const& rows) const
    {
        if (std::count_if(rows.begin(), rows.end(), [](Row const& r) { return r.selected; }) != 1)
            return {};
        auto const row = std::find_if(rows.begin(), rows.end(), [](Row const& r) { return r.selected; });
        return m_name_column < row->cells.size() ? row->cells[m_name_column] : std::string();
    }

    // The name of the first row after the selected one (wrapping) whose name begins with
    // `letter`, in the survey as it shows now.
    std::string next_beginning_with(char letter)
    {
        std::vector<Row> const rows = rows_of(tree_lines(kWindowTimeoutMs), kSurveyList);
        if (rows.empty())
            return {};
        auto const selected = std::find_if(rows.begin(), rows.end(), [](Row const& r) { return r.selected; });
        std::size_t const from = selected == rows.end() ? rows.size() - 1 : static_cast<std::size_t>(selected - rows.begin());
        for (std::size_t step = 1; step <= rows.size(); ++step) {
            auto const& cells = rows[(from + step) % rows.size()].cells;
            if (m_name_column < cells.size() && !cells[m_name_column].empty() && cells[m_name_column][0] == letter)
                return cells[m_name_column];
        }
        return {};
    }

    std::size_t m_name_column {};

    void click_control(int id)
    {
        int r[4] {};
        ASSERT_TRUE(control_rect(id, r, kWindowTimeoutMs)) << "control " << id << " never shows\n" << trace();
        ASSERT_TRUE(desktop->click_at((r[0] + r[2]) / 2, (r[1] + r[3]) / 2));
    }

    // A click on a row of list `list` selects it and gives the list the keyboard: the row in
    // the middle of a long list, the first row (just below the header) of a short one.
    void click_a_row(int list, bool first_row)
    {
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        auto const shown = std::find_if(windows.begin(), windows.end(), [&](TreeWindow const& w) { return w.id == list && w.visible; });
        ASSERT_NE(shown, windows.end()) << "list " << list << " does not show\n" << trace();
        int y = (shown->rect[1] + shown->rect[3]) / 2;
        if (first_row) {
            y = shown->rect[1] + 10;
            for (auto const& child : children_of(windows, shown->handle))
                if (child.cls == "SysHeader32" && child.visible)
                    y = child.rect[3] + 6;
        }
        ASSERT_TRUE(desktop->click_at((shown->rect[0] + shown->rect[2]) / 2, y));
        ASSERT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                auto const rows = rows_of(lines, list);
                return std::count_if(rows.begin(), rows.end(), [](Row const& row) { return row.selected; }) == 1;
            },
            kWindowTimeoutMs))
            << "the click selected no row";
    }

    std::string tray_text()
    {
        std::ifstream in(snapshots() + "/tray.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Waits until the tray icon's tip holds `text`; the tip gives no notice when it changes,
    // and a snapshot (asked every quarter second) writes it.
    bool wait_for_tip(std::string const& text)
    {
        return platform::testing::poll_within(
            [&] { return !tree_lines(kWindowTimeoutMs).empty() && tray_text().find(text) != std::string::npos; },
            std::chrono::milliseconds(kWindowTimeoutMs), std::chrono::milliseconds(250));
    }
};

}

// "C" twice in the survey list selects the first, then the second network after the selected
// row whose name begins with C; "O" pressed until it selects "Old Router", and Connect opens the security
// editor for it: its key typed over a first try (Ctrl+A) and OK join "Old Router", which
// the tray tip then names.
TEST_F(ZorvelByKeys, ALetterSelectsTheNextNetworkAndConnectJoinsIt)
{
    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(show_page("Site survey").empty()) << trace();
    std::vector<Row> const rows = rows_listing("Old Router");
    ASSERT_FALSE(HasFatalFailure());
    for (Row const& r : rows)
        for (std::size_t c = 0; c < r.cells.size(); ++c)
            if (r.cells[c] == "Old Router")
                m_name_column = c;
    click_a_row(kSurveyList, false);
    ASSERT_FALSE(HasFatalFailure());

    std::string const first_c = next_beginning_with('C');
    ASSERT_FALSE(first_c.empty()) << "no network begins with C";
    ASSERT_TRUE(desktop->key_chord("c"));
    EXPECT_EQ(wait_for_selected(first_c), first_c);
    std::string const second_c = next_beginning_with('C');
    ASSERT_NE(second_c, first_c) << "the world lists two networks beginning with C";
    ASSERT_TRUE(desktop->key_chord("c"));
    EXPECT_EQ(wait_for_selected(second_c), second_c);

    // "O" goes from one network beginning with O to the next, to "Old Router".
    std::string selected;
    for (std::size_t press = 0; press < rows.size() && selected != "Old Router"; ++press) {
        std::string const next = next_beginning_with('O');
        ASSERT_TRUE(desktop->key_chord("o"));
        selected = wait_for_selected(next);
        ASSERT_EQ(selected, next);
    }
    ASSERT_EQ(selected, "Old Router");

    click_control(kConnect);
    ASSERT_FALSE(HasFatalFailure());
    click_control(kWepKey);
    ASSERT_FALSE(HasFatalFailure());
    // A first try, then Ctrl+A and the right key over it: the network's key 12345, written
    // in hexadecimal as the field takes it unless told otherwise.
    ASSERT_TRUE(desktop->type_text("9999999999"));
    ASSERT_TRUE(desktop->key_chord("ctrl+a"));
    ASSERT_TRUE(desktop->type_text("3132333435"));
    click_control(kEditorOk);
    EXPECT_TRUE(wait_for_tip("Old Router")) << "the tray tip does not name \"Old Router\"\n"
                                           << tray_text() << trace();
}

// The profile page's Export asks for a file: a name typed in the file dialog and Return export
// the chosen profile there (the file exists); Escape cancels, and no file is written.
TEST_F(ZorvelByKeys, TheFileDialogExportsOnReturnAndCancelsOnEscape)
{
    {
        wlan::sim::Store store(work + "/store");
        ASSERT_EQ(wlan::sim::add_profile(store, "HomeNet 5G", { "ssid=HomeNet 5G", "auth=wpa2-psk", "cipher=aes", "key=attic-key-1" }), "");
    }
    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(show_page("Profile").empty()) << trace();
    // The profile shows in the list once the page has read the store.
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) { return !rows_of(lines, kProfileList).empty(); }, kWindowTimeoutMs))
        << trace();
    click_a_row(kProfileList, true);
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        char const* name;
        char const* file;
        char const* key;
        bool exported;
    };
    Case const cases[] = {
        { "a name and Return", "exported", "Return", true },
        { "Escape", "cancelled", "Escape", false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const before = desktop->top_level_windows();
        click_control(kExportButton);
        unsigned long const dialog = new_window_besides(before, kZorvelHiddenDialogTitle);
        ASSERT_NE(dialog, 0ul) << "no file dialog\n" << trace();
        // The dialog takes the keyboard; its name field has the focus.
        ASSERT_TRUE(desktop->press_key(dialog, "End"));
        ASSERT_TRUE(desktop->type_text(work + "/" + c.file));
        ASSERT_TRUE(desktop->key_chord(c.key));
        ASSERT_TRUE(desktop->wait_until_gone(dialog, kWindowTimeoutMs)) << c.key << " left the dialog open";
        std::string const path = work + "/" + c.file + ".prof";
        if (c.exported) {
            EXPECT_TRUE(wait_for_file(work, [&] { return std::filesystem::exists(path); }, kWindowTimeoutMs))
                << path << " was not written\n" << trace();
        } else {
            // The program is asked for its tree after the key: had it exported, the file
            // would be there by then.
            tree_lines(kWindowTimeoutMs);
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}
