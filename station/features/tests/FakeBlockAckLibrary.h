// The in-memory library with the block-acknowledgement and OID calls the 802.11n page and the add
// and delete dialogs use: it records what they send and answers as the library does from what the
// test put in it (a capability not yet stored cannot be read); the link, radio and system are the
// shared state. The configuration window is the window the test names. One instance at a time.
#pragma once

#include "station/core/HideDlgServices.h"
#include "station/core/VxWlLib.h"
#include "station/core/tests/ContractLibrary.h"
#include "wlan/api/BlockAck.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

// The lambdas bound here capture nothing, so each one reaches the test's values through the(). The
// constructor binds every export and installs Services as the hide-dialog services; the destructor
// removes them again, so the services last exactly as long as the fake does.
struct FakeBlockAckLibrary : station::testing::ContractLibrary {
    using Policy = std::array<VXWL_U32, 4>;
    // One OIDSetInfo call: the identifier and length as passed, and the request bytes copied from
    // the buffer.
    struct OidSet {
        VXWL_U32 oid;
        VXWL_U32 length;
        BA_REQUEST request;
    };

    // [SECTION] What the library answers
    bool cap_stored { false };
    VXWL_U32 packed {};
    // Each *_ok flag below, when false, makes the matching query fail and leaves the caller's
    // output untouched.
    bool table_ok { true };
    BA_TABLE table {};
    bool policy_ok { true };
    Policy policy { 1, 0, 1, 0 };
    bool peers_ok { true };
    KT_802_11_MAC_TABLE peers {};
    // Null until a test names a window; Services::config_window returns it as it stands.
    HWND config_window {};

    // [SECTION] What the page and dialogs did
    std::vector<BA_CAP_SETTING> cap_sets;
    std::vector<VXWL_U32> cap_writes;
    int table_queries { 0 };
    // Counted before policy_ok is checked, so failed reads count too.
    int policy_reads { 0 };
    std::vector<std::string> policy_calls; // "write" or "set", in order
    // Filled by both the write and the set call, so entry i here and entry i of policy_calls
    // describe the same call.
    std::vector<Policy> policy_values;
    std::vector<std::string> coex_modes;
    // Every identifier asked for, including ones answered with failure.
    std::vector<VXWL_U32> peer_oids;
    std::vector<BA_REQUEST> adds;
    // Every OIDSetInfo call lands here, whatever its identifier.
    std::vector<OidSet> deletes;

    FakeBlockAckLibrary()
    {
        bind_capability();
        bind_policy();
        bind_agreements();
        set_hide_dlg_services(&m_services);
    }

    ~FakeBlockAckLibrary() override { set_hide_dlg_services(nullptr); }

    // The library without the optional acknowledgement-policy exports.
    void drop_policy_exports()
    {
        // Call this after construction, since the constructor binds all three.
        G_VxWlLib.VXWL_ReadAckPolicy.bind(nullptr);
        G_VxWlLib.VXWL_WriteAckPolicy.bind(nullptr);
        G_VxWlLib.VXWL_SetAckPolicy.bind(nullptr);
    }

    void connect_to(BYTE const (&bssid)[6])
    {
        status.Status = VxStatus_Connected;
        std::memcpy(status.Bssid, bssid, 6);
    }

    void set_peers(std::vector<std::array<BYTE, 6>> const& macs, std::uint32_t count)
    {
        // Resetting first keeps entries from an earlier call from surviving. Count is set apart
        // from the entries, so a test can claim more peers than it gives. For example, three MACs
        // with count 5 fill entries 0 to 2, leave 3 and 4 zeroed and report Count 5. At most
        // BA_TABLE_ENTRIES MACs are copied.
        peers = {};
        peers.Count = count;
        for (std::size_t i = 0; i < macs.size() && i < BA_TABLE_ENTRIES; ++i)
            std::memcpy(peers.Entry[i].Mac, macs[i].data(), 6);
    }

    // This is valid only while a FakeBlockAckLibrary is the base's current instance.
    static FakeBlockAckLibrary* the() { return static_cast<FakeBlockAckLibrary*>(&ContractLibrary::the()); }

private:
    struct Services final : HideDlgServices {
        // It reads through the(), not the enclosing object; the two are the same while only one
        // instance exists.
        HWND config_window() const override { return the()->config_window; }
    };
    Services m_services;

    void bind_capability()
    {
        auto& lib = G_VxWlLib;
        lib.VXWL_ReadBACap.bind([](VXWL_U32* out) {
            STATION_CONTRACT_ENTER(ReadBACap)
            if (!the()->cap_stored)
                return 0;
            *out = the()->packed;
            return 1;
        });
        lib.VXWL_WriteBACap.bind([](VXWL_U32 v) {
            STATION_CONTRACT_ENTER(WriteBACap)
            the()->cap_writes.push_back(v);
            return 1;
        });
        lib.VXWL_SetBACap.bind([](BA_CAP_SETTING cap) {
            STATION_CONTRACT_ENTER(SetBACap)
            the()->cap_sets.push_back(cap);
            return 1;
        });
    }

    void bind_policy()
    {
        auto& lib = G_VxWlLib;
        lib.VXWL_ReadAckPolicy.bind([](VXWL_U32* be, VXWL_U32* bk, VXWL_U32* vi, VXWL_U32* vo) {
            STATION_CONTRACT_ENTER(ReadAckPolicy)
            ++the()->policy_reads;
            if (!the()->policy_ok)
                return 0;
            *be = the()->policy[0];
            *bk = the()->policy[1];
            *vi = the()->policy[2];
            *vo = the()->policy[3];
            return 1;
        });
        // Write and set share policy_values and differ only in the word pushed to policy_calls.
        lib.VXWL_WriteAckPolicy.bind([](VXWL_U32 be, VXWL_U32 bk, VXWL_U32 vi, VXWL_U32 vo) {
            STATION_CONTRACT_ENTER(WriteAckPolicy)
            the()->policy_calls.push_back("write");
            the()->policy_values.push_back({ be, bk, vi, vo });
            return 1;
        });
        lib.VXWL_SetAckPolicy.bind([](VXWL_U32 be, VXWL_U32 bk, VXWL_U32 vi, VXWL_U32 vo) {
            STATION_CONTRACT_ENTER(SetAckPolicy)
            the()->policy_calls.push_back("set");
            the()->policy_values.push_back({ be, bk, vi, vo });
            return 1;
        });
        lib.VXWL_SetCoexMode.bind([](const char* text) {
            STATION_CONTRACT_ENTER(SetCoexMode)
            the()->coex_modes.push_back(text);
            return 1;
        });
    }

    void bind_agreements()
    {
        auto& lib = G_VxWlLib;
        lib.VXWL_QueryBATable.bind([](BA_TABLE* out) {
            STATION_CONTRACT_ENTER(QueryBATable)
            ++the()->table_queries;
            if (!the()->table_ok)
                return 0;
            *out = the()->table;
            return 1;
        });
        // The peer table answers under the identifier of the configured system only.
        lib.VXWL_OIDQueryInfo.bind([](VXWL_U32 oid, void* buffer, VXWL_U32 length, VXWL_U32* returned) {
            STATION_CONTRACT_ENTER(OIDQueryInfo)
            the()->peer_oids.push_back(oid);
            // A system of 10 or above answers under OID_BA_PEER_TABLE; anything lower answers
            // under the legacy identifier, and the other identifier fails.
            VXWL_U32 const mine = the()->win_os >= 10 ? OID_BA_PEER_TABLE : OID_BA_PEER_TABLE_LEGACY;
            // A buffer shorter than the whole table fails outright rather than getting a partial
            // copy.
            if (!the()->peers_ok || oid != mine || length < sizeof(KT_802_11_MAC_TABLE))
                return 0;
            std::memcpy(buffer, &the()->peers, sizeof(KT_802_11_MAC_TABLE));
            *returned = sizeof(KT_802_11_MAC_TABLE);
            return 1;
        });
        lib.VXWL_OIDSetInfo.bind([](VXWL_U32 oid, const void* buffer, VXWL_U32 length) {
            STATION_CONTRACT_ENTER(OIDSetInfo)
            OidSet set { oid, length, {} };
            // The request starts zeroed and receives min(length, sizeof(BA_REQUEST)) bytes. A
            // length of 4 fills only the first four bytes and leaves the rest zero; a longer
            // buffer contributes only the request part. The recorded length stays what the caller
            // passed.
            std::memcpy(&set.request, buffer, std::min<std::size_t>(length, sizeof(BA_REQUEST)));
            the()->deletes.push_back(set);
            return 1;
        });
        lib.VXWL_AddIMMEBA.bind([](BA_REQUEST r) {
            STATION_CONTRACT_ENTER(AddIMMEBA)
            the()->adds.push_back(r);
            return 1;
        });
    }
};
