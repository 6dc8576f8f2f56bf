// The add and delete requests byte for byte, the peer list of a MAC table and the MAC text
// reader.
#include "station/features/blockack/BlockAckRequest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<int>;

// Copies the request's raw bytes into ints, so mismatches compare and print as numbers.
Bytes bytes_of(BA_REQUEST const& r)
{
    std::uint8_t raw[sizeof r];
    std::memcpy(raw, &r, sizeof r);
    return Bytes(raw, raw + sizeof r);
}

constexpr BlockAckMac kPeer { 0x02, 0x10, 0x00, 0x00, 0x00, 0x05 };

// Count is set independently of the MACs written, so a table can claim fewer or more peers than it
// holds. At most 32 entries are filled.
KT_802_11_MAC_TABLE table_of(std::vector<BlockAckMac> const& macs, std::uint32_t count)
{
    KT_802_11_MAC_TABLE t {};
    t.Count = count;
    for (std::size_t i = 0; i < macs.size() && i < 32; ++i)
        std::memcpy(t.Entry[i].Mac, macs[i].data(), 6);
    return t;
}

// Distinct test peers that differ only in the last byte.
BlockAckMac mac(std::uint8_t last) { return { 0x02, 0x20, 0, 0, 0, last }; }

}

TEST(BlockAckRequest, AddAndDeleteBytes)
{
    struct Case {
        char const* name;
        std::optional<BA_REQUEST> request;
        Bytes bytes;
    };
    // Byte layout checked here: 0 is the direction (flag 1 gives 0), 1-6 the peer, 7 the TID, 8
    // the window size, and 12 the delete scope.
    Case const cases[] = {
        { "originator add", BlockAckAddRequest(BlockAckDirectionByte(1), kPeer, 5, 64),
            { 0, 2, 0x10, 0, 0, 0, 5, 5, 64, 0, 0, 0, 0, 0 } },
        { "recipient add, window 1", BlockAckAddRequest(BlockAckDirectionByte(0), kPeer, 7, 1),
            { 1, 2, 0x10, 0, 0, 0, 5, 7, 1, 0, 0, 0, 0, 0 } },
        { "delete one", BlockAckDeleteRequest(BlockAckDirectionByte(1), kPeer, 3, 0),
            { 0, 2, 0x10, 0, 0, 0, 5, 3, 0, 0, 0, 0, 0, 0 } },
        { "delete all keeps the TID list's value", BlockAckDeleteRequest(BlockAckDirectionByte(0), kPeer, 6, 1),
            { 1, 2, 0x10, 0, 0, 0, 5, 6, 0, 0, 0, 0, 1, 0 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.request.has_value());
        EXPECT_EQ(bytes_of(*c.request), c.bytes);
    }
}

// A block-ack window holds 1 to 64 frames: a size the request byte would cut (300 to 44, 256 to
// a deletion's 0) makes no request.
TEST(BlockAckRequest, WindowSizesOutsideOneToSixtyFourMakeNoRequest)
{
    // 0 and -1 fall below the range; 65, 256 and 300 fall above it.
    for (int size : { 0, -1, 65, 256, 300 }) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(BlockAckAddRequest(BlockAckDirectionByte(1), kPeer, 0, size).has_value());
    }
}

TEST(BlockAckPeerList, OrderClampAndZeroAddresses)
{
    std::vector<BlockAckMac> forty;
    for (std::uint8_t i = 1; i <= 40; ++i)
        forty.push_back(mac(i));
    struct Case {
        char const* name;
        KT_802_11_MAC_TABLE table;
        std::optional<BlockAckMac> first;
        std::vector<BlockAckMac> expected;
    };
    // A zero MAC given as `first` is still skipped. With a count of 1 only mac(1) is read, so
    // mac(3) is never found and is not moved.
    Case const cases[] = {
        { "table order", table_of({ mac(1), mac(2), mac(3) }, 3), std::nullopt, { mac(1), mac(2), mac(3) } },
        { "the given peer first", table_of({ mac(1), mac(2), mac(3) }, 3), mac(3), { mac(3), mac(1), mac(2) } },
        { "a given peer not listed", table_of({ mac(1), mac(2) }, 2), mac(9), { mac(1), mac(2) } },
        { "zero addresses skipped", table_of({ mac(1), BlockAckMac {}, mac(3) }, 3), BlockAckMac {}, { mac(1), mac(3) } },
        { "count below the entries", table_of({ mac(1), mac(2), mac(3) }, 1), mac(3), { mac(1) } },
        { "empty", table_of({}, 0), mac(1), {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockAckPeerList(c.table, c.first), c.expected);
    }
    // Forty entries with count 40 stop after the 32nd. Count 0xFFFFFFFF clamps to 32 the same way.
    auto const clamped = BlockAckPeerList(table_of(forty, 40));
    ASSERT_EQ(clamped.size(), 32u);
    EXPECT_EQ(clamped.back(), mac(32));
    EXPECT_EQ(BlockAckPeerList(table_of(forty, 0xFFFFFFFF)).size(), 32u);
}

TEST(ParseDashedMac, TwelveHexDigitsWithDashesAnywhere)
{
    EXPECT_EQ(ParseDashedMac("02-10-00-00-00-05"), kPeer);
    EXPECT_EQ(ParseDashedMac("021000000005"), kPeer);
    EXPECT_EQ(ParseDashedMac("aB-cD-eF-00-11-22"), (BlockAckMac { 0xAB, 0xCD, 0xEF, 0, 0x11, 0x22 }));
    // Ten or fourteen digits, a non-hex "G" and colons all fail; colons are not stripped, so they
    // leave non-digits.
    for (char const* bad : { "", "02-10-00-00-00", "02-10-00-00-00-05-06", "02-10-00-00-00-0G", "02:10:00:00:00:05" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseDashedMac(bad));
    }
}
