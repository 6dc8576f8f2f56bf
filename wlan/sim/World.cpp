// [SECTION] index: time and steps, adapters, radio and mode, scans, status record.
#include "wlan/sim/World.h"

#include "wlan/sim/LiveLog.h"

#include "wlan/api/Callback.h"
#include "wlan/sim/Channels.h"
#include "wlan/sim/LinkModel.h"
#include "wlan/sim/ScanList.h"
#include "wlan/sim/Store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace wlan::sim {

namespace {

// Window messages of the system that the libraries raise in their program.
constexpr unsigned kWmPowerBroadcast = 0x0218;
// The window messages posted through post(); the four constants below are the wparam values sent
// with them for suspend, resume, device arrival and device removal.
constexpr unsigned kWmDeviceChange = 0x0219;
constexpr std::uintptr_t kPowerSuspend = 4;
constexpr std::uintptr_t kPowerResumeAutomatic = 18;
constexpr std::uintptr_t kDeviceArrival = 0x8000;
constexpr std::uintptr_t kDeviceRemoveComplete = 0x8004;

}

// Maps each LinkPhase to the lower-case word used for it in text output.
char const* to_string(LinkPhase phase)
{
    switch (phase) {
    case LinkPhase::Idle: return "idle";
    case LinkPhase::Associating: return "associating";
    case LinkPhase::Authenticating: return "authenticating";
    case LinkPhase::Handshake: return "handshake";
    case LinkPhase::Connected: return "connected";
    case LinkPhase::Failed: return "failed";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "?";
}

// Builds a world from the spec, lets the store's adapter records override the scenario's radio and
// mode while the live log is still empty, then sets one driver ready time per adapter.
World::World(WorldSpec spec, Store* store, std::uint64_t now, StoreUse use)
    : m_spec(std::move(spec))
    , m_store(store)
    , m_keeps_store(use == StoreUse::Keep)
{
    // The radio and the operating mode belong to the adapter, so every program that opens the
    // same store sees what another one set: through the live log once it has lines, else
    // through the records.
    if (m_store && !LiveLog::has_lines(*m_store)) {
        if (auto sw = m_store->read_u32("radio_sw"))
            m_spec.sw_radio = *sw != 0;
        // A stored mode above 2 is ignored, so the scenario's mode stays.
        if (auto mode = m_store->read_u32("op_mode"); mode && *mode <= 2)
            m_spec.op_mode = int(*mode);
        if (auto hosted = m_store->read_u32("hosted_running"))
            m_hosted_network = *hosted != 0;
    }
    load_advance();
    // Taken after the store has been read, so the driver's mode and the stored mode start equal;
    // only set_driver_mode and adapter_radio_off make them differ.
    m_driver_mode = m_spec.op_mode;
    // One entry per adapter in spec order, absent ones included, so index i always matches
    // m_spec.adapters[i]; for example now 1000 with init_delay_ms 250 gives 1250.
    for (auto const& a : m_spec.adapters)
        m_ready_at.push_back(now + std::uint64_t(a.init_delay_ms));
}

// [SECTION] time and steps

void World::schedule(std::uint64_t at, Step step, unsigned code, std::string ap_id)
{
    // Stable order: a step goes after every step due at the same time.
    auto pos = std::upper_bound(m_steps.begin(), m_steps.end(), at, [](std::uint64_t t, Scheduled const& s) { return t < s.at; });
    // The steps stay sorted by time: with steps at 100, 200 and 200, a new step at 200 is inserted
    // after both.
    m_steps.insert(pos, Scheduled { at, step, code, std::move(ap_id) });
}

void World::advance(std::uint64_t now)
{
    // A step that run() schedules at or before `now` is picked up by this same loop.
    while (!m_steps.empty() && m_steps.front().at <= now) {
        // Copied before the erase, because run() may insert into m_steps and would otherwise read
        // a moved element.
        Scheduled const s = m_steps.front();
        m_steps.erase(m_steps.begin());
        run(s, now);
    }
    // Runs after the due steps, so it sees the link as those steps left it.
    watch_link(now);
    // A driver that became ready, or any other change, may let the access point start.
    reconcile_softap(now);
}

std::vector<Outgoing> World::take_outgoing()
{
    std::vector<Outgoing> out;
    // Swapping leaves the outbox empty, so each message is handed out once.
    out.swap(m_outbox);
    return out;
}

std::optional<std::uint64_t> World::next_due() const
{
    if (m_steps.empty())
        return std::nullopt;
    // The front is the earliest step, because schedule() keeps the list sorted.
    return m_steps.front().at;
}

std::optional<std::uint64_t> World::next_unprompted_change(std::uint64_t now) const
{
    std::optional<std::uint64_t> first;
    // Keeps the earliest candidate strictly after `now`; times already past are dropped.
    auto const at = [&](std::uint64_t t) {
        if (t > now && (!first || t < *first))
            first = t;
    };
    // UINT64_MAX marks a driver that never starts, so it gives no time.
    if (adapter_present() && !m_suspended && m_selected >= 0 && std::size_t(m_selected) < m_ready_at.size()
        && m_ready_at[std::size_t(m_selected)] != UINT64_MAX)
        at(m_ready_at[std::size_t(m_selected)]);
    // The end of DHCP counts only while connected without an ICV error; for example address_from
    // 4000 with dhcp_ms 3000 gives 7000 when now is below it.
    if (m_link.phase == LinkPhase::Connected && !m_link.icv)
        at(m_link.address_from + std::uint64_t(m_spec.dhcp_ms));
    // The link is watched while it stands, and a lost access point until it is back.
    bool const linked = m_link.phase != LinkPhase::Idle && m_link.phase != LinkPhase::Failed && !m_link.ap_id.empty();
    std::string const& watched = linked ? m_link.ap_id : m_lost_ap;
    for (auto const& ap : m_spec.aps)
        if (!watched.empty() && ap.id == watched && ap.drift != 0)
            at(now + 1);
    return first;
}

// Gathers what live commands left waiting: each pressed access point's id once, however many off
// steps it has queued, and each driver's remaining delay, 0 once ready.
LivePending World::pending(std::uint64_t now) const
{
    LivePending out;
    for (auto const& s : m_steps)
        if (s.step == Step::WpsButtonOff && std::find(out.wps_pressed.begin(), out.wps_pressed.end(), s.ap_id) == out.wps_pressed.end())
            out.wps_pressed.push_back(s.ap_id);
    out.fail_next_scan = m_fail_next_scan;
    out.driver_delay = m_next_driver_delay;
    for (auto at : m_ready_at)
        out.ready_in.push_back(at > now ? at - now : 0);
    return out;
}

// Queued for every audience, with lparam 0.
void World::post(unsigned message, std::uintptr_t wparam) { m_outbox.push_back({ Outgoing::Kind::Post, message, wparam, {} }); }

void World::callback(unsigned event, std::vector<std::uint8_t> data)
{
    m_outbox.push_back({ Outgoing::Kind::Callback, event, 0, std::move(data) });
}

// Carries out one due step; connection, failure and ICV steps change the link before their
// callback is queued.
void World::run(Scheduled const& s, std::uint64_t now)
{
    switch (s.step) {
    case Step::ScanDone: finish_scan(now); break;
    case Step::ScanFailed:
        // Clearing the due time lets the next start_scan() schedule a new scan.
        m_scan_due.reset();
        post(VXWL_MSG_SCAN_FAILED);
        break;
    case Step::Callback: callback(s.code, s.data); break;
    case Step::Connected:
        // The connection time, the DHCP start and the counters' start all become `now`; clearing
        // m_lost_ap ends the watch for a lost access point.
        m_link.phase = LinkPhase::Connected;
        m_link.connected_at = now;
        m_link.address_from = now;
        m_link.counters_from = now;
        start_traffic(now);
        m_link.wapi = false;
        m_lost_ap.clear();
        callback(RS_CBS_AU_STATUS_MEDIA_CONNECT);
        break;
    case Step::Failed:
        m_link.phase = LinkPhase::Failed;
        // fill_status reports this code as the link state while the phase stays Failed.
        m_link.fail_state = s.code;
        m_link.wapi = false;
        callback(RS_CBS_AU_STATUS_LINK_DOWN);
        break;
    case Step::IcvError:
        // Bit 0 of the private message; the icv flag also stops next_unprompted_change from
        // waiting for DHCP.
        m_link.private_message |= 1;
        m_link.icv = true;
        callback(RS_CBS_ICV_ERROR);
        break;
    case Step::WapiDone: m_link.wapi = false; break;
    // Only wakes the library: watch_link sees the driver ready.
    case Step::DriverReady: break;
    case Step::WpsButtonOff:
        // An access point removed in the meantime makes this step do nothing.
        if (auto* ap = find_ap(s.ap_id))
            ap->wps_pbc_active = false;
        break;
    case Step::EapUiClosed:
        post(VXWL_MSG_ENABLE_WINDOW, 1);
        // A nonzero code marks a run for a connection without a profile that was not cancelled.
        if (s.code)
            post(VXWL_MSG_EAP_CONFIG_DONE);
        break;
    case Step::CcxMessage: run_ccx_message(s); break;
    case Step::DlsUp: dls_link_up(s); break;
    }
}

// [SECTION] adapters

std::vector<AdapterEntry> World::adapter_records() const
{
    // Lists present adapters only; snprintf truncates each text to its field. An id "abc" gives
    // service name "{abc}" and device name "\DEVICE\{abc}".
    std::vector<AdapterEntry> out;
    for (auto const& a : m_spec.adapters) {
        if (!a.present)
            continue;
        AdapterEntry e {};
        std::snprintf(e.FriendlyName, sizeof e.FriendlyName, "%s", a.friendly_name.c_str());
        std::snprintf(e.DeviceDescription, sizeof e.DeviceDescription, "%s", a.description.c_str());
        std::snprintf(e.ServiceName, sizeof e.ServiceName, "{%s}", a.id.c_str());
        std::snprintf(e.DeviceName, sizeof e.DeviceName, "\\DEVICE\\{%s}", a.id.c_str());
        std::snprintf(e.HardwareId, sizeof e.HardwareId, "%s", a.hardware_id.c_str());
        std::snprintf(e.Location, sizeof e.Location, "%s", a.location.c_str());
        e.AdapterKind = a.kind;
        out.push_back(e);
    }
    return out;
}

namespace {

// Matches by service name alone, the "{id}" form adapter_records() writes.
bool same_adapter(AdapterEntry const& e, AdapterSpec const& a)
{
    char name[264];
    std::snprintf(name, sizeof name, "{%s}", a.id.c_str());
    return ::strncmp(e.ServiceName, name, sizeof e.ServiceName) == 0;
}

}

// Stores the adapter's index in the spec; an absent adapter cannot be selected and the selection
// is left as it was.
bool World::select_adapter(AdapterEntry const& adapter, std::uint64_t now)
{
    for (std::size_t i = 0; i < m_spec.adapters.size(); ++i) {
        if (m_spec.adapters[i].present && same_adapter(adapter, m_spec.adapters[i])) {
            m_selected = int(i);
            (void)now;
            return true;
        }
    }
    return false;
}

bool World::device_exists(AdapterEntry const& adapter) const
{
    for (auto const& a : m_spec.adapters)
        if (a.present && same_adapter(adapter, a))
            return true;
    return false;
}

// Null while nothing is selected (-1) or the index is out of range.
AdapterSpec const* World::selected_adapter() const
{
    if (m_selected < 0 || std::size_t(m_selected) >= m_spec.adapters.size())
        return nullptr;
    return &m_spec.adapters[std::size_t(m_selected)];
}

bool World::adapter_present() const
{
    auto const* a = selected_adapter();
    return a && a->present;
}

bool World::driver_ready(std::uint64_t now) const
{
    // adapter_present() ensures m_selected is in range and m_ready_at has one entry per adapter,
    // so the index is valid; a ready time of UINT64_MAX never passes.
    return adapter_present() && !m_suspended && now >= m_ready_at[std::size_t(m_selected)];
}

std::uint64_t World::driver_start_time(AdapterSpec const& adapter, std::uint64_t now)
{
    // The pending delay is used once and then reset; for example 300 at now 1000 gives 1300, while
    // kDriverNever gives UINT64_MAX.
    int const delay = m_next_driver_delay != -1 ? m_next_driver_delay : adapter.init_delay_ms;
    m_next_driver_delay = -1;
    if (delay == kDriverNever)
        return UINT64_MAX;
    return now + std::uint64_t(delay);
}

void World::set_adapter_present(std::string const& id, bool present, std::uint64_t now)
{
    for (std::size_t i = 0; i < m_spec.adapters.size(); ++i) {
        auto& a = m_spec.adapters[i];
        // An adapter already in the asked state is skipped, so no device message repeats.
        if (a.id != id || a.present == present)
            continue;
        a.present = present;
        if (present) {
            m_ready_at[i] = driver_start_time(a, now);
        } else if (int(i) == m_selected) {
            drop_link(now);
            m_scan_due.reset();
            stop_softap(now);
            m_ap.config.reset();
        }
        post(kWmDeviceChange, present ? kDeviceArrival : kDeviceRemoveComplete);
    }
}

// [SECTION] radio and mode

bool World::set_radio_sw(bool on, std::uint64_t now)
{
    // Without a present adapter nothing changes and the caller is told so.
    if (!adapter_present())
        return false;
    bool const was_on = radio_on();
    m_spec.sw_radio = on;
    note_program_change(std::string("radio sw ") + (on ? "on" : "off"));
    persist();
    // Messages come only when the combined state turns; with the hardware switch off, radio_on()
    // stays false and neither is posted.
    if (was_on && !radio_on()) {
        radio_went_off(now);
    } else if (!was_on && radio_on()) {
        post(VXWL_MSG_RADIO_ON);
    }
    return true;
}

// Without an adapter selected (a tool's world, a program before it chose one) the adapter's
// own state follows the switch all the same, so every world that applies the line agrees.
void World::set_radio_switch(bool on, std::uint64_t now)
{
    if (set_radio_sw(on, now))
        return;
    // Not noted as a program change and no window message is posted, since no program has the
    // adapter selected.
    bool const was_on = radio_on();
    m_spec.sw_radio = on;
    if (was_on && !radio_on())
        adapter_radio_off();
    persist();
}

void World::set_radio_hw(bool on, std::uint64_t now)
{
    // The hardware switch is neither persisted nor noted as a program change.
    bool const was_on = radio_on();
    m_spec.hw_radio = on;
    if (was_on && !radio_on()) {
        radio_went_off(now);
    } else if (!was_on && radio_on()) {
        post(VXWL_MSG_RADIO_ON);
    }
}

// Without the radio the hosted network stops and the driver falls back to station mode; the
// stored mode stays, so the station utility sees that it has to hand the adapter back.
void World::radio_went_off(std::uint64_t now)
{
    // The link drops before the mode changes, and the window message is queued last.
    drop_link(now);
    adapter_radio_off();
    post(VXWL_MSG_RADIO_OFF);
}

void World::adapter_radio_off()
{
    // Only driver mode 2 is left; modes 0 and 1 are unchanged.
    if (m_driver_mode != 2)
        return;
    m_driver_mode = 0;
    m_hosted_network = false;
    persist();
}

void World::set_op_mode(int mode)
{
    m_spec.op_mode = mode;
    m_driver_mode = mode;
    static constexpr char const* kNames[] = { "station", "ap", "apclient" };
    // A mode outside 0-2 is still set and persisted but produces no line.
    if (mode >= 0 && mode <= 2)
        note_program_change(std::string("program-mode ") + kNames[mode]);
    persist();
}

std::vector<std::string> World::take_program_changes()
{
    std::vector<std::string> out;
    out.swap(m_program_changes);
    return out;
}

void World::note_program_change(std::string line)
{
    // Lines applied from the log arrive while paused, so they are not sent back to the log.
    if (!m_changes_paused)
        m_program_changes.push_back(std::move(line));
}

void World::set_driver_mode(int mode, std::uint64_t now)
{
    // Only the driver's mode changes; it is neither persisted nor noted, and the stored mode
    // stays.
    m_driver_mode = mode;
    // In access point mode the adapter has no station link.
    if (mode == 1)
        drop_link(now);
}

// [SECTION] power

void World::suspend(std::uint64_t now)
{
    // Suspending twice posts only one message.
    if (m_suspended)
        return;
    m_suspended = true;
    drop_link(now);
    m_scan_due.reset();
    stop_softap(now);
    m_ap.config.reset();
    post(kWmPowerBroadcast, kPowerSuspend);
}

void World::resume(std::uint64_t now)
{
    if (!m_suspended)
        return;
    m_suspended = false;
    // Every driver starts again; a delay set for the next start holds for all of them.
    int const next = m_next_driver_delay;
    for (std::size_t i = 0; i < m_spec.adapters.size(); ++i) {
        // driver_start_time() resets the delay, so it is restored before each adapter; a delay of
        // 400 at now 1000 readies every driver at 1400.
        m_next_driver_delay = next;
        m_ready_at[i] = driver_start_time(m_spec.adapters[i], now);
        if (m_ready_at[i] != UINT64_MAX)
            schedule(m_ready_at[i], Step::DriverReady);
    }
    // watch_link asks for the reconnection once the driver is ready.
    m_reconnect_after_resume = true;
    post(kWmPowerBroadcast, kPowerResumeAutomatic);
}

std::string World::stored_adapter_state(Store const& store)
{
    static constexpr char const* kModes[] = { "station", "ap", "apclient" };
    // Each record present gives one line in the same form note_program_change produces; a store
    // without these records gives an empty string.
    std::string out;
    if (auto sw = store.read_u32("radio_sw"))
        out += std::string("radio sw ") + (*sw ? "on" : "off") + "\n";
    if (auto mode = store.read_u32("op_mode"); mode && *mode <= 2)
        out += std::string("program-mode ") + kModes[*mode] + "\n";
    if (auto hosted = store.read_u32("hosted_running"))
        out += std::string("hosted ") + (*hosted ? "on" : "off") + "\n";
    return out;
}

void World::persist()
{
    // A read-only world or one without a store writes nothing; otherwise all three records are
    // written together.
    if (!m_store || !m_keeps_store)
        return;
    m_store->write_u32("radio_sw", m_spec.sw_radio ? 1 : 0);
    m_store->write_u32("op_mode", std::uint32_t(m_spec.op_mode));
    m_store->write_u32("hosted_running", m_hosted_network ? 1 : 0);
}

// [SECTION] scans

ApSpec* World::find_ap(std::string const& id)
{
    // The first access point with that id wins.
    for (auto& ap : m_spec.aps)
        if (ap.id == id)
            return &ap;
    return nullptr;
}

// The signal swings by `drift` dB as a triangle over 20 seconds.
int World::ap_rssi(ApSpec const& ap, std::uint64_t now) const
{
    if (ap.drift == 0)
        return ap.rssi;
    // With rssi -60 and drift 4: at phase 0 the signal is -64, at 5000 it is -60, at 10000 it is
    // -56, at 15000 it is -60 again; the division truncates toward zero.
    std::int64_t const phase = std::int64_t(now % 20000);
    std::int64_t const tri = phase < 10000 ? phase : 20000 - phase;
    return ap.rssi + int(ap.drift * (tri - 5000) / 5000);
}

bool World::start_scan(std::uint64_t now)
{
    if (!driver_ready(now) || !radio_on()) {
        // Fails at once, with no step scheduled.
        post(VXWL_MSG_SCAN_FAILED);
        return false;
    }
    // A scan already under way absorbs the request without a second step.
    if (m_scan_due)
        return true;
    m_scan_due = now + std::uint64_t(m_spec.scan_ms);
    if (m_fail_next_scan) {
        // The flag fails one scan only.
        m_fail_next_scan = false;
        schedule(*m_scan_due, Step::ScanFailed);
    } else {
        schedule(*m_scan_due, Step::ScanDone);
    }
    return true;
}

void World::finish_scan(std::uint64_t now)
{
    m_scan_due.reset();
    // Checked again because the driver or radio may have changed while the scan ran.
    if (!driver_ready(now) || !radio_on()) {
        post(VXWL_MSG_SCAN_FAILED);
        return;
    }
    auto const channels = available_channels(m_spec.wireless_mode, m_spec.region24, m_spec.region5);
    std::vector<std::pair<int, ApSpec const*>> seen;
    for (auto const& ap : m_spec.aps) {
        int const rssi = ap_rssi(ap, now);
        bool const on_plan = std::find(channels.begin(), channels.end(), std::uint8_t(ap.channel)) != channels.end();
        // The signal is sampled at the finish time; -95 dBm itself is not seen, and the channel
        // must be on the band plan. Entries keep spec order.
        if (ap.present && rssi > -95 && on_plan)
            seen.emplace_back(rssi, &ap);
    }
    m_scan_entries.clear();
    for (auto const& [rssi, ap] : seen)
        m_scan_entries.push_back(build_entry(*ap, rssi));
    // The earlier entries are replaced even when nothing is seen.
    m_outbox.push_back({ Outgoing::Kind::ScanDone, 0, 0, {} });
}

void World::press_wps_button(std::string const& id, std::uint64_t now)
{
    if (auto* ap = find_ap(id)) {
        ap->wps = true;
        ap->wps_pbc_active = true;
        // The button turns itself off 120000 ms after the press.
        schedule(now + 120000, Step::WpsButtonOff, 0, id);
    }
}

// [SECTION] status record

bool World::fill_status(WLAN_STATUS& status, std::uint64_t now) const
{
    // Returns false before touching the record when no driver is ready.
    if (!driver_ready(now))
        return false;
    WLAN_STATUS s {};
    s.Status = VxStatus_Disconnected;
    s.LinkState = LINK_DOWN;
    s.Ant1Dbm = -200;
    s.Ant2Dbm = -200;
    s.Ant3Dbm = -200;
    s.TxPowerPercent = 100;
    // Precedence: hardware switch, then software switch, then the failure code.
    if (!m_spec.hw_radio)
        s.LinkState = LINK_HW_RADIO_OFF;
    else if (!m_spec.sw_radio)
        s.LinkState = LINK_SW_RADIO_OFF;
    else if (m_link.phase == LinkPhase::Failed)
        s.LinkState = m_link.fail_state;
    ApSpec const* ap = linked_ap();
    // Link fields only while connected with the radio on; otherwise the disconnected defaults
    // stand.
    if (ap && m_link.phase == LinkPhase::Connected && radio_on())
        fill_link_fields(s, *ap, now);
    status = s;
    return true;
}

void World::fill_link_fields(WLAN_STATUS& s, ApSpec const& ap, std::uint64_t now) const
{
    s.Status = VxStatus_Connected;
    s.LinkState = LINK_UP;
    s.Ssid.SsidLength = std::uint32_t(ap.ssid.size());
    std::memcpy(s.Ssid.Ssid, ap.ssid.data(), ap.ssid.size());
    std::memcpy(s.Bssid, ap.bssid.data(), 6);
    s.NetworkType = ap.adhoc ? 0 : 1;
    int const rssi = ap_rssi(ap, now);
    s.Ant1Dbm = rssi;
    s.Ant1Percent = std::uint32_t(rssi_to_percent(rssi));
    // Without a selected adapter one chain is assumed.
    int const chains = selected_adapter() ? selected_adapter()->chains : 1;
    if (chains >= 2) {
        s.Ant2Present = 1;
        // Extra chains read 3 and 5 dB lower; with rssi -60 and noise -90, Snr1 is 30 and Snr2 is
        // 27.
        s.Ant2Dbm = rssi - 3;
        s.Ant2Percent = std::uint32_t(rssi_to_percent(rssi - 3));
        s.Snr2 = rssi - 3 - ap.noise;
    }
    if (chains >= 3) {
        s.Ant3Present = 1;
        s.Ant3Dbm = rssi - 5;
        s.Ant3Percent = std::uint32_t(rssi_to_percent(rssi - 5));
    }
    s.Snr1 = rssi - ap.noise;
    s.NoiseDbm = ap.noise;
    s.FrequencyKHz = channel_to_frequency(ap.channel);
    s.AuthMode = m_link.profile.enumAuthenMode;
    s.EncryptionStatus = m_link.profile.enumEncryStatus;
    s.LinkQuality = std::uint32_t(rssi_to_percent(rssi));
    bool const ht = ap.ht && mode_is_11n(m_spec.wireless_mode) && m_spec.supports_11n;
    LinkRate const rate = applied_rate(ap, ht, rssi);
    // TxRate is twice the Mbps value, so 54 Mbps gives 108.
    s.TxRate = std::uint32_t(rate.mbps * 2);
    s.TxRateMbps = rate.mbps;
    s.RxRateMbps = rate.mbps;
    s.TransmitSetting = rate.transmit_setting;
    // A 40 MHz access point on channel 6 reports central channel 8.
    s.CentralChannel = std::uint32_t(ap.ht40 ? ap.channel + 2 : ap.channel);
    if (AdapterSpec const* adapter = selected_adapter())
        s.TxPowerPercent = std::uint32_t(adapter->tx_power);
    s.ConnectMode = 0;
    // At most one byte short of the field, so the zeroed record keeps the terminator.
    std::size_t const name_len = std::min(::strnlen(m_link.profile.strProfileName, sizeof m_link.profile.strProfileName),
        sizeof s.ProfileName - 1);
    std::memcpy(s.ProfileName, m_link.profile.strProfileName, name_len);
    fill_counters(s, now);
    // The addresses appear only after the DHCP delay has passed.
    if (address_assigned(now)) {
        std::memcpy(s.IpAddress, m_spec.address.data(), 4);
        std::memcpy(s.SubnetMask, m_spec.netmask.data(), 4);
        std::memcpy(s.Gateway, m_spec.gateway.data(), 4);
    }
}

}
