// wlansim: lists the simulated world and changes it while the programs run. Changes are
// appended to the store's live command log, which every running library applies in order;
// a letter to every running process then tells them to look at once.
// Exit status: 0 done, 1 the store could not be written, 2 a wrong command or argument.
#include "wlan/sim/LiveCommands.h"
#include "wlan/sim/ProfileCommands.h"
#include "wlan/sim/PublishedLink.h"
#include "wlan/sim/Scenario.h"
#include "wlan/sim/Store.h"
#include "wlan/sim/StoreCommands.h"
#include "wlan/sim/World.h"
#include "wlan/tools/common/LiveWorld.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace wlan::sim;
using namespace wlan::tools;

namespace {

// Returned for every malformed request, including a live command that the current world rejects. A
// failed write to the store returns 1 directly at each call site instead.
constexpr int kBadUsage = 2;

// Goes to standard error with exit 2 when no words are given, and to standard output with exit 0
// for -h or --help. The live and store command lines come from their own modules, so the text
// follows whatever commands those accept.
void usage(std::FILE* out)
{
    std::fputs("usage: wlansim list\n", out);
    for (auto const& line : live_command_usage())
        std::fprintf(out, "       wlansim %s\n", line.c_str());
    for (auto const& line : store_command_usage())
        std::fprintf(out, "       wlansim %s\n", line.c_str());
    std::fputs("       wlansim profile-add <name> key=value ...   (ssid, bssid, network, auth, cipher, key,\n"
               "               key1-key4, eap, tunnel, identity, password, password_mode,\n"
               "               diagnostic)\n"
               "       wlansim profile-activate <name>\n"
               "       wlansim profiles   (the stored profiles and the active one)\n",
        out);
    std::fputs("A value with blanks is passed as one word, quoted for the shell: ssid=\"Corner Cafe\".\n"
               "Line ends and other control characters are refused.\n"
               "The store folder is VXSIM_STORE (else the per-user default); the scenario is the one\n"
               "the running library recorded there, else VXSIM_SCENARIO.\n",
        out);
}

// Profiles go straight to the store, where the library reads them when it connects.
int profile_command(Store& store, std::vector<std::string> const& words)
{
    // words[0] is always the command itself, so fewer than two words means no profile name was
    // given.
    if (words.size() < 2) {
        std::fprintf(stderr, "wlansim: '%s' needs a profile name\n", words[0].c_str());
        return kBadUsage;
    }
    bool const activate = words[0] == "profile-activate";
    // profile-activate takes exactly one name, while profile-add passes every word after the name
    // to add_profile as key=value settings.
    if (activate && words.size() > 2) {
        std::fprintf(stderr, "wlansim: 'profile-activate' takes a profile name only\n");
        return kBadUsage;
    }
    std::string const error = activate ? activate_profile(store, words[1])
                                       : add_profile(store, words[1], std::vector<std::string>(words.begin() + 2, words.end()));
    if (!error.empty()) {
        std::fprintf(stderr, "wlansim: %s\n", error.c_str());
        // The error is classed by its text: one beginning "cannot write" is a store failure (exit
        // 1), and anything else is a bad request (exit 2).
        return error.rfind("cannot write", 0) == 0 ? 1 : kBadUsage;
    }
    return 0;
}

// The running access point library publishes what it serves; a status left by a program that
// is gone is not shown.
void list_running_softap(Store& store)
{
    // With no status file, no access point library has published anything, so nothing is listed.
    auto status = store.read_text("softap.status");
    if (!status)
        return;
    std::istringstream lines(*status);
    std::string first;
    std::getline(lines, first);
    int pid = 0;
    // The first line must read "pid N" with N positive. Signal 0 only probes the process, and
    // ESRCH means it is gone, so its stale status is skipped. Any other failure, such as EPERM for
    // another user's process, still counts as alive and is listed.
    if (std::sscanf(first.c_str(), "pid %d", &pid) != 1 || pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH))
        return;
    std::printf("access point library (process %d):\n", pid);
    for (std::string line; std::getline(lines, line);)
        std::printf("  %s\n", line.c_str());
}

std::string eeprom_text(AdapterSpec const& a)
{
    // Prints the eeprom's first two entries as "a.b", so {3, 7} prints "3.7". It prints "none"
    // when the adapter has no eeprom.
    return a.eeprom ? std::to_string((*a.eeprom)[0]) + "." + std::to_string((*a.eeprom)[1]) : "none";
}

std::string firmware_text(AdapterSpec const& a)
{
    // Splits the firmware word into its high and low byte: 0x0203 prints "2.3".
    return a.firmware ? std::to_string(*a.firmware >> 8) + "." + std::to_string(*a.firmware & 0xFF) : "none";
}

// The hosted network and every station associated to it, listed while it runs or while the
// world forces a state (as the library reports them).
void list_hosted(World const& world)
{
    HOSTED_NETWORK_STATUS status {};
    world.fill_hosted_status(status);
    Mac bssid {};
    // Copies the status bssid into a Mac so format_mac can print it the same way as the other
    // addresses.
    std::copy(std::begin(status.Bssid), std::end(status.Bssid), bssid.begin());
    std::printf("hosted network: %s, state %u, bssid %s, %u stations\n", world.hosted_network_running() ? "running" : "stopped",
        status.State, format_mac(bssid).c_str(), status.StationCount);
    // A zero state ends the listing after the summary line, so hosted stations appear only while
    // the status reports a non-zero state.
    if (status.State == 0)
        return;
    for (auto const& s : world.spec().hosted_stations)
        std::printf("hosted-sta %s auth %u\n", format_mac(s.mac).c_str(), s.auth);
}

int list(Store& store)
{
    // Builds the world from the scenario plus every live change so far, reading the store only, so
    // listing never alters what the running programs see.
    World world = current_world(store, scenario_world(store, "wlansim"));
    std::printf("radio: hw %s, sw %s; mode %d (stored %d)%s\n", world.radio_hw() ? "on" : "off", world.radio_sw() ? "on" : "off",
        world.op_mode(), world.stored_op_mode(), world.suspended() ? "; suspended" : "");
    std::printf("wireless mode %d; country region 2.4 GHz %d, 5 GHz %d\n", world.spec().wireless_mode,
        world.spec().region24, world.spec().region5);
    static constexpr char const* kModes[] = { "station", "access point", "access point client" };
    // Guards the table lookup: a mode outside 0..2, such as -1 or 3, prints "unknown" instead of
    // indexing past kModes.
    auto mode_name = [](int mode) { return mode >= 0 && mode <= 2 ? kModes[mode] : "unknown"; };
    std::printf("mode: driver %s, stored %s; hosted network %s\n", mode_name(world.op_mode()),
        mode_name(world.stored_op_mode()), world.hosted_network_running() ? "running" : "stopped");
    for (auto const& a : world.spec().adapters)
        std::printf("adapter %-12s %-8s model %d eeprom %s firmware %s %s\n", a.id.c_str(), a.present ? "present" : "pulled",
            a.device_model, eeprom_text(a).c_str(), firmware_text(a).c_str(), a.description.c_str());
    for (auto const& ap : world.spec().aps)
        std::printf("ap %-16s %s ch %3d %4d dBm %-8s %s%s\n", ap.id.c_str(), format_mac(ap.bssid).c_str(), ap.channel, ap.rssi,
            ap.present ? "" : "(gone)", ap.ssid.c_str(), ap.hidden ? " (hidden)" : "");
    for (auto const& s : world.spec().stations)
        std::printf("station %-11s %s %4d dBm phy %c%s\n", s.id.c_str(), format_mac(s.mac).c_str(), s.rssi, s.phy,
            s.join ? "" : " (not joining)");
    std::fputs(describe_published_link(read_published_link(store)).c_str(), stdout);
    list_hosted(world);
    list_running_softap(store);
    std::fputs(describe_store_state(store, world.spec()).c_str(), stdout);
    return 0;
}

int change(Store& store, std::vector<std::string> const& words)
{
    // Checks the words for shape first, without touching the store. change_world then checks the
    // line against the current world; a rejection there also exits 2, and a failed append exits 1.
    if (auto error = check_live_words(words); !error.empty()) {
        std::fprintf(stderr, "wlansim: %s\n", error.c_str());
        return kBadUsage;
    }
    auto const done = change_world(store, scenario_world(store, "wlansim"), format_live_line(words));
    if (done.result != ChangeResult::Done) {
        std::fprintf(stderr, "wlansim: %s\n", done.error.c_str());
        return done.result == ChangeResult::Rejected ? kBadUsage : 1;
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    // Drops argv[0], so words[0] is the command name throughout.
    std::vector<std::string> const words(argv + 1, argv + argc);
    if (words.empty()) {
        usage(stderr);
        return kBadUsage;
    }
    if (words[0] == "-h" || words[0] == "--help") {
        usage(stdout);
        return 0;
    }
    // The store is opened only after the help and empty cases, so usage never depends on it.
    Store store(Store::default_folder());
    if (words[0] == "list") {
        if (words.size() > 1) {
            std::fprintf(stderr, "wlansim: 'list' takes no arguments\n");
            return kBadUsage;
        }
        return list(store);
    }
    if (words[0] == "profiles") {
        if (words.size() > 1) {
            std::fprintf(stderr, "wlansim: 'profiles' takes no arguments\n");
            return kBadUsage;
        }
        std::fputs(list_profiles(store).c_str(), stdout);
        return 0;
    }
    if (words[0] == "profile-add" || words[0] == "profile-activate")
        return profile_command(store, words);
    if (is_store_command(words[0])) {
        // Store commands are checked against the world spec with all live changes applied, not the
        // bare scenario.
        WorldSpec const world = current_world(store, scenario_world(store, "wlansim")).spec();
        if (auto error = run_store_command(store, world, words); !error.empty()) {
            std::fprintf(stderr, "wlansim: %s\n", error.c_str());
            // Uses the same "cannot write" text test as profile_command to tell exit 1 from exit
            // 2.
            return error.rfind("cannot write", 0) == 0 ? 1 : kBadUsage;
        }
        return 0;
    }
    // Any word not matched above falls through to change, where check_live_words decides whether
    // it forms a valid live command.
    return change(store, words);
}
