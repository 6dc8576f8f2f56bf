// The tray's mode switches: the refusal while another user holds the adapter, the station and
// AP-client switches with their library calls, the prompt, the failures, and the arguments a
// VxSwap double receives and the trace shows.
#include "HotvaneAppHarness.h"

#include "platform/gdi/FontCache.h"
#include "platform/system/DebugOutput.h"
#include "tests/FitAllowances.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace hotvane;
using hotvane::testing::HotvaneAppHarness;
using hotvane::testing::ready_world;

namespace {

// Each test starts with debug tracing on, the two VxSwap shortcut options set (one with embedded
// quotes), an empty file named Zorvel in the folder, and an executable VxSwap script there that
// reports its arguments through a named pipe. The pipe's reading end is opened in SetUp and stays
// open until TearDown.
class SwitchTest : public HotvaneAppHarness {
protected:
    void SetUp() override
    {
        HotvaneAppHarness::SetUp();
        set_option("Settings", "DebugMode", "1");
        set_option("VxSwap", "SHORTCUT_FOLDER_NAME", "My Folder");
        set_option("VxSwap", "SHORTCUT_UI_NAME", "Say \"hi\" now");
        // The name Zorvel then turns up among the switcher's expected arguments below.
        std::ofstream(folder() + "/Zorvel") << "";
        // The double of the mode switcher writes its arguments, one a line, into a pipe.
        m_fifo = folder() + "/swap.fifo";
        ::mkfifo(m_fifo.c_str(), 0600);
        // Opened read-write and non-blocking, so the open returns at once with no writer present.
        // Because this descriptor also counts as a writer, the pipe does not read as closed
        // between the script's runs.
        m_reader = ::open(m_fifo.c_str(), O_RDWR | O_NONBLOCK);
        std::string const script = folder() + "/VxSwap";
        // printf '%s\n' "$@" '--' writes each argument on its own line and then a "--" marker. For
        // example, OFF Zorvel becomes "OFF\nZorvel\n--\n". The fifo path is single-quoted inside
        // the script.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" '--' > '" << m_fifo << "'\n";
        ::chmod(script.c_str(), 0755);
    }
    void TearDown() override
    {
        ::close(m_reader);
        HotvaneAppHarness::TearDown();
    }

    // The double's arguments, or none when it did not run within 30 s (a loaded machine is slow).
    std::vector<std::string> swap_arguments()
    {
        // Chunks are appended until the "--" marker line has arrived, since one run's output may
        // come in several reads.
        std::string text;
        while (text.find("--\n") == std::string::npos) {
            pollfd readable { m_reader, POLLIN, 0 };
            // Each wait is at most 30000 ms. A timeout or a poll error gives an empty result
            // rather than a partial one.
            if (::poll(&readable, 1, 30000) != 1)
                return {};
            char chunk[512];
            ssize_t const n = ::read(m_reader, chunk, sizeof chunk);
            if (n > 0)
                text.append(chunk, std::size_t(n));
        }
        std::vector<std::string> lines;
        std::stringstream in(text);
        // Splitting stops at the marker, so the "--" line itself is never returned.
        for (std::string line; std::getline(in, line) && line != "--";)
            lines.push_back(line);
        return lines;
    }

    // Counts the recorded SetOPMode calls whose argument bytes are exactly one int equal to
    // `mode`; calls recorded with any other size are skipped. For example, the calls SetOPMode(2)
    // and then SetOPMode(1) give set_op_mode_calls(2) == 1 and set_op_mode_calls(0) == 0.
    int set_op_mode_calls(int mode)
    {
        int n = 0;
        for (auto const& c : calls()) {
            int value = -1;
            if (c.name == "SetOPMode" && c.bytes.size() == sizeof value) {
                std::memcpy(&value, c.bytes.data(), sizeof value);
                n += value == mode;
            }
        }
        return n;
    }

    std::string m_fifo;
    int m_reader { -1 };
};

// Puts the SSID and key into controls 1628 and 1246, then posts OK. Posting rather than sending
// lets the prompt's own loop handle OK after the texts are in place.
void fill_prompt(HWND prompt, char const* ssid, char const* key)
{
    ::SetWindowText(::GetDlgItem(prompt, 1628), ssid);
    ::SetWindowText(::GetDlgItem(prompt, 1246), key);
    ::PostMessage(prompt, WM_COMMAND, IDOK, 0);
}

}

// With another user holding the adapter, the station switch sets no mode and keeps the tray icon.
// It shows exactly one exclamation box with the locked text under the configuration caption.
TEST_F(SwitchTest, StationModeRefusedWhileAnotherUserHoldsTheAdapter)
{
    world(ready_world("more_than_one_user = 1\n"));
    on_running([&](CHideDlg& dialog) {
        clear_calls();
        dialog.SendMessage(WM_COMMAND, ID_TRAY_SWITCH_STATION);
        EXPECT_EQ(set_op_mode_calls(0), 0);
        EXPECT_TRUE(tray_icon());
    });
    run({ "-s" });
    ASSERT_EQ(platform::framework::message_box_log().size(), 1u);
    auto const& box = platform::framework::message_box_log()[0];
    EXPECT_EQ(box.text, G_UiStr.IDS_UI_LOCKED);
    EXPECT_EQ(box.caption, G_UiStr.IDS_APCONFIGMSG);
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(SwitchTest, StationModeHandsTheAdapterToVxSwap)
{
    platform::system::TraceCapture trace;
    bool ended = false;
    on_running([&](CHideDlg& dialog) {
        clear_calls();
        dialog.SendMessage(WM_COMMAND, ID_TRAY_SWITCH_STATION);
        // The switch counts as done only when the tray icon and the sheet are both gone.
        ended = !tray_icon() && !dialog.sheet_open();
    });
    run();
    EXPECT_TRUE(ended);
    auto const names = call_names();
    std::vector<std::string> const expected_order { "SetOPMode", "RestoreStationSetting", "DeleteVistaWindowsProfile",
        "DisableDhcpServer", "DeInitial" };
    auto at = names.begin();
    // Each name is searched for from where the previous one was found, so the five calls must come
    // in this relative order, with other calls allowed between them. Once one is missing, `at`
    // stays at the end and every later name fails too.
    for (auto const& name : expected_order) {
        at = std::find(at, names.end(), name);
        EXPECT_NE(at, names.end()) << name;
    }
    EXPECT_EQ(set_op_mode_calls(0), 1);
    EXPECT_TRUE(trace.contains("[Hotvane] call WinExec(): \"VxSwap.exe\" OFF Zorvel Hotvane \"My Folder\" \"Say \"hi\" now\" "
                               "\"Vexlor 802.11n USB Wireless LAN Card\""));
    EXPECT_EQ(swap_arguments(), (std::vector<std::string> { "OFF", "Zorvel", "Hotvane", "My Folder", "Say \"hi\" now",
                                    "Vexlor 802.11n USB Wireless LAN Card" }));
}

// The prompt's texts fit where they are drawn (its explanation, the SSID and key labels, the
// buttons), in the faces a user's machine draws and in the pinned test font.
TEST_F(SwitchTest, APClientPromptTextsFit)
{
    // An empty font path means the user's faces. The test font is tried second.
    for (std::string const& font : { std::string(), std::string(ACCESSPOINT_TEST_FONT) }) {
        SCOPED_TRACE(font.empty() ? "the user's faces" : font);
        platform::gdi::pin_font_file(font);
        // This text stays only if the prompt never opens, so EXPECT_EQ then fails with it.
        std::string misfits = "the prompt did not open";
        on_dialog("Extended AP Settings", [&](HWND prompt) {
            misfits = platform::controls::testing::describe(fit_allowances::unlisted(platform::controls::testing::misfits_under(prompt)));
            ::PostMessage(prompt, WM_COMMAND, IDCANCEL, 0);
        });
        on_running([&](CHideDlg& dialog) { dialog.SendMessage(WM_COMMAND, ID_TRAY_SWITCH_APCLIENT); });
        run({ "-s" });
        EXPECT_EQ(misfits, "");
    }
}

TEST_F(SwitchTest, APClientWithAnEmptyRecordAsksFirst)
{
    // Cancel: nothing changes.
    on_dialog("Extended AP Settings", [](HWND prompt) { ::PostMessage(prompt, WM_COMMAND, IDCANCEL, 0); });
    // Cancelling the prompt writes no record, never sets mode 2 and leaves the tray icon in place.
    on_running([&](CHideDlg& dialog) {
        clear_calls();
        dialog.SendMessage(WM_COMMAND, ID_TRAY_SWITCH_APCLIENT);
        EXPECT_EQ(set_op_mode_calls(2), 0);
        EXPECT_EQ(count_calls("WriteExtAPConfig"), 0);
        EXPECT_TRUE(tray_icon());
    });
    run({ "-s" });

    // OK: the record is written with 20 peers, the mode set, the network set up, the program
    // ends and VxSwap takes over.
    platform::system::TraceCapture trace;
    on_dialog("Extended AP Settings", [](HWND prompt) { fill_prompt(prompt, "Attic AP", "secret key 1"); });
    on_running([&](CHideDlg& dialog) {
        clear_calls();
        dialog.SendMessage(WM_COMMAND, ID_TRAY_SWITCH_APCLIENT);
        EXPECT_FALSE(tray_icon());
    });
    run({ "-s" });
    auto const all = calls();
    auto written = std::find_if(all.begin(), all.end(), [](auto const& c) { return c.name == "WriteExtAPConfig"; });
    ASSERT_NE(written, all.end());
    ExtAPConfig record {};
    // The first WriteExtAPConfig call's recorded bytes are read back as the record that was
    // written.
    std::memcpy(&record, written->bytes.data(), sizeof record);
    EXPECT_EQ(record.MaxPeers, 20u);
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(record.Ssid), record.SsidLength), "Attic AP");
    EXPECT_EQ(set_op_mode_calls(2), 1);
    EXPECT_EQ(set_op_mode_calls(1), 0);
    auto const names = call_names();
    auto const setup = std::find(names.begin(), names.end(), "HostedNetworkSetup");
    // Finding DeInitial before the end only checks that it was called at all.
    EXPECT_LT(std::find(names.begin(), names.end(), "DeInitial"), names.end());
    // The hosted network set-up must come before RestoreStationSetting; the search starts at the
    // set-up call.
    EXPECT_LT(setup, std::find(setup, names.end(), "RestoreStationSetting"));
    EXPECT_TRUE(trace.contains("[Hotvane] No data saved for ExtAP! Show SSID/PWD dialog"));
    EXPECT_TRUE(trace.contains("[Hotvane] call WinExec(): \"VxSwap.exe\" OFFON Hotvane Zorvel \"My Folder\" "
                               "\"Say \"hi\" now\" \"{5D624F94-8850-40C3-A3FA-A4FD2080BAF3}\\VWIFIMP\""));
    EXPECT_EQ(swap_arguments(), (std::vector<std::string> { "OFFON", "Hotvane", "Zorvel", "My Folder", "Say \"hi\" now",
                                    "{5D624F94-8850-40C3-A3FA-A4FD2080BAF3}\\VWIFIMP" }));
}

TEST_F(SwitchTest, APClientFailuresGoBackToAccessPointMode)
{
    // Static so that the capture-less lambda bound below can count reads. It is reset at the start
    // of each case.
    static int reads = 0;
    struct Case {
        const char* name;
        std::string world;
        bool second_read_fails;
    };
    Case const cases[] = {
        { "set-up refused", ready_world("hosted_network = 0\n"), false },
        { "record not read back", ready_world(), true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        world(c.world);
        platform::framework::message_box_log().clear();
        on_dialog("Extended AP Settings", [](HWND prompt) { fill_prompt(prompt, "Attic AP", "secret key 1"); });
        on_running([&](CHideDlg& dialog) {
            reads = 0;
            if (c.second_read_fails) {
                // In the second case the first read reports success with an empty record, and
                // every later read fails.
                G_VxApApi.VXAP_ReadExtAPConfig.bind([](EXTAP_CONFIG_DATA* record) {
                    *record = EXTAP_CONFIG_DATA {};
                    return ++reads == 1 ? 1 : 0;
                });
            }
            clear_calls();
            dialog.SendMessage(WM_COMMAND, ID_TRAY_SWITCH_APCLIENT);
            EXPECT_TRUE(tray_icon());
            auto const names = call_names();
            // At least one SetOPMode call must exist. The two counts that follow require one
            // switch into mode 2 and one back to mode 1, with no station settings restored.
            auto const two = std::find(names.begin(), names.end(), "SetOPMode");
            ASSERT_NE(two, names.end());
            EXPECT_EQ(set_op_mode_calls(2), 1);
            EXPECT_EQ(set_op_mode_calls(1), 1);
            EXPECT_EQ(count_calls("RestoreStationSetting"), 0);
        });
        run({ "-s" });
        ASSERT_FALSE(platform::framework::message_box_log().empty());
        // The failure box is the last one shown, since other boxes may come before it in the same
        // run.
        auto const& box = platform::framework::message_box_log().back();
        EXPECT_EQ(box.text, G_UiStr.IDS_MSG_SWITCH_APCLIENT_MODE_FAIL);
        EXPECT_EQ(box.caption, G_UiStr.IDS_APCONFIGMSG);
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
}
