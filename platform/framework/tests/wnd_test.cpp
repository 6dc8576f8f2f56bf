/*
 * Exercises the window-object layer against its handles: how CWnd objects are bound by creation
 * and by subclassing, how temporary wrappers made by FromHandle are dropped at idle time, and how
 * a handler may delete its own object. Further tests lay out one dialog template under two fonts,
 * answer message boxes through the modal hook, and open links through a configurable desktop
 * opener run as real scripts. The rest loads resources by id and from files, checks that an
 * unchanged image file is decoded once, runs a suspended thread and joins command-line arguments.
 * The modal hook and the opener program are process-wide settings, so each test installs its own
 * before the box or link it drives.
 */
#include "FrameworkFixture.h"
#include "platform/user/BoundedWaits.h"

#include "platform/display/WindowTreeDump.h"
#include "platform/framework/DialogManager.h"
#include "platform/gdi/Png.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/Kernel.h"
#include "platform/system/Shell.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <unistd.h>

namespace {

// Records what reaches it: PreSubclassWindow and OnDestroy calls are counted and every message
// through WindowProc is logged. Setting deleted_flag makes PostNcDestroy set the flag and delete
// the object, so it must be set only on an object made with new; left null, the object outlives
// its window, as the stack objects here need.
class CountingWnd : public CWnd {
public:
    int presubclassed {};
    int destroyed {};
    std::vector<UINT> messages;
    bool* deleted_flag {};

protected:
    void PreSubclassWindow() override { ++presubclassed; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        // Passing on to CWnd::WindowProc keeps the message map working, so OnDestroy and OnClose
        // still run.
        return CWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnDestroy() { ++destroyed; }
    void PostNcDestroy() override
    {
        if (deleted_flag) {
            *deleted_flag = true;
            delete this;
        }
    }
    // Destroying on close lets a sent WM_CLOSE run the whole chain down to PostNcDestroy.
    afx_msg void OnClose() { DestroyWindow(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingWnd, CWnd)
ON_WM_DESTROY()
ON_WM_CLOSE()
END_MESSAGE_MAP()

}

using WndTest = FrameworkTest;

TEST_F(WndTest, CreatedAndSubclassedWindowsMapToTheirObjects)
{
    CountingWnd own;
    LPCTSTR const cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(own.CreateEx(0, cls, "own", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(own.presubclassed, 1);
    // Bound from the first message: WM_NCCREATE and WM_CREATE reached the object.
    EXPECT_NE(std::find(own.messages.begin(), own.messages.end(), WM_NCCREATE), own.messages.end());
    EXPECT_NE(std::find(own.messages.begin(), own.messages.end(), WM_CREATE), own.messages.end());
    EXPECT_EQ(CWnd::FromHandle(own.m_hWnd), &own);

    // A window made without the framework: FromHandle gives a temporary object, the same one on
    // each call until idle time, and no permanent mapping exists.
    HWND const plain = CreateWindowEx(0, "FakeEdit", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd* temporary = CWnd::FromHandle(plain);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(CWnd::FromHandle(plain), temporary);
    CountingWnd sub;
    ASSERT_TRUE(sub.SubclassWindow(plain));
    EXPECT_EQ(sub.presubclassed, 1);
    // A handle already subclassed cannot be subclassed by a second object.
    EXPECT_FALSE(CountingWnd().SubclassWindow(plain));
    // The original procedure still answers what the object leaves.
    EXPECT_EQ(sub.SendMessage(WM_GETDLGCODE), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    // Unsubclassing hands back the handle and removes the permanent mapping, so the window can
    // then be destroyed directly.
    EXPECT_EQ(sub.UnsubclassWindow(), plain);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    DestroyWindow(plain);

    // With deleted_flag unset, destruction runs OnDestroy once, clears m_hWnd and leaves the stack
    // object alone.
    own.DestroyWindow();
    EXPECT_EQ(own.destroyed, 1);
    EXPECT_EQ(own.m_hWnd, nullptr);
}

// The wrappers FromHandle makes for device contexts and drawing objects go at idle time, as
// the windows' do, and leave their handles alive: a program drawing for days with fresh
// handles each paint must not keep one wrapper per handle it ever saw.
TEST_F(WndTest, TemporaryDrawingWrappersGoAtIdleTimeAndLeaveTheirHandles)
{
    HDC const dc = CreateCompatibleDC(nullptr);
    HBRUSH const brush = CreateSolidBrush(RGB(1, 2, 3));
    CDC* const dc_wrapper = CDC::FromHandle(dc);
    EXPECT_EQ(CDC::FromHandle(dc), dc_wrapper) << "one wrapper per handle until idle";
    EXPECT_EQ(CBrush::FromHandle(brush), CBrush::FromHandle(brush));
    // Runs the idle-time clean-up: the temporary wrappers go, but the handles they wrapped must
    // still work, as the next lines check.
    AfxDeleteTempMap();
    LOGBRUSH lb {};
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb)) << "the brush is the caller's";
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteDC(dc)) << "the device context is the caller's";
    DeleteObject(brush);

    // uordblks is the bytes malloc has in use; the 100,000-byte bound over 5000 rounds allows on
    // average 20 bytes per round of fresh device context and pen.
    std::size_t const before = mallinfo2().uordblks;
    for (int i = 0; i < 5000; ++i) {
        HDC const fresh = CreateCompatibleDC(nullptr);
        HPEN const pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        CDC::FromHandle(fresh);
        CPen::FromHandle(pen);
        DeleteObject(pen);
        DeleteDC(fresh);
        AfxDeleteTempMap();
    }
    EXPECT_LT(mallinfo2().uordblks, before + 100'000) << "wrappers kept past idle time";
}

TEST_F(WndTest, HandlerMayDeleteItsOwnObject)
{
    bool deleted = false;
    auto* wnd = new CountingWnd;
    wnd->deleted_flag = &deleted;
    ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), "self", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    HWND const hwnd = wnd->m_hWnd;
    // WM_CLOSE runs OnClose, then DestroyWindow, then PostNcDestroy, which deletes the object
    // before SendMessage returns; only the saved handle and the flag may be used after this line.
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WndTest, TemplateScalesWithItsFontAndAReplacedOne)
{
    // Child template 101: 100 x 50 units at (10, 20), "Trebuchet MS" 8 points.
    auto layout = [](CDialogTemplate& tpl) {
        // Builds the page as a child of a fresh parent, measures the dialog in the parent's client
        // coordinates and control 1010 in the page's, reads the base units and destroys both
        // windows, so each template is laid out from the same start.
        CWnd parent;
        EXPECT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
        CDialog page;
        HGLOBAL const handle = tpl.m_hTemplate;
        // The template memory is locked only while CreateIndirect reads it.
        auto const* locked = static_cast<LPCDLGTEMPLATE>(GlobalLock(handle));
        EXPECT_TRUE(page.CreateIndirect(locked, &parent));
        GlobalUnlock(handle);
        CRect dialog, button;
        page.GetWindowRect(&dialog);
        parent.ScreenToClient(&dialog);
        page.GetDlgItem(1010)->GetWindowRect(&button);
        page.ScreenToClient(&button);
        SIZE const units = platform::framework::dialog_base_units(page.m_hWnd);
        page.DestroyWindow();
        parent.DestroyWindow();
        return std::tuple { dialog, button, units };
    };
    CDialogTemplate own;
    ASSERT_TRUE(own.Load(MAKEINTRESOURCE(101)));
    auto [dialog8, button8, units8] = layout(own);
    CDialogTemplate small;
    ASSERT_TRUE(small.Load(MAKEINTRESOURCE(101)));
    // Same template with only its point size changed, read back before layout.
    ASSERT_TRUE(small.SetFont("Trebuchet MS", 7));
    CString face;
    WORD points = 0;
    ASSERT_TRUE(small.GetFont(face, points));
    EXPECT_EQ(points, 7);
    auto [dialog7, button7, units7] = layout(small);

    // The pinned test face: 8 points -> 7 x 14 base units, 7 points -> 6 x 12. Halves round
    // away from zero (the button's 57 x 21 units at 7 x 14 are 99.75 x 36.75 pixels).
    EXPECT_EQ(units8.cx, 7);
    EXPECT_EQ(units8.cy, 14);
    EXPECT_EQ(units7.cx, 6);
    EXPECT_EQ(units7.cy, 12);
    // Units convert as x * cx / 4 and y * cy / 8: at 7 x 14 the dialog at (10, 20) sized 100 x 50
    // gives 17.5 -> 18 and 35, a width of 175 and a height of 87.5 -> 88, so (18, 35, 193, 123);
    // at 6 x 12 every product is whole.
    EXPECT_TRUE(dialog8 == CRect(18, 35, 193, 123));
    EXPECT_TRUE(button8 == CRect(12, 12, 100, 37));
    EXPECT_TRUE(dialog7 == CRect(15, 30, 165, 105));
    EXPECT_TRUE(button7 == CRect(11, 11, 86, 32));
    // An id with no dialog makes Load fail.
    EXPECT_FALSE(CDialogTemplate().Load(MAKEINTRESOURCE(999)));
}

TEST_F(WndTest, MessageBoxIsAnsweredByScriptAndClosesWithCancel)
{
    struct Case {
        char const* name;
        UINT type;
        UINT message;
        WPARAM command;
        int expected;
    };
    // WM_CLOSE on a box with only OK still answers IDCANCEL.
    Case const cases[] = {
        { "yes", MB_YESNO | MB_ICONQUESTION, WM_COMMAND, IDYES, IDYES },
        { "no", MB_YESNO, WM_COMMAND, IDNO, IDNO },
        { "ok", MB_OK | MB_ICONHAND, WM_COMMAND, IDOK, IDOK },
        { "close box", MB_OK, WM_CLOSE, 0, IDCANCEL },
        { "cancel", MB_OKCANCEL | MB_ICONEXCLAMATION, WM_COMMAND, IDCANCEL, IDCANCEL },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string title;
        // Runs once the box exists: records its title and posts the answer, which the box's own
        // message loop then receives.
        platform::user::set_modal_hook([&](HWND box) {
            char text[64] {};
            GetWindowText(box, text, sizeof text);
            title = text;
            PostMessage(box, c.message, c.command, 0);
        });
        EXPECT_EQ(MessageBox(nullptr, "Load dll fail", "Caption", c.type), c.expected);
        EXPECT_EQ(title, "Caption");
    }
    platform::user::set_modal_hook([](HWND box) {
        // A synthetic Escape key-down passed through the message filter, to the focused window or
        // else the box, must cancel even a Yes/No box that has no Cancel button.
        MSG msg { GetFocus() ? GetFocus() : box, WM_KEYDOWN, VK_ESCAPE, 0, 0, { 0, 0 } };
        platform::user::filter_message(msg);
    });
    EXPECT_EQ(MessageBox(nullptr, "escape", "Caption", MB_YESNO), IDCANCEL);
}

// A link opened on a desktop without its opener says so in a message box owned by the window
// that asked, and ShellExecute answers the failure.
TEST_F(WndTest, OpeningALinkWithoutTheDesktopsOpenerShowsAMessageBox)
{
    // The application's name is what the box's title is expected to be.
    CWinApp app("LinkOpener");
    // A program name that cannot be found, so opening fails within the call: ShellExecute returns
    // SE_ERR_NOASSOC and the box has been shown when it returns.
    platform::system::set_desktop_opener_program("zorvel-test-no-such-opener");
    std::string text;
    std::string title;
    platform::user::set_modal_hook([&](HWND box) {
        char buffer[256] {};
        GetDlgItemText(box, message_box_text_id, buffer, sizeof buffer);
        text = buffer;
        GetWindowText(box, buffer, sizeof buffer);
        title = buffer;
        PostMessage(box, WM_COMMAND, IDOK, 0);
    });
    HINSTANCE result = ShellExecute(nullptr, "open", "https://example.org/help", nullptr, nullptr, 1);
    // Both settings are process-wide and are cleared straight after the call so later tests do not
    // inherit them.
    platform::user::set_modal_hook(nullptr);
    platform::system::set_desktop_opener_program("");
    EXPECT_EQ(reinterpret_cast<INT_PTR>(result), SE_ERR_NOASSOC);
    EXPECT_EQ(text, "\"https://example.org/help\" cannot be opened: the desktop's opener (zorvel-test-no-such-opener) "
                    "is not installed.");
    EXPECT_EQ(title, "LinkOpener") << "titled with the program's name like the framework's other boxes";
}

// The message box's text as the window tree shows it: the field after the rectangle and the
// state of the line of its text control.
std::string message_box_text_in_dump(HWND box)
{
    std::istringstream dump(platform::display::dump_window(box));
    for (std::string line; std::getline(dump, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // Each dump line is tab-separated; the window line whose field 4 is the text control's id
        // carries the text in field 7.
        if (fields.size() >= 8 && fields[0] == "window" && fields[4] == std::to_string(message_box_text_id))
            return fields[7];
    }
    // A marker text when nothing matches makes a failed comparison show that the dump lacked the
    // text.
    return "(no text in the dump)";
}

// The desktop's opener ends on its own, and its documented failures (no program for the link,
// the program failed) are told in a box like the missing opener's once it has ended; an
// opener that opened the link shows none. The openers are real processes (small scripts).
TEST_F(WndTest, AnOpenerThatCouldNotOpenALinkShowsAMessageBoxOnceItEnds)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvel-opener-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with a unique name and creates the folder, so the
    // string must be writable.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path const folder = pattern;
    struct Case {
        int status;
        char const* shown; // nullptr: no box
    };
    Case const cases[] = {
        { 3, "found no program for it." },
        { 4, "could not open it." },
        { 0, nullptr },
    };
    // Every script is written and closed before the first starts.
    for (Case const& c : cases) {
        std::filesystem::path const script = folder / ("opener-" + std::to_string(c.status));
        std::ofstream(script) << "#!/bin/sh\nexit " << c.status << "\n";
        // owner_all gives the owner execute permission, which running the script as a program
        // needs.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // The window that opens the link, and owns the box.
    CountingWnd asking;
    ASSERT_TRUE(asking.CreateEx(0, AfxRegisterWndClass(0), "Help", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.status);
        std::string const program = (folder / ("opener-" + std::to_string(c.status))).string();
        platform::system::set_desktop_opener_program(program);
        // Collects debug output from here on, where the shell's line saying the opener ended with
        // its status appears.
        platform::system::TraceCapture trace;
        std::vector<std::string> shown;
        std::vector<HWND> owners;
        platform::user::set_modal_hook([&](HWND box) {
            shown.push_back(message_box_text_in_dump(box));
            owners.push_back(GetWindow(box, GW_OWNER));
            PostMessage(box, WM_COMMAND, IDOK, 0);
        });
        HINSTANCE const result = ShellExecute(asking.m_hWnd, "open", "https://example.org/help", nullptr, nullptr, 1);
        // A value above 32 is ShellExecute's success; the opener's failures come later, once its
        // process ends.
        EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32) << "handed to the opener";
        std::string const ended = "shell: " + program + " for \"https://example.org/help\" ended with status "
            + std::to_string(c.status);
        // Waits until the opener's end is traced and, when a box is expected, until it has shown;
        // the idle pump after it gives a box wrongly shown for status 0 its chance to appear
        // before none is asserted.
        platform::testing::pump_until([&] { return trace.contains(ended) && (!c.shown || !shown.empty()); },
            "the opener's end");
        platform::testing::pump_until_idle();
        platform::user::set_modal_hook(nullptr);
        if (c.shown) {
            ASSERT_EQ(shown.size(), 1u);
            // The box is owned by the window passed to ShellExecute.
            EXPECT_EQ(owners[0], asking.m_hWnd);
            EXPECT_EQ(shown[0], "\"https://example.org/help\" cannot be opened: the desktop's opener (" + program + ") "
                    + c.shown);
        } else {
            EXPECT_TRUE(shown.empty()) << shown.front();
        }
    }
    platform::system::set_desktop_opener_program("");
    asking.DestroyWindow();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST_F(WndTest, ResourcesLoadByIdAndReportMissingOnes)
{
    // The program's own resource set; menu 200, dialog 100, icon 300, bitmap 301 and raw BLOB 302
    // are the entries checked here.
    auto const& set = platform::framework::resources();
    ASSERT_NE(set.menu(200), nullptr);
    auto const& file = set.menu(200)->items.at(0);
    EXPECT_EQ(file.text, "File");
    ASSERT_EQ(file.children.size(), 3u);
    EXPECT_TRUE(file.children[1].separator);
    EXPECT_TRUE(file.children[2].grayed);
    EXPECT_EQ(set.dialog(100)->init.at(0).second.size(), 3u);

    HICON const icon = LoadIcon(nullptr, MAKEINTRESOURCE(300));
    ASSERT_NE(icon, nullptr);
    ICONINFO info {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 4u);
    DestroyIcon(icon);

    // With LR_LOADMAP3DCOLORS the first four pixels must come out as the button text, shadow, face
    // and highlight colours, whatever those system colours are.
    auto* mapped = static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(301), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    ASSERT_NE(mapped, nullptr);
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(dc, mapped);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(dc, 1, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 2, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 3, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mapped);

    HRSRC const raw = FindResource(nullptr, MAKEINTRESOURCE(302), "BLOB");
    ASSERT_NE(raw, nullptr);
    // Raw data comes back as bytes: over 100 of them, starting with '#'.
    EXPECT_GT(SizeofResource(nullptr, raw), 100u);
    EXPECT_EQ(static_cast<char const*>(LockResource(LoadResource(nullptr, raw)))[0], '#');

    // Only ids with no dialog are listed, each as its kind and number.
    EXPECT_EQ(platform::framework::missing_resources(set, "dialog", { 100, 101, 555 }), std::vector<std::string> { "dialog 555" });

    platform::framework::ResourceSet broken;
    // Parsing records errors and goes on to the following lines, four errors in all for this text.
    broken.parse("dialog 1 0 0 10\nbogus\nmenu 5\n  item x \"y\"\n", ".", "broken.res");
    EXPECT_EQ(broken.errors().size(), 4u);
}

namespace {

// Writes a w x 1 PNG whose pixels are `colours`.
void write_strip(std::filesystem::path const& path, std::vector<COLORREF> const& colours)
{
    HDC const screen = GetDC(nullptr);
    HDC const dc = CreateCompatibleDC(screen);
    HBITMAP const bitmap = CreateCompatibleBitmap(screen, static_cast<int>(colours.size()), 1);
    // The screen DC is needed only to make the compatible DC and bitmap, so it is released at
    // once.
    ReleaseDC(nullptr, screen);
    HGDIOBJ const old = SelectObject(dc, bitmap);
    for (size_t x = 0; x < colours.size(); ++x)
        SetPixel(dc, static_cast<int>(x), 0, colours[x]);
    // The bitmap is taken out of the DC before the DC is deleted and before write_png reads it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ASSERT_TRUE(platform::gdi::write_png(bitmap, path.string()));
    DeleteObject(bitmap);
}

// Reads row 0 across the bitmap's full width, as write_strip wrote it.
std::vector<COLORREF> strip_of(HBITMAP bitmap)
{
    BITMAP bm {};
    GetObject(bitmap, sizeof bm, &bm);
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(dc, bitmap);
    std::vector<COLORREF> out;
    for (int x = 0; x < bm.bmWidth; ++x)
        out.push_back(GetPixel(dc, x, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

// Loads a file path as a bitmap; flags are added to LR_LOADFROMFILE, such as LR_LOADMAP3DCOLORS.
HBITMAP load_file(std::filesystem::path const& path, UINT flags = 0)
{
    return static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | flags));
}

}

// An image file is decoded once while it stays the same file (path, time, size): each load
// gets a bitmap of its own, which its caller may change or delete without touching the
// others, and a file rewritten since is decoded again.
TEST_F(WndTest, ImageFilesDecodeOnceAndEachLoadGetsItsOwnCopy)
{
    namespace fs = std::filesystem;
    fs::path const dir = fs::temp_directory_path() / ("png_once_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path const file = dir / "strip.png";
    std::vector<COLORREF> const greys { RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255) };
    write_strip(file, greys);

    HBITMAP const first = load_file(file);
    HBITMAP const mapped = load_file(file, LR_LOADMAP3DCOLORS);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(mapped, nullptr);
    // Two loads of one file are two separate bitmaps, one plain and one with the button colours
    // mapped in.
    EXPECT_NE(first, mapped);
    EXPECT_EQ(strip_of(first), greys);
    EXPECT_EQ(strip_of(mapped), (std::vector<COLORREF> { GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW),
                                    GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT) }));
    // Deleting the first copy must not harm later loads.
    DeleteObject(first);

    // The same bytes' length and time over garbage: still the same file, so not read again.
    auto const size = fs::file_size(file);
    auto const time = fs::last_write_time(file);
    // Garbage of the same length with the old time restored keeps path, time and size the same, so
    // the load below must give the original pixels from the earlier decoding.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    fs::last_write_time(file, time);
    HBITMAP const again = load_file(file);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(strip_of(again), greys);
    DeleteObject(again);
    DeleteObject(mapped);

    // Rewritten with other pixels: read again.
    std::vector<COLORREF> const colours { RGB(10, 20, 30), RGB(40, 50, 60) };
    write_strip(file, colours);
    // The new time makes the file differ from the decoded one even if the write landed within the
    // same timestamp.
    fs::last_write_time(file, time + std::chrono::seconds(1));
    HBITMAP const rewritten = load_file(file);
    ASSERT_NE(rewritten, nullptr);
    EXPECT_EQ(strip_of(rewritten), colours);
    DeleteObject(rewritten);
    fs::remove_all(dir);
}

TEST_F(WndTest, ResourceFilesIncludeOthersRelativeToThemselves)
{
    std::filesystem::path const dir = std::filesystem::temp_directory_path() / ("res_include_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "pages");
    auto write = [&](std::filesystem::path const& p, char const* text) { std::ofstream(p) << text; };
    // main.res includes a file in a subfolder and a missing one; pages.res then includes self.res,
    // which resolves next to pages.res rather than main.res, and which includes itself.
    write(dir / "main.res", "include \"pages/pages.res\"\ninclude \"missing.res\"\nstring 1 \"main\"\n");
    write(dir / "pages" / "pages.res", "dialog 7 0 0 10 10\nend\ninclude \"self.res\"\n");
    write(dir / "pages" / "self.res", "include \"self.res\"\n");

    platform::framework::ResourceSet set;
    ASSERT_TRUE(set.load((dir / "main.res").string()));
    EXPECT_NE(set.dialog(7), nullptr);
    ASSERT_NE(set.string(1), nullptr);
    // The missing file and the self-inclusion past the nesting bound are reported, not fatal.
    EXPECT_EQ(set.errors().size(), 1u);
    ASSERT_EQ(set.missing().size(), 1u);
    EXPECT_NE(set.missing()[0].find("missing.res: missing"), std::string::npos) << set.missing()[0];
    // Errors and missing files leave the set loaded.
    EXPECT_TRUE(set.loaded());
    std::filesystem::remove_all(dir);
}

TEST_F(WndTest, ThreadsRunWithAWaitableHandle)
{
    // Statics, so the lambda needs no capture and converts to the thread function pointer.
    static std::atomic<int> ran { 0 };
    static int four = 4;
    CWinThread* thread = AfxBeginThread([](LPVOID param) -> UINT {
        ran += *static_cast<int*>(param);
        return 3;
    }, &four, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Turning auto-delete off keeps the object and its m_hThread valid after the thread ends, for
    // the wait and the exit code; the test deletes it itself.
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(ran.load(), 0);
    thread->ResumeThread();
    EXPECT_EQ(platform::testing::wait_object_within(thread->m_hThread, platform::testing::kGenerousBound, "a resumed thread"),
        WAIT_OBJECT_0);
    EXPECT_EQ(ran.load(), 4);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 3u);
    delete thread;
}

TEST(CommandLine, JoinsArgumentsAsOneText)
{
    char a0[] = "/bin/Zorvel", a1[] = "-s", a2[] = "two words", a3[] = "";
    char* argv[] = { a0, a1, a2, a3 };
    // argv[0] is left out; an argument with a space or an empty one is quoted, and with only
    // argv[0] the text is empty.
    EXPECT_EQ(afx_join_command_line(4, argv), "-s \"two words\" \"\"");
    EXPECT_EQ(afx_join_command_line(1, argv), "");
}
