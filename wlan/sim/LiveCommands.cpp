// [SECTION] index: argument readers, command handlers, the command table.
#include "wlan/sim/LiveCommands.h"

#include "platform/system/ParseInteger.h"
#include "wlan/api/Callback.h"
#include "wlan/sim/World.h"

#include <algorithm>
#include <span>

namespace wlan::sim {

namespace {

using Args = std::span<std::string const>;

// [SECTION] argument readers

// Blanks are allowed (the word is quoted in the line); line ends and other control characters
// are not.
bool printable_word(std::string const& word)
{
    // Each byte is cast to unsigned char, so bytes of 0x80 and above (multibyte text) count as
    // printable; every byte below a space is refused, and so is 0x7f.
    return std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= ' ' && c != 0x7f; });
}

// The characters that separate words in a live line; a closing quote must be followed by one of
// these or by the line's end.
constexpr std::string_view kBlanks = " \t\n\r\v\f";

// A space or a double quote is all that forces quoting: printable_word already refuses tabs and
// the other blanks, and a backslash in an unquoted word is read back verbatim, so `a\b` stays as
// it is.
bool needs_quotes(std::string const& word) { return word.find_first_of(" \"") != std::string::npos; }

// Like every checker and handler here, an empty string means success and any other text is the
// error to report.
std::string check_id(std::string const& id)
{
    if (id.size() > kMaxLiveId)
        return "an id has at most " + std::to_string(kMaxLiveId) + " characters";
    return {};
}

// Sets `error` in every case: empty when the access point is found, otherwise the id-length
// message or "no access point". The pointer refers into the world's list of access points.
ApSpec* existing_ap(World& world, std::string const& id, std::string& error)
{
    error = check_id(id);
    if (!error.empty())
        return nullptr;
    ApSpec* ap = world.find_ap(id);
    if (!ap)
        error = "no access point '" + id + "'";
    return ap;
}

// `is_first` is written only when the word matches one of the two; for example choice("off", "on",
// "off", on) leaves on false.
std::string choice(std::string const& word, char const* first, char const* second, bool& is_first)
{
    if (word != first && word != second)
        return std::string("expected ") + first + " or " + second + ", got '" + word + "'";
    is_first = word == first;
    return {};
}

// Stops at the first bad pair, and the keys before it stay applied, so callers hand it a copy.
// Each pair splits at its first '=', so "ssid=a=b" gives the value "a=b"; a pair starting with '='
// is refused, but an empty value is passed on.
std::string set_keys(ApSpec& ap, Args pairs)
{
    for (auto const& pair : pairs) {
        auto const eq = pair.find('=');
        if (eq == std::string::npos || eq == 0)
            return "expected key=value, got '" + pair + "'";
        bool known = true;
        auto error = set_ap_key(ap, pair.substr(0, eq), pair.substr(eq + 1), known);
        if (!error.empty())
            return pair.substr(0, eq) + ": " + error;
        if (!known)
            return "unknown key '" + pair.substr(0, eq) + "'";
    }
    return {};
}

// [SECTION] command handlers

std::string ap_add(World& world, Args args, std::uint64_t)
{
    if (auto error = check_id(args[0]); !error.empty())
        return error;
    // Duplicate ids are refused.
    if (world.find_ap(args[0]))
        return "access point '" + args[0] + "' exists";
    ApSpec ap;
    ap.id = args[0];
    if (auto error = set_keys(ap, args.subspan(1)); !error.empty())
        return error;
    // The new access point joins the world only after every key was accepted, so a refused ap-add
    // leaves the list unchanged.
    world.spec().aps.push_back(ap);
    return {};
}

std::string ap_set(World& world, Args args, std::uint64_t)
{
    std::string error;
    ApSpec* ap = existing_ap(world, args[0], error);
    if (!ap)
        return error;
    // All keys are checked on a copy first, so a bad key leaves the access point as it was.
    ApSpec changed = *ap;
    if (error = set_keys(changed, args.subspan(1)); !error.empty())
        return error;
    *ap = changed;
    return {};
}

std::string ap_remove(World& world, Args args, std::uint64_t)
{
    std::string error;
    if (!existing_ap(world, args[0], error))
        return error;
    // Removes every entry with that id, not just the one existing_ap found.
    std::erase_if(world.spec().aps, [&](ApSpec const& a) { return a.id == args[0]; });
    return {};
}

// Sets one fixed scenario key from args[1]; `known` is not checked because the key name is always
// a real one, and only a bad value comes back as an error.
std::string ap_key(World& world, Args args, char const* key)
{
    std::string error;
    ApSpec* ap = existing_ap(world, args[0], error);
    if (!ap)
        return error;
    bool known = true;
    return set_ap_key(*ap, key, args[1], known);
}

std::string ap_signal(World& world, Args args, std::uint64_t) { return ap_key(world, args, "rssi"); }

std::string ap_move(World& world, Args args, std::uint64_t) { return ap_key(world, args, "channel"); }

std::string wps_press(World& world, Args args, std::uint64_t now)
{
    std::string error;
    if (!existing_ap(world, args[0], error))
        return error;
    world.press_wps_button(args[0], now);
    return {};
}

// The adapter's own WPS button: the next time the station library asks, it reports the press.
std::string wps_hw_press(World& world, Args, std::uint64_t)
{
    world.wps().press_hw_button();
    return {};
}

std::string radio(World& world, Args args, std::uint64_t now)
{
    bool hw = false;
    bool on = false;
    // Both words are checked before anything changes: "radio hw on" sets the hardware switch,
    // "radio sw off" turns off the software switch.
    if (auto error = choice(args[0], "hw", "sw", hw); !error.empty())
        return error;
    if (auto error = choice(args[1], "on", "off", on); !error.empty())
        return error;
    if (hw)
        world.set_radio_hw(on, now);
    else
        world.set_radio_switch(on, now);
    return {};
}

std::string adapter(World& world, Args args, std::uint64_t now)
{
    bool pull = false;
    // "pull" makes `pull` true, so the adapter is marked absent; "insert" marks it present again.
    if (auto error = choice(args[0], "pull", "insert", pull); !error.empty())
        return error;
    if (auto error = check_id(args[1]); !error.empty())
        return error;
    auto const& adapters = world.spec().adapters;
    if (std::none_of(adapters.begin(), adapters.end(), [&](AdapterSpec const& a) { return a.id == args[1]; }))
        return "no adapter '" + args[1] + "'";
    world.set_adapter_present(args[1], !pull, now);
    return {};
}

std::string fail_next_scan(World& world, Args, std::uint64_t)
{
    world.fail_next_scan();
    return {};
}

std::string driver_delay(World& world, Args args, std::uint64_t)
{
    // "never" is matched before any number is parsed.
    if (args[0] == "never") {
        world.set_driver_delay_never();
        return {};
    }
    auto ms = platform::system::parse_integer<int>(args[0]);
    // Accepts 0 to 600000 ms; a word that is not an integer is refused with the same message.
    if (!ms || *ms < 0 || *ms > 600000)
        return "expected milliseconds from 0 to 600000 or never, got '" + args[0] + "'";
    world.set_driver_delay(*ms);
    return {};
}

// station exit | station tray <command id>: the second is the user picking the tray menu's
// item of that command (the window command message the menu sends).
std::string station(World& world, Args args, std::uint64_t)
{
    if (args[0] == "exit" && args.size() == 1) {
        world.station_post(VXWL_MSG_EXIT);
        return {};
    }
    if (args[0] == "tray" && args.size() == 2) {
        // The command id travels in wparam; the check keeps it from 1 to 65535.
        constexpr unsigned kWmCommand = 0x0111;
        auto const id = platform::system::parse_integer<int>(args[1]);
        if (!id || *id < 1 || *id > 0xFFFF)
            return "expected a command id from 1 to 65535, got '" + args[1] + "'";
        world.station_post(kWmCommand, std::uintptr_t(*id));
        return {};
    }
    return "expected 'station exit' or 'station tray <command id>'";
}

std::string traffic(World& world, Args args, std::uint64_t now)
{
    auto tx = parse_traffic(args[0]);
    auto rx = parse_traffic(args[1]);
    // Both lists are parsed before either is applied, so a bad receive list leaves the transmit
    // traffic as it was.
    if (!tx || !rx)
        return "expected kB/s values from 0 to 1000000 separated by commas, for transmit then receive";
    world.set_traffic(*tx, *rx, now);
    return {};
}

// Every pair is checked before any counter changes.
std::string counters(World& world, Args args, std::uint64_t now)
{
    std::vector<std::pair<std::string, std::uint64_t>> pairs;
    for (auto const& pair : args) {
        auto const eq = pair.find('=');
        if (eq == std::string::npos || eq == 0)
            return "expected key=value, got '" + pair + "'";
        std::string const key = pair.substr(0, eq);
        // The key is checked before its value, so an unknown counter is named even when its value
        // is bad too.
        if (!World::is_counter(key))
            return "unknown counter '" + key + "'";
        auto const value = platform::system::parse_integer<std::uint64_t>(pair.substr(eq + 1));
        if (!value)
            return key + ": expected a count, got '" + pair.substr(eq + 1) + "'";
        pairs.emplace_back(key, *value);
    }
    // Reached only when every pair passed, so a command with one bad pair sets no counter.
    for (auto const& [key, value] : pairs)
        world.set_counter(key, value, now);
    return {};
}

// Keys as the scenario reader takes them, applied to a copy that replaces the adapter only when
// every key was accepted, so a refused command changes nothing.
std::string adapter_set(World& world, Args args, std::uint64_t)
{
    if (auto error = check_id(args[0]); !error.empty())
        return error;
    // Only the first adapter with the id is changed.
    for (auto& adapter : world.spec().adapters) {
        if (adapter.id != args[0])
            continue;
        AdapterSpec changed = adapter;
        for (auto const& pair : args.subspan(1)) {
            auto const eq = pair.find('=');
            if (eq == std::string::npos || eq == 0)
                return "expected key=value, got '" + pair + "'";
            std::string const key = pair.substr(0, eq);
            bool known = true;
            if (auto error = set_adapter_key(changed, key, pair.substr(eq + 1), known); !error.empty())
                return key + ": " + error;
            if (!known)
                return "unknown key '" + key + "'";
        }
        adapter = std::move(changed);
        return {};
    }
    return "no adapter '" + args[0] + "'";
}

// hosted-sta add <mac> [auth] | hosted-sta remove <mac>
std::string hosted_station(World& world, Args args, std::uint64_t)
{
    bool add = false;
    if (auto error = choice(args[0], "add", "remove", add); !error.empty())
        return error;
    // The address is checked before the add/remove branch, so both forms refuse a malformed one
    // the same way.
    auto mac = parse_mac(args[1]);
    if (!mac)
        return "expected xx:xx:xx:xx:xx:xx, got '" + args[1] + "'";
    if (!add) {
        // The table allows three words, but remove takes exactly two.
        if (args.size() != 2)
            return "'hosted-sta remove' takes only the address";
        return world.remove_hosted_station(*mac) ? "" : "no hosted-network station " + args[1];
    }
    // Used when no third word gives the state.
    std::uint32_t auth = 1;
    if (args.size() == 3) {
        auto value = platform::system::parse_integer<std::uint32_t>(args[2]);
        if (!value)
            return "expected an authentication state from 0 to 4294967295, got '" + args[2] + "'";
        auth = *value;
    }
    world.add_hosted_station(*mac, auth);
    return {};
}

// [SECTION] the command table

struct Command {
    // Looked up by exact, case-sensitive match on the first word of a line.
    char const* name;
    char const* arguments; // as the usage text shows them
    // The argument counts exclude the command name itself.
    std::size_t min_args;
    std::size_t max_args;
    // The handler may index args up to min_args - 1 without checking, since apply_live_command
    // rejects any other count first.
    std::string (*run)(World&, Args, std::uint64_t now);
};

// An open upper bound; arity_error prints "at least n" for commands that use it.
constexpr std::size_t kManyArgs = 64;

// Table order is also the order of live_command_usage's lines.
constexpr Command kCommands[] = {
    { "ap-add", "<id> key=value ...   (keys as in a scenario's [ap:] section)", 1, kManyArgs, ap_add },
    { "ap-set", "<id> key=value ...", 2, kManyArgs, ap_set },
    { "ap-remove", "<id>", 1, 1, ap_remove },
    { "ap-signal", "<id> <dBm>", 2, 2, ap_signal },
    { "ap-move", "<id> <channel>", 2, 2, ap_move },
    { "wps-press", "<id>", 1, 1, wps_press },
    { "wps-hw-press", "", 0, 0, wps_hw_press },
    { "radio", "hw|sw on|off", 2, 2, radio },
    { "adapter", "pull|insert <id>", 2, 2, adapter },
    { "fail-next-scan", "", 0, 0, fail_next_scan },
    { "driver-delay", "<ms>|never", 1, 1, driver_delay },
    { "traffic", "<tx kB/s,...> <rx kB/s,...>   (one value per 2 s, repeated)", 2, 2, traffic },
    { "counters", "key=value ...   (bytes_tx bytes_rx tx_ok tx_retried tx_failed_ack rts_ok rts_failed rx_dup rx_crc rx_ok rx_dropped)", 1, kManyArgs, counters },
    { "power", "suspend|resume", 1, 1, live::power },
    { "mode", "station|ap|apclient", 1, 1, live::mode },
    { "program-mode", "station|ap|apclient   (a utility sets the driver's mode and the stored one)", 1, 1, live::program_mode },
    { "hosted", "on|off   (a utility starts or stops the hosted network)", 1, 1, live::hosted },
    { "world-set", "key=value ...   (keys as in a scenario's [world] section)", 1, kManyArgs, live::world_set },
    { "adapter-set", "<id> key=value ...   (keys as in an [adapter:] section)", 2, kManyArgs, adapter_set },
    { "hosted-sta", "add <mac> [auth] | remove <mac>", 2, 3, hosted_station },
    { "sta-add", "<id> key=value ...   (keys as in a scenario's [station:] section)", 1, kManyArgs, live::sta_add },
    { "sta-set", "<id> key=value ...", 2, kManyArgs, live::sta_set },
    { "sta-remove", "<id>", 1, 1, live::sta_remove },
    { "sta-join", "<id>", 1, 1, live::sta_join },
    { "sta-leave", "<id>", 1, 1, live::sta_leave },
    { "softap", "exit | counters <frames>", 1, 2, live::softap },
    { "station", "exit | tray <command id>   (picks the tray menu item of that command)", 1, 2, station },
    { "ba", "add <mac> <tid> orig|recip <window> | remove <mac> [tid]", 2, 5, live::ba },
    { "ba-peer", "add|remove <mac>", 2, 2, live::ba_peer },
    { "dls-down", "<mac>   (the peer ends its direct link)", 1, 1, live::dls_down },
};

Command const* find_command(std::string const& name)
{
    for (auto const& c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

// For example, ap-signal given 1 argument yields "'ap-signal' takes 2 arguments, got 1 (ap-signal
// <id> <dBm>)".
std::string arity_error(Command const& c, std::size_t given)
{
    std::string expected;
    if (c.min_args == c.max_args)
        expected = c.min_args == 0 ? "no arguments" : c.min_args == 1 ? "1 argument" : std::to_string(c.min_args) + " arguments";
    else if (c.max_args == kManyArgs)
        expected = "at least " + std::to_string(c.min_args) + (c.min_args == 1 ? " argument" : " arguments");
    else
        expected = std::to_string(c.min_args) + " to " + std::to_string(c.max_args) + " arguments";
    // Commands with no arguments print only their name, with no trailing space.
    std::string usage = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
    return "'" + std::string(c.name) + "' takes " + expected + ", got " + std::to_string(given) + " (" + usage + ")";
}

}

std::string apply_live_command(World& world, std::string const& line, std::uint64_t now)
{
    // The length is checked on the raw line before any splitting work is done.
    if (line.size() > kMaxLiveLine)
        return "a command has at most " + std::to_string(kMaxLiveLine) + " characters";
    std::string error;
    auto const w = split_live_line(line, error);
    if (!error.empty())
        return error;
    // A blank line splits into no words without an error, and is refused here.
    if (w.empty())
        return "empty command";
    Command const* command = find_command(w[0]);
    if (!command)
        return "unknown command '" + w[0] + "'";
    // The command name is not counted, so "ap-remove x" gives 1.
    std::size_t const given = w.size() - 1;
    if (given < command->min_args || given > command->max_args)
        return arity_error(*command, given);
    // What the line changes was a program's change when it was written; it is not one again.
    world.pause_program_changes(true);
    // The name is dropped, so the handler's args[0] is the first argument. The pause is lifted
    // again whether the handler succeeds or returns an error.
    auto result = command->run(world, Args(w).subspan(1), now);
    world.pause_program_changes(false);
    return result;
}

// Checks words before they are written as one line. `total` adds one separator per word, one more
// than format_live_line produces: {"ap-signal", "a b", "-60"} gives 10 + 6 + 4 = 20 against a line
// of 19.
std::string check_live_words(std::vector<std::string> const& words)
{
    std::size_t total = 0;
    for (auto const& word : words) {
        if (word.empty())
            return "an empty argument";
        if (word.size() > kMaxLiveWord)
            return "an argument has at most " + std::to_string(kMaxLiveWord) + " characters";
        if (!printable_word(word))
            return "an argument with a line end or a control character";
        total += quote_live_word(word).size() + 1;
    }
    // Checked after the loop, which never runs for an empty list.
    if (words.empty())
        return "empty command";
    if (total > kMaxLiveLine)
        return "a command has at most " + std::to_string(kMaxLiveLine) + " characters";
    return {};
}

// Only quoted words are escaped: `a"b` becomes `"a\"b"`, while a plain `a\b` is left as it is.
std::string quote_live_word(std::string const& word)
{
    if (!needs_quotes(word))
        return word;
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Words are joined by single spaces, and split_live_line reads back the same words for any list
// that check_live_words accepted.
std::string format_live_line(std::vector<std::string> const& words)
{
    std::string line;
    for (auto const& word : words)
        line += (line.empty() ? "" : " ") + quote_live_word(word);
    return line;
}

namespace {

// Reads the quoted word that starts at `at`; answers where it ends, or npos with `error` set.
std::size_t read_quoted(std::string_view line, std::size_t at, std::string& word, std::string& error)
{
    // Starts just past the opening quote; `word` receives the unescaped characters.
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        char const c = line[i];
        if (c == '"') {
            // `"a"b` is refused: a closing quote must be followed by a blank or by the line's end.
            if (i + 1 < line.size() && kBlanks.find(line[i + 1]) == std::string_view::npos) {
                error = "a quoted argument runs into the next one";
                return std::string_view::npos;
            }
            return i + 1;
        }
        if (c == '\\') {
            // A backslash may only precede a quote or another backslash; a backslash that ends the
            // line is refused too.
            if (i + 1 == line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                error = "a quoted argument escapes only '\"' and '\\'";
                return std::string_view::npos;
            }
            // Skips the backslash so the escaped character is appended literally.
            ++i;
        }
        word += line[i];
    }
    // Reached when the line ends inside the quotes.
    error = "a quoted argument is not closed";
    return std::string_view::npos;
}

}

std::vector<std::string> split_live_line(std::string_view line, std::string& error)
{
    std::vector<std::string> words;
    // Cleared first, so an empty error with no words means a blank line, not a failure.
    error.clear();
    for (auto start = line.find_first_not_of(kBlanks); start != std::string_view::npos; start = line.find_first_not_of(kBlanks, start)) {
        if (line[start] != '"') {
            // An unquoted word runs to the next blank or to the line's end, and a quote inside it
            // is kept: `a"b` is one word. At the line's end `end` is npos, which also ends the
            // loop.
            auto const end = line.find_first_of(kBlanks, start);
            words.emplace_back(line.substr(start, end - start));
            start = end;
            continue;
        }
        std::string word;
        start = read_quoted(line, start, word, error);
        // Any quoting error discards the words read so far.
        if (start == std::string_view::npos)
            return {};
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> live_command_usage()
{
    std::vector<std::string> out;
    for (auto const& c : kCommands)
        out.push_back(std::string(c.name) + (*c.arguments ? " " : "") + c.arguments);
    return out;
}

}
