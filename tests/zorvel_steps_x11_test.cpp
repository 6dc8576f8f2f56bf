// What the station utility tells a user and keeps for them, by a user's own steps on a private
// X server: real presses and keys (XTest) on the program in another process, results read
// from its window tree, the screen and the simulated world's store. Every wait is bounded.
#include "ZorvelWindowOnX11.h"

#include "wlan/sim/ProfileCommands.h"
#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace x11_program_testing;

constexpr char kDiagnosticCaption[] = "Diagnostic Test";
// The diagnostics dialog's result list and its local test button.
constexpr int kResultList = 1586;
constexpr int kLocalTest = 1621;
// The profile page's list and its Edit button; the editor's name field, OK and Cancel.
constexpr int kProfileList = 1040;
constexpr int kEditButton = 1042;
constexpr int kProfileName = 1245;
constexpr int kEditorOk = 1331;
constexpr int kEditorCancel = 1372;
// The site survey's list and its "Add to profile" button.
constexpr int kSurveyList = 1023;
constexpr int kAddToProfile = 1025;
// The configuration window's WMM page button, which a polling tick disables in a world without
// a link.
constexpr char kWmmButton[] = "WMM";
// A pop-up menu's items: below its one-pixel border, eighteen pixels high each.
constexpr int kMenuItemHeight = 18;

std::string language_text(std::string const& key)
{
    std::ifstream in(STATION_RESOURCES_DIR "/Languages/Lang0409.ini");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

// The list's second column (the diagnostics' descriptions) in order.
std::vector<std::string> descriptions(std::vector<std::string> const& lines, int id)
{
    std::vector<std::string> out;
    for (auto const& row : cells_in(lines, id))
        out.push_back(row.size() > 1 ? row[1] : std::string());
    return out;
}

// Whether `text` comes right before `next` in the rows.
bool followed_by(std::vector<std::string> const& rows, std::string const& text, std::string const& next)
{
    auto const at = std::find(rows.begin(), rows.end(), text);
    return at != rows.end() && at + 1 != rows.end() && *(at + 1) == next;
}

// Text colours as the eye names them, with room for the edges the font smooths.
bool orange(long rgb)
{
    int const r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF), b = static_cast<int>(rgb & 0xFF);
    return r >= 200 && g >= 64 && g <= 192 && b <= 64;
}

bool blue(long rgb)
{
    int const r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF), b = static_cast<int>(rgb & 0xFF);
    return b >= 200 && r <= 64 && g <= 64;
}

std::string file_bytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ZorvelSteps : public ZorvelWindowOnX11 {
protected:
    // The program learns that its adapter is there on its first polling tick, and only then
    // offers its tray menu in full. A tick with the configuration window open disables the WMM
    // button in a world without a link.
    bool wait_for_a_polling_tick()
    {
        return wait_for_tree_where(
            [](std::vector<std::string> const& lines) {
                return std::any_of(lines.begin(), lines.end(), [](std::string const& line) {
                    auto const f = platform::display::testing::split_fields(line);
                    return f.size() > 7 && f[0] == "window" && f[3] == "Button" && drawn_text(f[7]) == kWmmButton
                        && f[6].size() > 1 && f[6][1] == 'e';
                });
            },
            kWindowTimeoutMs);
    }
};

}

// The local test counts the stored profiles as the library gives them: with none stored it
// says "0 Profiles" and "0 Diagnostic Capable", each with an orange "Warn"; with two stored,
// one of them diagnostic capable, "2 Profiles" and "1 Diagnostic Capable", each with a blue
// "Pass". The dialog comes from the tray menu; the profiles are stored meanwhile with wlansim.
TEST_F(ZorvelSteps, TheLocalTestCountsTheStoredProfiles)
{
    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(wait_for_a_polling_tick()) << trace();

    // The tray menu's "Diagnostic mode", the item above "Exit", its last.
    auto const before = desktop->top_level_windows();
    ASSERT_TRUE(desktop->click_icon(0, 3, 1));
    unsigned long const menu = new_window_besides(before, kZorvelHiddenDialogTitle);
    ASSERT_NE(menu, 0ul) << "no tray menu\n" << trace();
    int m[4] {};
    ASSERT_TRUE(desktop->window_rect(menu, m));
    int const items = (m[3] - m[1] - 2) / kMenuItemHeight;
    ASSERT_GE(items, 3);
    int const y = m[1] + 1 + (items - 2) * kMenuItemHeight + kMenuItemHeight / 2;
    ASSERT_TRUE(desktop->move_pointer((m[0] + m[2]) / 2, y, 3));
    ASSERT_TRUE(desktop->click_at((m[0] + m[2]) / 2, y));
    ASSERT_TRUE(desktop->wait_for_window(kDiagnosticCaption, kWindowTimeoutMs)) << trace();

    struct Case {
        char const* name;
        std::vector<std::vector<std::string>> store; // wlansim profile-add arguments
        char const* profiles;
        char const* capable;
        char const* verdict;
        bool (*colour)(long);
    };
    Case const cases[] = {
        { "none stored", {}, "0 Profiles", "0 Diagnostic Capable", "Warn", orange },
        { "two stored, one capable",
            { { "\"HomeNet 5G\"", "\"ssid=HomeNet 5G\"", "auth=wpa2-psk", "cipher=aes", "key=attic-key-1", "diagnostic=1" },
                { "Cafe", "\"ssid=Corner Cafe\"" } },
            "2 Profiles", "1 Diagnostic Capable", "Pass", blue },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto const& words : c.store) {
            std::string arguments = "profile-add";
            for (auto const& w : words)
                arguments += " " + w;
            wlansim(arguments);
        }
        click_control(kLocalTest);
        std::vector<std::string> rows;
        EXPECT_TRUE(wait_for_tree_where(
            [&](std::vector<std::string> const& lines) {
                rows = descriptions(lines, kResultList);
                return followed_by(rows, c.profiles, c.verdict) && followed_by(rows, c.capable, c.verdict);
            },
            kWindowTimeoutMs))
            << ::testing::PrintToString(rows) << "\n" << trace();
        // The last rows show, the two verdicts among them, in their colour: orange only for a
        // warning.
        int list[4] {};
        ASSERT_TRUE(control_rect(kResultList, list, kWindowTimeoutMs));
        auto const shows = [&](bool (*colour)(long)) {
            for (auto const& row : pixels_in(*desktop, list, 2))
                if (std::any_of(row.begin(), row.end(), colour))
                    return true;
            return false;
        };
        EXPECT_TRUE(desktop->wait_until([&] { return shows(c.colour) && (c.colour == orange || !shows(orange)); }, kWindowTimeoutMs))
            << "the verdicts are not shown " << (c.colour == orange ? "orange" : "blue and without orange");
    }
}

// A profile is edited and the edit cancelled; then a network of the survey is added to the
// profiles under that profile's name: the program says the name is taken, and the stored
// profile stays as it was, byte for byte.
TEST_F(ZorvelSteps, AddToProfileUnderATakenNameAsksAndKeepsTheStoredProfile)
{
    {
        wlan::sim::Store store(work + "/store");
        ASSERT_EQ(wlan::sim::add_profile(store, "HomeNet 5G", { "ssid=HomeNet 5G", "auth=wpa2-psk", "cipher=aes", "key=attic-key-1" }), "");
    }
    std::string const stored = file_bytes(work + "/store/profiles");
    ASSERT_FALSE(stored.empty());
    std::string const listed = wlansim("profiles");
    ASSERT_NE(listed.find("HomeNet 5G"), std::string::npos) << listed;

    start_in_tray();
    ASSERT_FALSE(HasFatalFailure());
    open_configuration_window();
    ASSERT_FALSE(HasFatalFailure());

    // The profile page: the profile selected, Edit, then Cancel.
    ASSERT_FALSE(show_page("Profile").empty()) << trace();
    select_row(kProfileList, 0);
    ASSERT_FALSE(HasFatalFailure());
    click_control(kEditButton);
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) {
            auto const f = line_of(lines, kProfileName);
            return !f.empty() && f[7] == "HomeNet 5G";
        },
        kWindowTimeoutMs))
        << "the editor did not show the profile\n" << trace();
    click_control(kEditorCancel);
    ASSERT_TRUE(wait_for_tree_where([](std::vector<std::string> const& lines) { return line_of(lines, kProfileName).empty(); }, kWindowTimeoutMs))
        << "Cancel left the editor\n" << trace();

    // The site survey: "Corner Cafe" selected, Add to profile, the name typed over, OK.
    ASSERT_FALSE(show_page("Site survey").empty()) << trace();
    std::size_t cafe = 0;
    ASSERT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            auto const rows = cells_in(lines, kSurveyList);
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (std::find(rows[i].begin(), rows[i].end(), "Corner Cafe") != rows[i].end()) {
                    cafe = i;
                    return true;
                }
            return false;
        },
        kWindowTimeoutMs))
        << "the survey did not list \"Corner Cafe\"\n" << trace();
    select_row(kSurveyList, cafe);
    ASSERT_FALSE(HasFatalFailure());
    click_control(kAddToProfile);
    int name[4] {};
    ASSERT_TRUE(control_rect(kProfileName, name, kWindowTimeoutMs)) << "no editor\n" << trace();
    ASSERT_TRUE(desktop->click_at((name[0] + name[2]) / 2, (name[1] + name[3]) / 2));
    ASSERT_TRUE(desktop->key_chord("ctrl+a"));
    ASSERT_TRUE(desktop->type_text("HomeNet 5G"));
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) {
            auto const f = line_of(lines, kProfileName);
            return !f.empty() && f[7] == "HomeNet 5G";
        },
        kWindowTimeoutMs))
        << trace();
    auto const before = desktop->top_level_windows();
    click_control(kEditorOk);

    // The box says the name is taken; nothing was stored.
    std::string const taken = language_text("IDS_DUPLIPROF");
    ASSERT_FALSE(taken.empty());
    unsigned long const box = new_window_besides(before, kZorvelHiddenDialogTitle);
    ASSERT_NE(box, 0ul) << "no question before the stored profile was overwritten\n" << wlansim("profiles");
    EXPECT_TRUE(wait_for_tree_where(
        [&](std::vector<std::string> const& lines) {
            return std::any_of(lines.begin(), lines.end(), [&](std::string const& line) {
                auto const f = platform::display::testing::split_fields(line);
                return f.size() > 7 && f[0] == "window" && f[6][0] == 'V' && f[7] == taken;
            });
        },
        kWindowTimeoutMs))
        << "the box does not say \"" << taken << "\"";
    EXPECT_EQ(wlansim("profiles"), listed);
    EXPECT_EQ(file_bytes(work + "/store/profiles"), stored) << "the stored profile changed";
    ASSERT_TRUE(desktop->press_key(box, "Return"));
    ASSERT_TRUE(desktop->wait_until_gone(box, kWindowTimeoutMs));
    EXPECT_EQ(wlansim("profiles"), listed);
    EXPECT_EQ(file_bytes(work + "/store/profiles"), stored) << "the stored profile changed after the box";
}

namespace {

// The identity prompt of the lower area: its identity, password and domain fields and OK.
constexpr int kPromptIdentity = 1036;
constexpr int kPromptPassword = 1037;
constexpr int kPromptDomain = 1038;
constexpr int kPromptOk = 1331;

std::string field(char const* text, std::size_t size)
{
    return std::string(text, strnlen(text, size));
}

}

// The network refuses the stored LEAP identity; the prompt that asks again takes the
// identity, password and domain the user types, and OK stores all three in the active
// profile.
TEST_F(ZorvelSteps, TheIdentityPromptStoresWhatTheUserTypesDomainIncluded)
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
    // The prompt shows in the window's lower area.
    expand_configuration_window();
    ASSERT_FALSE(HasFatalFailure());

    // The prompt puts the focus in its identity field; the user types there and goes on with
    // Tab.
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) {
            auto const f = line_of(lines, kPromptIdentity);
            return !f.empty() && f[6] == "VEF";
        },
        kWindowTimeoutMs))
        << "no prompt with the focus in its identity field after the refusal\n" << trace();
    ASSERT_TRUE(desktop->type_text("eve"));
    ASSERT_TRUE(desktop->key_chord("Tab"));
    ASSERT_TRUE(desktop->type_text("secret"));
    ASSERT_TRUE(desktop->key_chord("Tab"));
    ASSERT_TRUE(desktop->type_text("WONDERLAND"));
    // What was typed shows before OK, the password as stars.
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
    // Tab on to OK, and Space presses it.
    ASSERT_TRUE(desktop->key_chord("Tab"));
    ASSERT_TRUE(wait_for_tree_where(
        [](std::vector<std::string> const& lines) {
            auto const f = line_of(lines, kPromptOk);
            return !f.empty() && f[6] == "VEF";
        },
        kWindowTimeoutMs))
        << "Tab did not reach OK";
    ASSERT_TRUE(desktop->key_chord("space"));

    // The store's active profile holds the three.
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
