// The control wrappers over the real controls: owner-drawing virtuals reached through
// reflection, and the members that send the controls' messages.
#include "FrameworkFixture.h"

#include "platform/framework/AfxControls.h"
#include "platform/user/InputDriver.h"

namespace {

class DrawnButton : public CButton {
public:
    std::vector<UINT> actions;

protected:
    // ModifyStyle clears every bit under BS_TYPEMASK before setting BS_OWNERDRAW. OR-ing the
    // owner-draw value onto the template's own button type would leave a mixed type value, and
    // paints would not reach DrawItem.
    void PreSubclassWindow() override { ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW); }
    // Records each itemAction in arrival order, so the test can read the action of the latest
    // paint from the back of the vector.
    void DrawItem(LPDRAWITEMSTRUCT item) override { actions.push_back(item->itemAction); }
};

// Records every owner-draw callback as text in one list, so a single comparison checks both which
// callbacks ran and their order.
class DrawnList : public CListBox {
public:
    std::vector<std::string> calls;

protected:
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        calls.push_back("measure " + std::to_string(item->itemID));
        // The height grows with the index: item 0 gets 20 and item 1 gets 21, which the test reads
        // back through GetItemHeight(1).
        item->itemHeight = 20 + item->itemID;
    }
    void DrawItem(LPDRAWITEMSTRUCT item) override { calls.push_back("draw " + std::to_string(item->itemID)); }
    void DeleteItem(LPDELETEITEMSTRUCT item) override { calls.push_back("delete " + std::to_string(item->itemID)); }
    int CompareItem(COMPAREITEMSTRUCT* item) override
    {
        calls.push_back("compare");
        // Orders by item index only and never answers 0. With itemID1 = 2 and itemID2 = 1, the
        // test gets 1.
        return item->itemID1 < item->itemID2 ? -1 : 1;
    }
};

class DrawnStatic : public CStatic {
public:
    int draws {};

protected:
    // Adds the bool as 0 or 1, so only draws whose CtlType is ODT_STATIC are counted.
    void DrawItem(LPDRAWITEMSTRUCT item) override { draws += item->CtlType == ODT_STATIC; }
};

// The dialog is built from template 110. DoDataExchange ties members to control IDs 1100 to 1109,
// and commands collects command IDs routed through OnCmdMsg.
class ControlsDialog : public CDialog {
public:
    ControlsDialog() : CDialog(110) { }
    DrawnButton drawn;
    CButton check;
    DrawnList list;
    CComboBox combo;
    CListCtrl report;
    CProgressCtrl progress;
    CSliderCtrl slider;
    CTabCtrl tab;
    CIPAddressCtrl address;
    DrawnStatic picture;
    std::vector<UINT> commands;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 1100, drawn);
        DDX_Control(pDX, 1101, check);
        DDX_Control(pDX, 1102, list);
        DDX_Control(pDX, 1103, combo);
        DDX_Control(pDX, 1104, report);
        DDX_Control(pDX, 1105, progress);
        DDX_Control(pDX, 1106, slider);
        DDX_Control(pDX, 1107, tab);
        DDX_Control(pDX, 1108, address);
        DDX_Control(pDX, 1109, picture);
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override
    {
        // Only CN_COMMAND codes with IDs from 200 to 299 are kept, such as menu item 201 chosen
        // from a tracked popup. Every call still goes on to the base class, so normal routing is
        // unchanged.
        if (code == CN_COMMAND && id >= 200 && id < 300)
            commands.push_back(id);
        return CDialog::OnCmdMsg(id, code, extra, info);
    }
};

class ControlsTest : public FrameworkTest {
protected:
    // Creates and shows a modeless dialog with no parent before each test. The ASSERT stops the
    // test at once if template 110 cannot be created.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ASSERT_TRUE(dlg.Create(110, nullptr));
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown runs, while the fixture's platform
        // state still exists.
        dlg.DestroyWindow();
        FrameworkTest::TearDown();
    }
    ControlsDialog dlg;
};

}

TEST_F(ControlsTest, OwnerDrawnControlsAreDrawnThroughTheirVirtuals)
{
    // PreSubclassWindow made the button owner-drawn; painting asks its DrawItem.
    EXPECT_EQ(dlg.drawn.GetButtonStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    // It is the first tab stop: the focus it took as the dialog showed is drawn first.
    dlg.drawn.UpdateWindow();
    // The first UpdateWindow flushes the paint left from showing. Invalidate then forces a full
    // repaint, whose action must be ODA_DRAWENTIRE.
    dlg.drawn.Invalidate();
    dlg.drawn.UpdateWindow();
    ASSERT_FALSE(dlg.drawn.actions.empty());
    EXPECT_EQ(dlg.drawn.actions.back(), ODA_DRAWENTIRE);
    dlg.picture.Invalidate();
    dlg.picture.UpdateWindow();
    EXPECT_GE(dlg.picture.draws, 1);

    // The list box measures each new item, draws it, and tells of each deleted one.
    dlg.list.AddString("a");
    dlg.list.AddString("b");
    EXPECT_EQ(dlg.list.GetItemHeight(1), 21);
    dlg.list.Invalidate();
    dlg.list.UpdateWindow();
    dlg.list.DeleteString(0);
    // COMPAREITEMSTRUCT fields in order are CtlType, CtlID, hwndItem, itemID1, itemData1, itemID2,
    // itemData2 and locale. So itemID1 = 2 and itemID2 = 1, and the dialog passes the message to
    // the list with ID 1102.
    COMPAREITEMSTRUCT compare { ODT_LISTBOX, 1102, dlg.list.m_hWnd, 2, 0, 1, 0, 0 };
    EXPECT_EQ(dlg.SendMessage(WM_COMPAREITEM, 1102, reinterpret_cast<LPARAM>(&compare)), 1);
    std::vector<std::string> const expected { "measure 0", "measure 1", "draw 0", "draw 1", "delete 0", "compare" };
    EXPECT_EQ(dlg.list.calls, expected);
}

TEST_F(ControlsTest, ButtonComboAndListMembersSendTheirMessages)
{
    dlg.check.SetCheck(BST_CHECKED);
    EXPECT_EQ(dlg.check.GetCheck(), static_cast<int>(BST_CHECKED));
    EXPECT_EQ(dlg.check.GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
    dlg.check.SetState(TRUE);
    EXPECT_TRUE(dlg.check.GetState() & BST_PUSHED);

    EXPECT_EQ(dlg.combo.AddString("alpha"), 0);
    EXPECT_EQ(dlg.combo.AddString("beta"), 1);
    dlg.combo.SetItemData(1, 77);
    EXPECT_EQ(dlg.combo.GetItemData(1), 77u);
    // A start of -1 searches the whole list. "BETA" still finds "beta" at index 1, so the exact
    // match ignores case.
    EXPECT_EQ(dlg.combo.FindStringExact(-1, "BETA"), 1);
    dlg.combo.SetCurSel(1);
    CString text;
    dlg.combo.GetLBText(dlg.combo.GetCurSel(), text);
    EXPECT_EQ(text, "beta");
    // Index 5 is past the two items, and the text comes back empty.
    dlg.combo.GetLBText(5, text);
    EXPECT_EQ(text, "");
    dlg.list.AddString("one");
    dlg.list.GetText(0, text);
    EXPECT_EQ(text, "one");
}

TEST_F(ControlsTest, BarsTabsAndAddressesRoundTrip)
{
    dlg.progress.SetRange32(0, 40);
    dlg.progress.SetPos(30);
    int low = -1, high = -1;
    dlg.progress.GetRange(low, high);
    EXPECT_EQ(std::pair(low, high), std::pair(0, 40));
    EXPECT_EQ(dlg.progress.GetPos(), 30);

    dlg.slider.SetRange(-5, 5, TRUE);
    // Position 9 lies above the range maximum of 5 and is clamped to 5.
    dlg.slider.SetPos(9);
    EXPECT_EQ(dlg.slider.GetPos(), 5);
    EXPECT_EQ(dlg.slider.GetRangeMin(), -5);

    dlg.tab.InsertItem(0, "first");
    dlg.tab.InsertItem(1, "second");
    dlg.tab.SetCurSel(1);
    EXPECT_EQ(dlg.tab.GetItemCount(), 2);
    EXPECT_EQ(dlg.tab.GetCurSel(), 1);

    dlg.address.SetAddress(192, 168, 1, 20);
    BYTE a = 0, b = 0, c = 0, d = 0;
    // GetAddress answers the number of filled fields, which is all 4 here.
    EXPECT_EQ(dlg.address.GetAddress(a, b, c, d), 4);
    // The BYTEs are widened to int, so a failure prints numbers rather than characters.
    EXPECT_EQ((std::vector<int> { a, b, c, d }), (std::vector<int> { 192, 168, 1, 20 }));
    dlg.address.ClearAddress();
    EXPECT_TRUE(dlg.address.IsBlank());
}

TEST_F(ControlsTest, OwnerDataListAnswersGeometryAndHitTests)
{
    dlg.report.InsertColumn(0, "Name", LVCFMT_LEFT, 60);
    dlg.report.InsertColumn(1, "Signal", LVCFMT_LEFT, 50);
    // SetItemCountEx gives the list 5 rows without any InsertItem call.
    dlg.report.SetItemCountEx(5);
    EXPECT_EQ(dlg.report.GetItemCount(), 5);
    CHeaderCtrl* header = dlg.report.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);

    CRect row;
    ASSERT_TRUE(dlg.report.GetItemRect(2, &row, LVIR_BOUNDS));
    CRect cell;
    ASSERT_TRUE(dlg.report.GetSubItemRect(2, 1, LVIR_BOUNDS, cell));
    // Column 0 is 60 wide, so sub-item 1 of row 2 starts 60 pixels right of the row's left edge.
    EXPECT_EQ(cell.left, row.left + 60);
    LVHITTESTINFO hit {};
    // A point 3 right and 2 down inside that cell must hit row 2, sub-item 1.
    hit.pt = CPoint(cell.left + 3, cell.top + 2);
    EXPECT_EQ(dlg.report.SubItemHitTest(&hit), 2);
    EXPECT_EQ(hit.iSubItem, 1);

    dlg.report.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    dlg.report.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    // Rows are selected as 3 and then 1, yet traversal yields 1 before 3.
    for (POSITION p = dlg.report.GetFirstSelectedItemPosition(); p;)
        selected.push_back(dlg.report.GetNextSelectedItem(p));
    EXPECT_EQ(selected, (std::vector<int> { 1, 3 }));
}

TEST_F(ControlsTest, MenusLoadFromResourcesAndTrackToTheOwner)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(200));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemCount(), 3);
    EXPECT_EQ(file->GetMenuItemID(0), 201u);
    EXPECT_TRUE(file->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
    // Item 202 is looked up by command ID, and the separator above by position.
    EXPECT_TRUE(file->GetMenuState(202, MF_BYCOMMAND) & MF_GRAYED);
    CString text;
    file->GetMenuString(201, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "Open");
    // Resource 999 does not exist, so LoadMenu fails.
    EXPECT_FALSE(CMenu().LoadMenu(999));

    // The hook chooses item 201 as soon as the popup opens, so tracking needs no input. It is
    // cleared right after so later tests open menus normally. The pump then delivers the command
    // to the dialog, where OnCmdMsg records it.
    platform::commctrl::set_menu_hook([](platform::commctrl::OpenMenu& open) { open.choose(201); });
    EXPECT_TRUE(file->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &dlg));
    platform::commctrl::set_menu_hook(nullptr);
    platform::testing::pump_until_idle();
    EXPECT_EQ(dlg.commands, (std::vector<UINT> { 201 }));
    // Frees temporary wrapper objects, such as the CMenu returned by GetSubMenu.
    AfxDeleteTempMap();
}

TEST_F(ControlsTest, ImageListsAndToolTipsWrapTheirHandles)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    HICON const icon = LoadIcon(nullptr, MAKEINTRESOURCE(300));
    EXPECT_EQ(images.Add(icon), 0);
    EXPECT_EQ(images.GetImageCount(), 1);
    DestroyIcon(icon);

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&dlg));
    EXPECT_TRUE(tips.AddTool(&dlg.check, "check it"));
    // The second tool is a rectangle of the dialog with ID 5, and its text is asked for by
    // callback.
    EXPECT_TRUE(tips.AddTool(&dlg, LPSTR_TEXTCALLBACK, CRect(0, 0, 10, 10), 5));
    EXPECT_EQ(tips.GetToolCount(), 2);
    TOOLINFO info {};
    ASSERT_TRUE(tips.GetToolInfo(info, &dlg.check));
    // For a tool added by window, uId holds that control's HWND.
    EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(dlg.check.m_hWnd));
    tips.DelTool(&dlg.check);
    EXPECT_EQ(tips.GetToolCount(), 1);
    // The tip window is destroyed while the dialog still exists.
    tips.DestroyWindow();
}

namespace {

// Asks for tool-tip texts; the default hit test names the child under the pointer.
class TipsDialog : public ControlsDialog {
public:
    // asked collects the idFrom of each text request, and hit_tests counts every hit test.
    std::vector<UINT_PTR> asked;
    int hit_tests {};

protected:
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override
    {
        // OnToolHitTest is const, so counting needs the const_cast.
        ++const_cast<TipsDialog*>(this)->hit_tests;
        return ControlsDialog::OnToolHitTest(point, info);
    }
    afx_msg void OnNeedText(UINT, NMHDR* header, LRESULT* result)
    {
        asked.push_back(header->idFrom);
        // Writes "tip" into the fixed szText buffer, bounded to 80 characters, and answers TRUE.
        std::snprintf(reinterpret_cast<NMTTDISPINFO*>(header)->szText, 80, "%s", "tip");
        *result = TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// The range 0 to 0xFFFFFFFF catches text requests from any tool ID, including the HWND IDs of
// window tools.
BEGIN_MESSAGE_MAP(TipsDialog, ControlsDialog)
ON_NOTIFY_RANGE(TTN_NEEDTEXT, 0, 0xFFFFFFFFu, OnNeedText)
END_MESSAGE_MAP()

}

TEST_F(FrameworkTest, EnabledToolTipsShowTheTextOfTheChildUnderThePointer)
{
    TipsDialog dlg;
    ASSERT_TRUE(dlg.Create(110, nullptr));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetActiveWindow();
    // EnableToolTips answers the previous state: FALSE on this first enable, TRUE when disabled
    // later.
    EXPECT_FALSE(dlg.EnableToolTips(TRUE));
    CRect check;
    dlg.check.GetWindowRect(&check);
    platform::user::input::move_mouse(check.CenterPoint());
    platform::testing::pump_until_idle();
    EXPECT_GE(dlg.hit_tests, 1);
    // Advancing the clock by the double-click time lets the tip's initial delay pass, so it asks
    // for text and shows.
    platform::testing::advance(static_cast<std::uint64_t>(GetDoubleClickTime()));
    // The default hit test named the check box by its HWND, so that HWND arrives as idFrom.
    EXPECT_EQ(dlg.asked, (std::vector<UINT_PTR> { reinterpret_cast<UINT_PTR>(dlg.check.m_hWnd) }));
    HWND const tip = FindWindow(TOOLTIPS_CLASS, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));

    // Off: the tip goes and moves are no longer looked at.
    EXPECT_TRUE(dlg.EnableToolTips(FALSE));
    EXPECT_FALSE(IsWindowVisible(tip));
    // The count is kept so the test can show that later moves trigger no hit test.
    int const tests = dlg.hit_tests;
    platform::user::input::move_mouse(CPoint(check.left + 1, check.top + 1));
    platform::testing::pump_until_idle();
    EXPECT_EQ(dlg.hit_tests, tests);
    dlg.DestroyWindow();
    // Destroying the dialog also destroys its tip window.
    EXPECT_FALSE(IsWindow(tip));
}
