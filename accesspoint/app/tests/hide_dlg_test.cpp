// The access point utility's start-up, tray, polling, sheet and exit, run in the test's process
// on the library stand-in with the manual clock.
#include "HotvaneAppHarness.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/common/Menu.h"
#include "platform/controls/tests/LabelFit.h"
#include "platform/system/Kernel.h"
#include "accesspoint/pages/SheetModalGuard.h"

#include <algorithm>

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;
using hotvane::testing::ready_world;
using platform::system::TrayModel;

namespace {

// Each adapter has init_delay_ms = 0 and they are listed in the order usb, pci, card. In
// SeveralAdaptersAskTheUser, index 2 of the choice is therefore "CardBus Wireless", and Escape
// leaves the first entry, "USB Wireless".
constexpr char kThreeAdapters[] = "[world]\nos = 12\nadmin = 1\n"
                                  "[adapter:usb]\nname = USB Wireless\ndescription = Vexlor USB\nmac = 00:1A:2B:3C:4D:01\ninit_delay_ms = 0\n"
                                  "[adapter:pci]\nname = PCIe Wireless\ndescription = Vexlor PCIe\nmac = 00:1A:2B:3C:4D:02\ninit_delay_ms = 0\n"
                                  "[adapter:card]\nname = CardBus Wireless\ndescription = Vexlor CardBus\nmac = 00:1A:2B:3C:4D:03\ninit_delay_ms = 0\n";

// Rebuilds an AdapterEntry from a recorded call's bytes. At most sizeof entry bytes are copied,
// and a shorter record leaves the rest zero from the value-initialisation. strnlen stops at the
// array's end when FriendlyName has no terminator.
std::string shown_friendly_name(std::vector<std::uint8_t> const& bytes)
{
    AdapterEntry entry {};
    std::memcpy(&entry, bytes.data(), std::min(bytes.size(), sizeof entry));
    return std::string(entry.FriendlyName, strnlen(entry.FriendlyName, sizeof entry.FriendlyName));
}

// The items of the tray menu a right click opens; the menu is cancelled. Every item shows
// whole in the menu font.
std::vector<std::pair<UINT, std::string>> right_click(CHideDlg& dialog)
{
    std::vector<std::pair<UINT, std::string>> shown;
    // The hook runs while the menu is open. describe of no misfits is the empty string, so any
    // clipped item fails the expectation. Cancelling sends no command, so the dialog keeps
    // running.
    platform::commctrl::set_menu_hook([&](platform::commctrl::OpenMenu& menu) {
        EXPECT_EQ(platform::controls::testing::describe(platform::controls::testing::menu_misfits(menu)), "");
        for (auto const& item : menu.items())
            shown.emplace_back(item.id, item.text);
        menu.cancel();
    });
    // The right button press on the tray icon opens the menu. Pumping until idle lets the hook run
    // before it is cleared, so later menus in the test don't write into this call's `shown`.
    TrayModel::the().click(dialog.m_hWnd, TRAY_ICON_ID, WM_RBUTTONDOWN);
    platform::testing::pump_until_idle();
    platform::commctrl::set_menu_hook(nullptr);
    return shown;
}

}

// Only a single argument that is exactly "-s" or "-S" starts without the sheet. No argument, an
// unknown flag, an extra argument or a leading blank all open it.
TEST_F(HotvaneAppHarness, CommandLineChoosesTrayOnlyOrSheet)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool sheet;
    };
    Case const cases[] = {
        { "-s", { "-s" }, false }, { "-S", { "-S" }, false }, { "nothing", {}, true }, { "-x", { "-x" }, true },
        { "-s extra", { "-s", "extra" }, true }, { "blank before -s", { " -s" }, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        bool sheet = false;
        // The callback reads the sheet state while the program is running. `sheet` is reset for
        // each case, so a case whose callback never ran fails.
        on_running([&](CHideDlg& dialog) { sheet = dialog.sheet_open(); });
        EXPECT_FALSE(run(c.arguments));
        EXPECT_EQ(sheet, c.sheet);
    }
}

TEST_F(HotvaneAppHarness, MissingLibraryShowsItsPathAndCallsNothingAtExit)
{
    // Without the library, start-up stops with one box whose text is the library's full path.
    // Nothing is shut down, no icon is added and the running callback is never reached.
    std::filesystem::remove(folder() + "/VxAPAPI.so");
    bool ran = false;
    on_running([&](CHideDlg&) { ran = true; });
    EXPECT_FALSE(run());
    EXPECT_FALSE(ran);
    ASSERT_EQ(platform::framework::message_box_log().size(), 1u);
    EXPECT_EQ(platform::framework::message_box_log()[0].caption, "Load dll fail");
    EXPECT_EQ(platform::framework::message_box_log()[0].text, folder() + "/VxAPAPI.so");
    EXPECT_EQ(count_calls("DeInitial"), 0);
    EXPECT_EQ(count_calls("DisableDhcpServer"), 0);
    EXPECT_FALSE(tray_icon());
}

TEST_F(HotvaneAppHarness, WithoutAdministratorRightsTheBoundLibraryIsShutDown)
{
    // The same ready world with administrator rights off. The library is still bound at this
    // point, so it is shut down: the iterator comparison checks that DeInitial comes after
    // DisableDhcpServer in the recorded call order. No adapter is selected.
    world(ready_world("admin = 0\n"));
    bool ran = false;
    on_running([&](CHideDlg&) { ran = true; });
    run();
    EXPECT_FALSE(ran);
    ASSERT_EQ(platform::framework::message_box_log().size(), 1u);
    EXPECT_EQ(platform::framework::message_box_log()[0].caption, "Hotvane");
    EXPECT_EQ(platform::framework::message_box_log()[0].text, "Soft AP user's account must have 'Administrator' privilege.");
    auto const names = call_names();
    auto const dhcp = std::find(names.begin(), names.end(), "DisableDhcpServer");
    auto const down = std::find(names.begin(), names.end(), "DeInitial");
    EXPECT_NE(dhcp, names.end());
    EXPECT_GT(down, dhcp);
    EXPECT_EQ(count_calls("AdapterSelect"), 0);
}

TEST_F(HotvaneAppHarness, NoAdapterShowsIcon136AndRefusesTheSheet)
{
    // A world with no adapter section. The adapter record is filled with "stale" names first, so
    // the empty names checked after the run show that start-up clears it.
    world("[world]\nos = 12\nadmin = 1\n");
    G_VxApApi.adapter = AdapterEntry {};
    std::strcpy(G_VxApApi.adapter.FriendlyName, "stale");
    std::strcpy(G_VxApApi.adapter.ServiceName, "stale");
    on_running([&](CHideDlg& dialog) {
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_NOTEXIST);
        EXPECT_EQ(tray_icon()->tip, G_UiStr.IDS_VEXLOR_NOTEXIST);
        EXPECT_FALSE(dialog.sheet_open());
        // Each tick looks for the adapter again.
        clear_calls();
        // advance moves the manual clock and fires the timers due in that span; 2000 ms covers a
        // poll in these tests. With no adapter the icon stays at IDI_AP_NOTEXIST.
        advance(2000);
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_NOTEXIST);
    });
    run();
    EXPECT_STREQ(G_VxApApi.adapter.FriendlyName, "");
    EXPECT_STREQ(G_VxApApi.adapter.ServiceName, "");
    // The sheet asked for at start is refused with the hand icon.
    ASSERT_FALSE(platform::framework::message_box_log().empty());
    auto const& box = platform::framework::message_box_log()[0];
    EXPECT_EQ(box.text, G_UiStr.IDS_DRIVER_NOTOK);
    EXPECT_EQ(box.caption, G_UiStr.IDS_APCONFIGMSG);
    // MB_ICONMASK keeps only the icon bits of the box type, so other flags don't affect the check.
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONHAND);
    EXPECT_EQ(count_calls("AdapterSelect"), 0);
}

TEST_F(HotvaneAppHarness, OneAdapterIsTakenSilently)
{
    on_running([&](CHideDlg& dialog) {
        // Right after start, before any poll, the single adapter's icon and tip are the lost
        // state. The adapter is selected once, with no choice dialog.
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_LOST);
        EXPECT_EQ(tray_icon()->tip, G_UiStr.IDS_VEXLOR_LOST);
    });
    run({ "-s" });
    ASSERT_EQ(count_calls("AdapterSelect"), 1);
    EXPECT_STREQ(G_VxApApi.adapter.FriendlyName, "Wireless Network Connection");
}

TEST_F(HotvaneAppHarness, SeveralAdaptersAskTheUser)
{
    world(kThreeAdapters);
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        std::string chosen;
    };
    Case const cases[] = {
        { "index 2 and OK",
            [](HWND dlg) {
                // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent by hand for the
                // dialog to read index 2. OK is posted rather than sent, so the dialog's own loop
                // handles it after this callback returns.
                HWND combo = GetDlgItem(dlg, 6094);
                SendMessage(combo, CB_SETCURSEL, 2, 0);
                SendMessage(dlg, WM_COMMAND, MAKEWPARAM(6094, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
                PostMessage(dlg, WM_COMMAND, IDOK, 0);
            },
            "CardBus Wireless" },
        { "Escape", [](HWND dlg) { PostMessage(dlg, WM_COMMAND, IDCANCEL, 0); }, "USB Wireless" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls are cleared for each case, so find_if finds the AdapterSelect of this run.
        clear_calls();
        on_dialog("Select wireless lan card", c.act);
        run({ "-s" });
        auto const all = calls();
        auto it = std::find_if(all.begin(), all.end(), [](auto const& call) { return call.name == "AdapterSelect"; });
        ASSERT_NE(it, all.end());
        EXPECT_EQ(shown_friendly_name(it->bytes), c.chosen);
    }
}

TEST_F(HotvaneAppHarness, DriverWaitAppliesTheConfigurationWhenReadyOrAtTheLimit)
{
    struct Case {
        const char* name;
        std::string world;
        std::string limit;
        unsigned applied_after_ms;
    };
    std::string slow = ready_world();
    // "init_delay_ms = 0" is 17 characters long, so the replacement swaps exactly that key for the
    // longer delay.
    slow.replace(slow.find("init_delay_ms = 0"), 17, "init_delay_ms = 3000");
    std::string never = ready_world();
    never.replace(never.find("init_delay_ms = 0"), 17, "init_delay_ms = 600000");
    // Take "never ready, limit 5": the callback advances 4000 ms (nothing yet), then 1000 more,
    // and DHCP is enabled at 5000. For limit 0 it advances 0 ms and then 1000, so the
    // configuration goes out at the first second.
    Case const cases[] = {
        { "ready after 3 s", slow, "5", 3000 },
        { "never ready, limit 5", never, "5", 5000 },
        { "never ready, limit 0", never, "0", 1000 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        world(c.world);
        set_option("Advance", "WaitforDriverInitialized", c.limit);
        clear_calls();
        on_running([&](CHideDlg&) {
            EXPECT_EQ(count_calls("EnableDhcpServer"), 0);
            advance(c.applied_after_ms - 1000);
            EXPECT_EQ(count_calls("EnableDhcpServer"), 0);
            advance(1000);
            // Exactly one enable, and SetConfigData must come before it in the call order.
            EXPECT_EQ(count_calls("EnableDhcpServer"), 1);
            auto const names = call_names();
            auto const set = std::find(names.begin(), names.end(), "SetConfigData");
            EXPECT_LT(set, std::find(names.begin(), names.end(), "EnableDhcpServer"));
            // Three more seconds without a second enable show the configuration is applied once,
            // not on every tick.
            advance(3000);
            EXPECT_EQ(count_calls("EnableDhcpServer"), 1);
        });
        run({ "-s" });
    }
}

TEST_F(HotvaneAppHarness, TrayIconFollowsTheStationsSignal)
{
    on_running([&](CHideDlg& dialog) {
        // The other two stations leave, so the icon follows the laptop's signal alone.
        wlansim("sta-leave phone");
        wlansim("sta-leave printer");
        struct Case {
            int dbm;
            UINT icon;
            std::string tip;
        };
        // The pairs -64/-65 and -79/-80 test each side of both boundaries. -64 is good, -65
        // through -79 are normal, and -80 is weak.
        for (auto const& c : { Case { -64, IDI_AP_GOOD, G_UiStr.IDS_VEXLOR_GOOD }, Case { -65, IDI_AP_NORMAL, G_UiStr.IDS_VEXLOR_NORMAL },
                 Case { -79, IDI_AP_NORMAL, G_UiStr.IDS_VEXLOR_NORMAL }, Case { -80, IDI_AP_WEAK, G_UiStr.IDS_VEXLOR_WEAK } }) {
            SCOPED_TRACE(c.dbm);
            wlansim("sta-set laptop rssi=" + std::to_string(c.dbm));
            advance(2000);
            EXPECT_EQ(dialog.tray_icon_id(), c.icon);
            EXPECT_EQ(tray_icon()->tip, c.tip);
        }
    });
    run({ "-s" });
}

TEST_F(HotvaneAppHarness, RadioMessagesAndConnectComplete)
{
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        EXPECT_NE(dialog.tray_icon_id(), IDI_AP_LOST);
        // Radio off: icon 133 and no event polling.
        G_aryEventLog.RemoveAll();
        wlansim("radio sw off");
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_LOST);
        EXPECT_FALSE(dialog.m_bRadioOn);
        wlansim("sta-leave laptop");
        advance(4000);
        EXPECT_EQ(G_aryEventLog.GetSize(), 0);
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_LOST);
        // Radio on: the stored network name goes to the system's profile, whose completion
        // sends the key once.
        clear_calls();
        wlansim("radio sw on");
        EXPECT_TRUE(dialog.m_bRadioOn);
        EXPECT_EQ(count_calls("SetVistaWindowsProfile"), 1);
        EXPECT_EQ(count_calls("SetAuthSecuKey"), 1);
        auto const all = calls();
        auto profile = std::find_if(all.begin(), all.end(), [](auto const& c) { return c.name == "SetVistaWindowsProfile"; });
        // The profile call's bytes must equal the stored SSID, its first SsidLen bytes, with no
        // terminator.
        ApConfigData stored {};
        G_VxApApi.VXAP_ReadConfigData(&stored);
        EXPECT_EQ(std::string(profile->bytes.begin(), profile->bytes.end()),
            std::string(reinterpret_cast<char const*>(stored.Ssid), stored.SsidLen));
        // The key was already sent when the radio came on; the completion message must not send it
        // a second time.
        dialog.SendMessage(VXAP_MSG_CONNECT_COMPLETE);
        EXPECT_EQ(count_calls("SetAuthSecuKey"), 1);
    });
    run({ "-s" });
}

TEST_F(HotvaneAppHarness, AChangedAuthenticationModeIsReappliedOnTheTick)
{
    on_running([&](CHideDlg&) {
        advance(2000);
        clear_calls();
        // The first poll settles the state. The second, after the calls are cleared, shows nothing
        // is reapplied while the driver's mode matches the stored one.
        advance(2000);
        EXPECT_EQ(count_calls("SetConfigData"), 0);
        // The driver reports another mode than the stored one: the configuration goes again.
        G_VxApApi.VXAP_QueryAuthMode.bind([](VXAP_U32* mode) {
            *mode = 0x7F;
            return 1;
        });
        advance(2000);
        EXPECT_EQ(count_calls("SetConfigData"), 1);
        // A mismatch reapplies the configuration and the access list once each.
        EXPECT_EQ(count_calls("Set80211ACL"), 1);
    });
    run({ "-s" });
}

TEST_F(HotvaneAppHarness, TheTickAppendsAtMostTenEventsOfATable)
{
    // Static so that the capture-less lambda bound below can reach it. It is reset inside the
    // callback, after the first poll.
    static int served = 0;
    on_running([&](CHideDlg&) {
        advance(2000);
        G_aryEventLog.RemoveAll();
        served = 0;
        G_VxApApi.VXAP_QueryEventTable.bind([](EventTable* table) {
            // Only the first query returns a table; later ones return 0, so one poll handles
            // exactly one table. Count says 12 but 10 events are appended, and the tenth has code
            // 10.
            if (served++)
                return 0;
            table->Count = 12;
            for (int i = 0; i < 10; ++i)
                table->Event[i].Code = std::uint16_t(i + 1);
            return 1;
        });
        advance(2000);
        ASSERT_EQ(G_aryEventLog.GetSize(), 10);
        EXPECT_EQ(G_aryEventLog[9].Code, 10);
    });
    run({ "-s" });
}

TEST_F(HotvaneAppHarness, SheetSitsTenPixelsBelowHelpAndANewOneListsTheWholeArray)
{
    on_running([&](CHideDlg& dialog) {
        ASSERT_TRUE(dialog.sheet_open());
        CVxPropSheet* sheet = dialog.sheet();
        RECT window {};
        RECT help {};
        sheet->GetWindowRect(&window);
        ::GetWindowRect(::GetDlgItem(sheet->m_hWnd, IDHELP), &help);
        // Both rectangles are in screen coordinates, so the sheet's bottom edge sits 10 pixels
        // below the help button's.
        EXPECT_EQ(window.bottom, help.bottom + 10);
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_LOST);
        // The user closes it; the next launch builds a new one that lists every event.
        advance(2000);
        sheet->SendMessage(WM_CLOSE);
        advance(10);
        EXPECT_FALSE(dialog.sheet_open());
        // A non-zero value set before the relaunch; the new sheet resetting it to 0 shows it lists
        // the whole event array.
        G_nEventLogShown = 5;
        // A double click on the tray icon opens the sheet again.
        TrayModel::the().click(dialog.m_hWnd, TRAY_ICON_ID, WM_LBUTTONDBLCLK);
        advance(10);
        ASSERT_TRUE(dialog.sheet_open());
        EXPECT_NE(dialog.sheet(), nullptr);
        EXPECT_EQ(G_nEventLogShown, 0);
    });
    run();
}

TEST_F(HotvaneAppHarness, TrayMenuByFolderAdapterAndOption)
{
    // The presence of these two files in the program's folder is what the menu depends on.
    // Removing VxSwap later leaves only two items.
    std::ofstream(folder() + "/Zorvel") << "";
    std::ofstream(folder() + "/VxSwap") << "";
    struct Case {
        const char* name;
        std::string world_keys;
        std::string option;
        std::vector<UINT> items;
    };
    Case const cases[] = {
        { "code 11", "os = 11\n", "1", { 32771, 32773, 32772 } },
        { "code 12 with SwitchAPClient", "", "1", { 32771, 32776, 32773, 32772 } },
        { "code 12 without", "", "0", { 32771, 32773, 32772 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string w = ready_world();
        // "os = 12\n" is 8 characters; the case's own os line takes its place.
        if (!c.world_keys.empty())
            w.replace(w.find("os = 12\n"), 8, c.world_keys);
        world(w);
        set_option("SystemTray", "SwitchAPClient", c.option);
        on_running([&](CHideDlg& dialog) {
            auto const shown = right_click(dialog);
            std::vector<UINT> ids;
            for (auto const& [id, text] : shown) {
                ids.push_back(id);
                // Each item's text must be the command's own text and not empty.
                EXPECT_EQ(text, TrayCommandText(id));
                EXPECT_FALSE(text.empty());
            }
            EXPECT_EQ(ids, c.items);
        });
        run({ "-s" });
    }
    // Without the mode switcher only launch and exit are offered.
    std::filesystem::remove(folder() + "/VxSwap");
    on_running([&](CHideDlg& dialog) {
        auto const shown = right_click(dialog);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].first, 32771u);
        EXPECT_EQ(shown[1].first, 32772u);
    });
    run({ "-s" });
}

TEST_F(HotvaneAppHarness, AdapterPulledAndInserted)
{
    on_running([&](CHideDlg& dialog) {
        advance(2000);
        ASSERT_TRUE(dialog.sheet_open());
        // Pulling the adapter sets G_bDeviceRemoved at once. The next poll closes the sheet and
        // shows IDI_AP_NOTEXIST.
        wlansim("adapter pull wlan0");
        EXPECT_TRUE(G_bDeviceRemoved);
        advance(2000);
        EXPECT_FALSE(dialog.sheet_open());
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_NOTEXIST);
        clear_calls();
        advance(2000);
        EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_NOTEXIST);
        wlansim("adapter insert wlan0");
        advance(4000);
        // Within two polls of the insertion the settings are set up once, the removal flag clears
        // and the adapter is marked present.
        EXPECT_EQ(count_calls("InitAPSettings"), 1);
        EXPECT_FALSE(G_bDeviceRemoved);
        EXPECT_TRUE(dialog.m_bDeviceExist);
        advance(2000);
        EXPECT_NE(dialog.tray_icon_id(), IDI_AP_NOTEXIST);
    });
    run();
}

TEST_F(HotvaneAppHarness, SuspendStopsPollingAndResumeReapplies)
{
    static int polls = 0;
    on_running([&](CHideDlg& dialog) {
        G_VxApApi.VXAP_QueryEventTable.bind([](EventTable*) {
            ++polls;
            return 0;
        });
        advance(2000);
        wlansim("power suspend");
        // A falsy period means the poll timer is gone; the four seconds that follow must query no
        // events.
        EXPECT_FALSE(platform::testing::timer_period(dialog.m_hWnd, TIMER_POLL));
        polls = 0;
        clear_calls();
        advance(4000);
        EXPECT_EQ(polls, 0);
        wlansim("power resume");
        advance(1000);
        // Within a second of resuming, the timer is back and the configuration and DHCP are
        // applied once each.
        EXPECT_TRUE(platform::testing::timer_period(dialog.m_hWnd, TIMER_POLL));
        EXPECT_EQ(count_calls("SetConfigData"), 1);
        EXPECT_EQ(count_calls("EnableDhcpServer"), 1);
        advance(2000);
        EXPECT_GT(polls, 0);
    });
    run({ "-s" });
}

TEST_F(HotvaneAppHarness, ExitByMenuAndByTheLibrary)
{
    // Both the menu command and the library's exit must destroy the sheet and remove the icon
    // before the callback returns.
    for (bool by_library : { false, true }) {
        SCOPED_TRACE(by_library ? "wlansim softap exit" : "menu");
        clear_calls();
        HWND sheet = nullptr;
        on_running([&](CHideDlg& dialog) {
            sheet = dialog.sheet()->m_hWnd;
            if (by_library)
                wlansim("softap exit");
            else
                dialog.SendMessage(WM_COMMAND, ID_TRAY_EXIT);
            EXPECT_FALSE(::IsWindow(sheet));
            EXPECT_FALSE(tray_icon());
        });
        run();
        EXPECT_FALSE(::IsWindow(sheet));
        auto const names = call_names();
        auto const dhcp = std::find(names.begin(), names.end(), "DisableDhcpServer");
        ASSERT_NE(dhcp, names.end());
        // The first DeInitial after DisableDhcpServer must be the last call recorded.
        EXPECT_EQ(std::find(dhcp, names.end(), "DeInitial"), names.end() - 1);
    }
}

// A page's message box (raised under the sheet's modal guard) holds the exit and the adapter's
// removal back; both happen once the box closes.
TEST_F(HotvaneAppHarness, ExitAndRemovalWaitForAPagesMessageBox)
{
    for (bool removal : { false, true }) {
        SCOPED_TRACE(removal ? "adapter removed" : "exit");
        bool checked = false;
        on_dialog("Page box", [&](HWND box) {
            // The box callback gets no dialog, so it reaches it through the global pointer.
            auto* dialog = g_pHideDlg;
            if (removal) {
                wlansim("adapter pull wlan0");
                // Four seconds cover two polls. The removal would close the sheet then, but the
                // open box holds it back.
                advance(4000);
            } else {
                dialog->SendMessage(WM_COMMAND, ID_TRAY_EXIT);
            }
            EXPECT_TRUE(dialog->sheet_open());
            EXPECT_TRUE(tray_icon());
            checked = true;
            ::PostMessage(box, WM_COMMAND, IDOK, 0);
        });
        on_running([&](CHideDlg& dialog) {
            CVxPropSheet* sheet = dialog.sheet();
            ASSERT_NE(sheet, nullptr);
            HWND const owner = sheet->m_hWnd;
            {
                // The guard lasts exactly as long as the box. Ten milliseconds after it ends, the
                // held exit or removal has run and the sheet is closed.
                CSheetModalGuard guard;
                ::MessageBox(owner, "text", "Page box", MB_OK);
            }
            advance(10);
            EXPECT_FALSE(dialog.sheet_open());
            if (removal) {
                EXPECT_EQ(dialog.tray_icon_id(), IDI_AP_NOTEXIST);
            }
        });
        run();
        EXPECT_TRUE(checked);
    }
}
