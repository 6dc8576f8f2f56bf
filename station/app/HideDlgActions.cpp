// CHideDlg: the connection action queue. Pages ask through ACTION_INSERT_EXEC, timers and the
// status callback's recovery through InsertAction; ActionExec hands each queued action to the
// library in order. Everything here runs on the user-interface thread.
#include "station/app/HideDlg.h"

#include "station/app/VxUI2008Dlg.h"
#include "station/app/WorkerThreads.h"
#include "station/core/AdvanceSettings.h"
#include "station/core/HideDlgIds.h"
#include "station/core/RecordDump.h"
#include "station/core/Trace.h"
#include "station/core/VxWlLib.h"
#include "station/features/PageAdvanceDlg.h"
#include "station/features/PageWPSDlg.h"
#include "station/profiles/PageProfileDlg.h"
#include "station/profiles/PeapSettingDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"

#include <cstring>

namespace {

constexpr UINT MSG_SHOW_AUTHSTATUS_TO_WINDOW = 0x415;
constexpr WPARAM AUTHSTATUS_PROGRESS = 10;
// Value types of VXWL_WriteRegValue.
constexpr VXWL_U32 REG_VALUE_STRING = 1;
constexpr VXWL_U32 REG_VALUE_DWORD = 4;

// True for every WPA or WPA2 profile, and for Open or Shared only when b8021X is set; a Shared
// profile with b8021X 0, for example, needs no prompt.
bool needs_8021x_prompt(WLANPROFILE const& p)
{
    return p.enumAuthenMode == AUTH_WPA || p.enumAuthenMode == AUTH_WPA2
        || ((p.enumAuthenMode == AUTH_OPEN || p.enumAuthenMode == AUTH_SHARED) && p.b8021X);
}

// PEAP counts only with a GTC inner tunnel, while FAST counts when either its inner or its
// provisioning tunnel is GTC; either case also needs nPasswordMode 0.
bool token_card_password(WLANPROFILE const& p)
{
    bool const peap_gtc = p.enumAuthenProtocol == EAP_PEAP && p.enumTunnel == RS_TunnelGTC;
    bool const fast_gtc = p.enumAuthenProtocol == EAP_FAST
        && (p.enumTunnel == RS_TunnelGTC || p.enumProvisioningTunnel == RS_TunnelGTC);
    return (peap_gtc || fast_gtc) && p.nPasswordMode == 0;
}

// Both arrays must have the same size N or the call does not compile; all N bytes are copied,
// including whatever follows the terminator.
template<std::size_t N>
void copy_field(char (&to)[N], char const (&from)[N])
{
    std::memcpy(to, from, N);
}

}

// [SECTION] ACTION_INSERT_EXEC

LRESULT CHideDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both messages still go on to CDialog::WindowProc afterwards, so any message map entry for
    // them runs as well.
    if (message == ACTION_INSERT_EXEC)
        OnActionInsertExec(wParam);
    else if (message == WM_POWERBROADCAST)
        OnPowerBroadcast(wParam);
    return CDialog::WindowProc(message, wParam, lParam);
}

// The type and data are read from the sending page's own members; an unknown sender returns
// without queuing anything.
void CHideDlg::OnActionInsertExec(WPARAM sender)
{
    TraceMsg(TRACE_TICK, "[Kivra] Receive ACTION_INSERT_EXEC message\n");
    // Null when the configuration window or its profile page does not exist; every use below
    // checks it.
    CPageProfileDlg* const profiles = m_pVxUI ? m_pVxUI->m_pPageProfileDlg : nullptr;
    int type = -1;
    void* data = nullptr;
    switch (int(sender)) {
    case SEND_BY_SITESURVEY_DLG: {
        TraceMsg(TRACE_TICK, "[Kivra] wParam: SEND_BY_SITESURVEY_DLG\n");
        CPageSiteSurveyDlg* const survey = m_pVxUI ? m_pVxUI->site_survey_page() : nullptr;
        // These connection flags and the empty CurProfile value are written even when the survey
        // page is gone and nothing ends up queued.
        G_bReConnect = TRUE;
        if (profiles)
            profiles->m_bActiveProfile = FALSE;
        G_VxWlLib.VXWL_WriteRegValue("CurProfile", REG_VALUE_STRING, "", 0);
        if (profiles)
            profiles->m_bConnectFromSurvey = TRUE;
        if (survey) {
            type = survey->m_nActionType;
            data = survey->m_pActionData;
        }
        break;
    }
    case SEND_BY_PROFILE_DLG:
        TraceMsg(TRACE_TICK, "[Kivra] wParam: SEND_BY_PROFILE_DLG\n");
        if (profiles) {
            type = profiles->m_nActionType;
            // The page keeps ownership of this profile; for a profile action InsertAction copies
            // it into the current profile.
            data = profiles->m_pActionProfile.get();
        }
        break;
    case SEND_BY_ADVANCE_DLG: {
        TraceMsg(TRACE_TICK, "[Kivra] wParam: SEND_BY_ADVANCE_DLG\n");
        CPageAdvanceDlg* const advance = m_pVxUI ? m_pVxUI->m_pPageAdvanceDlg : nullptr;
        if (advance) {
            type = advance->m_nActionType;
            data = advance->m_pActionData;
        }
        break;
    }
    default: return;
    }
    // A page that is gone, or a type no entry has, queues nothing.
    if (type < actionTypeBssidListScan || type > actionTypeWPSProfile || (!data && type != actionTypeBssidListScan)) {
        TraceMsg(TRACE_FAIL, "[Kivra] ACTION_INSERT_EXEC: no action to queue\n");
        return;
    }
    TraceMsg(TRACE_TICK, "[Kivra] call InsertAction()\n");
    // TRUE means run the queue now; FALSE leaves the entry queued for a later ActionExec.
    if (InsertAction(type, data))
        ActionExec();
}

// [SECTION] The queue

void CHideDlg::ZeroProfile()
{
    // Does nothing when there is no current profile.
    std::lock_guard lock(m_profileMutex);
    if (m_pProfData)
        std::memset(static_cast<void*>(m_pProfData), 0, sizeof(WLANPROFILE));
}

bool CHideDlg::CopyProfile(WLANPROFILE& out)
{
    std::lock_guard lock(m_profileMutex);
    if (!m_pProfData)
        return false;
    // The copy is taken while the lock is held, so the caller never sees a half-written profile.
    out = *m_pProfData;
    return true;
}

bool CHideDlg::UpdateProfile(std::function<void(WLANPROFILE&)> const& change)
{
    std::lock_guard lock(m_profileMutex);
    if (!m_pProfData)
        return false;
    // `change` runs with the lock held; it must not call CopyProfile or the other locking members,
    // since std::mutex is not recursive.
    change(*m_pProfData);
    return true;
}

bool CHideDlg::TakeProfileForAdvance(WLANPROFILE& out)
{
    std::lock_guard lock(m_profileMutex);
    if (!m_pProfData)
        return false;
    // Cleared before the copy, so `out` also carries bSetAdvance 0.
    m_pProfData->bSetAdvance = 0;
    out = *m_pProfData;
    return true;
}

BOOL CHideDlg::InsertAction(int type, void* data)
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CHideDlg::InsertAction\n");
    _ACTION_DATA action;
    if (type == actionTypeProfile) {
        // Reset for every profile action, even one that is then refused for lack of a current
        // profile.
        m_bRetryHoldBack = FALSE;
        // The action's copy of the profile is taken under the lock: `data` is often the current
        // profile itself, which a worker thread may be writing.
        std::lock_guard lock(m_profileMutex);
        if (!m_pProfData) {
            TraceMsg(TRACE_FAIL, "[Kivra] m_pProfData is NULL!\n");
            TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::InsertAction\n");
            return FALSE;
        }
        // When `data` already is the current profile nothing is copied; otherwise the current
        // profile is overwritten with it.
        if (data && data != m_pProfData)
            std::memcpy(m_pProfData, data, sizeof(WLANPROFILE));
        // A profile action always refers to the current profile, never to the caller's buffer.
        action = MakeAction(type, data ? m_pProfData : nullptr);
    } else {
        action = MakeAction(type, data);
    }
    MergeAction(aryActionData, std::move(action));
    // If there is no current profile, `current` stays zero-initialised.
    WLANPROFILE current {};
    CopyProfile(current);
    BOOL run = TRUE;
    // A scan at the head with more entries behind it holds the run back; for the queue [scan,
    // profile] this returns FALSE.
    if (aryActionData.size() > 1 && aryActionData[0].nType == actionTypeBssidListScan) {
        run = FALSE;
    } else if (QueueMustWait(aryActionData, current)) {
        TraceMsg(TRACE_STEP, "[Kivra] nPasswordMode is 0 and enumTunnel is RS_TunnelGTC\n");
        run = FALSE;
    } else if (m_pVxUI && m_pVxUI->m_pPeapSettingDlg && m_pVxUI->m_pPeapSettingDlg->m_hWnd
        && m_pVxUI->m_pPeapSettingDlg->IsWindowVisible()) {
        TraceMsg(TRACE_STEP, "[Kivra] Peap Setting Dialog is open!\n");
        run = FALSE;
    }
    TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::InsertAction\n");
    // Apart from the missing-profile case, the entry is queued whatever this returns.
    return run;
}

// The head is taken out before it runs: a prompt inside it runs a message loop, in which other
// producers may queue or replace entries; those stay for the rest of this run.
void CHideDlg::ActionExec()
{
    // A nested call, made from inside a prompt's message loop, returns at once; the outer loop
    // then picks up whatever was queued meanwhile.
    if (m_bInActionExec)
        return;
    m_bInActionExec = true;
    TraceMsg(TRACE_STEP, "[Kivra] --> CHideDlg::ActionExec\n");
    while (!aryActionData.empty()) {
        // Moved out and erased before it runs, so entries added during its prompts are never lost
        // or run twice.
        _ACTION_DATA action = std::move(aryActionData.front());
        aryActionData.erase(aryActionData.begin());
        bool go_on = true;
        switch (action.nType) {
        case actionTypeBssidListScan:
            TraceMsg(TRACE_STEP, "[Kivra] ACTION TYPE is actionTypeBssidListScan\n");
            // Without a site survey page the scan is dropped.
            if (m_pVxUI && m_pVxUI->site_survey_page())
                m_pVxUI->site_survey_page()->DoScan();
            break;
        case actionTypeProfile: go_on = exec_profile(action); break;
        case actionTypeSSID:
        case actionTypeBSSID: exec_ssid_or_bssid(action); break;
        case actionTypeWPSProfile:
            // With the software radio off, the WPS entry is dropped; it has already left the
            // queue.
            if (G_VxWlLib.VXWL_ReadRadioStatus()) {
                TraceMsg(TRACE_STEP, "[Kivra] ACTION TYPE is actionTypeWPSProfile and SW Radio ON\n");
                TraceMsg(TRACE_STEP, "[Kivra] call VXWL_ConnectWPSProfile()\n");
                WPS_CREDENTIAL credential {};
                // The action's bytes are copied into a local credential before being handed to the
                // library.
                std::memcpy(&credential, action.pData(), sizeof credential);
                G_VxWlLib.VXWL_ConnectWPSProfile(credential);
            }
            break;
        default: break;
        }
        // Only exec_profile can stop the run; the entries still queued wait for the next
        // ActionExec.
        if (!go_on)
            break;
    }
    TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::ActionExec\n");
    m_bInActionExec = false;
}

void CHideDlg::DrainActionQueue()
{
    // Entries are erased from the front one at a time until none remain.
    while (!aryActionData.empty())
        aryActionData.erase(aryActionData.begin());
}

// A profile action; false when a cancelled prompt ends the run.
bool CHideDlg::exec_profile(_ACTION_DATA& action)
{
    // Radio off: the profile is dropped, and true lets the run go on with the next entry.
    if (!G_VxWlLib.VXWL_ReadRadioStatus())
        return true;
    WLANPROFILE& record = *action.profile();
    TraceMsg(TRACE_STEP, "[Kivra] ACTION TYPE is actionTypeProfile and SW Radio ON\n");
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_StopAuth()\n");
    G_VxWlLib.VXWL_StopAuth();
    // Older systems are those whose GetWinOS value is below 10; the prompts, the certificate
    // paths, the MFP mapping, the CCX register write and the rescan apply only to them.
    bool const older = G_VxWlLib.VXWL_GetWinOS() < 10;
    // A cancelled or blocked prompt ends the whole run, not just this entry.
    if (older && G_VxWlLib.VXWL_IsWpaCapable() && needs_8021x_prompt(record) && !prompt_for_credentials(record))
        return false;
    WLANPROFILE current {};
    CopyProfile(current);
    // For WAPI certificate profiles, the certificate paths come from the current profile and
    // replace the record's own.
    if (older && record.enumAuthenMode == AUTH_WAPI_CERT) {
        copy_field(record.chUserCertPath, current.chUserCertPath);
        copy_field(record.chASCertPath, current.chASCertPath);
    }
    // An MFP cipher is handed to the library as its plain form, with the MFP bit carried in
    // CCX2Control instead; ENC_AES_MFP, for example, becomes ENC_AES and sets CCX2_MFP.
    bool const mfp = older && (record.enumEncryStatus == ENC_TKIP_MFP || record.enumEncryStatus == ENC_AES_MFP);
    if (mfp)
        record.enumEncryStatus = record.enumEncryStatus == ENC_TKIP_MFP ? ENC_TKIP : ENC_AES;
    TraceMsg(TRACE_STEP, "[Kivra] Before call VXWL_SetWLANProfile()...\n");
    DumpWlanProfile(&record);
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_SetWLANProfile()\n");
    G_VxWlLib.VXWL_SetWLANProfile(&record);
    // An IP renewal runs on a worker thread after every profile that is set.
    station::app::WorkerThreads::the().start(RenewIPAddrThread);
    // Any profile with b8021X exactly 1, or any WPA or WPA2 profile, shows the authentication
    // progress in the configuration window.
    bool const eap = record.b8021X == 1 || record.enumAuthenMode == AUTH_WPA || record.enumAuthenMode == AUTH_WPA2;
    if (eap && m_pVxUI && m_pVxUI->m_hWnd)
        m_pVxUI->SendMessage(MSG_SHOW_AUTHSTATUS_TO_WINDOW, AUTHSTATUS_PROGRESS, 0);
    apply_ccx_after_profile(mfp);
    G_bWepError = FALSE;
    arm_wep_error_check(record);
    if (older && m_pVxUI && m_pVxUI->m_bScanAfterAdvanceChange) {
        TraceMsg(TRACE_STEP, "[Kivra] m_bScanAfterAdvanceChange is TRUE, reset it as FALSE\n");
        m_pVxUI->m_bScanAfterAdvanceChange = FALSE;
        TraceMsg(TRACE_STEP, "[Kivra] call SetTimer(), TIMER_HIDE_DLG_RESCAN, 1sec\n");
        // The flag is cleared here, so one advanced change causes one rescan a second later.
        m_nTimerRescan = SetTimer(TIMER_HIDE_DLG_RESCAN, 1000);
    }
    // The setting is in seconds and negative values count as 0; a setting of 30 gives 30000 ms.
    // Setting the same timer id again restarts it.
    UINT const retry_ms = UINT(std::max(0, G_VxWlLib.nRetryConnectTimer)) * 1000u;
    TraceMsg(TRACE_STEP, "[Kivra] call SetTimer(), TIMER_HIDE_DLG_RETRY_CON, %dms\n", int(retry_ms));
    SetTimer(TIMER_HIDE_DLG_RETRY_CON, retry_ms);
    return true;
}

// The prompts of an older system's 802.1X profile; false when one was cancelled or was open.
bool CHideDlg::prompt_for_credentials(WLANPROFILE& record)
{
    // After a prompt, the ID and password are taken from the current profile into the record that
    // is about to be set.
    auto take_credentials = [&] {
        WLANPROFILE current {};
        CopyProfile(current);
        copy_field(record.chID, current.chID);
        copy_field(record.chPassword, current.chPassword);
    };
    if (token_card_password(record)) {
        // A result of 2 stops the run; any other result goes on with the credentials.
        if (PromptPeapCredentials() == 2) {
            TraceMsg(TRACE_STEP, "[Kivra] Peap Setting Dialog is open!\n");
            return false;
        }
        take_credentials();
    }
    // This check is separate from the one above, so a FAST profile with GTC and nPasswordMode 0
    // goes through both prompts.
    if (record.enumAuthenProtocol == EAP_LEAP || record.enumAuthenProtocol == EAP_FAST) {
        if (PromptLeapFastCredentials() == 2) {
            TraceMsg(TRACE_STEP, "[Kivra] enumAuthenProtocol is Leap or Fast, Peap Setting Dialog is open!\n");
            return false;
        }
        take_credentials();
    }
    return true;
}

void CHideDlg::apply_ccx_after_profile(bool mfp_cipher)
{
    VXWL_U32 word = 0;
    // If the register cannot be read, no CCX change is made at all.
    if (!G_VxWlLib.VXWL_ReadCCX2Cont(&word))
        return;
    TraceMsg(TRACE_STEP, "[Kivra] VXWL_ReadCCX2Cont() return TRUE\n");
    if (G_VxWlLib.VXWL_GetWinOS() < 10) {
        // On older systems the MFP bit follows the cipher and is stored; on newer ones the word
        // read is passed on unchanged.
        word = mfp_cipher ? word | CCX2_MFP : word & ~CCX2_MFP;
        TraceMsg(TRACE_STEP, "[Kivra] call VXWL_WriteRegValue(), write \"CCX2Control\"\n");
        G_VxWlLib.VXWL_WriteRegValue("CCX2Control", REG_VALUE_DWORD, &word, sizeof word);
    }
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_SetCCXInfo(), bEnableFastRoaming = TRUE\n");
    G_VxWlLib.VXWL_SetCCXInfo(1, word);
}

void CHideDlg::arm_wep_error_check(WLANPROFILE const& record)
{
    bool const open_or_shared = record.enumAuthenMode == AUTH_OPEN || record.enumAuthenMode == AUTH_SHARED;
    // The check runs only for Open or Shared with WEP and enumNetworkType 1; every other profile
    // switches it off.
    if (!(open_or_shared && record.enumEncryStatus == ENC_WEP && record.enumNetworkType == 1)) {
        m_bWepErrorDetect = FALSE;
        return;
    }
    TraceMsg(TRACE_STEP, "[Kivra] Open or WEP and Infrastructure, set m_bWepErrorDetect as TRUE\n");
    m_bWepErrorDetect = TRUE;
    // Counts are captured first so that the check ten seconds later compares with the traffic
    // since this connection.
    CaptureFrameBaseline();
    TraceMsg(TRACE_STEP, "[Kivra] call SetTimer(), TIMER_HIDE_DLG_WEP_ERROR, 10sec\n");
    SetTimer(TIMER_HIDE_DLG_WEP_ERROR, 10000);
}

void CHideDlg::exec_ssid_or_bssid(_ACTION_DATA& action)
{
    bool const ssid = action.nType == actionTypeSSID;
    TraceMsg(TRACE_STEP, ssid ? "[Kivra] ACTION TYPE is actionTypeSSID\n" : "[Kivra] ACTION TYPE is actionTypeBSSID\n");
    G_bWepError = FALSE;
    if (ssid) {
        NDIS_802_11_SSID record {};
        // The action's bytes are copied into a local SSID record before the call.
        std::memcpy(&record, action.pData(), sizeof record);
        G_VxWlLib.VXWL_SetSSID(record);
    } else {
        G_VxWlLib.VXWL_SetBSSID(static_cast<std::uint8_t const*>(action.pData()));
    }
    VXWL_U32 word = 0;
    int const read = G_VxWlLib.VXWL_ReadCCX2Cont(&word);
    // For an SSID any nonzero read result applies CCX, for a BSSID only a result of exactly 1; a
    // result of 2, for example, applies it only for an SSID.
    if (ssid ? read != 0 : read == 1)
        G_VxWlLib.VXWL_SetCCXInfo(1, word);
    // Reconnecting under an armed WEP check starts the comparison again from the counts of now.
    if (m_bWepErrorDetect)
        CaptureFrameBaseline();
}

void CHideDlg::CaptureFrameBaseline()
{
    WLAN_STATUS status {};
    WLAN_STATUS_REQUEST request {};
    request.Switch[4] = 1;
    G_VxWlLib.VXWL_QueryWLANStatus(&status, request);
    // The 64-bit TX count is split into two words; 0x100000005 gives 5 for the low word and 1 for
    // the high word.
    std::uint64_t const tx = status.Counters[COUNTER_TX_OK / 8];
    m_dwPrevTxLow = DWORD(tx & 0xFFFFFFFFu);
    m_dwPrevTxHigh = DWORD(tx >> 32);
    m_dwPrevRx = status.RxOkLegacy;
    TraceMsg(TRACE_STEP, "[Kivra] WepError Check: OID_GEN_RCV_OK Oid = %08x\n", static_cast<unsigned>(OID_GEN_RCV_OK));
    TraceMsg(TRACE_STEP, "[Kivra] WepError Check: m_lRcvOk=%d\n", int(m_dwPrevRx));
}

// [SECTION] Producers of the hidden dialog

void CHideDlg::ConnectWpsProfile()
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CHideDlg::ConnectWpsProfile\n");
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_ReadWPSProfile()\n");
    WPS_MODE mode {};
    WPS_PROFILE list {};
    G_VxWlLib.VXWL_ReadWPSProfile(&mode, &list);
    // Without credentials nothing is done, not even StopAuth.
    if (list.ProfileCnt == 0) {
        TraceMsg(TRACE_STEP, "[Kivra] Profile count is 0\n");
    } else {
        TraceMsg(TRACE_STEP, "[Kivra] call VXWL_StopAuth()\n");
        G_VxWlLib.VXWL_StopAuth();
        connect_wps_entry(list);
    }
    TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::ConnectWpsProfile\n");
}

void CHideDlg::connect_wps_entry(WPS_PROFILE const& list)
{
    // The count is clamped to the array's capacity; the chosen entry is copied into G_pWpsEntry,
    // which the queued action then points at.
    int const count = int(std::min(list.ProfileCnt, WPS_MAX_CREDENTIALS));
    *G_pWpsEntry = list.Profile[PickWpsProfile(count)];
    TraceMsg(TRACE_STEP, "[Kivra] Insert WPS profile type action!\n");
    if (InsertAction(actionTypeWPSProfile, G_pWpsEntry))
        ActionExec();
    // The rotation advances after the entry was queued, and the WPS page mirrors the new index.
    AdvanceWpsRotation(count);
    if (m_pVxUI && m_pVxUI->m_pPageWPSDlg)
        m_pVxUI->m_pPageWPSDlg->m_nCurProfile = G_nCurWpsProfile;
}

void CHideDlg::ConnectPreviousProfileSetting()
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CHideDlg::ConnectPreviousProfileSetting\n");
    VXWL_U32 wps = 0;
    G_VxWlLib.VXWL_ReadWPSFlag(&wps);
    // Only when the WPS flag is 0 and a current profile exists; bSetAdvance is cleared under the
    // lock before the profile is queued.
    if (wps == 0 && m_pProfData) {
        {
            std::lock_guard lock(m_profileMutex);
            m_pProfData->bSetAdvance = 0;
        }
        TraceMsg(TRACE_STEP, "[Kivra] Insert profile type action!\n");
        // The current profile itself is passed, so InsertAction copies nothing.
        if (InsertAction(actionTypeProfile, m_pProfData))
            ActionExec();
    }
    TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::ConnectPreviousProfileSetting\n");
}

void CHideDlg::InitCard_SetOidFromReg(BOOL bSetAdvance, BOOL bConnect)
{
    TraceMsg(TRACE_STEP, "[Kivra] --> CHideDlg::InitCard_SetOidFromReg\n");
    // Nothing is reapplied unless a reconnection was asked for.
    if (!G_bReConnect) {
        TraceMsg(TRACE_STEP, "[Kivra] G_bReConnect is FALSE!\n");
        TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::InitCard_SetOidFromReg\n");
        return;
    }
    // Zeroed first, so fields the reads below do not fill stay 0.
    std::memset(G_pProfileBuffer, 0, sizeof(WLANPROFILE));
    VXWL_U32 wps = 0;
    G_VxWlLib.VXWL_ReadWPSFlag(&wps);
    WPS_MODE mode {};
    WPS_PROFILE list {};
    G_VxWlLib.VXWL_ReadWPSProfile(&mode, &list);
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_ReadCCX2Cont()\n");
    G_VxWlLib.VXWL_ReadCCX2Cont(&G_pProfileBuffer->CCX2Control);
    TraceMsg(TRACE_STEP, "[Kivra] VXWL_ReadCCX2Cont() return...\n");
    DumpCCX2Ctrl(&G_pProfileBuffer->CCX2Control);
    if (bSetAdvance)
        apply_advance_settings();
    CPageProfileDlg* const profiles = m_pVxUI ? m_pVxUI->m_pPageProfileDlg : nullptr;
    if (profiles)
        profiles->m_bActiveProfile = FALSE;
    // Connecting by WPS needs the flag, at least one credential, and zero configuration that is
    // not the system's.
    bool const wps_connect = wps && list.ProfileCnt > 0 && G_VxWlLib.VXWL_IsZeroConfig() != VXWL_ZERO_CONFIG_SYSTEM;
    if (wps) {
        TraceMsg(TRACE_STEP, "[Kivra] WPS flag is TRUE\n");
    } else {
        TraceMsg(TRACE_STEP, "[Kivra] WPS flag is FALSE\n");
        read_active_profile();
    }
    if (wps_connect) {
        TraceMsg(TRACE_STEP, "[Kivra] call VXWL_StopAuth()\n");
        G_VxWlLib.VXWL_StopAuth();
        connect_wps_entry(list);
        // Period in seconds turned into milliseconds, with negative values counted as 0.
        UINT const rotate_ms = UINT(std::max(0, G_VxWlLib.nWPSRotatePeriod)) * 1000u;
        TraceMsg(TRACE_STEP, "[Kivra] call SetTimer(), TIMER_HIDE_DLG_WPS_ROTATE, %dms\n", int(rotate_ms));
        SetTimer(TIMER_HIDE_DLG_WPS_ROTATE, rotate_ms);
    } else if (bConnect == 1) {
        TraceMsg(TRACE_STEP, "[Kivra] bConnect is TRUE\n");
        TraceMsg(TRACE_STEP, "[Kivra] Insert profile type action!\n");
        // InsertAction copies this buffer into the current profile before queuing it.
        if (InsertAction(actionTypeProfile, G_pProfileBuffer))
            ActionExec();
    }
    TraceMsg(TRACE_STEP, "[Kivra] <-- CHideDlg::InitCard_SetOidFromReg\n");
}

void CHideDlg::apply_advance_settings()
{
    TraceMsg(TRACE_STEP, "[Kivra] bSetAdvance is TRUE\n");
    ADVANCE_CONFIG_DATA config {};
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_ReadAdvanceCfgData()\n");
    G_VxWlLib.VXWL_ReadAdvanceCfgData(&config);
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_ReadAdvanceCfgData() return...\n");
    DumpAdvanceCfg(&config);
    ADVANCE_OID const oid = BuildAdvanceOid(config);
    TraceMsg(TRACE_STEP, "[Kivra] Before call VXWL_SetAdvanceSetting()...\n");
    DumpAdvanceOID(&oid);
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_SetAdvanceSetting()\n");
    G_VxWlLib.VXWL_SetAdvanceSetting(oid);
    G_VxWlLib.VXWL_QuerySTAConfig(&G_pProfileBuffer->configSta);
    // The A-band region goes into the high byte; CountryRegionABand 7 and CountryRegion 1 give
    // 7*256+1 = 1793.
    G_pProfileBuffer->nCountryRegion = config.CountryRegionABand * 256 + config.CountryRegion;
}

void CHideDlg::read_active_profile()
{
    // One extra byte keeps the name terminated; an empty name marks the page as having no active
    // profile.
    char name[PROFILE_NAME_SIZE + 1] {};
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_ReadActiveProfileName()\n");
    G_VxWlLib.VXWL_ReadActiveProfileName(name);
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_ReadProfileData()\n");
    G_VxWlLib.VXWL_ReadProfileData(G_pProfileBuffer, name);
    CPageProfileDlg* const profiles = m_pVxUI ? m_pVxUI->m_pPageProfileDlg : nullptr;
    if (!profiles)
        return;
    profiles->m_bActiveProfile = name[0] != '\0';
    profiles->m_strProfile = name;
    TraceMsg(TRACE_STEP, "[Kivra] m_pPageProfileDlg->m_bActiveProfile = %d, m_pPageProfileDlg->m_strProfile = %s\n",
        int(profiles->m_bActiveProfile), name);
}

void CHideDlg::ProcReConnect()
{
    // Killed first, so the reconnection runs once, without the advanced settings.
    KillTimer(TIMER_HIDE_DLG_RECONNECT);
    InitCard_SetOidFromReg(FALSE, TRUE);
}
