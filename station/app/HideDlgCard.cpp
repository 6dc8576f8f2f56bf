// CHideDlg: choosing the adapter and bringing the card into the state the program expects.
#include "station/app/HideDlg.h"

#include "station/controls/SelCardDlg.h"
#include "station/app/StatusCallback.h"
#include "station/app/VxUI2008Dlg.h"
#include "station/core/HideDlgIds.h"
#include "station/core/Trace.h"
#include "station/core/VxWlLib.h"
#include "station/survey/PageSiteSurveyDlg.h"

#include <cstring>
#include <vector>

namespace {

// The library's adapter list, read with a second call when the first buffer was too small.
// The count is believed only as far as the entries the library was given room for: a second
// "too small", a failure or a negative count all read as no adapter.
std::vector<AdapterEntry> read_adapters()
{
    // The first call gives the library room for one entry only: a single adapter fits at once, and
    // a larger list is expected to come back as "too small" with the full count in the header.
    std::vector<BYTE> buffer(ADAPTER_LIST_HEADER_SIZE + sizeof(AdapterEntry));
    int answer = G_VxWlLib.VXWL_GetAvailableAdapters(buffer.data(), 1);
    std::int32_t count = 0;
    // The count is read from the header whatever the call answered; the memcpy reads the 32-bit
    // count without depending on the buffer's alignment.
    std::memcpy(&count, buffer.data(), sizeof count);
    // Only a "too small" answer that reports more than one adapter is asked again. For a count of
    // 3, the buffer becomes the header plus three entries, zeroed, and the library is told it has
    // room for 3.
    if (answer == VXWL_ERROR_BUFFER_TOO_SMALL && count > 1) {
        buffer.assign(ADAPTER_LIST_HEADER_SIZE + std::size_t(count) * sizeof(AdapterEntry), 0);
        answer = G_VxWlLib.VXWL_GetAvailableAdapters(buffer.data(), count);
    }
    // Any answer but success, including a second "too small", gives an empty list.
    if (answer != VXWL_ERROR_SUCCESS)
        return {};
    std::int32_t reported = 0;
    std::memcpy(&reported, buffer.data(), sizeof reported);
    // The room comes from the buffer actually passed. If the first call succeeded but its header
    // claimed 3, room is 1, so only one entry is copied.
    std::size_t const room = (buffer.size() - ADAPTER_LIST_HEADER_SIZE) / sizeof(AdapterEntry);
    // A zero or negative reported count gives no entries; otherwise the smaller of the count and
    // the room is used.
    std::size_t const usable = reported <= 0 ? 0 : std::min<std::size_t>(std::size_t(reported), room);
    std::vector<AdapterEntry> adapters(usable);
    if (usable)
        std::memcpy(adapters.data(), buffer.data() + ADAPTER_LIST_HEADER_SIZE, usable * sizeof(AdapterEntry));
    return adapters;
}

// With the friendly name emptied, the next detection that finds a single adapter takes it without
// asking, because an empty name counts as remembered.
void clear_adapter_texts()
{
    AdapterEntry& adapter = G_VxWlLib.adapter;
    adapter.FriendlyName[0] = '\0';
    adapter.DeviceDescription[0] = '\0';
    adapter.ServiceName[0] = '\0';
    adapter.DeviceName[0] = '\0';
}

// Compares at most 64 bytes, so names that fill the whole array without a terminator still compare
// correctly.
bool same_name(char const (&a)[64], char const (&b)[64])
{
    return std::strncmp(a, b, sizeof a) == 0;
}

}

// Returns the number of adapters found and makes the library's adapter the chosen one. It returns
// 0 when there is none or when the selection fails.
int CHideDlg::DetectAdapter()
{
    std::vector<AdapterEntry> adapters = read_adapters();
    int const count = int(adapters.size());
    TraceMsg(TRACE_STEP, "[Kivra] Adapter count = %d\n", count);
    if (count <= 0) {
        clear_adapter_texts();
        return count;
    }
    // A stored adapter counts as remembered when there is none, or when its friendly name equals
    // the first entry's.
    bool const remembered = G_VxWlLib.adapter.FriendlyName[0] == '\0'
        || same_name(G_VxWlLib.adapter.FriendlyName, adapters[0].FriendlyName);
    // Only one adapter that matches the remembered one skips the dialog. Two adapters, or one with
    // another name, always show the selection dialog.
    if (count == 1 && remembered) {
        G_VxWlLib.adapter = adapters[0];
    } else {
        CSelCardDlg dialog(this);
        dialog.SetAdapterList(adapters.data(), count);
        // m_bDialogRunning stays TRUE for the whole modal loop.
        m_bDialogRunning = TRUE;
        dialog.DoModal();
        m_bDialogRunning = FALSE;
        G_VxWlLib.adapter = adapters[std::size_t(dialog.chosen_index())];
    }
    // Selecting the adapter registers rsCallBackFunc and this window with the library, so status
    // events start arriving from here on.
    if (G_VxWlLib.VXWL_AdapterSelect(&G_VxWlLib.adapter, station::core::rsCallBackFunc, m_hWnd) != VXWL_ERROR_SUCCESS) {
        TraceMsg(TRACE_FAIL, "[Kivra] VXWL_AdapterSelect() return NOT VXWL_ERROR_SUCCESS!\n");
        // A failed selection reports 0, the same as finding no adapter, although the library's
        // adapter has already been overwritten.
        return 0;
    }
    return count;
}

void CHideDlg::InitCard(BOOL bShowUI)
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CHideDlg::InitCard\n");
    CheckConfigToolForXP();
    int const win_os = G_VxWlLib.VXWL_GetWinOS();
    // Before system 10, with the system's own zero configuration in charge and a WPA-capable
    // library, the library is released before anything else is set up.
    if (win_os < 10 && G_VxWlLib.VXWL_IsZeroConfig() == VXWL_ZERO_CONFIG_SYSTEM && G_VxWlLib.VXWL_IsWpaCapable())
        G_VxWlLib.VXWL_Release();
    G_VxWlLib.VXWL_RunOnceInitConfigTxBurst();
    init_card_op_mode(win_os);
    // The mode step may already have called OnTrayExit and run the mode switcher; in that case the
    // rest of the setup is skipped.
    if (m_bEnding) {
        TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::InitCard (handed to the mode switcher)\n");
        return;
    }
    m_bDialogRunning = TRUE;
    G_VxWlLib.VXWL_VerifyCountryRegion();
    m_bDialogRunning = FALSE;
    // The stored radio status is read and written back, so the card matches what was last saved.
    G_VxWlLib.VXWL_SetAndWriteRadioState(G_VxWlLib.VXWL_ReadRadioStatus());
    if (bShowUI)
        ShowConfigUI();
    init_card_connection();
    // Starts the once-a-second timer for the hardware WPS push button.
    SetTimer(TIMER_HIDE_DLG_WPS_HW_PBC, 1000);
    TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::InitCard\n");
}

// A driver in another mode than the program expects is handed to the mode switcher, and the
// program ends.
void CHideDlg::init_card_op_mode(int win_os)
{
    // Before system 12, only station mode is accepted. Any other mode leads to an exit and the
    // mode switcher, whether or not writing the mode worked.
    if (win_os < 12) {
        if (G_VxWlLib.VXWL_QueryOPMode() != VXWL_OPMODE_STATION) {
            if (!G_VxWlLib.VXWL_SetAndWriteOPMode(VXWL_OPMODE_STATION))
                TraceMsg(TRACE_FAIL, "[Kivra] VXWL_SetAndWriteOPMode() return FALSE\n");
            OnTrayExit();
            RunVxSwap(0);
        }
        return;
    }
    // From system 12 on, the driver's mode wins, and the stored mode is rewritten to match it when
    // they differ.
    int const stored = G_VxWlLib.VXWL_ReadOpMode();
    int const driver = G_VxWlLib.VXWL_QueryOPMode();
    if (stored != driver)
        G_VxWlLib.VXWL_SetAndWriteOPMode(driver);
    if (driver == VXWL_OPMODE_STATION) {
        m_bHideAPButton = TRUE;
        // The driver has moved from an access point mode back to station: the hosted network is
        // stopped, and only an administrator goes on to exit and run the mode switcher.
        if (stored == VXWL_OPMODE_AP || stored == VXWL_OPMODE_AP_CLIENT) {
            G_VxWlLib.VXWL_HostedNetworkStopUsing();
            if (G_VxWlLib.VXWL_DetectUserAdmin()) {
                OnTrayExit();
                RunVxSwap(0);
            }
        }
    } else if (driver == VXWL_OPMODE_AP || driver == VXWL_OPMODE_AP_CLIENT) {
        // In the two access point modes the AP button is shown; any other driver mode leaves the
        // flag unchanged.
        m_bHideAPButton = FALSE;
    }
}

// Applies the stored settings when the adapter is not connected yet and arms the first
// reconnection and scan.
void CHideDlg::init_card_connection()
{
    // Both values start at 1, so if the query leaves them unwritten, the radio counts as on.
    VXWL_U32 hardware = 1, software = 1;
    G_VxWlLib.VXWL_QueryHWAndSWRadioState(&hardware, &software);
    bool const radio_on = hardware != 0 && software != 0;
    // With the system's zero configuration in charge, no settings are applied and no reconnect or
    // rescan timer is armed.
    if (G_VxWlLib.VXWL_IsZeroConfig() == VXWL_ZERO_CONFIG_SYSTEM)
        return;
    if (radio_on && config_window_alive() && m_pVxUI->site_survey_page())
        m_pVxUI->site_survey_page()->ForceUpdateBssidList();
    WLAN_STATUS status {};
    G_VxWlLib.VXWL_QueryWLANStatus(&status, WLAN_STATUS_REQUEST {});
    bool const connected = status.Status == VxStatus_Connected;
    // The stored settings are applied when the adapter is not connected, or whenever the library
    // reports being WPA-capable.
    if (!connected || G_VxWlLib.VXWL_IsWpaCapable() == 1) {
        // From system 10 on, the second argument is FALSE and a 4 s reconnection timer follows;
        // older systems pass TRUE and arm no timer.
        if (G_VxWlLib.VXWL_GetWinOS() >= 10) {
            InitCard_SetOidFromReg(TRUE, FALSE);
            m_nTimerReconnect = SetTimer(TIMER_HIDE_DLG_RECONNECT, 4000);
        } else {
            InitCard_SetOidFromReg(TRUE, TRUE);
        }
    }
    if (radio_on) {
        ADVANCE_CONFIG_DATA config {};
        G_VxWlLib.VXWL_ReadAdvanceCfgData(&config);
        // The rescan period depends on the wireless mode in the advanced configuration.
        m_nTimerRescan = SetTimer(TIMER_HIDE_DLG_RESCAN, UINT(SetTimerForScanByChnList(int(config.WirelessMode))));
    }
}
