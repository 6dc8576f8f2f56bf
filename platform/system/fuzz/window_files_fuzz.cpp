// What the user's other processes leave for this one, as any bytes: a window record file,
// which reads as nothing or as a record that writes and reads back to itself (and which
// the sweep of dead records reads without harm), and datagrams dropped into this process's
// mailbox, of which exactly the whole letters of messages that may travel arrive, each once
// and as sent.
#include "platform/system/WindowMailbox.h"
#include "platform/system/WindowRecords.h"
#include "platform/system/fuzz/ScratchFolder.h"
#include "platform/user/Messages.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::system::Letter;
using platform::system::WindowMailbox;

// A letter as it travels: magic, handle, message, a reserved word, wparam, lparam.
struct Wire {
    std::uint32_t magic;
    std::uint32_t handle;
    std::uint32_t message;
    std::uint32_t reserved;
    std::uint64_t wparam;
    std::int64_t lparam;
};
static_assert(sizeof(Wire) == 32);
constexpr std::uint32_t kMagic = 0x5a574d31;
// Marks the end of one input's letters.
constexpr std::uint32_t kLastHandle = 0xFFFFFFFFu;
constexpr UINT kLastMessage = WM_USER + 0x77;

struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Letter> letters;
};

Inbox& inbox()
{
    static Inbox box;
    return box;
}

std::string const& records_folder()
{
    static std::string const path = [] {
        std::string folder = fuzzing::scratch_folder() + "/records";
        ::mkdir(folder.c_str(), 0700);
        return folder;
    }();
    return path;
}

std::string const& mailbox_path()
{
    static std::string const path = fuzzing::scratch_folder() + "/letters.mailbox";
    return path;
}

WindowMailbox& mailbox()
{
    static WindowMailbox box;
    return box;
}

bool same(Letter const& a, Letter const& b)
{
    return a.handle == b.handle && a.message == b.message && a.wparam == b.wparam && a.lparam == b.lparam;
}

void check_record(std::string const& text)
{
    auto const record = platform::system::parse_process_windows(text);
    if (record && platform::system::parse_process_windows(platform::system::format_process_windows(*record)) != record)
        __builtin_trap();
    // Under this process's own id: the sweep reads it and may take it (and only it) away.
    std::ofstream(platform::system::record_path(records_folder(), std::uint32_t(::getpid())), std::ios::binary | std::ios::trunc) << text;
    platform::system::remove_dead_records(records_folder());
}

// Sends each datagram; answers the letters that must arrive from those that were sent.
std::vector<Letter> send_datagrams(std::vector<std::string> const& datagrams)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, mailbox_path().c_str(), mailbox_path().size() + 1);
    int const fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        __builtin_trap();
    std::vector<Letter> expected;
    for (auto const& datagram : datagrams) {
        ssize_t const sent = ::sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
            reinterpret_cast<sockaddr const*>(&address), sizeof address);
        if (sent != ssize_t(datagram.size()) || datagram.size() != sizeof(Wire))
            continue;
        Wire wire;
        std::memcpy(&wire, datagram.data(), sizeof wire);
        if (wire.magic == kMagic && WindowMailbox::carries(wire.message))
            expected.push_back({ wire.handle, wire.message, WPARAM(wire.wparam), LPARAM(wire.lparam) });
    }
    ::close(fd);
    return expected;
}

void check_letters(std::vector<std::string> const& datagrams)
{
    static std::uint64_t round = 0;
    Letter const last { kLastHandle, kLastMessage, WPARAM(++round), 0 };
    {
        std::lock_guard lock(inbox().mutex);
        inbox().letters.clear();
    }
    std::vector<Letter> expected = send_datagrams(datagrams);
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!WindowMailbox::send(mailbox_path(), last)) {
        // The queue is full until the receiving thread takes the letters before it.
        if (std::chrono::steady_clock::now() > deadline)
            __builtin_trap();
        std::this_thread::yield();
    }
    expected.push_back(last);
    std::unique_lock lock(inbox().mutex);
    if (!inbox().arrived.wait_until(lock, deadline, [&] { return !inbox().letters.empty() && same(inbox().letters.back(), last); }))
        __builtin_trap();
    auto const& got = inbox().letters;
    if (got.size() != expected.size())
        __builtin_trap();
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!same(got[i], expected[i]))
            __builtin_trap();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Made before the mailbox, so that they outlive its receiving thread at exit.
    inbox();
    mailbox_path();
    bool const opened = mailbox().open(mailbox_path(), [](Letter const& letter) {
        std::lock_guard lock(inbox().mutex);
        inbox().letters.push_back(letter);
        inbox().arrived.notify_all();
    });
    if (!opened)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    check_record(input.ConsumeRandomLengthString(4096));
    // At most 8 datagrams: fewer than the smallest queue of a datagram socket.
    std::vector<std::string> datagrams;
    while (input.remaining_bytes() > 0 && datagrams.size() < 8)
        datagrams.push_back(input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 40)));
    check_letters(datagrams);
    return 0;
}
