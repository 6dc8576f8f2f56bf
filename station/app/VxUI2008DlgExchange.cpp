// CVxUI2008Dlg: the routes between pages (DLG_MSG_EXCHANGE, CHANGE_DLG_PAGE), the connection
// requests passed on to the hidden dialog (ACTION_INSERT_EXEC), and the WPS profile import.
#include "station/app/VxUI2008Dlg.h"

#include "station/app/HideDlg.h"
#include "station/app/WpsImport.h"
#include "station/controls/CTabDialog.h"
#include "station/core/ConfigWindowMessages.h"
#include "station/core/Helpers.h"
#include "station/core/Trace.h"
#include "station/core/VxWlLib.h"
#include "station/features/PageAdvanceDlg.h"
#include "station/profiles/PageProfileDlg.h"
#include "station/profiles/PageAuthEncryDlg.h"
#include "station/profiles/PageSystemConfigDlg.h"
#include "station/profiles/ProfileEditorDlg.h"
#include "station/survey/LinkStatusDlg.h"
#include "station/survey/PageSiteSurveyDlg.h"

#include <algorithm>
#include <memory>

namespace {

constexpr char const* kPageNames[] = { "PAGE_ADVANCE_DLG", "PAGE_WMM_DLG", "PAGE_STATISTICS_DLG", "PAGE_CCXCFG_DLG",
    "PAGE_WPS_DLG", "PAGE_SSO_DLG", "PAGE_LINK_STATUS" };
// The trace names for on_dlg_msg_exchange, indexed directly by wParam. Their order must follow the
// values of the PAGE_*_DLG constants, and a wParam at or past the array's size is dropped before
// any trace or handling.
constexpr int kZeroConfigOwnsAdapter = 2;

// Callers test the result and skip the SendMessage or PostMessage when no hidden dialog exists
// yet.
HWND hide_dialog_window()
{
    return g_pHideDlg ? g_pHideDlg->m_hWnd : nullptr;
}

// Tolerates a null pointer from GetDlgItem or kind_button and a control whose window is not
// created. BM_CLICK is sent, so the button's handler has run when this returns.
void click(CWnd* button)
{
    if (button && button->m_hWnd)
        button->SendMessage(BM_CLICK);
}

// A count of zero gives true. Used to refuse a BSSID of all zero bytes as a target.
bool all_zero(std::uint8_t const* bytes, std::size_t count)
{
    return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

}

// The hidden dialog queues and runs the action before this returns.
void CVxUI2008Dlg::on_action_insert_exec(WPARAM wParam, LPARAM lParam)
{
    TraceMsg(TRACE_TICK, "[Kivra] Receive ACTION_INSERT_EXEC message\n");
    // wParam and lParam go on unchanged; nothing happens when there is no hidden dialog.
    if (HWND const hide = hide_dialog_window())
        ::SendMessage(hide, ACTION_INSERT_EXEC, wParam, lParam);
}

// [SECTION] CHANGE_DLG_PAGE

void CVxUI2008Dlg::on_change_dlg_page(WPARAM wParam)
{
    TraceMsg(TRACE_STEP, "[Kivra] Receive CHANGE_DLG_PAGE message\n");
    if (wParam == PAGE_PROFILE) {
        TraceMsg(TRACE_STEP, "[Kivra] wParam: PAGE_PROFILE\n");
        // May be null: both the scrolling loop and click then do nothing.
        CShadeButtonST* const profile = kind_button(BTN_PROFILE);
        // A profile button outside the sequence never moves: one scroll per button is enough
        // to bring any registered one into view.
        std::size_t const bound = all_registered().size();
        // The bound is the number of registered buttons, so with 5 registered at most 5 OnLeft
        // calls run even if m_nOrder never reaches 1.
        for (std::size_t i = 0; profile && profile->m_nOrder < 1 && i < bound; ++i)
            OnLeft();
        // The click hides and shows the profile page again, and hiding it handed the focus
        // inside it to the page host: the focus goes back where it was if it still can.
        HWND const focus = ::GetFocus();
        click(profile);
        if (m_pPageProfileDlg)
            m_pPageProfileDlg->RefreshProfileList();
        // Restored only if the old focus still exists, lies inside this dialog and can take input.
        // Otherwise it stays where the click and refresh put it.
        if (focus && focus != ::GetFocus() && ::IsWindow(focus) && ::IsChild(m_hWnd, focus) && ::IsWindowVisible(focus)
            && ::IsWindowEnabled(focus))
            ::SetFocus(focus);
    } else if (wParam == PAGE_ADVANCE) {
        TraceMsg(TRACE_STEP, "[Kivra] wParam: PAGE_ADVANCE\n");
        click(kind_button(BTN_ADVANCE));
    }
}

// [SECTION] DLG_MSG_EXCHANGE

void CVxUI2008Dlg::on_dlg_msg_exchange(WPARAM wParam, LPARAM lParam)
{
    TraceMsg(TRACE_STEP, "[Kivra] Receive DLG_MSG_EXCHANGE message\n");
    // wParam is unsigned, so a negative value sent as WPARAM is also caught here.
    if (wParam >= std::size(kPageNames))
        return;
    TraceMsg(TRACE_STEP, "[Kivra] wParam: %s\n", kPageNames[wParam]);
    switch (int(wParam)) {
    case PAGE_ADVANCE_DLG:
        // lParam 0 asks for a rescan, which needs the survey page's window because GetDlgItem
        // works on it.
        if (lParam == 0 && m_pPageSiteSurveyDlg && m_pPageSiteSurveyDlg->m_hWnd)
            click(m_pPageSiteSurveyDlg->GetDlgItem(CPageSiteSurveyDlg::IDC_RESCAN));
        else if (lParam == ON_APPLY_NOW_XP)
            on_apply_now_xp();
        return;
    case PAGE_WMM_DLG:
        if (m_pPageSiteSurveyDlg)
            m_pPageSiteSurveyDlg->StartConnectStatusTimer();
        return;
    case PAGE_STATISTICS_DLG:
        if (m_pLinkStatusDlg) {
            m_pLinkStatusDlg->m_lTxCount = 0;
            m_pLinkStatusDlg->m_lRxCount = 0;
        }
        return;
    case PAGE_CCXCFG_DLG:
    // The two pages share one handler; only the trace text differs.
    case PAGE_SSO_DLG: return on_set_oid_from_reg(lParam, "[Kivra] call CPageProfileDlg::SetOidFromReg()\n");
    case PAGE_WPS_DLG: return on_wps_exchange(lParam);
    case PAGE_LINK_STATUS:
        if (lParam == ON_DBM_CHECK) {
            TraceMsg(TRACE_STEP, "[Kivra] lParam: ON_DBM_CHECK\n");
            if (m_pLinkStatusDlg && m_pPageSiteSurveyDlg)
                m_pLinkStatusDlg->m_bShowDbm = m_pPageSiteSurveyDlg->m_bShowDbm;
        }
        return;
    default: return;
    }
}

void CVxUI2008Dlg::on_set_oid_from_reg(LPARAM lParam, char const* call_trace)
{
    if (lParam != SET_OID_FROM_REG)
        return;
    TraceMsg(TRACE_STEP, "[Kivra] lParam: SET_OID_FROM_REG\n");
    TraceMsg(TRACE_STEP, call_trace);
    if (m_pPageProfileDlg)
        m_pPageProfileDlg->SetOidFromReg(FALSE);
}

void CVxUI2008Dlg::on_wps_exchange(LPARAM lParam)
{
    // Tested before the nonzero case below, since SET_OID_FROM_REG is itself nonzero and would
    // otherwise start an import.
    if (lParam == SET_OID_FROM_REG)
        return on_set_oid_from_reg(lParam, "[Kivra] call CPageProfileDlg::SetOidFromReg(FALSE)\n");
    // Every other nonzero lParam imports the WPS credentials; its value is only traced.
    if (lParam != 0) {
        TraceMsg(TRACE_STEP, "[Kivra] lParam: %d\n", int(lParam));
        TraceMsg(TRACE_STEP, "[Kivra] call WPS_ImportProfile()\n");
        return WPS_ImportProfile();
    }
    TraceMsg(TRACE_STEP, "[Kivra] lParam: 0\n");
    // When VXWL_GetWinOS reports below 10 and the zero-config state matches, a zero lParam does
    // nothing.
    if (G_VxWlLib.VXWL_GetWinOS() < 10 && G_VxWlLib.VXWL_IsZeroConfig() == kZeroConfigOwnsAdapter)
        return;
    VXWL_U32 flag = 0;
    G_VxWlLib.VXWL_ReadWPSFlag(&flag);
    // Only a flag of exactly 1 connects. The read's result is not checked, so if it leaves the
    // flag untouched the flag stays 0 and nothing connects.
    if (flag != 1 || !g_pHideDlg)
        return;
    TraceMsg(TRACE_STEP, "[Kivra] WPS flag is TRUE, call CHideDlg::ConnectWpsProfile()\n");
    g_pHideDlg->ConnectWpsProfile();
}

// [SECTION] The advanced page's Apply on older systems

void CVxUI2008Dlg::on_apply_now_xp()
{
    TraceMsg(TRACE_STEP, "[Kivra] lParam: ON_APPLY_NOW_XP\n");
    // The current profile is worked on as a copy: worker threads write it under its lock.
    WLANPROFILE profile {};
    // A failed copy or a missing hidden dialog means no reconnection, though the ad hoc mode below
    // is still refreshed.
    bool const current = g_pHideDlg && g_pHideDlg->CopyProfile(profile);
    if (m_pPageAdvanceDlg && m_pPageAdvanceDlg->m_bSwitched == 1 && current) {
        reconnect_after_apply(profile);
        // Only the profile-driven path clears the copy's bSetAdvance. A copy holding 1 comes back
        // 0 there, and the shared profile is then cleared under its lock. The zero-config path
        // leaves the flag as it was.
        if (profile.bSetAdvance == 0)
            g_pHideDlg->UpdateProfile([](WLANPROFILE& p) { p.bSetAdvance = 0; });
    }
    KT_802_11_STA_CONFIG config {};
    // Runs whatever happened above; the config is zeroed first and the query's result is not
    // checked.
    G_VxWlLib.VXWL_QuerySTAConfig(&config);
    if (m_pProfileEditorDlg && m_pProfileEditorDlg->m_pPageSystemConfigDlg)
        m_pProfileEditorDlg->m_pPageSystemConfigDlg->m_nAdhocMode = int(config.AdhocMode);
}

// The wireless mode, a country region or the bandwidth changed: the link is dropped and made
// again with the current profile, by name or address when the system's service runs the adapter.
void CVxUI2008Dlg::reconnect_after_apply(WLANPROFILE& profile)
{
    // The caller has already checked m_pPageAdvanceDlg for null.
    CPageAdvanceDlg& advance = *m_pPageAdvanceDlg;
    TraceMsg(TRACE_STEP, "[Kivra] call VXWL_Disassociate()\n");
    G_VxWlLib.VXWL_Disassociate();
    TraceMsg(TRACE_STEP, "[Kivra] call DelayTime(100)\n");
    DelayTime(100);
    // The ordering depends on the path. Here the action is sent and consumed before returning. The
    // other path posts it, or leaves it pending behind a rescan.
    if (G_VxWlLib.VXWL_IsZeroConfig() == kZeroConfigOwnsAdapter) {
        // The pending action's data lives in the page's own record, not in the caller's copy.
        advance.m_ProfData = profile;
        // SSID wins when the BSSID flag is off and a name exists. BSSID wins when the flag is on
        // and the address is not all zero. Otherwise no target is set.
        if (profile.bBssid == 0 && profile.SSID.SsidLength != 0) {
            advance.m_nActionType = actionTypeSSID;
            advance.m_pActionData = &advance.m_ProfData.SSID;
        } else if (profile.bBssid != 0 && !all_zero(profile.BSSID, sizeof profile.BSSID)) {
            advance.m_nActionType = actionTypeBSSID;
            advance.m_pActionData = advance.m_ProfData.BSSID;
        } else {
            // With no target, an SSID of full length with all bytes zero is set. The CCX info is
            // written only if its word was read.
            NDIS_802_11_SSID none {};
            none.SsidLength = NDIS_SSID_MAX;
            G_VxWlLib.VXWL_SetSSID(none);
            VXWL_U32 word = 0;
            if (G_VxWlLib.VXWL_ReadCCX2Cont(&word))
                G_VxWlLib.VXWL_SetCCXInfo(1, word);
            return;
        }
        if (HWND const hide = hide_dialog_window())
            ::SendMessage(hide, ACTION_INSERT_EXEC, SEND_BY_ADVANCE_DLG, 0);
        return;
    }
    advance.m_nActionType = actionTypeProfile;
    // The record is copied before bSetAdvance is cleared, so it keeps the profile's original flag
    // while the caller's copy gets 0.
    advance.m_ProfData = profile;
    advance.m_pActionData = &advance.m_ProfData;
    profile.bSetAdvance = 0;
    // No BSSID: posting lets the hidden dialog run the action after this handler returns.
    if (profile.bBssid == 0) {
        if (HWND const hide = hide_dialog_window())
            ::PostMessage(hide, ACTION_INSERT_EXEC, SEND_BY_ADVANCE_DLG, 0);
        return;
    }
    TraceMsg(TRACE_STEP, "[Kivra] Switch country region, do scan before connect BSSID!\n");
    // A BSSID target is not sent here. The action stays pending in the page's record and a rescan
    // is clicked.
    m_bScanAfterAdvanceChange = TRUE;
    if (m_pPageSiteSurveyDlg && m_pPageSiteSurveyDlg->m_hWnd)
        click(m_pPageSiteSurveyDlg->GetDlgItem(CPageSiteSurveyDlg::IDC_RESCAN));
}

// [SECTION] WPS profile import

void CVxUI2008Dlg::WPS_ImportProfile()
{
    WPS_MODE mode {};
    // Held by unique_ptr, so the record is freed on every return, including the early one inside
    // the loop.
    auto record = std::make_unique<WPS_PROFILE>();
    G_VxWlLib.VXWL_ReadWPSProfile(&mode, record.get());
    // A ProfileCnt above WPS_MAX_CREDENTIALS imports only that many, so Profile is never indexed
    // past its end.
    std::uint32_t const count = std::min<std::uint32_t>(record->ProfileCnt, WPS_MAX_CREDENTIALS);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!m_pProfileEditorDlg || !m_pProfileEditorDlg->m_pPageSystemConfigDlg)
            return;
        CProfileEditorDlg& editor = *m_pProfileEditorDlg;
        // Each credential starts from a new preset with the profile page's next id and default
        // name.
        preset_profile_editor(editor, false);
        WpsProfileEntries const entries = map_wps_credential(record->Profile[i]);
        CPageSystemConfigDlg& sys = *editor.m_pPageSystemConfigDlg;
        sys.m_strSSID = entries.ssid.c_str();
        station::profiles::AuthEncryState& tab = editor.m_pPageAuthEncryDlg->m_model.state;
        // Fields the credential lacks keep whatever the preset put in the tab. WEP key types and
        // keys are copied only together with a default key.
        if (entries.authentication)
            tab.auth = *entries.authentication;
        if (entries.encryption)
            tab.cipher = *entries.encryption;
        if (entries.default_key) {
            tab.default_key = *entries.default_key;
            tab.wep_key_type = entries.key_types;
            tab.wep_key = entries.keys;
        }
        if (entries.psk)
            tab.psk_key = *entries.psk;
        // The controls are refreshed from the model before OnOK saves, so each credential yields
        // one OnOK call.
        sys.RefreshControls();
        editor.m_pPageAuthEncryDlg->RefreshControls();
        editor.OnOK();
    }
}
