// The security dialog of the running program as the option file and the adapter leave it: the
// authentication list and, for each authentication a user picks, the encryption list, read
// from the window tree's dump. "1" in ProhibitWEPonHT or ProhibitTKIPonHT keeps that cipher
// away from an 802.11n adapter; "0" or no key offers it, and an adapter without 802.11n is
// offered everything. Then the two modes the prohibit switches guard, applied: the access point
// serves them (`wlansim list`) and a station given the key joins.
#include "platform/user/BoundedWaits.h"
#include "HotvaneAppHarness.h"

#include "accesspoint/pages/AuthSecuDlg.h"
#include "accesspoint/pages/ConfigPage.h"
#include "platform/display/tests/SnapshotReader.h"
#include "platform/gdi/FontCache.h"
#include "tests/FitAllowances.h"

#include <algorithm>

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;
using hotvane::testing::ready_world;
using platform::display::testing::Shown;

namespace {

using CP = CConfigPage;
using SD = CAuthSecuDlg;
using Texts = std::vector<std::string>;

constexpr char const* kSecurityTitle = "Security Setting";

Shown look(std::string const& step)
{
    platform::testing::pump_until_idle();
    return platform::display::testing::snapshot(platform::display::testing::snapshot_folder("hotvane_security_run", step));
}

// The first cell of each row a list shows.
Texts entries_of(Shown const& shown, int id)
{
    Texts out;
    if (auto it = shown.rows.find(id); it != shown.rows.end())
        for (auto const& row : it->second)
            out.push_back(row.empty() ? "" : row[0]);
    return out;
}

HWND item(HWND parent, int id) { return ::GetDlgItem(parent, id); }
HWND item(CWnd& page, int id) { return ::GetDlgItem(page.m_hWnd, id); }

void choose(HWND combo, std::string const& text)
{
    int const index = int(::SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
    ASSERT_GE(index, 0) << text;
    ::SendMessage(combo, CB_SETCURSEL, WPARAM(index), 0);
    ::SendMessage(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    platform::testing::pump_until_idle();
}

void click(HWND button)
{
    ::SendMessage(button, BM_CLICK, 0, 0);
    platform::testing::pump_until_idle();
}

void type(HWND edit, std::string const& text)
{
    ::SetWindowText(edit, text.c_str());
    platform::testing::pump_until_idle();
}

// What the dialog offers when WEP, and TKIP, may be offered: the authentication list and the
// encryption list under each authentication, in the dialog's order.
struct Offer {
    Texts authentication;
    std::map<std::string, Texts> encryption;
};

Offer offer_for(bool wep, bool tkip)
{
    Offer offer;
    offer.authentication = { "Open System" };
    if (wep)
        offer.authentication.push_back("Shared Key");
    for (char const* mode : { "WPA-PSK", "WPA2-PSK", "WPA-PSK/WPA2-PSK" })
        offer.authentication.push_back(mode);
    offer.encryption["Open System"] = wep ? Texts { "None", "WEP" } : Texts { "None" };
    if (wep)
        offer.encryption["Shared Key"] = { "WEP" };
    offer.encryption["WPA2-PSK"] = tkip ? Texts { "TKIP", "AES", "Both" } : Texts { "AES" };
    offer.encryption["WPA-PSK/WPA2-PSK"] = tkip ? Texts { "TKIP", "AES" } : Texts { "AES" };
    return offer;
}

class HotvaneSecurityRun : public HotvaneAppHarness {
protected:
    std::string wlansim_list()
    {
        settle();
        return platform::testing::run_command_within(std::string(WLANSIM_PATH) + " list").output;
    }
    static bool associated(std::string const& list, std::string const& id)
    {
        auto const at = list.find("  station " + id + " ");
        if (at == std::string::npos)
            return false;
        return list.substr(at, list.find('\n', at) - at).find(" associated aid ") != std::string::npos;
    }

    // Every line of the shipped option file but those starting with one of `keys`.
    std::string options_without(std::vector<std::string> const& keys)
    {
        std::ifstream in(folder() + "/Hotvane.ini");
        std::string text;
        for (std::string line; std::getline(in, line);)
            if (std::none_of(keys.begin(), keys.end(), [&](auto const& key) { return line.rfind(key, 0) == 0; }))
                text += line + "\n";
        return text;
    }

    // Opens the security dialog from the configuration tab, runs `script` in it, and cancels it
    // when the script left it open.
    void in_security_dialog(CVxPropSheet& sheet, std::function<void(HWND)> script)
    {
        on_dialog(kSecurityTitle, [script](HWND dialog) {
            script(dialog);
            if (::IsWindow(dialog) && ::IsWindowVisible(dialog))
                ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        sheet.SetActivePage(&sheet.m_pageConfig);
        click(item(sheet.m_pageConfig, CP::IDC_SECURITY));
    }
};

}

enum class OptionFile { Shipped, BothProhibited, KeysAbsent, OnlyWepProhibited };

struct ListCase {
    char const* name;
    OptionFile file;
    bool has_11n;
    bool wep, tkip; // offered
};

ListCase const kListCases[] = {
    { "ShippedFileWith11n", OptionFile::Shipped, true, true, true },
    { "BothProhibitedWith11n", OptionFile::BothProhibited, true, false, false },
    { "KeysAbsentWith11n", OptionFile::KeysAbsent, true, true, true },
    { "OnlyWepProhibitedWith11n", OptionFile::OnlyWepProhibited, true, false, true },
    { "ShippedFileWithout11n", OptionFile::Shipped, false, true, true },
    { "BothProhibitedWithout11n", OptionFile::BothProhibited, false, true, true },
    { "KeysAbsentWithout11n", OptionFile::KeysAbsent, false, true, true },
    { "OnlyWepProhibitedWithout11n", OptionFile::OnlyWepProhibited, false, true, true },
};

class HotvaneSecurityLists : public HotvaneSecurityRun, public ::testing::WithParamInterface<ListCase> { };

TEST_P(HotvaneSecurityLists, FollowTheOptionFileAndTheAdapter)
{
    ListCase const& c = GetParam();
    world(ready_world(c.has_11n ? "" : "11n = 0\n"));
    switch (c.file) {
    case OptionFile::Shipped:
        break;
    case OptionFile::BothProhibited:
        set_option("Settings", "ProhibitWEPonHT", "1");
        set_option("Settings", "ProhibitTKIPonHT", "1");
        break;
    case OptionFile::KeysAbsent:
        write("Hotvane.ini", options_without({ "ProhibitWEPonHT", "ProhibitTKIPonHT" }));
        break;
    case OptionFile::OnlyWepProhibited:
        set_option("Settings", "ProhibitWEPonHT", "1");
        break;
    }
    Offer const expected = offer_for(c.wep, c.tkip);
    Offer seen;
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        ASSERT_TRUE(dialog.sheet_open());
        in_security_dialog(*dialog.sheet(), [&](HWND d) {
            seen.authentication = entries_of(look(std::string(c.name) + "-authentication"), SD::IDC_AUTH);
            for (auto const& [mode, ciphers] : expected.encryption) {
                choose(item(d, SD::IDC_AUTH), mode);
                seen.encryption[mode] = entries_of(look(std::string(c.name) + "-encryption"), SD::IDC_ENCRYPTION);
            }
        });
    });
    run();
    EXPECT_EQ(seen.authentication, expected.authentication);
    EXPECT_EQ(seen.encryption, expected.encryption);
}

INSTANTIATE_TEST_SUITE_P(Files, HotvaneSecurityLists, ::testing::ValuesIn(kListCases),
    [](auto const& info) { return std::string(info.param.name); });

// In every authentication and encryption the dialog offers (an adapter without 802.11n is
// offered all), WEP with its keys and its two-line hint included, each text the dialog shows
// fits where it is drawn: in the faces a user's machine draws and in the pinned test font.
TEST_F(HotvaneSecurityRun, EveryStateShowsItsTextsWhole)
{
    world(ready_world("11n = 0\n"));
    Offer const offer = offer_for(true, true);
    for (std::string const& font : { std::string(), std::string(ACCESSPOINT_TEST_FONT) }) {
        SCOPED_TRACE(font.empty() ? "the user's faces" : font);
        platform::gdi::pin_font_file(font);
        std::string misfits;
        int states = 0;
        on_running([&](CHideDlg& dialog) {
            advance(2000);
            ASSERT_TRUE(dialog.sheet_open());
            in_security_dialog(*dialog.sheet(), [&](HWND d) {
                for (auto const& [mode, ciphers] : offer.encryption) {
                    choose(item(d, SD::IDC_AUTH), mode);
                    for (std::string const& cipher : ciphers) {
                        choose(item(d, SD::IDC_ENCRYPTION), cipher);
                        ++states;
                        for (auto const& m : fit_allowances::unlisted(platform::controls::testing::misfits_under(d)))
                            misfits += mode + ", " + cipher + ": " + platform::controls::testing::describe({ m });
                    }
                }
            });
        });
        run();
        EXPECT_EQ(states, 8);
        EXPECT_EQ(misfits, "");
    }
}

// The shipped file on an 802.11n adapter: Shared Key with a 10-digit WEP key, then WPA2-PSK with
// both ciphers, each applied, served, and joined by the station given its key only.
TEST_F(HotvaneSecurityRun, SharedKeyAndBothCiphersAreServed)
{
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        ASSERT_TRUE(dialog.sheet_open());
        CVxPropSheet& sheet = *dialog.sheet();
        in_security_dialog(sheet, [&](HWND d) {
            choose(item(d, SD::IDC_AUTH), "Shared Key");
            choose(item(d, SD::IDC_ENCRYPTION), "WEP");
            choose(item(d, SD::IDC_FORMAT1), "Hexadecimal");
            type(item(d, SD::IDC_WEP1), "0123456789");
            ::SendMessage(d, WM_COMMAND, IDOK, 0);
            platform::testing::pump_until_idle();
        });
        EXPECT_TRUE(box_texts().empty());
        click(item(sheet.m_pageConfig, CP::IDC_APPLY));
        advance(2000);
        std::string list = wlansim_list();
        EXPECT_NE(list.find("softap serving ssid"), std::string::npos) << list;
        EXPECT_NE(list.find("softap security shared-key wep\n"), std::string::npos) << list;
        EXPECT_FALSE(associated(list, "laptop")) << list;
        wlansim("sta-set laptop key=0123456789");
        advance(2000);
        list = wlansim_list();
        EXPECT_TRUE(associated(list, "laptop")) << list;
        EXPECT_FALSE(associated(list, "phone")) << list;

        in_security_dialog(sheet, [&](HWND d) {
            choose(item(d, SD::IDC_AUTH), "WPA2-PSK");
            choose(item(d, SD::IDC_ENCRYPTION), "Both");
            type(item(d, SD::IDC_PSK), "harbour-key");
            ::SendMessage(d, WM_COMMAND, IDOK, 0);
            platform::testing::pump_until_idle();
        });
        click(item(sheet.m_pageConfig, CP::IDC_APPLY));
        advance(2000);
        list = wlansim_list();
        EXPECT_NE(list.find("softap serving ssid"), std::string::npos) << list;
        EXPECT_NE(list.find("softap security wpa2-psk tkip+aes\n"), std::string::npos) << list;
        EXPECT_FALSE(associated(list, "phone")) << list;
        wlansim("sta-set phone key=harbour-key");
        advance(2000);
        list = wlansim_list();
        EXPECT_TRUE(associated(list, "phone")) << list;
        EXPECT_FALSE(associated(list, "laptop")) << "its WEP key opens no more\n" << list;
    });
    run();
    EXPECT_TRUE(box_texts().empty());
}

// With WEP chosen the key hint is enabled and gives the two key lengths on a line each, in the
// hexadecimal and the character form the key format lists offer.
TEST_F(HotvaneSecurityRun, WepKeyHintGivesBothKeyLengthsOnALineEach)
{
    world(ready_world(""));
    std::string hint;
    bool enabled = false;
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        ASSERT_TRUE(dialog.sheet_open());
        in_security_dialog(*dialog.sheet(), [&](HWND d) {
            choose(item(d, SD::IDC_AUTH), "Open System");
            choose(item(d, SD::IDC_ENCRYPTION), "WEP");
            hint = look("wep-hint").texts[SD::IDC_HINT];
            enabled = ::IsWindowEnabled(item(d, SD::IDC_HINT));
        });
    });
    run();
    EXPECT_TRUE(enabled);
    // The dump writes the line break as "\n".
    EXPECT_EQ(hint, "64-bit: 10 hex digits or 5 characters\\n128-bit: 26 hex digits or 13 characters");
}
