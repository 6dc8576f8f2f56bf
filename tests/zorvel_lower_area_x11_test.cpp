// The dialogs of the configuration window's lower area as a user works them on a private X
// server: the identity prompt by the pointer, the profile editor and the hidden-network prompt
// by keys alone. Presses and keys go in through XTest; what the program shows is read from
// its window tree, what it stored from the simulated world. Every wait is bounded.
#include "ZorvelWindowOnX11.h"

#include "wlan/sim/ProfileCommands.h"
#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;

// The identity prompt: its identity, password and domain fields and OK.
constexpr int kPromptIdentity = 1036;
constexpr int kPromptPassword = 1037;
constexpr int kPromptDomain = 1038;
constexpr int kPromptOk = 1331;
// The profile page's Add; the editor's system configuration tab button, its name and SSID
// fields and its OK.
constexpr int kProfileAdd = 112;
constexpr int kSystemConfigTab = 422;
constexpr int kProfileName = 1245;
constexpr int kProfileSsid = 1386;
constexpr int kEditorOk = 1331;
// The site survey's list and Connect; the hidden-network prompt's name field.
constexpr int kSurveyList = 1023;
constexpr int kConnect = 1026;
constexpr int kHiddenName = 1245;
// More Tabs than any of these dialogs has stops.
constexpr int kTabBound = 40;

std::string field(char const* text, std::size_t size)
{
    return std::string(text, strnlen(text, size));
}

class ZorvelLowerArea : public ZorvelWindowOnX11 {
protected:
    // Whether the focus is on control `id` or inside it (a drop-down's field).
    static bool focus_on(std::vector<std::string> const& lines, int id)
    {
        auto const windows = parse_tree(lines);
        TreeWindow const* f = find_handle(windows, focused_in(lines));
        TreeWindow const* up = f ? find_handle(windows, f->parent) : nullptr;
        return f && (f->id == id || (up && up->id == id && up->cls == "ComboBox"));
    }

    bool wait_for_focus_on(int id)
    {
        return wait_for_tree_where(
            [&](std::vector<std::string> const& lines) { return focus_on(lines, id); }, kWindowTimeoutMs);
    }

    // Tab, each press waited for until the focus has moved, until control `id` has it.
    bool tab_to(int id)
    {
        for (int i = 0; i < kTabBound; ++i) {
            auto const before = tree_lines(kWindowTimeoutMs);
            if (focus_on(before, id))
                return true;
            std::string const was = focused_in(before);
            if (!desktop->key_chord("Tab"))
                return false;
            if (!wait_for_tree_where(
                    [&](std::vector<std::string> const& lines) { return focused_in(lines) != was; }, kWindowTimeoutMs))
                return false;
        }
        return false;
    }

    // Waits until what wlansim `command` prints holds `text`.
    bool wait_for_listed(std::string const& command, std::string const& text)
    {
        return wait_for_file(
            work + "/store", [&] { return run_wlansim(shell_words(command)).out.find(text) != std::string::npos; },
            kWindowTimeoutMs);
    }
};

}

// The network refuses the stored LEAP identity and the prompt asks again in the window's lower
// area. Every one of its controls shows inside that area, and the user clicks into each field,
// types, and clicks OK: the active profile holds the identity, password and domain typed.
TEST_F(ZorvelLowerArea, TheIdentityPromptShowsWholeAndTakesClicksInEachField)
{
    {
        wlan::sim::Store store(work + "/store");
        ASSERT_EQ(wlan::sim::add_profile(store, "Corp",
                      { "ssid=Corp", "auth=wpa2", "cipher=aes", "eap=leap", "identity=eve", "password=looking-glass" }),
            "");
        ASSERT_EQ(wlan::sim::activate_profile(store, "Corp"), "");
    }
    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    expand_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) { return !line_of(lines, kPromptDomain).empty(); }, kWindowTimeoutMs))
        << "no prompt with a domain field after the refusal\n" << trace();

    // Each visible control lies inside the prompt, and the prompt inside the window.
    auto const windows = parse_tree(tree_lines(kWindowTimeoutMs));
    auto const parts = config_parts(windows);
    TreeWindow const* window = find_handle(windows, parts.window);
    TreeWindow const* prompt = find_handle(windows, parts.lower);
    ASSERT_TRUE(window && prompt);
    EXPECT_TRUE(contains(window->rect, prompt->rect));
    int shown = 0;
    for (auto const& c : children_of(windows, prompt->handle)) {
        if (!c.visible)
            continue;
        ++shown;
        EXPECT_TRUE(contains(prompt->rect, c.rect)) << c.cls << " " << c.id << " \"" << c.text << "\" lies outside the prompt";
    }
    EXPECT_GE(shown, 14) << "labels, values, fields and buttons";

    struct Entry {
        int id;
        char const* typed;
    };
    for (Entry const& e : { Entry { kPromptIdentity, "eve" }, Entry { kPromptPassword, "secret" }, Entry { kPromptDomain, "WONDERLAND" } }) {
        click_control(e.id);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(desktop->type_text(e.typed));
    }
    std::vector<std::string> fields;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            fields.clear();
            for (int id : { kPromptIdentity, kPromptPassword, kPromptDomain }) {
                auto const f = line_of(lines, id);
                fields.push_back(f.empty() ? std::string("(hidden)") : f[7]);
            }
            return fields == std::vector<std::string> { "eve", "******", "WONDERLAND" };
        },
        kWindowTimeoutMs))
        << ::testing::PrintToString(fields) << "\n" << trace();
    click_control(kPromptOk);
    ASSERT_FALSE(HasFatalFailure());

    WLANPROFILE stored {};
    auto const read_active = [&] {
        wlan::sim::Store store(work + "/store");
        for (auto const& p : store.profiles())
            if (field(p.strProfileName, sizeof p.strProfileName) == "Corp")
                stored = p;
        return field(stored.chDomainName, sizeof stored.chDomainName) == "WONDERLAND";
    };
    EXPECT_TRUE(wait_for_file(work + "/store", read_active, kWindowTimeoutMs))
        << "the domain was not stored: \"" << field(stored.chDomainName, sizeof stored.chDomainName) << "\"";
    EXPECT_EQ(field(stored.chID, sizeof stored.chID), "eve");
    EXPECT_EQ(field(stored.chPassword, sizeof stored.chPassword), "secret");
}

// A profile added by keys alone: Space on the profile page's Add opens the editor with the focus
// on its first tab stop, the system configuration tab's button; Tab reaches the name and the
// SSID fields, then OK, and Return stores the profile and gives the focus back to Add.
TEST_F(ZorvelLowerArea, AProfileIsAddedByKeysAloneAndTheFocusComesBackToAdd)
{
    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(show_page("Profile").empty()) << trace();
    ASSERT_TRUE(tab_to(kProfileAdd)) << "Tab never reached Add\n" << trace();

    ASSERT_TRUE(desktop->key_chord("space"));
    EXPECT_TRUE(wait_for_focus_on(kSystemConfigTab)) << "the editor did not open on its first tab stop\n" << trace();
    ASSERT_TRUE(tab_to(kProfileName)) << trace();
    ASSERT_TRUE(desktop->type_text("Attic Den"));
    ASSERT_TRUE(tab_to(kProfileSsid)) << trace();
    ASSERT_TRUE(desktop->type_text("Attic"));
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) {
            auto const f = line_of(lines, kProfileName);
            return !f.empty() && f[7] == "Attic Den";
        },
        kWindowTimeoutMs))
        << "the typed name does not show\n" << trace();
    ASSERT_TRUE(tab_to(kEditorOk)) << trace();
    ASSERT_TRUE(desktop->key_chord("Return"));

    EXPECT_TRUE(wait_for_listed("profiles", "\tAttic Den\tAttic\t")) << wlansim("profiles");
    EXPECT_TRUE(wait_for_focus_on(kProfileAdd)) << "the focus did not come back to Add\n" << trace();
}

// Connect on the network that hides its name on channel 11 opens the prompt with the focus in
// its field; the name typed and Return join "Attic". (The survey's second column is the name,
// its fourth the channel.)
TEST_F(ZorvelLowerArea, TheHiddenNetworkPromptJoinsAtticOnReturn)
{
    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(show_page("Site survey").empty()) << trace();
    std::size_t hidden = 0;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            auto const rows = cells_in(lines, kSurveyList);
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i].size() > 3 && rows[i][1].empty() && rows[i][3] == "11") {
                    hidden = i;
                    return true;
                }
            return false;
        },
        kWindowTimeoutMs))
        << "the survey lists no network without a name on channel 11\n" << trace();
    select_row(kSurveyList, hidden);
    ASSERT_FALSE(HasFatalFailure());
    click_control(kConnect);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(wait_for_focus_on(kHiddenName)) << "the prompt did not open with the focus in its field\n" << trace();
    ASSERT_TRUE(desktop->type_text("Attic"));
    ASSERT_TRUE(desktop->key_chord("Return"));
    EXPECT_TRUE(wait_for_listed("list", "link: connected, ssid \"Attic\"")) << wlansim("list") << trace();
}
