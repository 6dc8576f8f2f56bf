// The label-fit check over the station utility's dialogs and menus: where its owner-drawn
// buttons draw their captions and its owner-drawn menus their item texts, and the misfits
// beyond the allowance list (tests/FitAllowances.h: the texts that stay as they are).
#pragma once

#include "platform/controls/tests/LabelFit.h"
#include "platform/user/Testing.h"
#include "station/controls/ButtonST.h"
#include "station/controls/CProgressCtrlX.h"
#include "station/controls/UxMenu.h"
#include "tests/FitAllowances.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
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

// The misfits among `misfits` that are not allowed.
inline std::vector<Misfit> unexpected(std::vector<Misfit> misfits)
{
    return fit_allowances::unlisted(std::move(misfits));
}

// Where an item of a drop-down menu of the menu buttons draws its text, and the text.
inline std::optional<platform::controls::testing::MenuText> menu_item_text(HMENU menu, int position, RECT const& item)
{
    UxMenu const* const owner = UxMenu::from_handle(menu);
    MENUITEMINFO info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    if (!owner || !GetMenuItemInfo(menu, UINT(position), TRUE, &info) || !info.dwItemData)
        return std::nullopt;
    auto const* record = reinterpret_cast<UxMenuData const*>(info.dwItemData);
    CRect const room = owner->text_area(CRect(item));
    return platform::controls::testing::MenuText { record->text, RECT { room.left, room.top, room.right, room.bottom } };
}

// The misfits of the items of every drop-down menu the menu buttons under `parent` open (a
// hidden page's too), each opened by a click on its button and cancelled.
inline std::vector<Misfit> drop_menu_misfits(HWND parent)
{
    std::vector<Misfit> misfits;
    int opened = 0;
    int clicked = 0;
    platform::commctrl::set_menu_hook([&](platform::commctrl::OpenMenu& menu) {
        ++opened;
        for (Misfit const& m : platform::controls::testing::menu_misfits(menu, menu_item_text))
            misfits.push_back(m);
        menu.cancel();
    });
    for (HWND hwnd : platform::controls::testing::children_of(parent)) {
        auto* const button = dynamic_cast<CButtonST*>(CWnd::FromHandlePermanent(hwnd));
        bool const shown = (::GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) && ::IsWindowEnabled(hwnd);
        if (button && button->has_drop_menu() && shown) {
            ::SendMessage(hwnd, BM_CLICK, 0, 0);
            platform::testing::pump_until_idle();
            ++clicked;
        }
    }
    platform::commctrl::set_menu_hook(nullptr);
    EXPECT_EQ(opened, clicked) << "a menu button's click opened no menu";
    EXPECT_GT(clicked, 0) << "no menu button under the window";
    return misfits;
}

// Every misfit of the controls under `parent`, owner-drawn buttons included.
inline std::vector<Misfit> misfits_under(HWND parent)
{
    return platform::controls::testing::misfits_under(parent, {}, caption_room);
}

// Whether `caption` fits where progress bar `hwnd` draws its caption: one line, in the bar's
// caption font, within the bar less its borders (the caption is centred on the whole bar and
// clipped to it); adds a misfit when not.
inline void check_bar_caption(HWND hwnd, std::string const& caption, std::vector<Misfit>& misfits)
{
    auto* const bar = dynamic_cast<CProgressCtrlX*>(CWnd::FromHandlePermanent(hwnd));
    if (!bar || caption.empty())
        return;
    CRect room;
    ::GetClientRect(hwnd, &room);
    CRect const& borders = bar->GetBorders();
    room.DeflateRect(borders.left, borders.top, borders.right, borders.bottom);
    HDC const dc = ::GetDC(hwnd);
    HFONT const font = static_cast<CProgress const&>(*bar).GetFont();
    HGDIOBJ const old = font ? ::SelectObject(dc, font) : nullptr;
    SIZE size {};
    ::GetTextExtentPoint32(dc, caption.c_str(), int(caption.size()), &size);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    int const id = ::GetDlgCtrlID(hwnd);
    if (size.cx > room.Width())
        misfits.push_back({ caption, id, room.Width(), int(size.cx), false, hwnd });
    else if (size.cy > room.Height())
        misfits.push_back({ caption, id, room.Height(), int(size.cy), true, hwnd });
}

// The caption progress bar `bar` draws at its widest: a percentage at 100 %, a position at the
// top of the range, a fixed text as it stands.
inline std::string widest_caption(CProgressCtrlX const& bar)
{
    DWORD const kind = bar.GetStyle() & PBS_SHOW_TEXTONLY;
    CString format = bar.GetCaptionFormat();
    if (!kind)
        return {};
    if (format.IsEmpty())
        format = kind == PBS_SHOW_POSITION ? "%d" : "%d%%";
    int lower = 0;
    int upper = 0;
    bar.GetRange(lower, upper);
    int const value = kind == PBS_SHOW_PERCENT ? 100 : kind == PBS_SHOW_POSITION ? upper : 0;
    return CProgress::format_value(format, value).GetString();
}

// The misfits of the captions of every progress bar under `parent` that is not hidden itself
// (a hidden page's are judged), each at its widest.
inline std::vector<Misfit> bar_misfits_under(HWND parent)
{
    std::vector<Misfit> misfits;
    for (HWND hwnd : platform::controls::testing::children_of(parent))
        if (auto* const bar = dynamic_cast<CProgressCtrlX*>(CWnd::FromHandlePermanent(hwnd)); bar && (::GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE))
            check_bar_caption(hwnd, widest_caption(*bar), misfits);
    return misfits;
}

}
