/*
 * Runs the diagnostic dialog's two tests and lists each step as a timestamped, coloured row. The
 * local test checks the utility, supplicant, driver and Pranto versions, the WLAN card, and the
 * stored profiles. The network test pings the gateway. Rows live in m_arrResults: AddResultLine
 * appends one and RefreshList passes the count to the virtual list, which fetches cell texts
 * through OnCellRequest. The ping goes through the Pranto exports when VXWL_GetWinOS answers below
 * kNewerSystems, and otherwise through a PingScriptRunner from a replaceable factory. The Pranto
 * library is loaded into one function-static table and kept loaded.
 */
#include "station/survey/DiagnosticDlg.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Locale.h"
#include "platform/system/Module.h"
#include "platform/system/Version.h"
#include "station/controls/QuickListRecords.h"
#include "station/core/CtrlHelpers.h"
#include "station/core/Helpers.h"
#include "station/core/StoredProfiles.h"
#include "station/core/UiStr.h"
#include "station/core/VxWlLib.h"
#include "station/survey/DiagnosticParse.h"
#include "wlan/api/Pranto.h"

#include <cstdio>
#include <cstring>

using namespace station::survey;

PrantoExports& station::survey::DiagnosticsLibrary()
{
    // A function-local static, so the export table is created on first use and shared by every
    // dialog.
    static PrantoExports library;
    return library;
}

namespace {

// Once module is set, later calls return at once. A failed LoadLibrary leaves everything null, so
// the next call tries again. Any export that is not found stays null, and pranto_ping checks each
// pointer before calling it.
void load_pranto()
{
    PrantoExports& p = DiagnosticsLibrary();
    if (p.module)
        return;
    p.module = LoadLibrary("Pranto.dll");
    if (!p.module)
        return;
    p.open = reinterpret_cast<PRANTO_raOpenAdapter_t>(GetProcAddress(p.module, "PRANTO_raOpenAdapter"));
    p.close = reinterpret_cast<PRANTO_raCloseAdapter_t>(GetProcAddress(p.module, "PRANTO_raCloseAdapter"));
    p.action = reinterpret_cast<PrantoAction_t>(GetProcAddress(p.module, "PrantoAction"));
    p.report = reinterpret_cast<ClientRptAction_t>(GetProcAddress(p.module, "ClientRptAction"));
    p.win_os = reinterpret_cast<PRANTO_GetWinOS_t>(GetProcAddress(p.module, "PRANTO_GetWinOS"));
}

std::string time_stamp()
{
    SYSTEMTIME now {};
    GetLocalTime(&now);
    char text[32];
    // For example, 9:05:03 and 7 ms give "09:05:03.007 ", with the trailing space kept.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d ", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    return text;
}

std::string system_folder()
{
    // Zero-filled, so a failed call yields an empty string rather than garbage.
    char folder[261] {};
    GetSystemDirectory(folder, sizeof folder);
    return folder;
}

// The system folder, a separator unless the name brings one, then the name.
std::string in_system_folder(std::string const& name)
{
    // "drv.sys" becomes "<system folder>\drv.sys", while "\drv.sys" is appended as it is. An empty
    // name still gets the separator.
    std::string path = system_folder();
    if (name.empty() || (name.front() != '\\' && name.front() != '/'))
        path += '\\';
    return path + name;
}

// "Version: a.b.c.d" from the file's version note; empty when it has none.
std::string version_line(std::string const& file)
{
    DWORD handle = 0;
    DWORD const size = GetFileVersionInfoSize(file.c_str(), &handle);
    // 0 when the file has no version resource or cannot be read, giving an empty line.
    if (size == 0)
        return {};
    std::vector<std::uint8_t> block(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // "\\" asks for the root fixed-info block. The length check rejects a block too short to read
    // as VS_FIXEDFILEINFO.
    if (!GetFileVersionInfo(file.c_str(), handle, size, block.data())
        || !VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length) || !info
        || length < sizeof(VS_FIXEDFILEINFO))
        return {};
    char text[64];
    // Each 32-bit half holds two 16-bit parts, high word first. A dwFileVersionMS of 0x00010002
    // gives "1.2".
    std::snprintf(text, sizeof text, "Version: %d.%d.%d.%d", HIWORD(info->dwFileVersionMS),
        LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
    return text;
}

// Answers from VXWL_GetWinOS at or above this pick the VXIHV supplicant, skip the Pranto check,
// and ping through the script runner.
constexpr int kNewerSystems = 10;

}

BEGIN_MESSAGE_MAP(CDiagnosticDlg, CDialog)
ON_BN_CLICKED(IDC_LOCAL_TEST, OnLocalTest)
ON_BN_CLICKED(IDC_NETWORK_TEST, OnNetworkTest)
ON_BN_CLICKED(IDC_CLEAR, OnClear)
ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
ON_MESSAGE(QLN_CELLREQUEST, OnCellRequest)
END_MESSAGE_MAP()

CDiagnosticDlg::CDiagnosticDlg(CWnd* pParent)
    : CDialog(IDD, pParent)
    , m_makeRunner([] { return MakePingScriptRunner(); })
{
}

CDiagnosticDlg::~CDiagnosticDlg() = default;

// The factory may be empty. script_ping then reports the command-file error.
void CDiagnosticDlg::SetPingRunnerFactory(std::function<std::unique_ptr<PingScriptRunner>()> factory)
{
    m_makeRunner = std::move(factory);
}

void CDiagnosticDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE, m_title);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_CLEAR, m_btnClear);
    DDX_Control(pDX, IDC_NETWORK_TEST, m_btnNetworkTest);
    DDX_Control(pDX, IDC_LOCAL_TEST, m_btnLocalTest);
}

BOOL CDiagnosticDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The small icon is resource 128, loaded only when an application object exists.
    if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(128) : nullptr)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    load_pranto();
    m_hPranto = DiagnosticsLibrary().module;
    // Releases any font from an earlier initialisation so CreateFont can attach a new one. The
    // 16-pixel font uses the UI strings' character set and face, and is shared by the title and
    // all four buttons.
    m_font.DeleteObject();
    m_font.CreateFont(16, 0, 0, 0, 0, 0, 0, 0, static_cast<BYTE>(G_UiStr.nCharSet), 0, 0, 0, 0,
        G_UiStr.strFaceName.c_str());
    SetCtrlText(m_hWnd, m_title.m_hWnd, G_UiStr.IDS_DIAGNOSTIC_TEST);
    m_title.SetFont(&m_font);
    init_list();
    init_buttons();
    return TRUE;
}

void CDiagnosticDlg::init_list()
{
    // Clears the list control's own text.
    SetCtrlTextPtr(m_hWnd, m_list.m_hWnd, nullptr);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    m_list.SetColumnStepping(false);
    CRect rect;
    m_list.GetWindowRect(&rect);
    // The columns split the list's width 30/70 between time and description.
    m_list.InsertColumn(0, "Time", LVCFMT_RIGHT, static_cast<int>(rect.Width() * 0.3));
    m_list.InsertColumn(1, "Description", LVCFMT_LEFT, static_cast<int>(rect.Width() * 0.7));
}

void CDiagnosticDlg::init_buttons()
{
    struct Face {
        CShadeButtonST& button;
        std::string const& text;
    };
    for (Face const& f : { Face { m_btnClose, G_UiStr.IDS_BTN_CLOSE }, Face { m_btnClear, G_UiStr.IDS_CLEAR },
             Face { m_btnNetworkTest, G_UiStr.IDS_PING_GATEWAY }, Face { m_btnLocalTest, G_UiStr.IDS_LOCAL_TEST } }) {
        SetCtrlText(m_hWnd, f.button.m_hWnd, f.text);
        f.button.ConfigureShading(2, 8, 10, 0, 0, 0, 0);
        f.button.SetFont(&m_font);
    }
}

// Enter, Escape, the close box and the close button all leave an empty list for the next
// opening.
LRESULT CDiagnosticDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // OK and Cancel commands, which Enter and Escape produce, clear the rows before the default
    // handling closes the dialog.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        OnClear();
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDiagnosticDlg::OnCloseButton()
{
    OnClear();
    EndDialog(1);
}

void CDiagnosticDlg::AddResultLine(std::string const& text, COLORREF colour)
{
    // The time is taken when the row is added, not when it is drawn.
    m_arrResults.push_back(ResultRow { time_stamp(), text, colour });
    RefreshList();
    if (m_list.m_hWnd)
        m_list.Scroll(CSize(0, static_cast<int>(m_arrResults.size()) * 25));
}

void CDiagnosticDlg::RefreshList()
{
    if (!m_list.m_hWnd)
        return;
    int const rows = static_cast<int>(m_arrResults.size());
    // The list is virtual: it holds only the row count and asks for each cell's text through
    // OnCellRequest.
    m_list.SetItemCountEx(rows);
    if (rows > 0) {
        // Repaints both columns of every row so texts already shown are fetched again.
        m_list.RepaintCellText(0, rows - 1, 0, FALSE);
        m_list.RepaintCellText(0, rows - 1, 1, FALSE);
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDiagnosticDlg::OnClear()
{
    m_arrResults.clear();
    if (m_list.m_hWnd)
        m_list.DeleteAllItems();
    RefreshList();
}

LRESULT CDiagnosticDlg::OnCellRequest(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<QuickCellRequest*>(lParam);
    // Requests outside the stored rows are ignored. Row 5 of a three-row list leaves the cell
    // untouched.
    if (!cell || cell->m_nItem < 0 || cell->m_nItem >= static_cast<int>(m_arrResults.size()))
        return 0;
    ResultRow const& row = m_arrResults[static_cast<std::size_t>(cell->m_nItem)];
    if (cell->m_nSubItem == 0) {
        cell->m_strText = row.time;
    } else if (cell->m_nSubItem == 1) {
        cell->m_strText = row.description;
        // Only the description takes the row's colour. The time column keeps the default text
        // colour.
        cell->m_crText = row.colour;
    }
    return 0;
}

// The stored list through the one reader, which asks once more when the list grew between
// its size and its read; a list the library cannot give counts as none.
void CDiagnosticDlg::CountProfiles(int& total, int& diagnostic)
{
    // Zeroed first, so a list that cannot be read reports 0 profiles and 0 diagnostic-capable.
    total = diagnostic = 0;
    auto const profiles = station::core::read_stored_profiles();
    if (!profiles)
        return;
    total = static_cast<int>(profiles->size());
    for (WLANPROFILE const& p : *profiles)
        diagnostic += p.bUseDiagnostic ? 1 : 0;
}

void CDiagnosticDlg::add_verdict(COLORREF colour, bool pause)
{
    // The label follows the colour: anything neither kPass nor kFail reads "Warn". A pause waits
    // 200 between steps.
    AddResultLine(colour == kPass ? "Pass" : colour == kFail ? "Fail" : "Warn", colour);
    if (pause)
        DelayTime(200);
}

void CDiagnosticDlg::add_version_line(std::string const& file)
{
    // The version line may be empty when the file has none, yet the step is still marked Pass.
    AddResultLine(version_line(file));
    add_verdict(kPass, true);
}

void CDiagnosticDlg::OnLocalTest()
{
    // Each run starts from an empty list.
    OnClear();
    bool const newer = G_VxWlLib.VXWL_GetWinOS() >= kNewerSystems;
    AddResultLine("Utility verification...");
    add_verdict(kPass, true);
    AddResultLine("Supplicant verification...");
    add_version_line(in_system_folder(newer ? "VXIHV.dll" : "Velmar.dll"));
    if (!newer) {
        AddResultLine("Pranto verification...");
        add_version_line(in_system_folder("Pranto.dll"));
    }
    AddResultLine("Driver verification...");
    char driver[261] {};
    G_VxWlLib.VXWL_ReadDriverName(driver);
    // Terminates the buffer in case the library filled all 261 bytes.
    driver[sizeof driver - 1] = '\0';
    add_version_line(in_system_folder(driver));
    AddResultLine("WLAN Card verification...");
    bool const present = G_VxWlLib.VXWL_IsDeviceExist(&G_VxWlLib.adapter) != 0;
    AddResultLine(present ? "WLAN Card enabled." : "WLAN Card disabled.");
    add_verdict(present ? kPass : kFail, true);
    AddResultLine("Profile verification...");
    int total = 0;
    int diagnostic = 0;
    CountProfiles(total, diagnostic);
    char line[64];
    std::snprintf(line, sizeof line, "%d Profiles", total);
    AddResultLine(line);
    // Having no profiles, or no diagnostic-capable one, gives Warn rather than Fail. These two
    // verdicts skip the pause.
    add_verdict(total < 1 ? kWarn : kPass, false);
    std::snprintf(line, sizeof line, "%d Diagnostic Capable", diagnostic);
    AddResultLine(line);
    add_verdict(diagnostic < 1 ? kWarn : kPass, false);
}

void CDiagnosticDlg::OnNetworkTest()
{
    OnClear();
    AddResultLine("Start Diagnostic Gateway Ping Test...");
    // The Pranto path always ends with the finish line. On newer systems, script_ping returning
    // false ends the test without it.
    if (G_VxWlLib.VXWL_GetWinOS() < kNewerSystems)
        pranto_ping();
    else if (!script_ping())
        return;
    AddResultLine("Finish Diagnostic Gateway Ping Test...");
}

// The adapter handle is closed after each test: the library is kept, its handles are not.
void CDiagnosticDlg::pranto_ping()
{
    PrantoExports const& p = DiagnosticsLibrary();
    // The adapter name is read PRANTO_ADAPTER_NAME_OFFSET bytes into the shared adapter record.
    auto* adapter_name = reinterpret_cast<char const*>(&G_VxWlLib.adapter) + PRANTO_ADAPTER_NAME_OFFSET;
    // A missing open export counts as an invalid handle.
    int const handle = p.open ? p.open(adapter_name) : PRANTO_INVALID_HANDLE;
    if (handle == PRANTO_INVALID_HANDLE) {
        AddResultLine("Invalid adapter!");
        return;
    }
    std::uint8_t result[PRANTO_RESULT_BUFFER] {};
    std::uint32_t size = PRANTO_RESULT_BUFFER;
    // Without the action export, the answer is PRANTO_RESULT_BUFFER and the result buffer stays
    // zeroed. PrantoResultLines turns whichever answer comes into the listed lines.
    int const answer = p.action ? p.action(handle, &G_VxWlLib.adapter, PRANTO_ACTION_PING, result, &size, 0)
                                : static_cast<int>(PRANTO_RESULT_BUFFER);
    // The handle is closed right after the action, before any line is listed.
    if (p.close)
        p.close(handle);
    for (std::string const& line : PrantoResultLines(answer, std::span<std::uint8_t const>(result, sizeof result)))
        AddResultLine(line);
}

// False when the test ended without its finish line.
bool CDiagnosticDlg::script_ping()
{
    // A missing device still counts as a finished test, so the finish line follows.
    if (!G_VxWlLib.VXWL_IsDeviceExist(&G_VxWlLib.adapter)) {
        AddResultLine("Invalid adapter!");
        return true;
    }
    NET_CONFIG_RECORD config {};
    G_VxWlLib.VXWL_ReadNetConfig(&G_VxWlLib.adapter, &config);
    char command[96];
    // The gateway's four bytes form a dotted address, and the output is redirected into
    // kPingResultName for the runner to read back.
    std::snprintf(command, sizeof command, "ping %d.%d.%d.%d > %s", config.Gateway[0], config.Gateway[1],
        config.Gateway[2], config.Gateway[3], kPingResultName);
    // An empty factory gives no runner, which is reported like a failed Start.
    std::unique_ptr<PingScriptRunner> runner = m_makeRunner ? m_makeRunner() : nullptr;
    if (!runner || !runner->Start(command)) {
        AddResultLine("Error: Failed to create the command file!!!");
        return false;
    }
    AddResultLine("Please Wait...");
    std::optional<std::string> const output = runner->Finish();
    // The runner is released once its output is read, before parsing begins.
    runner.reset();
    if (!output) {
        AddResultLine("Error: Failed to open the result file!!!");
        return false;
    }
    PingFigures figures;
    // An unparsable result still counts as finished, so the finish line follows the failure line.
    if (!ParsePingResult(*output, figures)) {
        AddResultLine("Diagnostic Test Failed!!!");
        return true;
    }
    PingReport report;
    report.ip_version = 4;
    // The report carries the adapter's IPv4 address from the network configuration and the MAC
    // addresses the library reports.
    std::memcpy(report.ip, config.IpAddress, sizeof report.ip);
    G_VxWlLib.VXWL_QueryMacAddrs(report.mac);
    report.figures = figures;
    for (std::string const& line : SuccessLines(report))
        AddResultLine(line);
    return true;
}
