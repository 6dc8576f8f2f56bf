// The built library, loaded by file name and bound by export name as the program does, run
// against a scripted world on the manual clock.
#include "platform/system/Module.h"
#include "platform/user/BoundedWaits.h"
#include "platform/system/Services.h"
#include "platform/user/Testing.h"
#include "platform/user/User.h"
#include "wlan/api/Exports.h"
#include "wlan/sim/LiveLog.h"
#include "wlan/sim/PublishedLink.h"
#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Loaded the way the program loads it: by its original name, through the platform.
HMODULE load_library(std::string const& folder, std::string const& name)
{
    // Joins folder and file name with a slash and hands the path to LoadLibrary; a null result is
    // what SetUp asserts against, reading GetLastError for the message.
    return LoadLibrary((folder + "/" + name).c_str());
}

// SetUp writes this text to world.ini and points VXSIM_SCENARIO at it. The tests lean on its
// numbers: three adapter sections give the adapter count of 3; the third's init_delay_ms of 1000
// keeps it unready until step(1000); scan_ms 2000 splits into step(1999) plus step(1); connect_ms
// 600 and dhcp_ms 3000 set the open-network timings; the three access points, in this order, are
// the three scan entries. It must begin with a line "[world]" because the zero-configuration test
// inserts keys right after that header.
constexpr char kScenario[] = R"(
[world]
scan_ms = 2000
connect_ms = 600
eap_ms = 1500
dhcp_ms = 3000
[adapter:one]
name = First
mac = 00:00:00:00:00:01
eeprom = 1.2
firmware = 2.1
[adapter:two]
name = Second
[adapter:three]
name = Third
init_delay_ms = 1000
[ap:open]
ssid = Open
bssid = 02:00:00:00:00:01
channel = 1
[ap:corp]
ssid = Corp
bssid = 02:00:00:00:00:02
channel = 6
security = wpa2
cipher = aes
accounts = peap:alice:wonderland
mdid = 0x0102
ht = 1
[ap:broken]
ssid = Broken
bssid = 02:00:00:00:00:03
channel = 11
security = wpa2-psk
cipher = aes
key = whatever1
malformed = truncated-element
)";

// Shared between on_status, which runs on whichever thread the library calls it from, and the test
// body; mutex guards both events and thread.
struct Recorder {
    std::mutex mutex;
    std::vector<unsigned> events;
    std::thread::id thread;
};
// Global because the status callback is a plain function pointer with no context; SetUp clears its
// events so each test starts empty.
Recorder g_recorder;
// Atomic because on_scan is called from the library's thread while the test thread reads it.
std::atomic<int> g_scans { 0 };
// Set by every on_scan call; it ends up true only if the scan callback ran on the thread that ran
// SetUp.
std::atomic<bool> g_scan_on_caller { false };
// Captured in SetUp, so it names the thread that runs the test body and dispatches its windows.
std::thread::id g_main_thread;

// Keeps only the low byte of each event, so the tests compare against the bare status codes. Also
// notes the calling thread and writes a zero into the first byte of out.
void on_status(unsigned event, void*, char* out)
{
    std::lock_guard lock(g_recorder.mutex);
    g_recorder.events.push_back(event & 0xFF);
    g_recorder.thread = std::this_thread::get_id();
    out[0] = 0;
}

// The store comes before the increment, so once the test sees the count rise, the thread flag is
// already set.
void on_scan()
{
    g_scan_on_caller = std::this_thread::get_id() == g_main_thread;
    ++g_scans;
}

// Filled only by record_messages, which runs when the test dispatches window messages; SetUp
// clears it, and tests clear it again before the stretch they check.
std::vector<UINT> g_messages;
LRESULT record_messages(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Keeps only messages from VXWL_MSG_SCAN_FAILED through VXWL_MSG_EXIT, so system messages sent
    // while the window is created or destroyed never reach the comparisons.
    if (message >= VXWL_MSG_SCAN_FAILED && message <= VXWL_MSG_EXIT)
        g_messages.push_back(message);
    // Everything else still goes to the default handling, so window creation and destruction
    // behave as usual.
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Dispatches `hwnd`'s messages until one of the library's has arrived, for at most a generous
// bound in real time: a lost wake-up fails the test instead of hanging it.
void wait_for_a_message(HWND hwnd)
{
    // poll_within reruns the lambda every millisecond until it returns true or kGenerousBound runs
    // out. It waits in real time because nothing moves the manual clock while wlansim's letter
    // travels.
    platform::testing::poll_within(
        [&] {
            MSG msg;
            // Dispatch stops as soon as one library message is recorded, so any later ones stay
            // queued instead of being counted early.
            while (g_messages.empty() && PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            return !g_messages.empty();
        },
        platform::testing::kGenerousBound, std::chrono::milliseconds(1));
}

// Each test gets a fresh temporary folder with its own scenario and store, a freshly loaded
// library and a manual clock. TearDown undoes all of it, which lets the zero-configuration test
// run TearDown and SetUp again per case.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recorded before anything else, so the thread checks in the scan and status tests compare
        // against the test body's thread.
        g_main_thread = std::this_thread::get_id();
        // Chosen before the library is loaded; from here on only step() moves time.
        m_clock = &platform::testing::use_manual_clock();
        // mkdtemp replaces the X's in place, so the array must be writable; m_folder keeps a copy
        // of the resulting path.
        char templ[] = "/tmp/vxwlapi-test-XXXXXX";
        m_folder = ::mkdtemp(templ);
        // The scenario and store paths go into the environment before LoadLibrary, so the library
        // and any wlansim started later (it inherits environ) find the same world.
        std::ofstream(m_folder + "/world.ini") << kScenario;
        ::setenv("VXSIM_SCENARIO", (m_folder + "/world.ini").c_str(), 1);
        ::setenv("VXSIM_STORE", (m_folder + "/store").c_str(), 1);
        // The build folder comes from VXWLAPI_FOLDER; the file name is the one the program uses.
        m_module = load_library(VXWLAPI_FOLDER, "VxWLAPI.dll");
        ASSERT_NE(m_module, nullptr) << "LoadLibrary failed: " << GetLastError();
        {
            std::lock_guard lock(g_recorder.mutex);
            // The recorder and message list are globals that outlive each test, so leftovers from
            // an earlier test are dropped here.
            g_recorder.events.clear();
        }
        g_messages.clear();
    }
    // DeInitial runs before FreeLibrary so the library's own teardown runs while its code is still
    // mapped; it is skipped when loading failed.
    void TearDown() override
    {
        if (m_module) {
            bind<PFN_VXWL_DeInitial>("VXWL_DeInitial")();
            FreeLibrary(m_module);
        }
        // Window classes and windows registered by a test are cleared, so the next test can
        // register the same class name again.
        platform::testing::reset_windows();
        ::unsetenv("ZORVEL_RUNTIME_DIR");
        // Scenario, store and runtime folders go with the temporary folder, so no state carries
        // over into the next test.
        std::filesystem::remove_all(m_folder);
    }

    // Looks up an export and casts it to the given function type. It uses EXPECT, not ASSERT, so a
    // missing name is reported and a null pointer comes back; calling that null pointer then ends
    // the test run.
    template<typename Fn>
    Fn bind(char const* name)
    {
        auto* fn = reinterpret_cast<Fn>(GetProcAddress(m_module, name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    // Moves the manual clock by ms, lets the simulated world catch up through VXSIM_Settle, then
    // pumps window messages until idle. step(0) therefore only settles and delivers what is
    // already due.
    void step(std::uint64_t ms)
    {
        m_clock->advance(ms);
        bind<void (*)()>("VXSIM_Settle")();
        platform::testing::pump_until_idle();
    }
    // Returns a copy under the lock, so comparisons never race with the library's thread still
    // appending.
    std::vector<unsigned> events()
    {
        std::lock_guard lock(g_recorder.mutex);
        return g_recorder.events;
    }
    // Selects the first adapter with the status callback and waits for its driver.
    void start(HWND hwnd = nullptr)
    {
        bind<PFN_VXWL_Initial>("VXWL_Initial")("Vexlor", hwnd);
        // Room for all three scenario adapters, so the call cannot answer
        // VXWL_ERROR_BUFFER_TOO_SMALL.
        std::vector<std::uint8_t> list(4 + 3 * sizeof(AdapterEntry));
        ASSERT_EQ(bind<PFN_VXWL_GetAvailableAdapters>("VXWL_GetAvailableAdapters")(list.data(), 3), VXWL_ERROR_SUCCESS);
        ASSERT_EQ(bind<PFN_VXWL_AdapterSelect>("VXWL_AdapterSelect")(reinterpret_cast<AdapterEntry*>(list.data() + 4), on_status, hwnd), 1);
    }

    platform::ManualClock* m_clock { nullptr };
    std::string m_folder;
    HMODULE m_module { nullptr };
};

// Builds a WPA2/AES PEAP profile for the "Corp" access point and the scenario's account. Only the
// password varies, which decides whether authentication fails or succeeds.
WLANPROFILE peap_profile(char const* password)
{
    WLANPROFILE p {};
    // The length is set by hand and no terminator is copied; the SSID is counted, not
    // zero-terminated.
    p.SSID.SsidLength = 4;
    std::memcpy(p.SSID.Ssid, "Corp", 4);
    p.enumNetworkType = 1;
    p.enumAuthenMode = AUTH_WPA2;
    p.enumEncryStatus = ENC_AES;
    p.b8021X = 1;
    p.enumAuthenProtocol = EAP_PEAP;
    std::snprintf(p.chID, sizeof p.chID, "alice");
    std::snprintf(p.chPassword, sizeof p.chPassword, "%s", password);
    return p;
}

}

// The export list is written without its prefix; each name gets "VXWL_" in front before the
// lookup.
TEST_F(LibraryTest, ExportsOfTheStationCoreAndDiscoveryAreBoundByName)
{
    char const* const names[] = { "AdapterSelect", "BackupStationSetting", "ChannelToFrequency", "CheckBssidRepositTime",
        "CheckIEEE80211H", "CheckMSConfigService", "ConnectWPSProfile", "ConvertPhyModeToAdHocMode",
        "CopyProfileToCurrentSetting", "DeInitial", "DetectMoreThanOneUser", "DetectUserAdmin", "Disassociate",
        "FrequencyToChannel", "GetAvailableAdapters", "GetAvailableChannels", "GetCurrentDeviceModel", "GetWAPIProgress",
        "GetWinOS", "HostedNetworkSetup", "HostedNetworkStopUsing", "Initial", "Is80211NSupport",
        "IsAllowStandardUserSetProfile", "IsDeviceExist", "IsSupportAPMode", "IsSupportVistaSoftAP", "IsWAPIConnecting",
        "IsWow64", "IsWpaCapable", "IsZeroConfig", "OIDQueryInfo", "OIDSetInfo", "ParseInfoElement", "QueryAPIPAddress",
        "QueryCCXInfo", "QueryCurrAddress", "QueryHWAndSWRadioState", "QueryInitState", "QueryMacAddrs", "QueryOPMode",
        "QueryPrivateMsg", "QuerySTAConfig", "QueryWirelessMode", "QueryWLANStatus", "QueryWPSHwPbc", "QueryWPSStatus",
        "ReadActiveProfileName", "ReadAdvanceCfgData", "ReadCCX2Cont", "ReadConfigData", "ReadDriverDesc",
        "ReadDriverName", "ReadExtAPConfig", "ReadNetCfgInstanceID", "ReadNetConfig", "ReadOpMode", "ReadProfileData",
        "ReadProfileList", "ReadPSMode", "ReadRadioStatus", "ReadSSOStatus", "ReadWPSFlag", "ReadWPSProfile", "Release",
        "RenewIPAddr", "ResetCounter", "ResetToDefaultConnecctionSetting", "RssiToPercent", "RunOnceInitConfigTool",
        "RunOnceInitConfigTxBurst", "SetAdvanceSetting", "SetAndWriteOPMode", "SetAndWriteRadioState", "SetAuthMode",
        "SetBSSID", "SetCCXInfo", "SetSSID", "SetWEPKey", "SetWLANProfile", "SiteSurveyQuery", "SiteSurveyScan",
        "StopAuth", "VerifyCountryRegion", "WlanDeleteAllVexlorWindowsProfiles", "WlanDeleteAllWindowsProfiles",
        "WlanDisconnect", "WriteIDnPasswd", "WriteRegValue", "WriteWPSFlag", "WriteWPSProfile" };
    for (char const* name : names) {
        // SCOPED_TRACE attaches the name to any failure inside this iteration, so a missing export
        // is named in the output.
        SCOPED_TRACE(name);
        EXPECT_NE(GetProcAddress(m_module, (std::string("VXWL_") + name).c_str()), nullptr);
    }
}

// A buffer for one record is too small for three adapters. The call must then report the needed
// count in the 4-byte header and leave the record area alone. The third adapter's init_delay_ms of
// 1000 is then traced through QueryInitState.
TEST_F(LibraryTest, AdapterListFollowsTheTooSmallProtocol)
{
    auto get = bind<PFN_VXWL_GetAvailableAdapters>("VXWL_GetAvailableAdapters");
    // Filled with 0xEE so any byte the call writes shows up.
    std::vector<std::uint8_t> small(4 + sizeof(AdapterEntry), 0xEE);
    ASSERT_EQ(get(small.data(), 1), VXWL_ERROR_BUFFER_TOO_SMALL);
    std::uint32_t needed;
    std::memcpy(&needed, small.data(), 4);
    EXPECT_EQ(needed, 3u);
    // 0xEE still here proves the record area was left untouched, while the header changed from
    // 0xEEEEEEEE to 3.
    EXPECT_EQ(small[4], 0xEE); // no record written
    // Sized from the reported count: 4 + 3 records.
    std::vector<std::uint8_t> list(4 + needed * sizeof(AdapterEntry));
    ASSERT_EQ(get(list.data(), int(needed)), VXWL_ERROR_SUCCESS);
    // Records sit back to back after the header, so the third starts at 4 + 2 *
    // sizeof(AdapterEntry).
    auto const* third = reinterpret_cast<AdapterEntry const*>(list.data() + 4 + 2 * sizeof(AdapterEntry));
    EXPECT_STREQ(third->FriendlyName, "Third");
    auto select = bind<PFN_VXWL_AdapterSelect>("VXWL_AdapterSelect");
    ASSERT_EQ(select(const_cast<AdapterEntry*>(third), on_status, nullptr), 1);
    // Preset to 7 so the check shows QueryInitState actually wrote the 0.
    VXWL_U32 ready = 7;
    bind<PFN_VXWL_QueryInitState>("VXWL_QueryInitState")(&ready);
    EXPECT_EQ(ready, 0u);
    // Exactly the third adapter's init_delay_ms of 1000; after this, the adapter reports ready.
    step(1000);
    bind<PFN_VXWL_QueryInitState>("VXWL_QueryInitState")(&ready);
    EXPECT_EQ(ready, 1u);
}

// Traces scan_ms 2000: no callback after 1999 ms, one after 2000 ms, and not on the caller's
// thread. The BSSID list then follows the buffer-too-small protocol. Each entry's information
// elements are digested in scenario order: open, corp, broken.
TEST_F(LibraryTest, ScanFinishesOnTheLibrarysThreadAndListsDigestibleEntries)
{
    start();
    g_scans = 0;
    bind<PFN_VXWL_SiteSurveyScan>("VXWL_SiteSurveyScan")(on_scan);
    // Settle first, so the scan is registered with the world before the clock moves.
    bind<void (*)()>("VXSIM_Settle")();
    step(1999);
    EXPECT_EQ(g_scans.load(), 0);
    step(1);
    EXPECT_EQ(g_scans.load(), 1);
    EXPECT_FALSE(g_scan_on_caller.load());

    auto query = bind<PFN_VXWL_SiteSurveyQuery>("VXWL_SiteSurveyQuery");
    std::vector<std::uint8_t> buffer(BSSID_LIST_BUFFER_SIZE, 0);
    VXWL_U32 size = 8;
    // 8 bytes cannot hold the list; the call raises size above 8 to report the need and must not
    // touch the buffer.
    ASSERT_EQ(query(buffer.data(), &size), VXWL_ERROR_BUFFER_TOO_SMALL);
    EXPECT_GT(size, 8u);
    EXPECT_EQ(buffer[0], 0); // nothing written
    // Asks again with BSSID_LIST_FIRST_OFFER bytes; the buffer itself is BSSID_LIST_BUFFER_SIZE
    // bytes long.
    size = BSSID_LIST_FIRST_OFFER;
    ASSERT_EQ(query(buffer.data(), &size), VXWL_ERROR_SUCCESS);
    std::uint32_t count;
    // The list starts with a 4-byte entry count; the entries follow from offset 4.
    std::memcpy(&count, buffer.data(), 4);
    ASSERT_EQ(count, 3u);
    auto parse = bind<PFN_VXWL_ParseInfoElement>("VXWL_ParseInfoElement");
    std::size_t offset = 4;
    std::vector<IE_INFO_WPA> digests;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto const* entry = reinterpret_cast<NDIS_WLAN_BSSID_EX const*>(buffer.data() + offset);
        IE_INFO_WPA info {};
        EXPECT_EQ(parse(entry, &info), VXWL_ERROR_SUCCESS);
        digests.push_back(info);
        // Entries vary in length, so each one's Length field gives the offset of the next.
        offset += entry->Length;
    }
    // Open has no security; Corp is WPA2 with its mdid and ht keys; Broken parses successfully as
    // WPA2-PSK despite its malformed element.
    EXPECT_EQ(digests[0].nAuthentication, 0u);
    EXPECT_EQ(digests[1].nAuthentication, IE_AUTH_WPA2);
    EXPECT_EQ(digests[1].bMobilityDomain, 1u);
    EXPECT_EQ(digests[1].bHT, 1u);
    EXPECT_EQ(digests[2].nAuthentication, IE_AUTH_WPA2_PSK);
}

// Connects to Corp twice: a wrong password gives an event run that ends in identity rejection and
// link down, the right one runs through to media connect. Between and after, the status, BSSID and
// transmit-setting queries are checked against the link.
TEST_F(LibraryTest, PeapConnectionsReportTheirEventsAndStatus)
{
    start();
    // Settles once after selection, before any profile is set.
    step(0);
    auto set_profile = bind<PFN_VXWL_SetWLANProfile>("VXWL_SetWLANProfile");
    auto query = bind<PFN_VXWL_QueryWLANStatus>("VXWL_QueryWLANStatus");
    WLAN_STATUS_REQUEST const request { { 1, 1, 0, 0, 1 } };

    auto wrong = peap_profile("guess");
    set_profile(&wrong);
    // 5000 ms is far more than connect_ms + eap_ms = 600 + 1500 = 2100, so the attempt has
    // certainly finished.
    step(5000);
    EXPECT_EQ(events(), (std::vector<unsigned> { RS_CBS_AU_STATUS_START, RS_CBS_AU_STATUS_LINK_UP, RS_CBS_AU_STATUS_AUTHENTICATING,
                            RS_CBS_AU_STATUS_CLIENT_IDENTITY_REJECTED, RS_CBS_AU_STATUS_LINK_DOWN }));
    WLAN_STATUS s {};
    query(&s, request);
    EXPECT_EQ(s.Status, VxStatus_Disconnected);
    EXPECT_EQ(s.LinkState, LINK_AUTH_FAIL);
    {
        std::lock_guard lock(g_recorder.mutex);
        // The status callback ran on the library's thread, never on the test thread.
        EXPECT_NE(g_recorder.thread, g_main_thread);
        // Cleared under the same lock, so the second attempt's sequence is compared on its own.
        g_recorder.events.clear();
    }

    auto right = peap_profile("wonderland");
    set_profile(&right);
    step(5000);
    EXPECT_EQ(events(), (std::vector<unsigned> { RS_CBS_AU_STATUS_START, RS_CBS_AU_STATUS_LINK_UP, RS_CBS_AU_STATUS_AUTHENTICATING,
                            RS_CBS_AU_STATUS_AUTHENTICATED, RS_CBS_PORT_SECURED, RS_CBS_AU_STATUS_MEDIA_CONNECT }));
    query(&s, request);
    EXPECT_EQ(s.Status, VxStatus_Connected);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Ssid.Ssid), s.Ssid.SsidLength), "Corp");
    EXPECT_EQ(s.AuthMode, AUTH_WPA2);
    std::uint8_t bssid[6] = {};
    VXWL_U32 returned = 0;
    EXPECT_EQ(bind<PFN_VXWL_OIDQueryInfo>("VXWL_OIDQueryInfo")(OID_802_3_BSSID, bssid, 6, &returned), 1);
    // 2 is the last byte of Corp's bssid 02:00:00:00:00:02, which shows the link is to Corp.
    EXPECT_EQ(bssid[5], 2);
    // The transmit-setting word under the identifier of the system's own driver generation only,
    // and no third chain's ratio on a two-chain adapter.
    auto oid = bind<PFN_VXWL_OIDQueryInfo>("VXWL_OIDQueryInfo");
    // Preset to all ones so the comparison shows the query wrote the word.
    std::uint32_t word = 0xFFFFFFFF;
    EXPECT_EQ(oid(OID_TRANSMIT_SETTING, &word, 4, &returned), 1);
    EXPECT_EQ(word, s.TransmitSetting);
    // The legacy identifier is refused, as is the third chain's SNR just below.
    EXPECT_EQ(oid(OID_TRANSMIT_SETTING_LEGACY, &word, 4, &returned), 0);
    std::int32_t snr = 0;
    EXPECT_EQ(oid(OID_SNR_2, &snr, 4, &returned), 0);
    auto const before = s.Counters[COUNTER_TX_OK / 8];
    // A further second of connected time must raise the transmit counter.
    step(1000);
    query(&s, request);
    EXPECT_GT(s.Counters[COUNTER_TX_OK / 8], before);
}

// A window receives the library's posted messages. Radio off posts RADIO_OFF and sets
// LINK_SW_RADIO_OFF; a scan while off posts SCAN_FAILED; radio on posts RADIO_ON. All three arrive
// in that order.
TEST_F(LibraryTest, RadioAndAdapterChangesArePostedToTheWindow)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = record_messages;
    wc.lpszClassName = "VxWlapiTestWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "VxWlapiTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    start(hwnd);
    step(0);
    EXPECT_EQ(bind<PFN_VXWL_SetAndWriteRadioState>("VXWL_SetAndWriteRadioState")(0), 1);
    // step(0) pumps messages, so RADIO_OFF is delivered before the radio state is read.
    step(0);
    EXPECT_EQ(bind<PFN_VXWL_ReadRadioStatus>("VXWL_ReadRadioStatus")(), 0);
    WLAN_STATUS s {};
    bind<PFN_VXWL_QueryWLANStatus>("VXWL_QueryWLANStatus")(&s, WLAN_STATUS_REQUEST {});
    EXPECT_EQ(s.LinkState, LINK_SW_RADIO_OFF);
    // A null callback is passed; with the radio off, the failure arrives only as a window message.
    bind<PFN_VXWL_SiteSurveyScan>("VXWL_SiteSurveyScan")(nullptr);
    step(0);
    bind<PFN_VXWL_SetAndWriteRadioState>("VXWL_SetAndWriteRadioState")(1);
    step(0);
    EXPECT_EQ(g_messages, (std::vector<UINT> { VXWL_MSG_RADIO_OFF, VXWL_MSG_SCAN_FAILED, VXWL_MSG_RADIO_ON }));
    DestroyWindow(hwnd);
}

// Runs the built wlansim with these arguments, as a user would from a shell; its exit code.
static int run_wlansim(std::vector<std::string> arguments)
{
    // argv[0] is the path itself, then the arguments. The vector is taken by value, so each data()
    // pointer stays valid through posix_spawn. The child inherits environ, so it uses the same
    // scenario, store and runtime folder.
    std::string const path = std::string(VXWLAPI_FOLDER) + "/wlansim";
    std::vector<char*> argv { const_cast<char*>(path.c_str()) };
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A spawn failure returns -1, as does a timeout or a child that did not exit normally.
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    // Waits at most kGenerousBound in real time, so a hung wlansim fails the test instead of
    // hanging it.
    auto const status = platform::testing::child_status_within(pid, platform::testing::kGenerousBound, "wlansim");
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

// A program that ends without VXWL_DeInitial leaves the library to the process's own end:
// its thread, its letter handler and its clock listener are torn down then, after the
// platform's registries may have gone, and the exit is still clean.
TEST_F(LibraryTest, ProcessEndsCleanlyWithoutDeInitial)
{
    // A private runtime folder, so only this test's processes share it.
    std::filesystem::create_directories(m_folder + "/run");
    ::setenv("ZORVEL_RUNTIME_DIR", (m_folder + "/run").c_str(), 1);
    // The child runs the test binary afresh: a fork of this process, whose earlier tests
    // left platform threads running, is not safe under the thread sanitizer.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process and calls exit(0) without DeInitial; only exit code 0
    // passes. The parent's TearDown still deinitialises its own loaded library.
    EXPECT_EXIT(
        {
            start();
            step(0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The library's thread sleeps until the world has something due. Each look it takes has a
// cause: a moved clock, a call that scheduled a step, a letter from wlansim; an hour with
// nothing due costs one look, not one every slice.
TEST_F(LibraryTest, ThreadWakesOnlyForTheWorldsEvents)
{
    // A private runtime folder, so wlansim's letter reaches this library and no outside letters
    // add wakeups.
    std::filesystem::create_directories(m_folder + "/run");
    ::setenv("ZORVEL_RUNTIME_DIR", (m_folder + "/run").c_str(), 1);
    WNDCLASS wc {};
    wc.lpfnWndProc = record_messages;
    wc.lpszClassName = "VxWlapiWakeWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "VxWlapiWakeWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    start(hwnd);
    step(0);
    auto const wakeups = bind<unsigned long long (*)()>("VXSIM_Wakeups");
    g_scans = 0;

    // Each expectation compares the counter to a fresh baseline, so only the wakeups of that
    // stretch count.
    auto before = wakeups();
    // 3,600,000 ms is one hour with nothing scheduled; moving the clock costs exactly one wakeup.
    step(3'600'000);
    EXPECT_EQ(wakeups(), before + 1) << "an hour with nothing due";

    before = wakeups();
    bind<PFN_VXWL_SiteSurveyScan>("VXWL_SiteSurveyScan")(on_scan);
    bind<void (*)()>("VXSIM_Settle")();
    step(1999);
    EXPECT_EQ(g_scans.load(), 0);
    step(1);
    EXPECT_EQ(g_scans.load(), 1);
    // +3: one for the scan call that planned a step, and one for each of the two clock moves.
    EXPECT_EQ(wakeups(), before + 3) << "the scan planned, the clock moved twice";

    // Without the clock moving, only wlansim's letter can wake the thread.
    before = wakeups();
    g_messages.clear();
    // The clock is not moved here, so the single extra wakeup can only come from wlansim's letter.
    ASSERT_EQ(run_wlansim({ "radio", "sw", "off" }), 0);
    // No step runs here, so messages are dispatched directly, with a real-time bound.
    wait_for_a_message(hwnd);
    EXPECT_EQ(g_messages, std::vector<UINT> { VXWL_MSG_RADIO_OFF });
    EXPECT_EQ(wakeups(), before + 1);
    DestroyWindow(hwnd);
}

// The program polls the library many times a second: while nothing is written to the live
// log no call opens it, and a line appended in this process or by wlansim is applied by the
// very next call, before the library's thread could have looked.
TEST_F(LibraryTest, CallsOpenTheLiveLogOnlyAfterItWasWritten)
{
    // A runtime folder of its own: letters other programs of the user send about their logs
    // must not count as reads of this one.
    std::filesystem::create_directories(m_folder + "/run");
    ::setenv("ZORVEL_RUNTIME_DIR", (m_folder + "/run").c_str(), 1);
    // A private runtime folder for the same reason as in the wake test.
    start();
    step(0);
    auto const reads = bind<unsigned long long (*)()>("VXSIM_LiveReads");
    auto const radio = bind<PFN_VXWL_ReadRadioStatus>("VXWL_ReadRadioStatus");
    // Baseline after start and settle, so the reads during setup don't count.
    auto const before = reads();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(radio(), 1);
    // A whole second of polls and time with no log writes must leave the read count alone.
    step(1000);
    EXPECT_EQ(reads(), before) << "a second of polls with nothing written";

    wlan::sim::Store store(m_folder + "/store");
    // Appends to the log from this process. The very next radio() call must already see the radio
    // off, with no step between.
    ASSERT_TRUE(wlan::sim::append_live_command(store, "radio sw off"));
    EXPECT_EQ(radio(), 0);
    ASSERT_EQ(run_wlansim({ "radio", "sw", "on" }), 0);
    EXPECT_EQ(radio(), 1);
    // Two writes, one from this process and one from wlansim, make exactly two reads, however many
    // calls came before.
    EXPECT_EQ(reads(), before + 2) << "each write read once";
}

// The program polls the library several times a second while its world stands still: such a
// call neither advances the world nor publishes the link again. What time brings about by
// itself (the address at the end of DHCP) and what wlansim changes still reach the next call.
TEST_F(LibraryTest, PollsWithNothingChangedNeitherAdvanceNorPublish)
{
    std::filesystem::create_directories(m_folder + "/run");
    ::setenv("ZORVEL_RUNTIME_DIR", (m_folder + "/run").c_str(), 1);
    // A private runtime folder, then an open-network connect. connect_ms 600 brings the link up;
    // dhcp_ms 3000 later the address is due. The test counts world syncs and reads the published
    // link from the store.
    start();
    step(0);
    auto const syncs = bind<unsigned long long (*)()>("VXSIM_WorldSyncs");
    auto const query = bind<PFN_VXWL_QueryWLANStatus>("VXWL_QueryWLANStatus");
    auto const radio = bind<PFN_VXWL_ReadRadioStatus>("VXWL_ReadRadioStatus");
    WLAN_STATUS_REQUEST const request { { 1, 1, 0, 0, 1 } };
    WLANPROFILE open {};
    open.SSID.SsidLength = 4;
    std::memcpy(open.SSID.Ssid, "Open", 4);
    open.enumNetworkType = 1;
    open.enumAuthenMode = AUTH_OPEN;
    open.enumEncryStatus = ENC_NONE;
    bind<PFN_VXWL_SetWLANProfile>("VXWL_SetWLANProfile")(&open);
    // Exactly connect_ms, so the link is up but DHCP has only just started.
    step(600);
    wlan::sim::Store store(m_folder + "/store");
    // Reads the published link from the store the library writes to; "connected" there needs the
    // DHCP address, unlike s.Status.
    auto const connected = [&] {
        auto const link = wlan::sim::read_published_link(store);
        return link && link->connected == 1;
    };
    WLAN_STATUS s {};
    ASSERT_EQ(query(&s, request), 1);
    ASSERT_EQ(s.Status, VxStatus_Connected);
    EXPECT_FALSE(connected()) << "no address before DHCP ends";

    // 2.9 s of polls, ten a second: the address is due 3 s after the link came up.
    auto const before = syncs();
    // 29 steps of 100 ms reach 2900 ms, 100 ms short of dhcp_ms.
    for (int i = 0; i < 29; ++i) {
        step(100);
        EXPECT_EQ(radio(), 1);
        EXPECT_EQ(query(&s, request), 1);
    }
    EXPECT_EQ(syncs(), before) << "polls with nothing due";
    EXPECT_FALSE(connected());
    // The 30th step reaches 3000 ms after the link came up, so the address is now due.
    step(100);
    EXPECT_EQ(query(&s, request), 1);
    EXPECT_TRUE(connected()) << "the address DHCP gave is published without a step or a change";
    // Exactly one sync: the one that published the address.
    EXPECT_EQ(syncs(), before + 1);

    // A change wlansim writes is read and shown by the next call, whatever the clock did.
    int const dbm = s.Ant1Dbm;
    // wlansim lowers the Open AP's signal by 20 dB. The next query must show it without any step.
    ASSERT_EQ(run_wlansim({ "ap-signal", "open", std::to_string(dbm - 20) }), 0);
    ASSERT_EQ(query(&s, request), 1);
    EXPECT_EQ(s.Ant1Dbm, dbm - 20);
}

namespace {

// Copies strlen bytes of SSID and key without checking them against the field sizes. Channel 6 and
// 20 peers are fixed.
EXTAP_CONFIG_DATA hosted_record(char const* ssid, char const* key)
{
    EXTAP_CONFIG_DATA r {};
    r.SsidLength = std::uint32_t(std::strlen(ssid));
    std::memcpy(r.Ssid, ssid, r.SsidLength);
    r.KeyLength = std::uint32_t(std::strlen(key));
    std::memcpy(r.Key, key, r.KeyLength);
    r.Channel = 6;
    r.MaxPeers = 20;
    return r;
}

}

// The record is stored only by the write; the set-up checks it and starts the network, which
// then reports its address in the record and its BSSID (the adapter's address, locally
// administered) in the status.
TEST_F(LibraryTest, HostedNetworkStoresItsRecordAndRunsOnlyWithAValidOne)
{
    // Reading before any write fails and leaves a cleared record. Setup checks the record but does
    // not store it. Four invalid records are refused while the network stays stopped. Write stores
    // the record byte for byte. A valid setup then fills in the address and BSSID, and stopping
    // clears the address.
    start();
    step(0);
    auto read = bind<PFN_VXWL_ReadExtAPConfig>("VXWL_ReadExtAPConfig");
    auto write = bind<PFN_VXWL_WriteExtAPConfig>("VXWL_WriteExtAPConfig");
    auto setup = bind<PFN_VXWL_HostedNetworkSetup>("VXWL_HostedNetworkSetup");
    auto status = bind<PFN_VXWL_HostedNetworkQueryStatus>("VXWL_HostedNetworkQueryStatus");
    EXTAP_CONFIG_DATA r;
    // Filled with 0xEE so the failed read can be seen to clear the record down to its last
    // reserved byte.
    std::memset(&r, 0xEE, sizeof r);
    EXPECT_EQ(read(&r), 0);
    EXPECT_EQ(r.SsidLength, 0u);
    EXPECT_EQ(r.Reserved2[23], 0);

    EXTAP_CONFIG_DATA const good = hosted_record("Den", "12345678");
    EXPECT_EQ(setup(good), 1);
    EXPECT_EQ(read(&r), 0) << "the set-up does not store the record";
    struct Refused {
        char const* name;
        EXTAP_CONFIG_DATA record;
    };
    EXTAP_CONFIG_DATA long_ssid = good;
    // 33 is one past the length the test treats as the SSID field's limit; only the length field
    // changes, not the bytes.
    long_ssid.SsidLength = 33;
    // The checks: an empty SSID, a length past the field, a 7-character key and a 64-character key
    // with a non-hex 'g'.
    Refused const refused[] = {
        { "empty SSID", hosted_record("", "12345678") },
        { "SSID length past its field", long_ssid },
        { "key of 7", hosted_record("Den", "1234567") },
        { "64 with a g", hosted_record("Den", "g123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef") },
    };
    // Stops the network the good setup started, so State 0 below shows each refusal started
    // nothing.
    bind<PFN_VXWL_HostedNetworkStopUsing>("VXWL_HostedNetworkStopUsing")();
    for (auto const& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(setup(c.record), 0);
        HOSTED_NETWORK_STATUS st {};
        status(&st);
        EXPECT_EQ(st.State, 0u);
    }

    EXPECT_EQ(write(good), 1);
    ASSERT_EQ(read(&r), 1);
    // The stored record matches what was written, byte for byte.
    EXPECT_EQ(std::memcmp(&r, &good, sizeof r), 0);
    // 64 characters, all hex in mixed case, are accepted; so are the 8 characters of the good
    // record.
    EXPECT_EQ(setup(hosted_record("Den", "0123456789abcdef0123456789abcdef0123456789ABCDEF0123456789abcdef")), 1);
    ASSERT_EQ(read(&r), 1);
    EXPECT_EQ(std::vector<int>(r.IpAddress, r.IpAddress + 4), (std::vector<int> { 192, 168, 137, 1 }));
    HOSTED_NETWORK_STATUS st {};
    status(&st);
    EXPECT_EQ(st.State, 1u);
    // Adapter "one" has mac 00:00:00:00:00:01; setting the locally administered bit gives 02 as
    // the first byte, 02:00:00:00:00:01.
    EXPECT_EQ(std::vector<int>(st.Bssid, st.Bssid + 6), (std::vector<int> { 2, 0, 0, 0, 0, 1 }));

    bind<PFN_VXWL_HostedNetworkStopUsing>("VXWL_HostedNetworkStopUsing")();
    ASSERT_EQ(read(&r), 1);
    // Stopping clears the address kept in the stored record.
    EXPECT_EQ(r.IpAddress[0], 0);
}

// "a.b": the EEPROM has a in byte 0, the firmware a in byte 1.
TEST_F(LibraryTest, VersionsComeFromTheAdapter)
{
    // Worked example: eeprom "1.2" gives 1 in byte 0 and 2 in byte 1, 0x0201; firmware "2.1" gives
    // 2 in byte 1 and 1 in byte 0, also 0x0201.
    start();
    VXWL_U32 eeprom = 0, firmware = 0;
    EXPECT_EQ(bind<PFN_VXWL_QueryEEPROMVersion>("VXWL_QueryEEPROMVersion")(&eeprom), 1);
    EXPECT_EQ(bind<PFN_VXWL_QueryFWVersion>("VXWL_QueryFWVersion")(&firmware), 1);
    EXPECT_EQ(eeprom, 0x0201u);
    EXPECT_EQ(firmware, 0x0201u);
    char name[DRIVER_TEXT_SIZE] {};
    bind<PFN_VXWL_ReadDriverName>("VXWL_ReadDriverName")(name);
    EXPECT_STREQ(name, "drivers/vxsim.sys");
}

// The peer table answers under the identifier of the system's own driver generation only, with
// the listed peers before the linked access point and the count as the driver keeps it; adds
// need a known peer, deletes come through the generic set call.
TEST_F(LibraryTest, BlockAckPeersAgreementsAndDeletes)
{
    // After Corp is linked, wlansim sets two listed peers (one all-zero) and adds a third. The
    // peer table then lists them in that order with the AP last. Agreements are added for two TIDs
    // and deleted by length-checked set calls. Switching the world's os to 9 swaps which table
    // identifier answers.
    start();
    step(0);
    auto right = peap_profile("wonderland");
    bind<PFN_VXWL_SetWLANProfile>("VXWL_SetWLANProfile")(&right);
    step(5000);
    // Two listed peers, one of them all zeros; the peer table keeps both.
    ASSERT_EQ(run_wlansim({ "world-set", "ba_peers=02:10:00:00:00:05,00:00:00:00:00:00" }), 0);
    ASSERT_EQ(run_wlansim({ "ba-peer", "add", "02:10:00:00:00:06" }), 0);
    // Settles so the wlansim changes are applied before the queries.
    step(0);
    auto query = bind<PFN_VXWL_OIDQueryInfo>("VXWL_OIDQueryInfo");
    auto set = bind<PFN_VXWL_OIDSetInfo>("VXWL_OIDSetInfo");
    KT_802_11_MAC_TABLE peers {};
    VXWL_U32 returned = 0;
    EXPECT_EQ(query(OID_BA_PEER_TABLE_LEGACY, &peers, sizeof peers, &returned), 0) << "system 12: the new identifier";
    ASSERT_EQ(query(OID_BA_PEER_TABLE, &peers, sizeof peers, &returned), 1);
    EXPECT_EQ(returned, 324u);
    ASSERT_EQ(peers.Count, 4u);
    // Order: listed 05, listed zero, added 06, then Corp's bssid ending in 02.
    EXPECT_EQ(peers.Entry[0].Mac[5], 5);
    EXPECT_EQ(peers.Entry[1].Mac[5], 0);
    EXPECT_EQ(peers.Entry[2].Mac[5], 6);
    EXPECT_EQ(peers.Entry[3].Mac[5], 2) << "the linked access point";

    auto add = bind<PFN_VXWL_AddIMMEBA>("VXWL_AddIMMEBA");
    BA_REQUEST r {};
    r.Direction = 1;
    // Uses Corp's address, the one entry a block-ack add is known to accept here.
    std::memcpy(r.Mac, peers.Entry[3].Mac, 6);
    r.Tid = 5;
    r.WindowSize = 64;
    EXPECT_EQ(add(r), 1);
    r.Tid = 0;
    r.WindowSize = 32;
    EXPECT_EQ(add(r), 1);
    BA_REQUEST stranger = r;
    // Changing the first byte makes an address outside the table, which is refused.
    stranger.Mac[0] = 0x0E;
    EXPECT_EQ(add(stranger), 0) << "not a peer";
    BA_TABLE table {};
    auto table_of = bind<PFN_VXWL_QueryBATable>("VXWL_QueryBATable");
    ASSERT_EQ(table_of(&table), 1);
    EXPECT_EQ(table.OriginatorCount, 0);
    ASSERT_EQ(table.RecipientCount, 1);
    // Both adds are in the one recipient entry: bit 5 (0x20) for TID 5 and bit 0 (0x01) for TID 0
    // give 0x21. Direction 1 fills recipients, not originators.
    EXPECT_EQ(table.Recipient[0].TidBitmap, 0x21);
    EXPECT_EQ(table.Recipient[0].WindowSize[5], 64);

    BA_REQUEST del = r; // TID 0, one agreement
    // The legacy delete identifier is refused here, as its query was.
    EXPECT_EQ(set(OID_BA_DELETE_LEGACY, &del, 14), 0);
    EXPECT_EQ(set(OID_BA_DELETE, &del, 13), 0) << "a short request";
    // 14 bytes is accepted and 13 refused, so the call checks the request length.
    EXPECT_EQ(set(OID_BA_DELETE, &del, 14), 1);
    table_of(&table);
    // Only TID 0's bit is cleared, leaving 0x20 for TID 5.
    EXPECT_EQ(table.Recipient[0].TidBitmap, 0x20);
    del.Tid = 3;
    del.DeleteAll = 1;
    // With DeleteAll set, the TID value of 3 does not matter: every agreement goes and the
    // recipient entry disappears.
    EXPECT_EQ(set(OID_BA_DELETE, &del, 14), 1);
    table_of(&table);
    EXPECT_EQ(table.RecipientCount, 0);

    // Changes the world's os to 9, after which only the legacy peer-table identifier answers.
    ASSERT_EQ(run_wlansim({ "world-set", "os=9" }), 0);
    step(0);
    EXPECT_EQ(query(OID_BA_PEER_TABLE_LEGACY, &peers, sizeof peers, &returned), 1);
    EXPECT_EQ(query(OID_BA_PEER_TABLE, &peers, sizeof peers, &returned), 0);
    ASSERT_EQ(run_wlansim({ "ba-peer", "remove", "02:10:00:00:00:05" }), 0);
    step(0);
    query(OID_BA_PEER_TABLE_LEGACY, &peers, sizeof peers, &returned);
    // Removing listed peer 05 leaves three entries.
    EXPECT_EQ(peers.Count, 3u);
}

TEST_F(LibraryTest, BlockAckCapabilityPolicyAndCoexistenceMode)
{
    // The packed capability word round-trips unchanged; AutoSetup stays 1 until SetBACap applies
    // settings. With ack_policy_read_fail the first ack-policy read fails and leaves outputs
    // untouched, the second returns what was written, and a null output fails. The coexistence
    // text is stored as one line in the store.
    start();
    // Set before any ack-policy call, so the first read below is the one that fails.
    ASSERT_EQ(run_wlansim({ "world-set", "ack_policy_read_fail=1" }), 0);
    step(0);
    VXWL_U32 packed = 0;
    EXPECT_EQ(bind<PFN_VXWL_ReadBACap>("VXWL_ReadBACap")(&packed), 0) << "nothing written yet";
    bind<PFN_VXWL_WriteBACap>("VXWL_WriteBACap")(0x01FC2020);
    EXPECT_EQ(bind<PFN_VXWL_ReadBACap>("VXWL_ReadBACap")(&packed), 1);
    EXPECT_EQ(packed, 0x01FC2020u);
    BA_CAP_SETTING applied {};
    bind<PFN_VXWL_QueryBACap>("VXWL_QueryBACap")(&applied);
    EXPECT_EQ(applied.AutoSetup, 1) << "automatic until set";
    bind<PFN_VXWL_SetBACap>("VXWL_SetBACap")(BA_CAP_SETTING { 32, 32, 2, 7, 1, 1, 1, 0 });
    bind<PFN_VXWL_QueryBACap>("VXWL_QueryBACap")(&applied);
    EXPECT_EQ(applied.Aggregation, 2);
    EXPECT_EQ(applied.MpduDensity, 7);

    auto read = bind<PFN_VXWL_ReadAckPolicy>("VXWL_ReadAckPolicy");
    // Preset to 9 so the failed read can be seen to leave them untouched.
    VXWL_U32 be = 9, bk = 9, vi = 9, vo = 9;
    bind<PFN_VXWL_WriteAckPolicy>("VXWL_WriteAckPolicy")(1, 0, 1, 0);
    EXPECT_EQ(read(&be, &bk, &vi, &vo), 0) << "the world fails the first read";
    EXPECT_EQ(be, 9u);
    ASSERT_EQ(read(&be, &bk, &vi, &vo), 1);
    EXPECT_EQ(std::vector<VXWL_U32>({ be, bk, vi, vo }), (std::vector<VXWL_U32> { 1, 0, 1, 0 }));
    EXPECT_EQ(read(nullptr, &bk, &vi, &vo), 0);

    bind<PFN_VXWL_SetCoexMode>("VXWL_SetCoexMode")("AssocReq with MCS 0~7");
    // The store folder is the one VXSIM_STORE names, so the file is read directly.
    std::ifstream stored(m_folder + "/store/sta_coex_mode");
    std::string text;
    std::getline(stored, text);
    EXPECT_EQ(text, "AssocReq with MCS 0~7");
}

// Release turns WPA capability off until an adapter is selected again. Reselecting works with no
// callback and no window. While not associated, the BSSID query succeeds with six zero bytes.
TEST_F(LibraryTest, ReleaseLetsGoOfAuthenticationUntilTheNextSelection)
{
    start();
    step(0);
    auto capable = bind<PFN_VXWL_IsWpaCapable>("VXWL_IsWpaCapable");
    EXPECT_EQ(capable(), 1);
    EXPECT_EQ(bind<PFN_VXWL_Release>("VXWL_Release")(), 1);
    EXPECT_EQ(capable(), 0);
    std::vector<std::uint8_t> list(4 + 3 * sizeof(AdapterEntry));
    bind<PFN_VXWL_GetAvailableAdapters>("VXWL_GetAvailableAdapters")(list.data(), 3);
    ASSERT_EQ(bind<PFN_VXWL_AdapterSelect>("VXWL_AdapterSelect")(reinterpret_cast<AdapterEntry*>(list.data() + 4), nullptr, nullptr), 1);
    EXPECT_EQ(capable(), 1);
    // Not associated: the associated access point's address is all zeros.
    std::uint8_t bssid[6] = { 1, 2, 3, 4, 5, 6 };
    VXWL_U32 returned = 0;
    EXPECT_EQ(bind<PFN_VXWL_OIDQueryInfo>("VXWL_OIDQueryInfo")(OID_802_3_BSSID, bssid, 6, &returned), 1);
    EXPECT_EQ(returned, 6u);
    EXPECT_EQ(std::vector<std::uint8_t>(bssid, bssid + 6), std::vector<std::uint8_t>(6, 0));
}

// An exit request in the live log ends the program that runs then, not every later start.
TEST_F(LibraryTest, TheLogsPastMessagesAreNotDeliveredToANewStart)
{
    // This exit request is logged before the library is loaded, so the new start must not deliver
    // it.
    ASSERT_EQ(run_wlansim({ "station", "exit" }), 0);
    WNDCLASS wc {};
    wc.lpfnWndProc = record_messages;
    wc.lpszClassName = "VxWlapiExitWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "VxWlapiExitWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    start(hwnd);
    step(0);
    // After start and a settle, nothing from the earlier exit request has arrived.
    EXPECT_EQ(g_messages, std::vector<UINT> {});
    ASSERT_EQ(run_wlansim({ "station", "exit" }), 0);
    // Up to 100 steps of 10 ms, and the loop stops as soon as a message arrives, so a single EXIT
    // is the exact expectation.
    for (int i = 0; i < 100 && g_messages.empty(); ++i)
        step(10);
    EXPECT_EQ(g_messages, std::vector<UINT> { VXWL_MSG_EXIT });
    DestroyWindow(hwnd);
}

// The system's EAP configuration window: a connection's blob is written at once, within the
// length offered; the window's closing after eap_ui_ms enables the program's window and says
// the configuration is done; a cancelled one only enables the window; a profile's name stores
// the blob in that profile.
TEST_F(LibraryTest, EapConfigurationWindowFillsWithinTheLengthAndReportsWhenClosed)
{
    // Traces the EAP configuration window: a blob limited to the offered length, closing between
    // 400 and 500 ms with enable-window and config-done, failure on a null length, a profile-named
    // call storing a blob, and a cancelled window that fills nothing and only enables the
    // program's window.
    WNDCLASS wc {};
    wc.lpfnWndProc = record_messages;
    wc.lpszClassName = "VxWlapiEapWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "VxWlapiEapWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    start(hwnd);
    // A full second after selecting, so startup has finished; its messages are then cleared.
    step(1000);
    g_messages.clear();
    auto const invoke = bind<PFN_VXWL_StartEapHostPeerInvokeConfigUI>("VXWL_StartEapHostPeerInvokeConfigUI");

    std::uint8_t blob[16];
    // Filled with 0xEE so anything written past the offered length would show.
    std::memset(blob, 0xEE, sizeof blob);
    VXWL_U32 length = 4;
    EXPECT_EQ(invoke("", &length, blob), VXWL_ERROR_SUCCESS);
    // The offered 4 comes back unchanged.
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(blob[4], 0xEE) << "nothing past the length offered";
    step(400);
    // Still open at 400 ms; the next 100 ms close it.
    EXPECT_TRUE(g_messages.empty()) << "the window is still up";
    step(100);
    EXPECT_EQ(g_messages, (std::vector<UINT> { VXWL_MSG_ENABLE_WINDOW, VXWL_MSG_EAP_CONFIG_DONE }));
    // A null length pointer with a connection blob is refused.
    EXPECT_EQ(invoke("", nullptr, blob), VXWL_ERROR_FAIL);

    ASSERT_EQ(run_wlansim({ "profile-add", "Work", "ssid=Corp", "auth=wpa2", "cipher=aes", "eap=fast" }), 0);
    g_messages.clear();
    // With a profile name, no length or buffer is needed; the blob goes into that profile.
    EXPECT_EQ(invoke("Work", nullptr, nullptr), VXWL_ERROR_SUCCESS);
    step(500);
    EXPECT_EQ(g_messages, std::vector<UINT> { VXWL_MSG_ENABLE_WINDOW });
    WLANPROFILE stored {};
    char name[] = "Work";
    ASSERT_EQ(bind<PFN_VXWL_ReadProfileData>("VXWL_ReadProfileData")(&stored, name), 1);
    // After the window closes, the Work profile has a non-empty EAP-FAST blob.
    EXPECT_GT(stored.dwLenEapFastConfigBlob, 0u);

    // The world now cancels the window; step(0) applies the change before the next call.
    ASSERT_EQ(run_wlansim({ "world-set", "eap_ui_cancel=1" }), 0);
    step(0);
    g_messages.clear();
    length = sizeof blob;
    std::memset(blob, 0xEE, sizeof blob);
    EXPECT_EQ(invoke("", &length, blob), VXWL_ERROR_FAIL);
    // The full length is offered, yet the first byte is untouched.
    EXPECT_EQ(blob[0], 0xEE) << "a cancelled window fills nothing";
    step(500);
    EXPECT_EQ(g_messages, std::vector<UINT> { VXWL_MSG_ENABLE_WINDOW });
    DestroyWindow(hwnd);
}

// Older systems ask the service stand-in and the adapter's "ControlFlags": a fresh store seeds
// both from the world; newer systems answer the world's value. The first start on a store
// chooses the configuration tool, later ones find it chosen.
TEST_F(LibraryTest, ZeroConfigurationAndTheConfigurationToolChoice)
{
    // Each case gives the world's os and zero_config, whether the service should be running
    // afterwards, and what IsZeroConfig answers before and after the test stops the service.
    struct Case {
        int os;
        int zero_config;
        bool service_running;
        int answer_seeded;
        int answer_service_stopped;
    };
    // Old os 8 follows the service, so stopping it gives 0; os 12 keeps the world's value, 2 stays
    // 2.
    for (Case const c : { Case { 8, 2, true, 2, 0 }, Case { 8, 0, false, 0, 0 }, Case { 12, 2, true, 2, 2 }, Case { 12, 0, false, 0, 0 } }) {
        SCOPED_TRACE(std::to_string(c.os) + "/" + std::to_string(c.zero_config));
        // TearDown then SetUp gives every case a fresh folder, store and library; the fixture's
        // own SetUp runs once more, before the loop.
        TearDown();
        SetUp();
        ::setenv("ZORVEL_DATA_DIR", (m_folder + "/data").c_str(), 1);
        std::string text = kScenario;
        // "[world]\n" is 8 characters, so find + 8 is the start of the line after the header. The
        // os, zero_config and config_tool keys go there, inside the [world] section.
        text.insert(text.find("[world]\n") + 8,
            "os = " + std::to_string(c.os) + "\nzero_config = " + std::to_string(c.zero_config) + "\nconfig_tool = 0\n");
        // World.ini is rewritten after SetUp has loaded the library; the new values take effect at
        // start().
        std::ofstream(m_folder + "/world.ini") << text;
        start();
        auto is_zero_config = bind<PFN_VXWL_IsZeroConfig>("VXWL_IsZeroConfig");
        EXPECT_EQ(is_zero_config(), c.answer_seeded);
        EXPECT_EQ(platform::system::service_state("WZCSVC") == SERVICE_RUNNING, c.service_running);
        // Stops the service through the platform, so the second IsZeroConfig call shows whether
        // the answer follows the service.
        platform::system::set_service_state("WZCSVC", SERVICE_STOPPED);
        EXPECT_EQ(is_zero_config(), c.answer_service_stopped);

        auto run_once = bind<PFN_VXWL_RunOnceInitConfigTool>("VXWL_RunOnceInitConfigTool");
        int choice = 9;
        // The first call on a fresh store returns 0 and writes a choice of 0.
        EXPECT_EQ(run_once(&choice), 0);
        EXPECT_EQ(choice, 0);
        choice = 9;
        // Later calls return 1 and leave the preset 9 alone, since the tool is already chosen.
        EXPECT_EQ(run_once(&choice), 1);
        EXPECT_EQ(choice, 9);
        ::unsetenv("ZORVEL_DATA_DIR");
    }
}

namespace {

// Each message is stored with its value: the lparam, except for the third message of the range.
std::vector<std::pair<UINT, LPARAM>> g_ccx_messages;
LRESULT record_ccx(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= VXWL_MSG_CCX_DIAG_FIRST && message <= VXWL_MSG_CCX_DIAG_LAST)
        g_ccx_messages.emplace_back(message, message == VXWL_MSG_CCX_DIAG_FIRST + 2 ? LPARAM(wparam) : lparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}

// The WMM calls change only their own fields of the stored setting (WMM on before anything is
// stored); the peer address and timeout persist, and reading nothing fails; the CCX word
// written as a four-byte value is the one read back.
TEST_F(LibraryTest, WmmSettingCallsKeepToTheirFields)
{
    // Before anything is stored, WMM is on and APSD is off. Each setter changes only its own
    // fields, which the flag sums check after each call. The MAC and timeout reads fail until
    // written, then return the written values. A CCX word written as 4 bytes reads back unchanged.
    start();
    auto query = bind<PFN_VXWL_QueryAndReadWMMCapability>("VXWL_QueryAndReadWMMCapability");
    WMM_SETTING s {};
    ASSERT_EQ(query(&s), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(s.WMMEnable, 1u);
    EXPECT_EQ(s.APSDEnable, 0u);
    WMM_SETTING all { 1, 1, 1, 1, 1, 1, 1, 1 };
    bind<PFN_VXWL_SetAndWriteAPSDSetting>("VXWL_SetAndWriteAPSDSetting")(all);
    query(&s);
    // The four categories are all 1, a sum of 4, while APSD and DLS stay 0.
    EXPECT_EQ(s.AC_BE + s.AC_BK + s.AC_VI + s.AC_VO, 4u);
    EXPECT_EQ(s.APSDEnable, 0u);
    EXPECT_EQ(s.DLSEnable, 0u);
    bind<PFN_VXWL_EnableAPSD>("VXWL_EnableAPSD")(all);
    query(&s);
    EXPECT_EQ(s.APSDEnable, 1u);
    EXPECT_EQ(s.DLSEnable, 0u);
    bind<PFN_VXWL_EnableDLSetup>("VXWL_EnableDLSetup")(all);
    WMM_SETTING none {};
    // With every flag in none at 0, this call clears DLS, WMM and APSD; the categories stay.
    bind<PFN_VXWL_UpdateWMMEnable>("VXWL_UpdateWMMEnable")(none);
    query(&s);
    EXPECT_EQ(s.DLSEnable + s.WMMEnable + s.APSDEnable, 0u);
    EXPECT_EQ(s.AC_VO, 1u) << "the categories stay";

    char mac[128] {};
    VXWL_U32 timeout = 7;
    EXPECT_EQ(bind<PFN_VXWL_ReadWMMMacAddr>("VXWL_ReadWMMMacAddr")(mac), VXWL_ERROR_FAIL);
    EXPECT_EQ(bind<PFN_VXWL_ReadWMMTimeout>("VXWL_ReadWMMTimeout")(&timeout), VXWL_ERROR_FAIL);
    // The peer address is stored as a 12-character hex text, not as bytes.
    bind<PFN_VXWL_WriteWMMMacAddr>("VXWL_WriteWMMMacAddr")("023000000001");
    // 65535 is written and read back unchanged.
    bind<PFN_VXWL_WriteWMMTimeout>("VXWL_WriteWMMTimeout")(65535);
    EXPECT_EQ(bind<PFN_VXWL_ReadWMMMacAddr>("VXWL_ReadWMMMacAddr")(mac), VXWL_ERROR_SUCCESS);
    EXPECT_STREQ(mac, "023000000001");
    EXPECT_EQ(bind<PFN_VXWL_ReadWMMTimeout>("VXWL_ReadWMMTimeout")(&timeout), VXWL_ERROR_SUCCESS);
    EXPECT_EQ(timeout, 65535u);

    VXWL_U32 const word = 0xE0001234u;
    // Written under the name "CCX2Control" with a value length of 4; the dedicated read returns
    // the same word.
    bind<PFN_VXWL_WriteRegValue>("VXWL_WriteRegValue")("CCX2Control", 4, &word, 4);
    VXWL_U32 read = 0;
    bind<PFN_VXWL_ReadCCX2Cont>("VXWL_ReadCCX2Cont")(&read);
    EXPECT_EQ(read, word);
}

// Direct links come up after dls_ms and end when the peer ends them.
TEST_F(LibraryTest, DirectLinksComeUpAndThePeerEndsThem)
{
    // An entry set with a 60 timeout is in use but not yet up. After a one-second step it is up.
    // Once wlansim ends it from the peer's side, the entry is released within a bound of 100 steps
    // of 10 ms.
    start();
    DLS_ENTRY e {};
    std::uint8_t const peer[6] = { 0x02, 0x30, 0, 0, 0, 0x01 };
    std::memcpy(e.MacAddr, peer, 6);
    e.TimeOut = 60;
    e.InUse = 1;
    ASSERT_EQ(bind<PFN_VXWL_SetDLSParameter>("VXWL_SetDLSParameter")(e), VXWL_ERROR_SUCCESS);
    auto query = bind<PFN_VXWL_QueryDLSParameter>("VXWL_QueryDLSParameter");
    // The query fills a table of DLS_TABLE_ENTRIES; the one entry set here lands in slot 0.
    DLS_ENTRY table[DLS_TABLE_ENTRIES] {};
    query(table);
    EXPECT_EQ(table[0].InUse, 1);
    EXPECT_NE(table[0].State, DLS_STATE_LINK_UP);
    step(1000);
    query(table);
    EXPECT_EQ(table[0].State, DLS_STATE_LINK_UP);
    ASSERT_EQ(run_wlansim({ "dls-down", "02:30:00:00:00:01" }), 0);
    // Stops as soon as InUse clears, so the bound only limits how long the test waits.
    for (int i = 0; i < 100 && table[0].InUse; ++i) {
        step(10);
        query(table);
    }
    EXPECT_EQ(table[0].InUse, 0);
}

// A test run's messages reach the program's window from the library's thread; a stop ends it.
TEST_F(LibraryTest, DiagnosticRunsPostToTheProgramsWindow)
{
    // Starts a diagnostic run and collects its posted messages over four half-second steps. A run
    // made to fail with an abort ends in a single zero-valued message. A profile set through the
    // library then exists in the system store.
    WNDCLASS wc {};
    wc.lpfnWndProc = record_ccx;
    wc.lpszClassName = "VxWlapiCcxWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "VxWlapiCcxWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    start(hwnd);
    step(1000);
    g_ccx_messages.clear();
    auto s64 = bind<PFN_VXWL_WlanSendS64Start>("VXWL_WlanSendS64Start");
    EXPECT_EQ(s64(u"Diagnostic Channel"), VXWL_ERROR_SUCCESS);
    for (int i = 0; i < 4; ++i)
        step(500);
    using M = std::vector<std::pair<UINT, LPARAM>>;
    // The values after 0x406 come from its wparam, as record_ccx stores them.
    EXPECT_EQ(g_ccx_messages, (M { { 0x404, 1 }, { 0x406, 1 }, { 0x406, 2 }, { 0x406, 3 } }));

    char text[256];
    // Filled with 'x' so the strlen checks show the call wrote a terminator within the 256 bytes.
    std::memset(text, 'x', sizeof text);
    bind<PFN_VXWL_WlanBuildIHVMessage>("VXWL_WlanBuildIHVMessage")(2, text);
    EXPECT_LT(std::strlen(text), 256u);
    EXPECT_GT(std::strlen(text), 0u);

    g_ccx_messages.clear();
    // The world is set to fail the second step, and the run is aborted after one step. Over the
    // following 2000 ms only one message, with value 0, arrives.
    ASSERT_EQ(run_wlansim({ "world-set", "ccx_dc=fail-second" }), 0);
    step(0);
    s64(u"Home");
    step(500);
    bind<PFN_VXWL_WlanSendClientAbort>("VXWL_WlanSendClientAbort")();
    step(2000);
    EXPECT_EQ(g_ccx_messages, (M { { 0x404, 0 } }));

    // A profile activated through the library is in the system's store.
    auto exists = bind<PFN_VXWL_WlanIsWindowsProfileExist>("VXWL_WlanIsWindowsProfileExist");
    // "Mine" does not exist before SetWLANProfile and does afterwards.
    EXPECT_EQ(exists("Mine"), 0);
    WLANPROFILE p {};
    // Only the profile name is filled in; the rest of the profile stays zeroed.
    std::snprintf(p.strProfileName, sizeof p.strProfileName, "Mine");
    bind<PFN_VXWL_SetWLANProfile>("VXWL_SetWLANProfile")(&p);
    EXPECT_EQ(exists("Mine"), 1);
    DestroyWindow(hwnd);
}
