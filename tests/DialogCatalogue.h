// Every dialog template of both programs, as a plain table a test can walk: which program,
// the template, the class that shows it, how a user gets the program to open it, the world or
// option it needs, and, for those a test of the whole program cannot open, why. A sweep over
// the dialogs (pointer presses, Tab order) takes the rows it can reach and skips the others
// by their reason.
#pragma once

#include <string>
#include <vector>

namespace dialog_catalogue {

enum class Program { Station, AccessPoint };

enum class Opening {
    // The program's own window: opened by the tray icon's double click or its menu.
    TrayCommand,
    // Made with its parent and shown inside it from the start (a page host, the lower child
    // shown first).
    WithParent,
    // A page of the configuration window, shown by its page button (Zorvel), or a tab of the
    // access point utility's sheet (Hotvane); `opener` is the button's or tab's text.
    PageButton,
    // A tab inside a page or a lower child, shown by its tab button; `opener` names the host
    // and the button.
    SubTab,
    // A lower child of the configuration window, put in place by a route (a page's private
    // message to the window); `opener` names what the user does.
    LowerChild,
    // A modal dialog a button of another dialog runs; `opener` names the dialog and button.
    ModalOpener,
    // A modal dialog the program runs by itself (at start, from the tray, to say something);
    // a test scripts it through the modal hook.
    ModalHook,
    // Never shown.
    Never,
};

struct Dialog {
    Program program;
    int template_id;
    char const* what;   // the class that shows it, or what it is
    Opening opening;
    char const* opener; // what the user does, see Opening
    char const* needs;  // the world or option it needs; "" for the default world
    char const* cannot; // why a whole-program test cannot open it; nullptr when it can
};

inline std::vector<Dialog> const& dialogs()
{
    using enum Program;
    using enum Opening;
    static std::vector<Dialog> const table {
        // [SECTION] The station utility
        { Station, 103, "CHideDlg", Never, "", "", "the program's main window, kept hidden" },
        { Station, 102, "CVxUI2008Dlg", TrayCommand, "tray icon double click, \"Open configuration\"", "", nullptr },
        { Station, 142, "CTabDialog", WithParent, "the configuration window's page host", "", nullptr },
        { Station, 114, "CPageProfileDlg", PageButton, "Profile", "", nullptr },
        { Station, 113, "CPageSiteSurveyDlg", PageButton, "Site survey", "", nullptr },
        { Station, 123, "CPageAdvanceDlg", PageButton, "Setup", "", nullptr },
        { Station, 115, "CPageStatisticsDlg", PageButton, "Traffic", "", nullptr },
        { Station, 117, "CPageWMMDlg", PageButton, "WMM",
            "a link to an infrastructure network, as an administrator, on an adapter of the newer kinds (the default world has no link: the button is disabled)",
            nullptr },
        { Station, 119, "CPageWPSDlg", PageButton, "WPS", "", nullptr },
        { Station, 435, "CPageSSODlg", PageButton, "Single sign-on", "", nullptr },
        { Station, 118, "CPage80211nSettingDlg", PageButton, "11n", "an 802.11n adapter (the default world's)", nullptr },
        { Station, 437, "CPageCCXConfigDlg", PageButton, "CCX config", "CCXForWin7=1 in the option file on system code 12 (the default option file hides the button)",
            nullptr },
        { Station, 120, "CPageAboutDlg", PageButton, "About", "", nullptr },
        { Station, 261, "CPageExtAPDlg", PageButton, "Hosted network", "system code 12, an administrator, hosted network allowed",
            nullptr },
        { Station, 126, "CPageStatisticsTXDlg", SubTab, "Statistics page, transmit tab button", "", nullptr },
        { Station, 116, "CPageStatisticsRXDlg", SubTab, "Statistics page, receive tab button", "", nullptr },
        { Station, 122, "CLinkStatusDlg", WithParent, "the lower child shown first", "", nullptr },
        { Station, 156, "CAPDetailInfoDlg", LowerChild, "a double click on a site survey row", "a network in range", nullptr },
        { Station, 158, "CPageGeneralDlg", SubTab, "access point detail, General tab", "a network in range", nullptr },
        { Station, 163, "CPageCCXDlg", SubTab, "access point detail, CCX tab", "a network in range", nullptr },
        { Station, 173, "CPage80211nDlg", SubTab, "access point detail, 11n tab", "an 802.11n network in range", nullptr },
        { Station, 161, "CPageWPSStatusDlg", SubTab, "access point detail, WPS tab", "a WPS network in range", nullptr },
        { Station, 175, "CAddBlockAckDlg", LowerChild, "802.11n page, the add block acknowledgement button",
            "an 802.11n adapter", nullptr },
        { Station, 177, "CDeleteBlockAckDlg", LowerChild, "802.11n page, the delete block acknowledgement button",
            "an 802.11n adapter", nullptr },
        { Station, 179, "CProfileEditorDlg", LowerChild, "Profile page, Add or Edit; site survey, add to profile", "", nullptr },
        { Station, 180, "CPageSystemConfigDlg", SubTab, "profile editor, system configuration tab", "", nullptr },
        { Station, 185, "CPageAuthEncryDlg", SubTab, "profile editor, authentication and security tab", "", nullptr },
        { Station, 189, "CPage8021XDlg", SubTab, "profile editor, 802.1X tab", "a profile with 802.1X authentication", nullptr },
        { Station, 200, "CPageNamePasswordDlg", SubTab, "802.1X tab, identity and password sub-tab", "an 802.1X method", nullptr },
        { Station, 197, "CPageClientCertificationDlg", SubTab, "802.1X tab, client certificate sub-tab",
            "a certificate method (TLS)", nullptr },
        { Station, 233, "CPageServerCertificationDlg", SubTab, "802.1X tab, server certificate sub-tab", "an 802.1X method", nullptr },
        { Station, 199, "CPageEAPFastDlg", SubTab, "802.1X tab, EAP-FAST sub-tab", "the EAP-FAST method", nullptr },
        { Station, 446, "CPageProfileSSODlg", SubTab, "802.1X tab, single sign-on sub-tab", "an 802.1X method, single sign-on offered",
            nullptr },
        { Station, 190, "CPageWAPIDlg", SubTab, "profile editor, WAPI certificate tab", "a WAPI certificate profile", nullptr },
        { Station, 421, "CPageUserCertDlg", SubTab, "WAPI certificate tab, user certificate sub-tab", "a WAPI certificate profile",
            nullptr },
        { Station, 194, "CPageASCertDlg", SubTab, "WAPI certificate tab, AS certificate sub-tab", "a WAPI certificate profile", nullptr },
        { Station, 265, "CPageWAPICertManageDlg", SubTab, "profile editor, WAPI certificate manager", "a WAPI certificate profile",
            nullptr },
        { Station, 431, "CHiddenSsidDlg", LowerChild, "site survey, Connect to a network that hides its name",
            "a hidden network in range", nullptr },
        { Station, 426, "CSecurityEditorDlg", LowerChild, "site survey, Connect to a secured network without a profile",
            "a secured network in range", nullptr },
        { Station, 434, "CPeapSettingDlg", LowerChild, "a connection that asks for PEAP credentials", "a PEAP network in range",
            nullptr },
        { Station, 432, "CAuthenStatusDlg", LowerChild, "a connection on an older system", "older-system.ini (system code 8)",
            nullptr },
        { Station, 433, "CPageWPSProfile", LowerChild, "WPS page, the profile detail of a credential", "a WPS credential", nullptr },
        { Station, 150, "CInvalidIDPW", LowerChild, "a connection whose identity or password was refused",
            "an 802.1X network refusing the stored password", nullptr },
        { Station, 263, "CExtAPMACTableDlg", LowerChild, "the hosted network page's station table",
            "system code 12, hosted network", nullptr },
        { Station, 125, "CMessageBoxDlg", ModalHook, "a message the program shows (ShowMessageBox)", "", nullptr },
        { Station, 439, "CDiagnosticDlg", ModalHook, "tray menu, \"Diagnostic mode\"", "", nullptr },
        { Station, 448, "CExtAPSsidPWDlg", ModalHook, "tray menu, switch to hosted-network client mode",
            "system code 12, no hosted network stored", nullptr },
        { Station, 155, "adapter selection", ModalHook, "a start with several adapters", "several adapters", nullptr },
        // [SECTION] The access point utility
        { AccessPoint, 104, "CHideDlg", Never, "", "", "the program's main window, kept hidden" },
        { AccessPoint, 105, "CConfigPage", PageButton, "Config", "", nullptr },
        { AccessPoint, 106, "CAccessControlPage", PageButton, "Access Control", "", nullptr },
        { AccessPoint, 107, "CMacTablePage", PageButton, "Station List", "", nullptr },
        { AccessPoint, 108, "CEventLogPage", PageButton, "Event Log", "", nullptr },
        { AccessPoint, 109, "CStatisticPage", PageButton, "Statistics", "", nullptr },
        { AccessPoint, 112, "CBlockAckPage", PageButton, "Block Ack", "an 802.11n adapter", nullptr },
        { AccessPoint, 103, "CAboutPage", PageButton, "About", "", nullptr },
        { AccessPoint, 115, "CAuthSecuDlg", ModalOpener, "Configuration page, the security button", "", nullptr },
        { AccessPoint, 118, "add block acknowledgement", ModalOpener, "Block Ack page, the add button", "an 802.11n adapter",
            nullptr },
        { AccessPoint, 119, "delete block acknowledgement", ModalOpener, "Block Ack page, the delete button", "an 802.11n adapter",
            nullptr },
        { AccessPoint, 154, "AP-client prompt", ModalHook, "tray menu, switch to AP-client mode", "no AP-client network stored",
            nullptr },
        { AccessPoint, 116, "adapter selection", ModalHook, "a start with several adapters", "several adapters", nullptr },
    };
    return table;
}

}
