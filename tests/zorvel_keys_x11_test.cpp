// The station utility's site survey by the keyboard, on a private X server: a letter typed in
// the survey list selects the next network whose name begins with it, and Connect joins the
// network the list shows selected. Real input (XTest) on the program in another process,
// results read from its window tree and its tray tip. Every wait is bounded.
#include "ZorvelWindowOnX11.h"

#include "platform/system/Paths.h"
#include "platform/user/BoundedWaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;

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

class ZorvelSurveyKeys : public ZorvelWindowOnX11 {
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

    // Waits until the one selected row of the survey is row `index`; answers the rows seen.
    std::vector<Row> wait_for_selected(std::size_t index)
    {
        std::vector<Row> rows;
        wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                rows = rows_of(lines, kSurveyList);
                return std::count_if(rows.begin(), rows.end(), [](Row const& r) { return r.selected; }) == 1
                    && index < rows.size() && rows[index].selected;
            },
            kWindowTimeoutMs);
        return rows;
    }

    void click_control(int id)
    {
        int r[4] {};
        ASSERT_TRUE(control_rect(id, r, kWindowTimeoutMs)) << "control " << id << " never shows\n" << trace();
        ASSERT_TRUE(desktop->click_at((r[0] + r[2]) / 2, (r[1] + r[3]) / 2));
    }

    // A click on the list's first row: it is selected and the list has the keyboard.
    void click_first_row()
    {
        auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
        auto const list = std::find_if(windows.begin(), windows.end(), [](TreeWindow const& w) { return w.id == kSurveyList && w.visible; });
        ASSERT_NE(list, windows.end());
        int first_row = list->rect[1] + 10;
        for (auto const& child : children_of(windows, list->handle))
            if (child.cls == "SysHeader32" && child.visible)
                first_row = child.rect[3] + 6;
        ASSERT_TRUE(desktop->click_at((list->rect[0] + list->rect[2]) / 2, first_row));
        wait_for_selected(0);
    }

    std::string tray_text()
    {
        std::string text;
        platform::system::read_whole_file(snapshots() + "/tray.txt", text);
        return text;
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

// The rows after `from`, wrapping, whose network name begins with `letter`.
std::vector<std::size_t> rows_beginning_with(std::vector<Row> const& rows, std::size_t name_column, char letter, std::size_t from)
{
    std::vector<std::size_t> out;
    for (std::size_t step = 1; step <= rows.size(); ++step) {
        std::size_t const i = (from + step) % rows.size();
        auto const& cells = rows[i].cells;
        if (name_column < cells.size() && !cells[name_column].empty() && cells[name_column][0] == letter)
            out.push_back(i);
    }
    return out;
}

}

// "C" twice in the survey list selects the first, then the second network after the selected
// row whose name begins with C; "O" selects "Old Router", and Connect opens the security
// editor for it: its key typed and OK join "Old Router", which the tray tip then names.
TEST_F(ZorvelSurveyKeys, ALetterSelectsTheNextNetworkAndConnectJoinsIt)
{
    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(show_page("Site survey").empty()) << trace();
    std::vector<Row> const rows = rows_listing("Old Router");
    ASSERT_FALSE(HasFatalFailure());
    std::size_t name_column = 0;
    for (Row const& r : rows)
        for (std::size_t c = 0; c < r.cells.size(); ++c)
            if (r.cells[c] == "Old Router")
                name_column = c;
    click_first_row();
    ASSERT_FALSE(HasFatalFailure());

    std::vector<std::size_t> const c_rows = rows_beginning_with(rows, name_column, 'C', 0);
    ASSERT_GE(c_rows.size(), 2u) << "the world lists two networks beginning with C";
    for (std::size_t press = 0; press < 2; ++press) {
        SCOPED_TRACE("C press " + std::to_string(press + 1));
        ASSERT_TRUE(desktop->key_chord("c"));
        std::vector<Row> const seen = wait_for_selected(c_rows[press]);
        ASSERT_LT(c_rows[press], seen.size());
        EXPECT_TRUE(seen[c_rows[press]].selected) << "the selected row is not \""
                                                   << rows[c_rows[press]].cells[name_column] << "\"";
    }

    ASSERT_TRUE(desktop->key_chord("o"));
    std::size_t const old_router = static_cast<std::size_t>(
        std::find_if(rows.begin(), rows.end(), [](Row const& r) { return has_cell(r, "Old Router"); }) - rows.begin());
    EXPECT_TRUE(wait_for_selected(old_router)[old_router].selected) << "\"O\" did not select \"Old Router\"";

    click_control(kConnect);
    ASSERT_FALSE(HasFatalFailure());
    click_control(kWepKey);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(desktop->type_text("12345"));
    click_control(kEditorOk);
    EXPECT_TRUE(wait_for_tip("Old Router")) << "the tray tip does not name \"Old Router\"\n"
                                           << tray_text() << trace();
}
