/*
 * Exercises message delivery in the window core through its Win32-style calls: posts from many
 * threads, same-thread and cross-thread sends, posts and sends to destroyed windows, thread
 * messages and WM_QUIT, peeking, subclassing, broadcasts, calls posted to the user-interface
 * thread, and which thread may create windows. Each test makes windows with the CoreTest fixture,
 * sets a handler lambda to observe or answer messages, and delivers them with pump_until_idle on
 * the test thread. Cross-thread cases keep the test thread pumping inside poll_within until the
 * other thread reports it is done, then join it with a bounded wait, because a cross-thread send
 * only completes when this thread reads its queue.
 */
#include "CoreFixture.h"
#include "platform/user/BoundedWaits.h"

#include <atomic>
#include <map>
#include <thread>

using platform::testing::pump_until_idle;

namespace {

// An application-range message, so nothing the core sends on its own is counted as a test message;
// wParam and lParam carry whatever each test chooses, such as sender and sequence number.
constexpr UINT WM_TEST = WM_APP + 7;

// A plain C entry point, as a library loaded at run time would post from its own thread.
extern "C" BOOL post_from_c(HWND hwnd, unsigned sender, unsigned sequence)
{
    // Forwards straight to PostMessage and returns its BOOL unchanged, so sender 0 reaches the
    // queue through a C-linkage function instead of a C++ call site.
    return PostMessage(hwnd, WM_TEST, sender, sequence);
}

}

TEST_F(CoreTest, PostsFromEightThreadsArriveOnceInOrderPerSender)
{
    HWND hwnd = make_top();
    constexpr unsigned senders = 8;
    constexpr unsigned per_sender = 2000;
    // Keyed by sender (wParam), each vector holding lParam values in arrival order; only the
    // handler writes it, and the handler runs on this thread during pump_until_idle, so the
    // posting threads never touch it.
    std::map<unsigned, std::vector<unsigned>> seen;
    handler = [&](HWND, UINT message, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (message == WM_TEST)
            seen[static_cast<unsigned>(w)].push_back(static_cast<unsigned>(l));
        return std::nullopt;
    };
    watch({ WM_NULL });
    std::vector<std::thread> threads;
    for (unsigned s = 0; s < senders; ++s) {
        // Captures by value, so each thread has its own s and hwnd and shares nothing with the
        // others except the window's queue.
        threads.emplace_back([=] {
            for (unsigned i = 0; i < per_sender; ++i) {
                // Sender 0 posts through the C entry point and senders 1 to 7 call PostMessage
                // directly; both paths must keep per-sender order.
                BOOL ok = s == 0 ? post_from_c(hwnd, s, i) : PostMessage(hwnd, WM_TEST, s, i);
                EXPECT_TRUE(ok);
            }
        });
    }
    // Every post is queued before any is dispatched: the threads are joined first, then one pump
    // delivers all 8 × 2000 = 16,000 messages.
    for (auto& t : threads)
        platform::testing::join_within(t, "a thread posting messages");
    pump_until_idle();
    // Eight keys shows no sender was lost; the loop below requires each sender's values to be
    // exactly 0..1999 in order, so a gap, duplicate or reordering within one sender fails, while
    // interleaving between senders is allowed.
    ASSERT_EQ(seen.size(), senders);
    for (auto const& [sender, sequence] : seen) {
        ASSERT_EQ(sequence.size(), per_sender) << "sender " << sender;
        for (unsigned i = 0; i < per_sender; ++i)
            ASSERT_EQ(sequence[i], i) << "sender " << sender;
    }
}

TEST_F(CoreTest, SameThreadSendIsADirectReentrantCall)
{
    HWND hwnd = make_top();
    std::vector<int> depth_seen;
    int depth = 0;
    handler = [&](HWND h, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TEST)
            return std::nullopt;
        ++depth;
        depth_seen.push_back(depth);
        // Each call with w > 0 sends w − 1 to the same window before returning. From 3: depths 1
        // to 4 see w = 3, 2, 1, 0; the innermost returns 0, then 1 + 0, 2 + 1, and the top returns
        // 3 + 3 = 6.
        LRESULT inner = w > 0 ? SendMessage(h, WM_TEST, w - 1, 0) : 0;
        --depth;
        return static_cast<LRESULT>(w) + inner;
    };
    EXPECT_EQ(SendMessage(hwnd, WM_TEST, 3, 0), 3 + 2 + 1 + 0);
    // Depth reaching 4 before any decrement proves each nested SendMessage ran the handler at once
    // inside the outer call instead of queuing it.
    EXPECT_EQ(depth_seen, (std::vector<int> { 1, 2, 3, 4 }));
}

TEST_F(CoreTest, CrossThreadSendBlocksUntilHandledAndReturnsTheResult)
{
    HWND hwnd = make_top();
    std::atomic<bool> handled { false };
    handler = [&](HWND, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TEST)
            return std::nullopt;
        // The handler runs on this thread on the worker's behalf, so InSendMessage is true here
        // and false again once the send is done.
        EXPECT_TRUE(InSendMessage());
        handled = true;
        return static_cast<LRESULT>(w * 2);
    };
    std::atomic<LRESULT> result { -1 };
    std::atomic<bool> returned { false };
    std::thread sender([&] {
        result = SendMessage(hwnd, WM_TEST, 21, 0);
        // handled is set before the result goes back, so seeing it true here proves the send
        // waited for the handler; 21 × 2 gives the 42 checked later.
        EXPECT_TRUE(handled.load());
        returned = true;
    });
    // The sender waits until this thread looks at its queue.
    ASSERT_TRUE(platform::testing::poll_within(
        [&] {
            pump_until_idle();
            return returned.load() != 0;
        },
        platform::testing::kGenerousBound, std::chrono::milliseconds(1)));
    platform::testing::join_within(sender, "a cross-thread send");
    EXPECT_EQ(result.load(), 42);
    EXPECT_FALSE(InSendMessage());
}

TEST_F(CoreTest, CrossThreadSendToAWindowDestroyedMeanwhileFails)
{
    HWND hwnd = make_top();
    HWND victim = make_top("victim");
    handler = [&](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Handling the first send destroys victim, so the worker's second send targets a window
        // that no longer exists.
        if (message == WM_TEST && h == hwnd)
            DestroyWindow(victim);
        // Every delivered WM_TEST returns 7, so a 0 from the second send can only mean it was
        // never delivered; the error is read on the worker right after that send.
        if (message == WM_TEST)
            return 7;
        return std::nullopt;
    };
    std::atomic<int> done { 0 };
    std::atomic<LRESULT> first { 0 }, second { 0 };
    std::atomic<DWORD> error { 0 };
    std::thread sender([&] {
        first = SendMessage(hwnd, WM_TEST, 0, 0);
        second = SendMessage(victim, WM_TEST, 0, 0);
        error = GetLastError();
        done = 1;
    });
    ASSERT_TRUE(platform::testing::poll_within(
        [&] {
            pump_until_idle();
            return done.load() != 0;
        },
        platform::testing::kGenerousBound, std::chrono::milliseconds(1)));
    platform::testing::join_within(sender, "cross-thread sends to a window destroyed meanwhile");
    EXPECT_EQ(first.load(), 7);
    EXPECT_EQ(second.load(), 0);
    EXPECT_EQ(error.load(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(CoreTest, PostingToADeadWindowFailsAndQueuedMessagesToItAreDropped)
{
    HWND hwnd = make_top();
    ASSERT_TRUE(PostMessage(hwnd, WM_TEST, 1, 0));
    // The post is still queued when the window dies; the pump below must drop it instead of
    // delivering it.
    DestroyWindow(hwnd);
    // Clears the log so only deliveries after the destroy are counted.
    log.clear();
    pump_until_idle();
    EXPECT_EQ(count_of(hwnd, WM_TEST), 0);
    EXPECT_FALSE(PostMessage(hwnd, WM_TEST, 2, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // A new window in the same slot does not receive messages meant for the old handle.
    HWND next = make_top();
    EXPECT_NE(next, hwnd);
    // The old handle stays invalid after a new window takes its slot.
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(CoreTest, ThreadMessagesAndQuit)
{
    // An id that names no thread, so the post fails with ERROR_INVALID_THREAD_ID.
    EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0, WM_TEST, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_TEST, 5, 6));
    // Queued behind the thread message: GetMessage returns the thread message first, with a null
    // hwnd, then FALSE with WM_QUIT and exit code 3 in wParam.
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TEST);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(CoreTest, PeekWithoutRemovingLeavesTheMessage)
{
    HWND hwnd = make_top();
    PostMessage(hwnd, WM_TEST, 9, 0);
    MSG msg;
    // PM_NOREMOVE reports the message but leaves it queued, so the removing peek gets the same one
    // (wParam 9) and a third peek finds no WM_TEST left.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TEST, WM_TEST, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TEST, WM_TEST, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TEST, WM_TEST, PM_REMOVE));
}

TEST_F(CoreTest, SubclassingSeesMessagesFirstAndCallsThrough)
{
    HWND hwnd = make_top();
    // Statics because sub must be captureless to convert to a WNDPROC with unary plus; they live
    // for the whole process, hence the clear.
    static WNDPROC original;
    static std::vector<UINT> seen;
    seen.clear();
    auto sub = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        seen.push_back(m);
        // Calls through to the previous procedure, which answers 1 through the fixture's handler,
        // then adds 100, so 101 shows the subclass ran first and the original ran inside it.
        return CallWindowProc(original, h, m, w, l) + (m == WM_TEST ? 100 : 0);
    };
    handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_TEST ? std::optional<LRESULT>(1) : std::nullopt;
    };
    // SetWindowLongPtr returns the previous procedure, and it is stored before any message is sent
    // to the window.
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+sub)));
    EXPECT_EQ(SendMessage(hwnd, WM_TEST, 0, 0), 101);
    EXPECT_EQ(seen, std::vector<UINT> { WM_TEST });
}

TEST_F(CoreTest, BroadcastsReachEveryTopLevelWindowFromAnyThread)
{
    HWND a = make_top("a");
    HWND b = make_top("b");
    // A child of a, which must not receive the broadcast: only a and b count, so the log holds
    // exactly two entries.
    make_child(a, 5);
    watch({ WM_POWERBROADCAST });
    std::atomic<bool> done { false };
    std::thread raiser([&] {
        platform::user::broadcast(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
        done = true;
    });
    ASSERT_TRUE(platform::testing::poll_within(
        [&] {
            pump_until_idle();
            return done.load() != 0;
        },
        platform::testing::kGenerousBound, std::chrono::milliseconds(1)));
    platform::testing::join_within(raiser, "a broadcast from another thread");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(count_of(a, WM_POWERBROADCAST), 1);
    EXPECT_EQ(count_of(b, WM_POWERBROADCAST), 1);
    EXPECT_EQ(log[0].wparam, PBT_APMSUSPEND);
}

TEST_F(CoreTest, CallsPostedToTheUserInterfaceThreadRunThereWithoutTheSenderWaiting)
{
    // The poster returns before the call runs: it may be a thread the user-interface thread
    // waits for.
    make_top();
    std::vector<int> order;
    DWORD ran_on = 0;
    std::thread poster([&] {
        // The lambdas capture order and ran_on by reference; they run only when the test thread
        // pumps, after the poster is joined.
        platform::user::post_to_ui_thread([&] { order.push_back(1); ran_on = GetCurrentThreadId(); });
        platform::user::post_to_ui_thread([&] { order.push_back(2); });
    });
    platform::testing::join_within(poster, "posting calls to the user-interface thread");
    // Nothing has run although the poster already returned, so post_to_ui_thread did not wait for
    // the calls.
    EXPECT_TRUE(order.empty());
    pump_until_idle();
    // The calls run in posting order and on the test thread.
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(ran_on, GetCurrentThreadId());
}

TEST_F(CoreTest, WindowsBelongToTheUserInterfaceThread)
{
    make_top();
    // A non-null start value, so a null result proves make_top on the other thread really returned
    // null.
    HWND made = reinterpret_cast<HWND>(1);
    DWORD error = 0;
    std::thread other([&] {
        made = make_top("other");
        error = GetLastError();
    });
    platform::testing::join_within(other, "a window made on another thread");
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(error, ERROR_WINDOW_OF_OTHER_THREAD);
}
