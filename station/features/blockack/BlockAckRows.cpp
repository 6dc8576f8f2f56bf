/*
 * Builds the display rows of one half of the block-ack table. row_of turns one entry into its MAC
 * text and eight TID cells, where bit t of the bitmap shows that TID's window size in decimal and
 * a clear bit shows "-". BlockAckRows collects rows for non-empty entries until `count` is
 * reached, and BlockAckCellText maps a column to a cell.
 */
#include "station/features/blockack/BlockAckRows.h"

#include <cstdio>

namespace {

BA_DISPLAY_ROW row_of(BA_ENTRY const& entry)
{
    BA_DISPLAY_ROW row;
    row.mac = DashedMacText(entry.Mac);
    for (std::size_t t = 0; t < BA_TID_COUNT; ++t)
        row.tid[t] = entry.TidBitmap & (1u << t) ? std::to_string(entry.WindowSize[t]) : "-";
    return row;
}

}

std::vector<BA_DISPLAY_ROW> BlockAckRows(BA_ENTRY const (&entries)[BA_TABLE_ENTRIES], std::uint8_t count, BlockAckRowMode mode)
{
    std::vector<BA_DISPLAY_ROW> rows;
    if (count == 0)
        return rows;
    for (BA_ENTRY const& entry : entries) {
        if (entry.TidBitmap == 0)
            continue;
        rows.push_back(row_of(entry));
        if (rows.size() == count)
            return rows;
    }
    // Reached only when fewer non-empty entries than `count` exist; the mode then chooses between
    // no rows and the partial list.
    switch (mode) {
    case BlockAckRowMode::RowsWhenCountReached: return {};
    case BlockAckRowMode::RowsAsAppended: return rows;
    }
    return rows;
}

std::string BlockAckCellText(BA_DISPLAY_ROW const& row, int column)
{
    if (column == 0)
        return row.mac;
    if (column >= 1 && column <= int(BA_TID_COUNT))
        return row.tid[std::size_t(column - 1)];
    return {};
}
