// The 802.1X tab inside the profile editor: the round trip of every method through Add, Save,
// Edit, Save, the checks of OK, the menus' greying, the sub-tab layouts, and pictures of the
// sub-tabs.
#include "EapTabFixture.h"

#include "platform/display/WindowTreeDump.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// One window of the window-tree dump: what a user can see of it.
struct Shown {
    // Nesting level from the second field; front_of takes the first parsed entry as the dumped
    // window itself and keeps entries of depth 1 as its direct children.
    int depth;
    // Window class from the fourth field; the buttons check below compares it with "Button" to
    // tell sub-tab buttons from other windows that share an id.
    std::string cls;
    int id;
    // Taken from the first character of the seventh field being 'V'; enabled likewise comes from
    // its second character being 'E'.
    bool visible;
    bool enabled;
    // The eighth field, or empty when the line has only seven; a trailing empty field after the
    // last tab is never produced by getline, which the size check covers.
    std::string text;
};

// Splits the text dump of `hwnd` into lines and each line into tab-separated fields, keeping only
// lines whose first field is "window" and that have at least seven fields; other lines are skipped
// silently.
std::vector<Shown> dump_of(HWND hwnd)
{
    std::vector<Shown> out;
    std::istringstream lines(platform::display::dump_window(hwnd));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() < 7 || f[0] != "window")
            continue;
        // std::stoi throws on a depth or id that is not a number, so a malformed window line fails
        // the test instead of being skipped.
        out.push_back({ std::stoi(f[1]), f[3], std::stoi(f[4]), f[6][0] == 'V', f[6][1] == 'E', f.size() > 7 ? f[7] : "" });
    }
    return out;
}

// The windows one level below `hwnd` by control id (the first of an id), and whether `hwnd`
// itself shows.
struct Front {
    bool visible;
    std::map<int, Shown> controls;
    // A control missing from the map counts as not shown rather than throwing from at().
    bool shows(int id) const { return controls.count(id) && controls.at(id).visible; }
    std::string text(int id) const { return controls.count(id) ? controls.at(id).text : "<none>"; }
};

Front front_of(HWND hwnd)
{
    std::vector<Shown> const all = dump_of(hwnd);
    // Hidden when the dump is empty; emplace below leaves an existing key alone, so the first
    // window of a repeated id wins.
    Front f { !all.empty() && all[0].visible, {} };
    for (Shown const& w : all)
        if (w.depth == 1)
            f.controls.emplace(w.id, w);
    return f;
}

}

// Pictures of the four sub-tabs beside the test binary, for a person to look at, and what each
// shows by the window tree: the chosen method and inner method on their buttons, the sub-tab
// buttons, and the controls and texts of the sub-tab in front.
TEST_F(EapTabTest, SnapshotsOfTheSubTabs)
{
    // The snapshot folder sits beside the test executable, found through the /proc/self/exe link,
    // so this test needs a /proc filesystem.
    std::filesystem::path const out = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "eap_tab_snapshots";
    std::filesystem::create_directories(out);
    // The editor is dropped before the texts are loaded, so the one remake builds afterwards is
    // made with them; the captions compared below are those loaded texts.
    editor.reset();
    G_UiStr.load_from(std::filesystem::path(DIALOGS_RESOURCES).parent_path().string() + "/", "0409");
    G_VxWlLib.bShowPassword = 1;
    // A PAC file in the fixture folder, for the EAP-FAST sub-tab to list.
    write_pac(folder / "corp.pac");
    remake(8);
    auto write = [&](char const* file) {
        // Pending messages are pumped first so the capture follows the layout and painting the
        // preceding steps caused.
        pump();
        // The parent's whole-window DC, so the picture holds the editor with its frame; it is
        // released after the write.
        HDC const whole = ::GetWindowDC(parent.m_hWnd);
        EXPECT_TRUE(platform::gdi::write_png(whole, (out / (std::string(file) + ".png")).string()));
        ::ReleaseDC(parent.m_hWnd, whole);
    };
    // The sub-tab in front, by the pages' own windows, and the tab's method captions.
    auto in_front = [&](CWnd& page, char const* method_text, char const* tunnel_text) {
        // Dumped once and attached as trace, so every failing check in this lambda prints the full
        // tree of the tab.
        std::string const tree = platform::display::dump_window(x().m_hWnd);
        SCOPED_TRACE(tree);
        // Exactly one of the four pages may report itself visible: the one passed as `page`.
        for (CWnd* p : { static_cast<CWnd*>(&name()), static_cast<CWnd*>(&client()), static_cast<CWnd*>(&server()),
                 static_cast<CWnd*>(&fast()) })
            EXPECT_EQ(front_of(p->m_hWnd).visible, p == &page);
        Front const tab = front_of(x().m_hWnd);
        EXPECT_EQ(tab.text(Tab::IDC_METHOD), method_text);
        EXPECT_EQ(tab.text(Tab::IDC_TUNNEL), tunnel_text);
        // Returns the direct children of the page in front for the caller's per-page checks.
        return front_of(page.m_hWnd);
    };
    // The sub-tab buttons sit on the tab's tab host, above its pages.
    auto buttons = [&](std::vector<std::pair<int, char const*>> const& shown_buttons) {
        std::vector<Shown> const tree = dump_of(x().m_hWnd);
        SCOPED_TRACE(platform::display::dump_window(x().m_hWnd));
        // Each of these five ids must exist as a Button somewhere in the tab's tree, at any depth,
        // since the buttons sit on the tab host; a button is expected visible exactly when listed,
        // and then with the listed text.
        for (int id : { 427, 428, 429, 430, 447 }) {
            auto const button = std::find_if(tree.begin(), tree.end(), [&](Shown const& w) { return w.id == id && w.cls == "Button"; });
            // This ASSERT returns only from the lambda, so the remaining button ids are skipped
            // but the test itself goes on.
            ASSERT_NE(button, tree.end()) << "sub-tab button " << id;
            auto const want = std::find_if(shown_buttons.begin(), shown_buttons.end(), [&](auto const& b) { return b.first == id; });
            EXPECT_EQ(button->visible, want != shown_buttons.end()) << "sub-tab button " << id;
            if (want != shown_buttons.end()) {
                EXPECT_EQ(button->text, want->second);
            }
        }
    };

    open_8021x();
    type(name(), Name::IDC_IDENTITY, "alice");
    type(name(), Name::IDC_PASSWORD, "secret");
    write("identity");
    {
        SCOPED_TRACE("PEAP, identity and password");
        // With no method chosen the freshly opened tab shows PEAP with EAP-MSCHAP v2 on its method
        // buttons and the identity page in front.
        Front const page = in_front(name(), "PEAP", "EAP-MSCHAP v2");
        buttons({ { 427, "ID / Password" }, { 429, "Authentication" }, { 430, "CA server" } });
        EXPECT_TRUE(page.shows(Name::IDC_IDENTITY));
        EXPECT_EQ(page.text(Name::IDC_IDENTITY), "alice");
        EXPECT_TRUE(page.shows(Name::IDC_PASSWORD));
        // Static captions checked by their raw control ids against the loaded English texts.
        for (auto const& [id, text] : std::vector<std::pair<int, std::string>> { { 1476, "Identity and password" }, { 1479, "Password" },
                 { 1035, "Domain name" } }) {
            EXPECT_TRUE(page.shows(id)) << id;
            EXPECT_EQ(page.text(id), text);
        }
    }
    method(EAP_TLS);
    // Choosing TLS alone does not bring the client page forward; its sub-tab button is clicked for
    // that.
    x().m_pBtnClientCert->SendMessage(BM_CLICK);
    write("client-certificate");
    {
        SCOPED_TRACE("TLS, client certificate");
        Front const page = in_front(client(), "TLS / Smart Card", "");
        buttons({ { 427, "ID / Password" }, { 429, "Authentication" }, { 430, "CA server" } });
        EXPECT_TRUE(page.shows(1454)) << "use a client certificate";
        // "carol" is the fixture's personal certificate, the same name whose bytes the round-trip
        // test expects as the stored user certificate.
        EXPECT_EQ(page.text(1445), "carol");
    }
    x().m_pBtnServerCert->SendMessage(BM_CLICK);
    // The certificate check is switched on first so the server name edit takes the typed text.
    click(server(), Server::IDC_USE_CERT);
    type(server(), Server::IDC_SERVER_NAME, "radius.corp.example");
    write("server-certificate");
    {
        SCOPED_TRACE("TLS, server certificate");
        Front const page = in_front(server(), "TLS / Smart Card", "");
        EXPECT_TRUE(page.shows(Server::IDC_USE_CERT));
        EXPECT_TRUE(page.shows(Server::IDC_SERVER_NAME));
        EXPECT_EQ(page.text(Server::IDC_SERVER_NAME), "radius.corp.example");
    }
    method(EAP_FAST);
    x().m_pBtnEapFast->SendMessage(BM_CLICK);
    write("eap-fast");
    {
        SCOPED_TRACE("EAP-FAST");
        // Only the visibility of the pages and the method captions are checked for EAP-FAST; the
        // returned page is not inspected.
        in_front(fast(), "EAP-FAST", "Generic Token Card");
        buttons({ { 427, "ID / Password" }, { 428, "EAP-FAST" } });
    }
}

// Add, Save, Edit, Save stores the same record for every method and inner method, with and
// without server validation.
TEST_F(EapTabTest, AddSaveEditSaveStoresTheSameRecordForEveryMethod)
{
    struct Case {
        char const* what;
        int win_os;
        int method;
        int inner;        // PEAP / EAP-FAST index, TTLS index, or -1
        bool server;      // validate the server against Corp Root CA
        // Expected enumTunnel of the stored record; methods without an inner method still expect a
        // fixed code per case.
        std::uint32_t tunnel_code;
        // Whether 20 bytes of client certificate are expected in user_cert.
        bool user_cert;
        int provisioning { -1 }; // EAP-FAST under EapFastEnhancement: the provisioning tunnel
    };
    Case const cases[] = {
        { "PEAP MSCHAPv2", 12, EAP_PEAP, 0, false, 26, false },
        { "PEAP MSCHAPv2, server", 12, EAP_PEAP, 0, true, 26, false },
        { "PEAP TLS", 12, EAP_PEAP, 1, true, 13, true },
        { "PEAP GTC", 12, EAP_PEAP, 2, false, 6, false },
        { "TLS", 12, EAP_TLS, -1, true, 26, true },
        { "TLS, no server check", 12, EAP_TLS, -1, false, 26, true },
        { "LEAP", 12, EAP_LEAP, -1, false, 26, false },
        { "EAP-FAST, older", 8, EAP_FAST, -1, false, 6, false },
        { "EAP-FAST, provisioned over EAP-TLS", 8, EAP_FAST, -1, false, 26, true, 1 },
        { "EAP-FAST, provisioned over GTC", 8, EAP_FAST, -1, true, 26, false, 2 },
        { "PEAP, older, server", 8, EAP_PEAP, 0, true, 26, false },
        { "TTLS CHAP", 8, EAP_TTLS, 0, false, 72, false },
        { "TTLS MS-CHAP", 8, EAP_TTLS, 1, true, 71, false },
        { "TTLS MS-CHAP-V2", 8, EAP_TTLS, 2, false, 26, false },
        { "TTLS PAP", 8, EAP_TTLS, 3, false, 73, false },
        { "TTLS EAP-MD5", 8, EAP_TTLS, 4, true, 4, false },
        { "MD5-Challenge", 8, EAP_MD5, -1, false, 26, false },
    };
    // One PAC file serves every case; each EAP-FAST case expects exactly this one entry.
    write_pac(folder / "corp.pac");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Library state is cleared per case so stored("Corp") and the PAC list reflect only this
        // case's save.
        lib.profiles.clear();
        lib.pac_lists.clear();
        // The enhancement is on exactly for the cases that choose a provisioning tunnel; it is set
        // before remake builds the editor.
        G_VxWlLib.bEapFastEnhancement = c.provisioning >= 0;
        remake(c.win_os);
        open_8021x();
        method(c.method);
        // The command id is 32891 plus the case's provisioning index; the cases here use indexes 1
        // and 2.
        if (c.provisioning >= 0)
            command(fast(), 32891 + c.provisioning);
        if (c.inner >= 0)
            c.method == EAP_TTLS ? ttls_inner(c.inner) : inner(c.inner);
        type(name(), Name::IDC_IDENTITY, "alice");
        type(name(), Name::IDC_PASSWORD, "secret");
        if (c.server) {
            click(server(), Server::IDC_USE_CERT);
            server().m_comboCA.SendMessage(CB_SETCURSEL, 1);
            // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE the dialog reacts to
            // is sent by hand with the combo's window as LPARAM.
            server().SendMessage(WM_COMMAND, MAKEWPARAM(Server::IDC_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(server().m_comboCA.m_hWnd));
            type(server(), Server::IDC_SERVER_NAME, "radius.corp.example");
        }
        if (c.method == EAP_FAST) {
            ASSERT_EQ(fast().m_arrPAC.size(), 1u);
            // EAP-FAST needs a chosen PAC: the one row is selected and toggled, and later expected
            // stored with Value 1 and the file's name.
            select_row(fast().m_listPAC, 0);
            fast().ToggleFocused();
        }
        ok();
        // `boxes` records message boxes raised; empty means OK passed every check.
        ASSERT_EQ(boxes, std::vector<std::string>());
        WLANPROFILE const* first = stored("Corp");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->enumAuthenProtocol, std::uint32_t(c.method));
        EXPECT_EQ(first->enumTunnel, c.tunnel_code);
        EXPECT_STREQ(first->chID, "alice");
        EXPECT_EQ(first->bServerCert, c.server ? 1u : 0u);
        EXPECT_EQ(first->CA_cert.BlobLength, c.server ? 20u : 0u);
        EXPECT_EQ(first->user_cert.BlobLength, c.user_cert ? 20u : 0u);
        if (c.user_cert) {
            EXPECT_EQ(std::vector<std::uint8_t>(first->user_cert.BlobData, first->user_cert.BlobData + 20), bytes_of("carol"));
        }
        if (c.server) {
            EXPECT_STREQ(first->chServerName, "radius.corp.example");
            EXPECT_EQ(std::vector<std::uint8_t>(first->CA_cert.BlobData, first->CA_cert.BlobData + 20), bytes_of("corp-root"));
        }
        if (c.method == EAP_FAST) {
            std::uint32_t const provisioning_codes[3] = { 26, 13, 6 };
            // Without a provisioning choice index 0 is used, so "EAP-FAST, older" expects 26,
            // while provisioning index 2 expects 6.
            EXPECT_EQ(first->enumProvisioningTunnel, provisioning_codes[c.provisioning >= 0 ? c.provisioning : 0]);
            EXPECT_EQ(first->bProvision, 1u);
            EXPECT_EQ(first->bPAC, 1u);
            ASSERT_EQ(lib.pac_lists["Corp"].size(), 1u);
            EXPECT_EQ(lib.pac_lists["Corp"][0].Value, 1u);
            EXPECT_STREQ(lib.pac_lists["Corp"][0].Name, "corp.pac");
        }
        // A copy is kept because `first` points into the library's storage, which the second save
        // rewrites.
        WLANPROFILE const saved = *first;
        auto const pacs = lib.pac_lists["Corp"];

        edit("Corp", "3");
        ok();
        ASSERT_EQ(boxes, std::vector<std::string>());
        ASSERT_EQ(lib.profiles.size(), 1u);
        // Bytes of the whole record are compared, padding included, so the second save must
        // reproduce the first exactly, not just field by field.
        EXPECT_EQ(std::memcmp(&saved, stored("Corp"), sizeof(WLANPROFILE)), 0);
        // Only the PAC list length is compared after the second save.
        EXPECT_EQ(lib.pac_lists["Corp"].size(), pacs.size());
    }
}

namespace {

// The local date of the checks: 2026-06-15, noon.
void set_today()
{
    // The dynamic_cast on a reference throws std::bad_cast unless the fixture installed a
    // ManualClock, which stops the test.
    auto& manual = dynamic_cast<platform::ManualClock&>(platform::clock());
    auto const noon = std::chrono::sys_days { std::chrono::year { 2026 } / 6 / 15 } + std::chrono::hours { 12 };
    // Microseconds since the Unix epoch, the unit set_unix_time_us takes.
    manual.set_unix_time_us(std::chrono::duration_cast<std::chrono::microseconds>(noon.time_since_epoch()).count());
}

struct CheckCase {
    char const* what;
    int win_os;
    int method;
    int inner;
    char const* identity;
    char const* password;
    // Optional extra set-up run after identity and password are typed; an empty function is
    // skipped.
    std::function<void(EapTabTest&)> more;
    char const* message; // nullptr: the check passes
};

// `rule` picks which of the two rule radios is checked; BM_SETCHECK changes their state without a
// click notification, so only the buttons' checked state carries the rule.
void server_check(EapTabTest& t, char const* name, int rule)
{
    t.click(t.server(), Server::IDC_USE_CERT);
    t.type(t.server(), Server::IDC_SERVER_NAME, name);
    t.server().m_radioRule[0].SendMessage(BM_SETCHECK, rule == 0 ? BST_CHECKED : BST_UNCHECKED);
    t.server().m_radioRule[1].SendMessage(BM_SETCHECK, rule == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void password_mode(EapTabTest& t, int mode)
{
    // Exactly one of the four mode radios ends checked, the one at `mode`.
    for (int m = 0; m < 4; ++m)
        t.name().m_radioMode[std::size_t(m)].SendMessage(BM_SETCHECK, m == mode ? BST_CHECKED : BST_UNCHECKED);
}

void expiring(EapTabTest& t, char const* date)
{
    t.stores.certs[0].expires = date;
    t.method(EAP_TLS); // enumerates again
}

}

TEST_F(EapTabTest, TheChecksOfOkOnOlderAndNewerSystems)
{
    set_today();
    // Removes every certificate in the "MY" store, then chooses TLS again so the tab lists
    // certificates anew and finds none.
    auto no_personal_certs = [](EapTabTest& t) {
        std::erase_if(t.stores.certs, [](StoreCert const& c) { return c.store == "MY"; });
        t.method(EAP_TLS);
    };
    // Under rule 1 the cases refuse "abc.", ".ab" and "abc" and pass "a.b", while rule 0 passes
    // "abc"; an expiry on the clock's day passes, an earlier one or one that is no date fails.
    CheckCase const cases[] = {
        // Older systems.
        { "older: no identity", 8, EAP_PEAP, 0, "", "pw", nullptr, "IDS_IDREQUIRED" },
        { "older: PEAP without password", 8, EAP_PEAP, 0, "alice", "", nullptr, "IDS_PWDREQUIRED" },
        { "older: PEAP-TLS needs no password", 8, EAP_PEAP, 1, "alice", "", nullptr, nullptr },
        { "older: TTLS without password", 8, EAP_TTLS, 0, "alice", "", nullptr, "IDS_PWDREQUIRED" },
        { "older: EAP-FAST without password", 8, EAP_FAST, -1, "alice", "", nullptr, "IDS_PWDREQUIRED" },
        { "older: LEAP without password", 8, EAP_LEAP, -1, "alice", "", nullptr, "IDS_PWDREQUIRED" },
        { "older: MD5 without password", 8, EAP_MD5, -1, "alice", "", nullptr, "IDS_CHECKRULE4" },
        { "older: TLS without a certificate", 8, EAP_TLS, -1, "alice", "", no_personal_certs, "IDS_CHECKRULE5" },
        { "older: server without name", 8, EAP_PEAP, 0, "alice", "pw", [](EapTabTest& t) { server_check(t, "", 0); }, "IDS_IDREQUIRED" },
        { "older: rule 1, abc.", 8, EAP_PEAP, 0, "alice", "pw", [](EapTabTest& t) { server_check(t, "abc.", 1); }, "IDS_CHECKRULE7" },
        { "older: rule 1, .ab", 8, EAP_PEAP, 0, "alice", "pw", [](EapTabTest& t) { server_check(t, ".ab", 1); }, "IDS_CHECKRULE7" },
        { "older: rule 1, abc", 8, EAP_PEAP, 0, "alice", "pw", [](EapTabTest& t) { server_check(t, "abc", 1); }, "IDS_CHECKRULE7" },
        { "older: rule 1, a.b", 8, EAP_PEAP, 0, "alice", "pw", [](EapTabTest& t) { server_check(t, "a.b", 1); }, nullptr },
        { "older: rule 0, abc", 8, EAP_PEAP, 0, "alice", "pw", [](EapTabTest& t) { server_check(t, "abc", 0); }, nullptr },
        // Newer systems.
        { "newer: no identity", 12, EAP_PEAP, 0, "", "pw", nullptr, "IDS_IDREQUIRED" },
        { "newer: no password", 12, EAP_PEAP, 0, "alice", "", nullptr, "IDS_PWDREQUIRED" },
        { "newer: GTC soft token needs neither", 12, EAP_PEAP, 2, "", "", [](EapTabTest& t) { password_mode(t, 0); }, nullptr },
        { "newer: GTC static needs the password", 12, EAP_PEAP, 2, "alice", "", [](EapTabTest& t) { password_mode(t, 1); }, "IDS_PWDREQUIRED" },
        { "newer: TLS without a certificate", 12, EAP_TLS, -1, "alice", "", no_personal_certs, "IDS_CHECKRULE5" },
        { "newer: certificate expiring today", 12, EAP_TLS, -1, "alice", "", [](EapTabTest& t) { expiring(t, "2026/06/15"); }, nullptr },
        { "newer: certificate expired yesterday", 12, EAP_TLS, -1, "alice", "", [](EapTabTest& t) { expiring(t, "2026/06/14"); },
            "IDS_ERROR_CERT_INVALID_EXPDAT" },
        { "newer: certificate expired last month", 12, EAP_TLS, -1, "alice", "", [](EapTabTest& t) { expiring(t, "2026/05/30"); },
            "IDS_ERROR_CERT_INVALID_EXPDAT" },
        { "newer: expiry that is no date", 12, EAP_TLS, -1, "alice", "", [](EapTabTest& t) { expiring(t, "soon"); }, "IDS_ERROR_CERT_INVALID_EXPDAT" },
        { "newer: server without name", 12, EAP_TLS, -1, "alice", "", [](EapTabTest& t) { server_check(t, "", 0); }, "IDS_SERVER_NAME_REQUIRED" },
        { "newer: rule 1, abc.", 12, EAP_PEAP, 0, "alice", "pw", [](EapTabTest& t) { server_check(t, "abc.", 1); }, "IDS_CHECKRULE7" },
        { "newer: LEAP static without password", 12, EAP_LEAP, -1, "alice", "", nullptr, "IDS_PWDREQUIRED" },
        { "newer: TTLS checks nothing", 12, EAP_TTLS, 0, "", "", nullptr, nullptr },
        { "newer: EAP-FAST checks nothing", 12, EAP_FAST, -1, "", "", nullptr, nullptr },
    };
    // Kept once and restored before each case, since some cases remove or change certificates.
    auto const all_certs = stores.certs;
    for (CheckCase const& c : cases) {
        SCOPED_TRACE(c.what);
        stores.certs = all_certs;
        remake(c.win_os);
        open_8021x();
        method(c.method);
        if (c.inner >= 0)
            c.method == EAP_TTLS ? ttls_inner(c.inner) : inner(c.inner);
        type(name(), Name::IDC_IDENTITY, c.identity);
        type(name(), Name::IDC_PASSWORD, c.password);
        if (c.more)
            c.more(*this);
        // Cleared right before Validate so only its messages are compared: none on a pass, exactly
        // one on a refusal.
        boxes.clear();
        EXPECT_EQ(x().Validate(), c.message ? FALSE : TRUE);
        EXPECT_EQ(boxes, c.message ? std::vector<std::string> { c.message } : std::vector<std::string> {});
    }
}

// MD5-Challenge by the authentication tab's choice; LEAP, EAP-FAST and Generic Token Card
// greyed on a newer system without the EAP host, while a loaded profile keeps them.
TEST_F(EapTabTest, TheMethodMenusGreyByTheSystemAndTheAuthenticationTab)
{
    struct Case {
        int win_os;
        std::uint32_t auth_mode;
        int cipher; // -1: the mode's own
        bool b8021x;
        // Written into the fixture stores before remake so the new editor sees it.
        int eap_host;
        bool md5, leap, fast, gtc;
    };
    Case const cases[] = {
        { 12, kAuthWpa2, -1, false, 1, false, true, true, true },
        { 12, kAuthWpa2, -1, false, 0, false, false, false, false },
        { 8, kAuthWpa2, kCipherAes, false, 0, false, true, true, true },
        { 8, kAuthOpen, kCipherWep, true, 1, true, true, true, true },
        { 8, kAuthShared, kCipherWep, true, 1, true, true, true, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.win_os << " auth " << c.auth_mode << " host " << c.eap_host);
        stores.eap_host = c.eap_host;
        remake(c.win_os);
        add("Corp", "3");
        tab(TAB_BUTTON_AUTH);
        command(auth(), auth_command(int(c.auth_mode)));
        if (c.cipher >= 0)
            command(auth(), cipher_command(c.cipher));
        if (c.b8021x)
            click(auth(), CPageAuthEncryDlg::IDC_USE_8021X);
        tab(TAB_BUTTON_8021X);
        HMENU const methods = x().m_btnMethod.drop_menu()->GetSubMenu(0);
        // Sending the submenu with this message lets the tab grey its items as it would when the
        // menu opens, without showing it.
        x().SendMessage(Tab::WM_METHOD_MENU, reinterpret_cast<WPARAM>(methods), 0);
        // GetMenuState returns UINT(-1) for a missing item, which has the MF_GRAYED bit set, so a
        // missing item counts as off.
        auto on = [](HMENU menu, int id) { return (GetMenuState(menu, UINT(id), MF_BYCOMMAND) & MF_GRAYED) == 0; };
        // The TTLS item exists only in the older system's menu, so its presence is tested by the
        // UINT(-1) return.
        EXPECT_EQ(GetMenuState(methods, Tab::ID_TTLS, MF_BYCOMMAND) != UINT(-1), c.win_os < 10); // menu 204 or 208
        if (c.win_os < 10) {
            EXPECT_EQ(on(methods, Tab::ID_MD5), c.md5);
        }
        EXPECT_EQ(on(methods, Tab::ID_LEAP), c.leap);
        EXPECT_EQ(on(methods, Tab::ID_EAP_FAST), c.fast);
        EXPECT_TRUE(on(methods, Tab::ID_PEAP) && on(methods, Tab::ID_TLS));
        HMENU const tunnels = x().m_btnTunnel.drop_menu()->GetSubMenu(0);
        x().SendMessage(Tab::WM_TUNNEL_MENU, reinterpret_cast<WPARAM>(tunnels), 0);
        EXPECT_EQ(on(tunnels, Tab::ID_INNER_GTC), c.gtc);
    }
    // A stored LEAP profile keeps its method on the system without the EAP host.
    stores.eap_host = 0;
    remake(12);
    // lib.add returns the stored record, so the method is set directly on it.
    lib.add("Lab", "LabNet", AUTH_WPA2, ENC_AES).enumAuthenProtocol = EAP_LEAP;
    edit("Lab", "1");
    // LEAP stays chosen after loading and after opening the tab, although the second case greys
    // LEAP on this system without the EAP host.
    EXPECT_EQ(x().m_nEapMethod, int(EAP_LEAP));
    tab(TAB_BUTTON_8021X);
    EXPECT_EQ(x().m_nEapMethod, int(EAP_LEAP));
}

// Which sub-tab buttons show, in which slot (1 to 4, 0 hidden), and which page shows, by
// system, option, editor, method, inner method and provisioning tunnel.
TEST_F(EapTabTest, SubTabLayoutsForEveryMethod)
{
    struct Case {
        char const* what;
        int win_os;
        bool enhanced;
        bool profile_editor;
        int method;
        int inner;       // -1: the method's own
        int provisioning; // -1: untouched
        std::array<int, 5> slots; // identity, EAP-FAST, client, server, single sign-on
        // Expected shown_page id, 0 when no page shows.
        int page;
    };
    Case const cases[] = {
        { "newer PEAP", 12, false, true, EAP_PEAP, 0, -1, { 1, 0, 2, 3, 4 }, 200 },
        { "newer TLS", 12, false, true, EAP_TLS, -1, -1, { 1, 0, 2, 3, 4 }, 200 },
        { "newer MD5", 12, false, true, EAP_MD5, -1, -1, { 1, 0, 0, 3, 4 }, 200 },
        { "newer LEAP", 12, false, true, EAP_LEAP, -1, -1, { 1, 0, 0, 0, 2 }, 200 },
        { "newer EAP-FAST, profile editor", 12, false, true, EAP_FAST, -1, -1, { 0, 0, 0, 0, 1 }, 446 },
        { "newer EAP-FAST, security editor", 12, false, false, EAP_FAST, -1, -1, { 0, 0, 0, 0, 0 }, 0 },
        { "newer PEAP, enhanced", 12, true, true, EAP_PEAP, 0, -1, { 1, 0, 2, 3, 4 }, 200 },
        { "older PEAP", 8, false, true, EAP_PEAP, 0, -1, { 1, 0, 2, 3, 0 }, 200 },
        { "older TTLS", 8, false, true, EAP_TTLS, 0, -1, { 1, 0, 2, 3, 0 }, 200 },
        { "older MD5", 8, false, true, EAP_MD5, -1, -1, { 1, 0, 0, 0, 0 }, 200 },
        { "older LEAP", 8, false, true, EAP_LEAP, -1, -1, { 1, 0, 0, 0, 0 }, 200 },
        { "older EAP-FAST", 8, false, true, EAP_FAST, -1, -1, { 1, 2, 0, 0, 0 }, 200 },
        { "older EAP-FAST, enhanced", 8, true, true, EAP_FAST, -1, -1, { 1, 2, 0, 0, 0 }, 200 },
        { "older EAP-FAST, enhanced, EAP-TLS inside", 8, true, true, EAP_FAST, 1, -1, { 1, 4, 2, 3, 0 }, 200 },
        { "older EAP-FAST, enhanced, provisioned over EAP-TLS", 8, true, true, EAP_FAST, 0, 1, { 1, 4, 2, 3, 0 }, 203 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        G_VxWlLib.bEapFastEnhancement = c.enhanced;
        remake(c.win_os);
        open_8021x();
        // Set after the tab opens but before the method changes, so the layout for the method
        // follows this flag.
        x().m_bInProfileEditor = c.profile_editor;
        method(c.method);
        if (c.inner >= 0)
            c.method == EAP_TTLS ? ttls_inner(c.inner) : inner(c.inner);
        int page = 0;
        if (c.provisioning >= 0) {
            // Choosing a provisioning tunnel goes through the EAP-FAST page, which is brought
            // forward first, so its dialog id is then expected instead of c.page.
            x().m_pBtnEapFast->SendMessage(BM_CLICK);
            command(fast(), 32891 + c.provisioning);
            page = Fast::IDD;
        }
        Tab& t = x();
        // Same order as `slots`: in "older EAP-FAST, enhanced, EAP-TLS inside" identity is 1,
        // client 2, server 3 and EAP-FAST 4, while plain older EAP-FAST has EAP-FAST in 2.
        std::array<int, 5> const slots = { slot_of(t.m_pBtnNamePassword), slot_of(t.m_pBtnEapFast), slot_of(t.m_pBtnClientCert),
            slot_of(t.m_pBtnServerCert), slot_of(t.m_pBtnSSO) };
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(shown_page(), page ? page : c.page);
    }
}
