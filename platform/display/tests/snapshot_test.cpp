#include "DisplayFixture.h"

#include "platform/display/Snapshots.h"
#include "platform/display/headless/HeadlessPresenter.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Png.h"
#include "platform/user/InputDriver.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace platform::display;
using display_test::DisplayTest;

namespace {

class SnapshotTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // One folder per test: CTest runs the tests of this suite side by side.
        std::string const test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = (std::filesystem::temp_directory_path() / ("snapshot_test_" + test + "_" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(folder);
        install_presenter(std::make_unique<HeadlessPresenter>(SIZE { 800, 600 }));
    }

    // The pixel at (x, y) of a PNG file, as 0x00RRGGBB.
    static std::uint32_t png_pixel(std::string const& path, int x, int y)
    {
        HBITMAP bitmap = platform::gdi::read_png(path);
        if (!bitmap)
            return 0xFFFFFFFFu;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        COLORREF c = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }

    static std::string read_text(std::string const& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        DisplayTest::TearDown();
    }

    bool exists(char const* name) const { return std::filesystem::exists(folder + "/" + name); }

    std::string folder;
};

// A window that turns white when pressed, noting how many snapshots were written by then.
display_test::SolidSurfaces* g_pressed_surfaces = nullptr;
SnapshotSession* g_pressed_session = nullptr;
int g_snapshots_at_press = -1;

LRESULT turn_white_on_press(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_LBUTTONDOWN) {
        g_pressed_surfaces->set_colour(hwnd, 0x00FFFFFF);
        g_snapshots_at_press = g_pressed_session->count();
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}

TEST_F(SnapshotTest, WritesVisibleWindowsTopFirstAndTheTray)
{
    HWND lower = make_top("Status / link", { 0, 0, 30, 20 });
    HWND upper = make_top("Zorvel", { 10, 10, 50, 30 });
    HWND hidden = make_top("hidden", { 0, 0, 10, 10 }, WS_POPUP);
    surfaces->set_colour(lower, 0x00FF0000);
    surfaces->set_colour(upper, 0x000000FF);
    surfaces->set_colour(hidden, 0x0000FF00);
    tray->set({ TrayIcon { upper, 100, WM_APP, nullptr, "Connected\tto \"net\"\nline two" } });

    auto written = write_snapshot(folder);
    EXPECT_EQ(written, (std::vector<std::string> { "01-Zorvel.png", "02-Status___link.png", "tray.txt", "windows.txt" }));
    EXPECT_EQ(png_pixel(folder + "/01-Zorvel.png", 39, 19), 0x0000FFu);
    EXPECT_EQ(png_pixel(folder + "/02-Status___link.png", 0, 0), 0xFF0000u);
    EXPECT_EQ(read_text(folder + "/tray.txt"), "100\tConnected\\tto \"net\"\\nline two\n");
}

TEST_F(SnapshotTest, SessionWritesOnSignalAndAtItsEndAndDropsStaleFiles)
{
    HWND first = make_top("first", { 0, 0, 8, 8 });
    surfaces->set_colour(first, 0x00123456);
    {
        SnapshotSession session(folder);
        std::raise(SIGUSR1);
        // The watcher thread queues the snapshot on the loop: wait for that message.
        for (int i = 0; i < 100 && session.count() == 0; ++i) {
            WaitMessage();
            platform::testing::pump_until_idle();
        }
        EXPECT_EQ(session.count(), 1);
        EXPECT_TRUE(exists("01-first.png"));
        EXPECT_TRUE(exists("tray.txt"));

        DestroyWindow(first);
        HWND second = make_top("second", { 0, 0, 8, 8 });
        surfaces->set_colour(second, 0x00654321);
    }
    EXPECT_FALSE(exists("01-first.png"));
    EXPECT_TRUE(exists("01-second.png"));
    EXPECT_EQ(png_pixel(folder + "/01-second.png", 7, 7), 0x654321u);
}

// A script clicks and at once asks for snapshots until one shows what the click did. The
// request is posted, and posted messages come before input: written at once, each snapshot
// would come before the click, and the next request be waiting again by the time it is done.
// A snapshot asked for while input waits comes after that input.
TEST_F(SnapshotTest, ASnapshotAskedForWhileAClickWaitsShowsWhatTheClickDid)
{
    HWND window = make_top("pressed", { 0, 0, 8, 8 });
    surfaces->set_colour(window, 0x00000000);
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&turn_white_on_press));
    platform::testing::pump_until_idle();
    SnapshotSession session(folder);
    g_pressed_surfaces = surfaces.get();
    g_pressed_session = &session;
    g_snapshots_at_press = -1;

    platform::user::input::click(POINT { 4, 4 });
    std::raise(SIGUSR1);
    // The watcher thread posts the request: the loop is started only once it is there.
    auto const until = std::chrono::steady_clock::now() + platform::testing::wait_bound;
    MSG msg {};
    while (!PeekMessage(&msg, nullptr, WM_APP, 0xBFFF, PM_NOREMOVE) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    platform::testing::advance_until([&] { return session.count() == 1; }, "the snapshot", 1000);

    EXPECT_EQ(g_snapshots_at_press, 0);
    EXPECT_EQ(png_pixel(folder + "/01-pressed.png", 4, 4), 0xFFFFFFu);
    g_pressed_session = nullptr;
}
