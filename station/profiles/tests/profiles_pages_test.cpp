// The page checks are shared with the survey pages' tests.
#include "station/survey/tests/PagesTableTest.h"

#include "station/profiles/PageProfileDlg.h"
#include "station/profiles/PageSSODlg.h"
#include "station/profiles/PeapSettingDlg.h"
#include "station/profiles/ProfileEditorDlg.h"
#include "station/profiles/SecurityEditorDlg.h"

namespace {

// Each call builds a fresh list of five cases for the shared checks; only the identity prompt
// passes the extra true argument to page_case.
std::vector<PageCase> profile_cases()
{
    return {
        page_case<CPageProfileDlg>("profile list"),
        page_case<CPageSSODlg>("single sign-on"),
        page_case<CProfileEditorDlg>("profile editor, as tall as the lower frame"),
        page_case<CSecurityEditorDlg>("security editor, as tall as the lower frame"),
        page_case<CPeapSettingDlg>("identity prompt", true),
    };
}

}

class ProfilePagesTest : public DialogsTest { };

// Created as the configuration window creates it, each dialog holds the controls of the
// template the program's resource file keeps under the Windows number.
TEST_F(ProfilePagesTest, EachDialogShowsTheTemplateOfItsWindowsNumber)
{
    // Each page is paired with the number its template is looked up under in the program's
    // resources.
    std::pair<int, PageCase> const cases[] = {
        { 114, page_case<CPageProfileDlg>("profile list") },
        { 435, page_case<CPageSSODlg>("single sign-on") },
        { 179, page_case<CProfileEditorDlg>("profile editor") },
        { 426, page_case<CSecurityEditorDlg>("security editor") },
        { 434, page_case<CPeapSettingDlg>("identity prompt", true) },
    };
    for (auto const& [number, c] : cases) {
        SCOPED_TRACE(c.name);
        // A null template fails the ASSERT, which ends the whole test rather than just this case,
        // so later cases are not checked.
        auto const* tpl = platform::framework::resources().dialog(number);
        ASSERT_NE(tpl, nullptr);
        // The dialog is made by the case's factory with the fixture's parent and then created from
        // the case's own IDD.
        std::unique_ptr<CResizeDlg> dlg = c.make(&parent);
        ASSERT_TRUE(dlg->Create(static_cast<UINT>(c.idd), &parent));
        int matched = 0;
        for (auto const& control : tpl->controls) {
            // Controls with an id of zero or below are not looked up, since GetDlgItem can only
            // find a child by a positive, distinct id.
            if (control.id <= 0)
                continue;
            HWND const item = ::GetDlgItem(dlg->m_hWnd, control.id);
            EXPECT_NE(item, nullptr) << "control " << control.id << " of template " << number;
            // Only the controls that were found are counted, so a template whose ids were all
            // skipped or missing fails the check that follows.
            matched += item != nullptr;
        }
        EXPECT_GT(matched, 0);
        // Each dialog is destroyed before the next case, so the next one is created on the same
        // parent with no earlier children left behind.
        dlg->DestroyWindow();
    }
}

TEST_F(ProfilePagesTest, TemplatesExistWithTheWindowsLayout)
{
    expect_templates(profile_cases());
}

TEST_F(ProfilePagesTest, EveryDialogCreatesAsAChild)
{
    expect_pages_create(profile_cases(), parent);
}

// What the station core reads and writes before the pages do anything themselves.
TEST_F(ProfilePagesTest, CoreMembersStartAsTheCoreExpects)
{
    // Only constructed, never created: these checks cover the values the constructors set, before
    // any window exists.
    CPageProfileDlg page(&parent);
    EXPECT_TRUE(page.m_strProfile.IsEmpty());
    EXPECT_EQ(page.m_bActiveProfile, TRUE);
    EXPECT_EQ(page.m_bConnectFromSurvey, 0);
    EXPECT_EQ(page.m_nActionType, 0);
    ASSERT_NE(page.m_pActionProfile, nullptr);
    EXPECT_EQ(page.m_pActionProfile->nProfileID, 0u);

    CPeapSettingDlg prompt(&parent);
    ASSERT_NE(prompt.m_pProfile, nullptr);
    EXPECT_EQ(prompt.m_pProfile->chID[0], 0);

    CProfileEditorDlg editor(&parent);
    EXPECT_EQ(editor.m_pPACList, nullptr);
    EXPECT_EQ(editor.m_bNewProfile, 0);
}

TEST_F(ProfilePagesTest, ProfileListIsBoundOnCreation)
{
    CPageProfileDlg page(&parent);
    ASSERT_TRUE(page.Create(CPageProfileDlg::IDD, &parent));
    // Creating the page attaches m_listProfile to the list control with IDC_LIST.
    EXPECT_EQ(page.m_listProfile.m_hWnd, ::GetDlgItem(page.m_hWnd, CPageProfileDlg::IDC_LIST));
    page.DestroyWindow();
}
