// The label-fit check over the station utility's dialogs: where its owner-drawn buttons draw
// their captions, the template a control comes from, and its texts not yet mended (see
// tests/FitAllowances.h for the texts that stay as they are).
#pragma once

#include "platform/controls/tests/LabelFit.h"
#include "platform/framework/Dialog.h"
#include "station/controls/ButtonST.h"
#include "tests/FitAllowances.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace station::testing::fit {

using platform::controls::testing::Misfit;

// Where an owner-drawn button of the station utility draws its caption.
inline std::optional<RECT> caption_room(HWND hwnd)
{
    auto* const button = dynamic_cast<CButtonST*>(CWnd::FromHandlePermanent(hwnd));
    if (!button)
        return std::nullopt;
    CRect const room = button->caption_room();
    return RECT { room.left, room.top, room.right, room.bottom };
}

// The template the control's dialog was made from, or 0.
inline int template_of(HWND control)
{
    auto* const dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(::GetParent(control)));
    if (!dialog || !IS_INTRESOURCE(dialog->m_lpszTemplateName))
        return 0;
    return int(reinterpret_cast<INT_PTR>(dialog->m_lpszTemplateName));
}

// FIXME: texts of ours that do not fit yet, by template and control, each waiting for a new
// layout or a shorter word:
// - the page buttons' "Advanced", "Statistics" and "802.11n" at the buttons' 20-pixel font
//   (a shorter word each, with the help pages and the dialog catalogue following);
// - single lines of the pages' 16-pixel font a pixel or two taller than their statics where
//   the rows lie 9 dialog units apart, so no static can grow (the link status rows, the
//   802.11n page's table titles, the profile editor's threshold values, the 802.1X sub-tabs'
//   labels beside their fields): the rows need spacing anew, or the dialogs' base unit, which
//   the substituted face decides, grows;
// - the 802.11n page's TID cells, in columns a fifteenth of a 140-unit list, the WPS list's
//   "Channel" title at its column's share and the WMM direct-link list's "MAC Address" at 30 %:
//   the lists have no room to grow beside their neighbours;
// - the hosted network page's "Authentication type", which wraps in its 70-unit label;
// - the tab buttons the code places (statistics, access point detail, WAPI), a pixel short
//   of the 20-pixel font's line or too narrow for "WAPI user certificate".
inline std::set<std::pair<int, int>> const still_open {
    { 142, 105 }, { 142, 106 }, { 142, 112 },
    { 122, 1046 }, { 122, 1051 }, { 122, 1206 }, { 122, 1207 }, { 122, 1208 }, { 122, 1209 }, { 122, 1210 },
    { 122, 1219 }, { 122, 1220 }, { 122, 1221 }, { 122, 1223 }, { 122, 1224 }, { 122, 1225 }, { 122, 1226 },
    { 122, 1227 }, { 122, 1229 }, { 122, 1230 }, { 122, 1231 }, { 122, 1234 }, { 122, 1235 }, { 122, 1236 },
    { 122, 1237 },
    { 118, 1149 }, { 118, 1150 }, { 118, 1128 }, { 118, 1129 },
    { 180, 1403 }, { 180, 1404 }, { 180, 1592 },
    { 185, 1047 }, { 185, 1048 }, { 185, 1424 },
    { 197, 1449 }, { 197, 1450 }, { 197, 1451 }, { 197, 1457 }, { 197, 1459 },
    { 199, 1469 },
    { 200, 1035 }, { 200, 1476 }, { 200, 1478 }, { 200, 1479 },
    { 233, 1486 }, { 233, 1487 }, { 233, 1488 },
    { 119, 1151 }, { 117, 1102 },
    { 261, 1632 },
    { 115, 127 }, { 115, 128 }, { 142, 159 }, { 142, 164 }, { 142, 165 }, { 142, 174 }, { 142, 1442 }, { 142, 1443 },
};

// The misfits among `misfits` that are neither allowed nor known to be open.
inline std::vector<Misfit> unexpected(std::vector<Misfit> misfits)
{
    std::erase_if(misfits, [](Misfit const& m) { return still_open.count({ template_of(m.window), m.id }) != 0; });
    return fit_allowances::unlisted(std::move(misfits));
}

// Every misfit of the controls under `parent`, owner-drawn buttons included.
inline std::vector<Misfit> misfits_under(HWND parent)
{
    return platform::controls::testing::misfits_under(parent, {}, caption_room);
}

}
