// The WAPI certificate tab, its user and AS sub-tabs and the certificate manager tab over a
// scripted library: the expiration texts, Browse removing every installed certificate before
// it installs the chosen one (one delete per certificate, last index first), load and setup
// failures, a library without VXWL_GetWAPICertInfo, the editors' load and clear calls, the tab
// without WAPI_Cert, and the manager's Install.
#include "station/controls/tests/DialogsFixture.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/HideDlgServices.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/CoreTestSupport.h"
#include "station/profiles/PageWAPICertManageDlg.h"
#include "station/profiles/PageWAPIDlg.h"
#include "station/controls/CTabDialog.h"

#include "platform/system/FileDialog.h"
#include "platform/system/FileDialogModel.h"

#include <cstring>
#include "station/core/tests/ContractLibrary.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// One installed certificate of the scripted library: its kind and the texts its descriptor
// decodes to.
struct FakeCert {
    std::uint32_t kind;
    std::string subject;
    std::string issuer;
    std::string valid_from;
    std::string valid_to;
};

// The in-memory library with the WAPI certificate exports, which answer 0 for success: the
// installed list, what each call answers, and the calls made, with their index or path.
struct WapiLibrary : station::testing::ContractLibrary, HideDlgServices {
    // The scripted certificate store, in list order. Enum reports it as it stands, Delete erases
    // by index so later entries shift down, and a successful setup appends `next` at the end.
    std::vector<FakeCert> installed;
    // Answered by both load exports. A nonzero value is what makes the tab show IDS_ERROR_LOAD_CER
    // in the failure test.
    int load_result { 0 };
    // A nonzero value leaves `installed` unchanged and is returned by both setup exports as their
    // answer.
    int setup_result { 0 };
    // When nonzero, Enum returns it before writing any count or entry, so the tab sees no
    // certificates to delete.
    int enum_result { 0 };
    // What a load of any file reads, and what its setup installs.
    FakeCert next { 0, "WAPI User", "WAPI Office AS", "250101000000Z", "350101000000Z" };
    // Copied whole into every GetWAPICertInfo answer. describe_files_as sets it.
    CERT_INFO info {};
    // Every call in order, as "Name argument" texts. Tests compare this list whole, so the formats
    // built in the lambdas below are part of what they check.
    std::vector<std::string> steps;
    // Handed out as the configuration window of the hide-dialog services. SetUp points it at the
    // fixture's parent window.
    HWND window {};

    // The lambdas bound below capture nothing and reach the state through this. The static_cast
    // assumes the ContractLibrary in use is this WapiLibrary.
    static WapiLibrary* the() { return static_cast<WapiLibrary*>(&ContractLibrary::the()); }
    static void log(std::string call) { the()->steps.push_back(std::move(call)); }

    WapiLibrary()
    {
        // Registers this object so the code under test asks it for config_window. The destructor
        // removes it again.
        set_hide_dlg_services(this);
        auto& lib = G_VxWlLib;
        // Writes "key" into the caller's key buffer and sets Identifier 1 and Length 10. The
        // Browse test then finds these echoed by SetupUser as " key 10" and in the traced
        // certificate dump.
        lib.VXWL_LoadX509UserCertificate.bind([](const char* path, WAPI_LOADED_CERT* loaded, char* key) {
            log(std::string("LoadUser ") + path);
            std::strcpy(key, "key");
            loaded->Identifier = 1;
            loaded->Length = 10;
            return the()->load_result;
        });
        lib.VXWL_SetupX509UserCertificate.bind([](const char* path, WAPI_LOADED_CERT* loaded, char* key) {
            // The key buffer comes back as the load filled it.
            log(std::string("SetupUser ") + path + " " + key + " " + std::to_string(loaded->Length));
            // install adds `next` only when setup_result is 0, so a failed setup leaves the store
            // as the deletes left it.
            return the()->install();
        });
        lib.VXWL_LoadX509ASCertificate.bind([](const char* path, WAPI_LOADED_CERT*) {
            log(std::string("LoadAS ") + path);
            return the()->load_result;
        });
        lib.VXWL_SetupX509ASCertificate.bind([](const char* path, WAPI_LOADED_CERT*) {
            log(std::string("SetupAS ") + path);
            return the()->install();
        });
        // The buffer must hold one SYSTEM_CERT_ENTRY_SIZE entry per installed certificate. Each
        // entry gets the kind in its first four bytes and its own index at the descriptor offset.
        // For example, the third entry gets byte 2, and GetCertificateManagerParam reads
        // installed[2] back from it.
        lib.VXWL_EnumSystemCertificate.bind([](VXWL_U32* count, std::uint8_t* buffers) {
            log("Enum");
            if (the()->enum_result)
                return the()->enum_result;
            auto const& list = the()->installed;
            for (std::size_t i = 0; i < list.size(); ++i) {
                std::uint8_t* entry = buffers + i * SYSTEM_CERT_ENTRY_SIZE;
                std::memcpy(entry, &list[i].kind, 4);
                entry[SYSTEM_CERT_DESCRIPTOR_OFFSET] = std::uint8_t(i);
            }
            *count = VXWL_U32(list.size());
            return 0;
        });
        // An out-of-range index answers 1 and changes nothing. Erasing shifts later entries down,
        // so deleting from the last index first keeps every index valid. With three entries that
        // is 2, 1, 0, whereas 0, 1, 2 would fail on the third call.
        lib.VXWL_DeleteCertificate.bind([](int index) {
            log("Delete " + std::to_string(index));
            auto& list = the()->installed;
            if (index < 0 || std::size_t(index) >= list.size())
                return 1;
            list.erase(list.begin() + index);
            return 0;
        });
        // Only the four texts are written. The two unnamed outputs are left as the caller gave
        // them.
        lib.VXWL_GetCertificateManagerParam.bind([](const std::uint8_t* descriptor, std::uint8_t*, std::uint8_t* subject,
                                                      std::uint8_t* issuer, int*, std::uint8_t* from, std::uint8_t* to) {
            // at() throws when the descriptor's index is past the current list, for example if the
            // store shrank after the entries were enumerated.
            FakeCert const& c = the()->installed.at(descriptor[0]);
            put(subject, c.subject);
            put(issuer, c.issuer);
            put(from, c.valid_from);
            put(to, c.valid_to);
            return 0;
        });
        // The mode is logged so the tests can check that the tab asks with 1. The answer is always
        // 1, whatever the path.
        lib.VXWL_GetWAPICertInfo.bind([](const char* path, CERT_INFO* info, int mode) {
            log(std::string("Info ") + path + " " + std::to_string(mode));
            *info = the()->info;
            return 1;
        });
    }
    ~WapiLibrary() override
    {
        set_hide_dlg_services(nullptr);
    }
    HWND config_window() const override { return window; }

    // Setup's shared result: on success `next` is appended as the newest, last entry, and the
    // setup code is returned to the tab.
    int install()
    {
        if (setup_result == 0)
            installed.push_back(next);
        return setup_result;
    }
    // Writes a length-prefixed text with no terminator. "CA" becomes the bytes 2, 'C', 'A'. The
    // length is a single byte.
    static void put(std::uint8_t* out, std::string const& text)
    {
        out[0] = std::uint8_t(text.size());
        std::memcpy(out + 1, text.data(), text.size());
    }
    // The texts are copied with strcpy into CERT_INFO's fixed arrays, so they must fit. The record
    // is zeroed first so a shorter text leaves nothing of an earlier one.
    void describe_files_as(char const* to, char const* by, char const* expiration)
    {
        info = {};
        std::strcpy(info.IssuedTo, to);
        std::strcpy(info.IssuedBy, by);
        std::strcpy(info.Expiration, expiration);
    }
    // The tab may enumerate more than once around its deletes and setup. Tests that don't fix how
    // often compare the calls without "Enum".
    std::vector<std::string> steps_without_enum() const
    {
        std::vector<std::string> out;
        for (auto const& c : steps)
            if (c != "Enum")
                out.push_back(c);
        return out;
    }
};

class WapiTabTest : public DialogsTest {
protected:
    // Each UI string is set to its own name so message-box texts compare directly. Every box is
    // recorded and answered with IDOK. bWAPICert is set so the tab builds its user and AS
    // sub-tabs.
    void SetUp() override
    {
        DialogsTest::SetUp();
        lib.window = parent.m_hWnd;
        saved_ui = G_UiStr;
        G_UiStr.IDS_ERROR_LOAD_CER = "IDS_ERROR_LOAD_CER";
        G_UiStr.IDS_ERROR_SETUP_CER = "IDS_ERROR_SETUP_CER";
        G_UiStr.IDS_TAB_WAPI_USER_CERT = "User";
        G_UiStr.IDS_TAB_WAPI_AS_CERT = "AS";
        SetMessageBoxHandler([this](std::string const& text) {
            boxes.push_back(text);
            return INT_PTR { IDOK };
        });
        // mkdtemp rewrites templ in place. folder copies it into a std::string before templ leaves
        // scope. The two small files give the file dialog real paths to accept.
        char templ[] = "/tmp/wapi-tab-XXXXXX";
        folder = ::mkdtemp(templ);
        for (char const* name : { "user.cer", "as.cer" })
            std::ofstream(folder + "/" + name) << "certificate";
        G_VxWlLib.bWAPICert = 1;
    }
    void TearDown() override
    {
        // The dialogs are destroyed before the globals they read are restored and their folder is
        // removed.
        tab.reset();
        manager.reset();
        platform::system::set_file_dialog_ui(nullptr);
        SetMessageBoxHandler(nullptr);
        G_UiStr = saved_ui;
        G_VxWlLib.bWAPICert = 0;
        std::filesystem::remove_all(folder);
        DialogsTest::TearDown();
    }

    CPageWAPIDlg& open_tab()
    {
        tab = std::make_unique<CPageWAPIDlg>(&parent);
        EXPECT_TRUE(tab->Create(CPageWAPIDlg::IDD, &parent));
        tab->ShowWindow(SW_SHOW);
        // Lets the new window handle its pending messages before tests read its controls.
        pump();
        return *tab;
    }
    // A user who picks `name` in the test folder, or cancels when it is empty.
    void answer_file_dialog(std::string name)
    {
        std::string const path = name.empty() ? std::string() : folder + "/" + name;
        // The dialog model decides whether the submitted path is accepted. A rejected path reads
        // as a cancel, just like an empty name.
        platform::system::set_file_dialog_ui([path](platform::system::FileDialogModel& model, auto const&) {
            if (path.empty())
                return platform::system::FileDialogAnswer::cancelled;
            return model.submit(path) == platform::system::FileDialogModel::Outcome::accepted
                ? platform::system::FileDialogAnswer::accepted
                : platform::system::FileDialogAnswer::cancelled;
        });
    }
    static void click(CWnd& page, int id)
    {
        // Sends BN_CLICKED with the control's own handle, as a real click would arrive. It then
        // pumps so that follow-up messages posted by the handler run before the test checks.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, id)));
        pump();
    }
    static std::string shown(CWnd& page, int id) { return text_of(::GetDlgItem(page.m_hWnd, id)); }
    std::string path_of(char const* name) const { return folder + "/" + name; }

    // Declared before tab and manager, so it is destroyed after them and the bound exports outlive
    // both dialogs.
    WapiLibrary lib;
    std::unique_ptr<CPageWAPIDlg> tab;
    std::unique_ptr<CPageWAPICertManageDlg> manager;
    std::vector<std::string> boxes;
    CUISTR saved_ui;
    std::string folder;
};

using Sub = CWapiCertSubTab;

}

// Only the validity end picks the format for kind 0. A 13-character end is read as UTCTime:
// "250131235959Z" gives 2025/01/31 23:59:59, and year 99 gives 2099. Any other length joins start
// and end with a dash. Nonzero kinds show each text's first four bytes as eight hex digits, padded
// with zeros.
TEST(WapiExpirationText, FollowsTheKindAndTheLengthOfTheValidityEnd)
{
    struct Case {
        char const* name;
        std::uint32_t kind;
        std::string from;
        std::string to;
        char const* expected;
    };
    Case const cases[] = {
        { "UTCTime end", 0, "250101000000Z", "250131235959Z", "2025/01/31 23:59:59" },
        { "UTCTime year 99 stays in the 2000s", 0, "", "991231000000Z", "2099/12/31 00:00:00" },
        { "GeneralizedTime end: start-end", 0, "20250101000000Z", "20350101000000Z", "20250101000000Z-20350101000000Z" },
        { "12 characters: start-end", 0, "a", "250131235959", "a-250131235959" },
        { "no validity", 0, "", "", "-" },
        { "national kind: four bytes each", 1, std::string("\x5E\x0B\xE1\x00\x77", 5), std::string("\x7F\xFF\xFF\xFF", 4), "5E0BE100-7FFFFFFF" },
        { "national kind, short texts padded with zeros", 7, std::string("\xAB", 1), "", "AB000000-00000000" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WapiExpirationText(c.kind, c.from, c.to), c.expected);
    }
}

// With three certificates installed, Browse deletes indexes 2, 1 and 0 before loading. SetupUser
// receives the key and length the load filled in. Afterwards the store holds only the new
// certificate, and the sub-tab shows the texts GetWAPICertInfo gave.
TEST_F(WapiTabTest, BrowseRemovesEveryInstalledCertificateLastFirstThenInstallsAndDescribesTheFile)
{
    CPageWAPIDlg& page = open_tab();
    lib.installed = { { 0, "a", "b", "", "" }, { 0, "c", "d", "", "" }, { 1, "e", "f", "", "" } };
    lib.describe_files_as("WAPI User", "WAPI Office AS", "2035/01/01 00:00:00");
    answer_file_dialog("user.cer");
    // The user-certificate dump checked below is looked for in the traces captured at level 3.
    station::testing::TraceAt trace(3);
    click(page.m_dlgUserCert, Sub::IDC_BROWSER);

    std::string const path = path_of("user.cer");
    std::vector<std::string> const expected { "Delete 2", "Delete 1", "Delete 0", "LoadUser " + path,
        "SetupUser " + path + " key 10", "Info " + path + " 1" };
    EXPECT_EQ(lib.steps_without_enum(), expected);
    ASSERT_EQ(lib.installed.size(), 1u);
    EXPECT_EQ(page.m_strUserCertPath, path.c_str());
    EXPECT_EQ(shown(page.m_dlgUserCert, Sub::IDC_PATH), path);
    EXPECT_EQ(shown(page.m_dlgUserCert, Sub::IDC_ISSUED_TO), "WAPI User");
    EXPECT_EQ(shown(page.m_dlgUserCert, Sub::IDC_ISSUED_BY), "WAPI Office AS");
    EXPECT_EQ(shown(page.m_dlgUserCert, Sub::IDC_EXPIRATION), "2035/01/01 00:00:00");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(trace.contains("[Kivra] ## USER Cert##\ncer_identify: 1\ncer_length: 10"));
    EXPECT_TRUE(trace.contains("[Kivra] UserName: WAPI User"));
    EXPECT_TRUE(trace.contains("[Kivra] Expiration: 2035/01/01 00:00:00"));
}

// An empty store enumerates a count of 0, so the AS install runs without any Delete. The user path
// is left alone.
TEST_F(WapiTabTest, NoInstalledCertificateMeansNoDeleteCall)
{
    CPageWAPIDlg& page = open_tab();
    answer_file_dialog("as.cer");
    click(page.m_dlgASCert, Sub::IDC_BROWSER);
    std::string const path = path_of("as.cer");
    std::vector<std::string> const expected { "LoadAS " + path, "SetupAS " + path, "Info " + path + " 1" };
    EXPECT_EQ(lib.steps_without_enum(), expected);
    EXPECT_EQ(page.m_strASCertPath, path.c_str());
    EXPECT_TRUE(page.m_strUserCertPath.IsEmpty());
}

// Both failures come after the deletes. So the old certificates are lost either way, one message
// box names the failing step, and the chosen path is still kept and shown.
TEST_F(WapiTabTest, LoadAndSetupFailuresShowTheirMessageAndKeepThePath)
{
    struct Case {
        char const* name;
        int load;
        int setup;
        char const* message;
        char const* trace;
    };
    Case const cases[] = {
        { "load fails", 1, 0, "IDS_ERROR_LOAD_CER", "[Kivra] LoadX509ASCertificate Fail !!!" },
        { "setup fails", 0, 3, "IDS_ERROR_SETUP_CER", "[Kivra] SetupX509ASCertificate Fail !!!" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tab per case. The shared library's results, calls and boxes are reset by hand
        // before each click.
        CPageWAPIDlg& page = open_tab();
        lib.installed = { { 0, "old", "old CA", "", "" }, { 0, "older", "old CA", "", "" } };
        lib.load_result = c.load;
        lib.setup_result = c.setup;
        lib.steps.clear();
        boxes.clear();
        answer_file_dialog("as.cer");
        station::testing::TraceAt trace(3);
        click(page.m_dlgASCert, Sub::IDC_BROWSER);

        // The certificates installed before are gone even though the new one is not installed.
        EXPECT_TRUE(lib.installed.empty());
        // steps[0] is the enumeration, so the two deletes sit at positions 1 and 2, last index
        // first.
        ASSERT_GE(lib.steps.size(), 3u);
        EXPECT_EQ(lib.steps[1], "Delete 1");
        EXPECT_EQ(lib.steps[2], "Delete 0");
        EXPECT_EQ(boxes, std::vector<std::string> { c.message });
        EXPECT_TRUE(trace.contains(c.trace));
        EXPECT_EQ(page.m_strASCertPath, path_of("as.cer").c_str());
        EXPECT_EQ(shown(page.m_dlgASCert, Sub::IDC_PATH), path_of("as.cer"));
    }
}

TEST_F(WapiTabTest, ALibraryWithoutCertInfoLeavesTheTextsEmpty)
{
    CPageWAPIDlg& page = open_tab();
    // Removes the export after the tab is open, so only the Browse meets the missing export.
    G_VxWlLib.VXWL_GetWAPICertInfo.bind(nullptr);
    answer_file_dialog("user.cer");
    station::testing::TraceAt trace(1);
    click(page.m_dlgUserCert, Sub::IDC_BROWSER);
    // The installed list was described first, then the missing export emptied the texts.
    EXPECT_EQ(lib.installed.size(), 1u);
    for (int id : { Sub::IDC_ISSUED_TO, Sub::IDC_ISSUED_BY, Sub::IDC_EXPIRATION })
        EXPECT_EQ(shown(page.m_dlgUserCert, id), "");
    EXPECT_TRUE(page.m_dlgUserCert.m_strIssuedTo.IsEmpty());
    // With the export missing, the texts end up empty, and no "missing" trace appears at level 1.
    EXPECT_FALSE(trace.contains("[Kivra] GetWAPICertInfo is missing from the WLAN library: call failed"));
}

// SetupCert alone: the national entry comes first, and the appended `next` becomes the last entry.
// Its 13-character UTCTime end gives the shown expiration, so the national entry's four-byte form
// is not used.
TEST_F(WapiTabTest, SetupShowsTheLastInstalledEntryWithItsExpiration)
{
    CPageWAPIDlg& page = open_tab();
    lib.installed = { { 1, "National", "CA", "\x5E\x0B\xE1\x00", "\x7F\xFF\xFF\xFF" } };
    lib.next = { 0, "WAPI User", "WAPI Office AS", "250101000000Z", "250131235959Z" };
    page.m_dlgUserCert.SetupCert(path_of("user.cer").c_str());
    EXPECT_EQ(page.m_dlgUserCert.m_strIssuedTo, "WAPI User");
    EXPECT_EQ(page.m_dlgUserCert.m_strIssuedBy, "WAPI Office AS");
    EXPECT_EQ(shown(page.m_dlgUserCert, Sub::IDC_EXPIRATION), "2025/01/31 23:59:59");
}

// A failed enumeration means no deletes and no message box. The load, setup and description still
// run, and the failure is only traced.
TEST_F(WapiTabTest, AFailedEnumerationIsOnlyTracedAndTheFileIsStillInstalled)
{
    CPageWAPIDlg& page = open_tab();
    lib.enum_result = 5;
    answer_file_dialog("as.cer");
    station::testing::TraceAt trace(1);
    click(page.m_dlgASCert, Sub::IDC_BROWSER);
    EXPECT_TRUE(trace.contains("[Kivra] DeleteAllCert: EnumSystemCertificate Fail !!!"));
    EXPECT_TRUE(trace.contains("[Kivra] EnumSystemCertificate Fail !!!"));
    std::string const path = path_of("as.cer");
    std::vector<std::string> const expected { "LoadAS " + path, "SetupAS " + path, "Info " + path + " 1" };
    EXPECT_EQ(lib.steps_without_enum(), expected);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WapiTabTest, ACancelledBrowseChangesNothing)
{
    CPageWAPIDlg& page = open_tab();
    // An empty AS path installs nothing for the AS sub-tab.
    page.LoadCertificates("/certs/user.cer", "");
    lib.steps.clear();
    answer_file_dialog("");
    station::testing::TraceAt trace(3);
    click(page.m_dlgUserCert, Sub::IDC_BROWSER);
    EXPECT_TRUE(lib.steps.empty());
    EXPECT_EQ(page.m_strUserCertPath, "/certs/user.cer");
    EXPECT_TRUE(trace.contains("[Kivra] GetOpenFileName() return FALSE, GetLastError() return 0"));
}

// The AS sub-tab is brought forward first, so the final visibility check shows that loading moved
// the user sub-tab forward. Each install empties the store first: the AS install deletes index 0,
// the user certificate installed just before it.
TEST_F(WapiTabTest, LoadingAProfileInstallsUserThenASAndBringsTheUserSubTabForward)
{
    CPageWAPIDlg& page = open_tab();
    // The editors' check of the names brings a sub-tab forward with its button.
    page.ShowASCertTab();
    pump();
    ASSERT_TRUE(page.m_dlgASCert.IsWindowVisible());
    EXPECT_FALSE(page.m_dlgUserCert.IsWindowVisible());
    lib.describe_files_as("Subject", "Issuer", "2030/12/31 23:59:59");
    page.LoadCertificates("/c/user.cer", "/c/as.cer");
    std::vector<std::string> const expected { "LoadUser /c/user.cer", "SetupUser /c/user.cer key 10", "Info /c/user.cer 1",
        "Delete 0", "LoadAS /c/as.cer", "SetupAS /c/as.cer", "Info /c/as.cer 1" };
    EXPECT_EQ(lib.steps_without_enum(), expected);
    EXPECT_EQ(shown(page.m_dlgUserCert, Sub::IDC_PATH), "/c/user.cer");
    EXPECT_EQ(shown(page.m_dlgASCert, Sub::IDC_PATH), "/c/as.cer");
    EXPECT_EQ(shown(page.m_dlgASCert, Sub::IDC_ISSUED_BY), "Issuer");
    EXPECT_TRUE(page.m_dlgUserCert.IsWindowVisible());
    EXPECT_FALSE(page.m_dlgASCert.IsWindowVisible());

    // An empty path is shown but not installed; clearing empties both sub-tabs.
    lib.steps.clear();
    // With an empty user path, the AS install is the first to run. Its Delete 0 removes the
    // certificate left from the previous load.
    page.LoadCertificates("", "/c/as2.cer");
    EXPECT_EQ(lib.steps_without_enum().front(), "Delete 0");
    EXPECT_EQ(lib.steps_without_enum()[1], "LoadAS /c/as2.cer");
    EXPECT_TRUE(page.m_strUserCertPath.IsEmpty());
    page.ClearCertificates();
    for (Sub* sub : { static_cast<Sub*>(&page.m_dlgUserCert), static_cast<Sub*>(&page.m_dlgASCert) })
        for (int id : { Sub::IDC_PATH, Sub::IDC_ISSUED_TO, Sub::IDC_ISSUED_BY, Sub::IDC_EXPIRATION })
            EXPECT_EQ(shown(*sub, id), "");
    EXPECT_TRUE(page.m_strASCertPath.IsEmpty());
}

TEST_F(WapiTabTest, WithoutTheWapiCertOptionTheTabHasNoSubTabsAndIgnoresLoadAndClear)
{
    // Cleared before the tab is created, because the sub-tabs are decided when it opens.
    G_VxWlLib.bWAPICert = 0;
    CPageWAPIDlg& page = open_tab();
    EXPECT_EQ(page.m_dlgUserCert.m_hWnd, nullptr);
    EXPECT_EQ(page.m_dlgASCert.m_hWnd, nullptr);
    EXPECT_EQ(page.tab_host()->page_count(), 0);
    page.LoadCertificates("/c/user.cer", "/c/as.cer");
    EXPECT_TRUE(page.m_strUserCertPath.IsEmpty());
    EXPECT_TRUE(page.m_strASCertPath.IsEmpty());
    page.ClearCertificates();
    EXPECT_TRUE(lib.steps.empty());
}

TEST_F(WapiTabTest, ManagerInstallAddsARowFromTheFileDescriptionAndACancelAddsNone)
{
    manager = std::make_unique<CPageWAPICertManageDlg>(&parent);
    ASSERT_TRUE(manager->Create(CPageWAPICertManageDlg::IDD, &parent));
    manager->ShowWindow(SW_SHOW);
    pump();
    // The institution field is hidden when the manager opens.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(manager->m_hWnd, CPageWAPICertManageDlg::IDC_INSTITUTION)));

    answer_file_dialog("");
    // Cancelling the file dialog adds no row and calls nothing.
    click(*manager, CPageWAPICertManageDlg::IDC_INSTALL);
    EXPECT_TRUE(manager->m_rows.empty());
    EXPECT_EQ(manager->m_listCert.GetItemCount(), 0);

    lib.describe_files_as("WAPI User", "WAPI Office AS", "2035/01/01 00:00:00");
    answer_file_dialog("user.cer");
    click(*manager, CPageWAPICertManageDlg::IDC_INSTALL);
    ASSERT_EQ(manager->m_rows.size(), 1u);
    EXPECT_EQ(manager->m_listCert.GetItemCount(), 1);
    EXPECT_EQ(manager->m_strInstallPath, path_of("user.cer").c_str());
    auto* cell = manager->m_listCert.FillCellRequest(0, 0);
    EXPECT_EQ(cell->m_strText, "WAPI Office AS");
    cell = manager->m_listCert.FillCellRequest(0, 1);
    EXPECT_EQ(cell->m_strText, "WAPI User");
    cell = manager->m_listCert.FillCellRequest(0, 2);
    // The validity column joins an empty start to the end with a dash, as in the start-end form.
    EXPECT_EQ(cell->m_strText, "-2035/01/01 00:00:00");
    using M = CPageWAPICertManageDlg;
    EXPECT_EQ(shown(*manager, M::IDC_ISSUED_FROM), "WAPI Office AS");
    EXPECT_EQ(shown(*manager, M::IDC_ISSUED_TO), "WAPI User");
    EXPECT_EQ(shown(*manager, M::IDC_VALID_TO), "2035/01/01 00:00:00");
    // What the description cannot give stays empty, not a zeroed record's "v1" and zero serial.
    for (int id : { M::IDC_VERSION, M::IDC_SERIAL, M::IDC_TYPE, M::IDC_VALID_FROM })
        EXPECT_EQ(shown(*manager, id), "");
    // The manager installs nothing through the library.
    EXPECT_EQ(lib.steps, std::vector<std::string> { "Info " + path_of("user.cer") + " 1" });

    // The other buttons do nothing.
    for (int id : { M::IDC_AS_MANAGE, M::IDC_MOVE_UP, M::IDC_MOVE_DOWN, M::IDC_DELETE })
        click(*manager, id);
    EXPECT_EQ(manager->m_rows.size(), 1u);
    EXPECT_EQ(lib.steps.size(), 1u);
}

// Each edge, probed at its middle, shows shadow on the outer pixel and highlight next to it, with
// the button face inside. The right and bottom shadows sit at w-2 and h-2, and their highlights at
// w-1 and h-1.
TEST_F(WapiTabTest, SubTabFrameIsTwoPixelsOfShadowAndHighlightAlongEachEdge)
{
    CPageWAPIDlg& page = open_tab();
    // Brought forward by its button, after the other sub-tab.
    page.ShowASCertTab();
    pump();
    page.ShowUserCertTab();
    pump();
    CWapiCertSubTab& sub = page.m_dlgUserCert;
    ASSERT_TRUE(sub.IsWindowVisible());
    CRect client;
    sub.GetClientRect(&client);
    int const w = client.Width();
    int const h = client.Height();
    COLORREF const shadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF const highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF const face = ::GetSysColor(COLOR_BTNFACE);
    struct Probe {
        char const* where;
        int x, y;
        COLORREF colour;
    };
    Probe const probes[] = {
        { "top", w / 2, 0, shadow }, { "top", w / 2, 1, highlight }, { "top, inside", w / 2, 2, face },
        { "left", 0, h / 2, shadow }, { "left", 1, h / 2, highlight }, { "left, inside", 2, h / 2, face },
        { "right", w - 2, h / 2, shadow }, { "right", w - 1, h / 2, highlight }, { "right, inside", w - 3, h / 2, face },
        { "bottom", w / 2, h - 2, shadow }, { "bottom", w / 2, h - 1, highlight }, { "bottom, inside", w / 2, h - 3, face },
    };
    for (Probe const& p : probes)
        EXPECT_EQ(pixel(sub.m_hWnd, p.x, p.y), p.colour) << p.where << " " << p.x << "," << p.y;
}
