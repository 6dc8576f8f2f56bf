// The label-fit check over the station utility's dialogs: where its owner-drawn buttons draw
// their captions, and the misfits beyond the allowance list (tests/FitAllowances.h: the texts
// that stay as they are).
#pragma once

#include "platform/controls/tests/LabelFit.h"
#include "station/controls/ButtonST.h"
#include "tests/FitAllowances.h"

#include <optional>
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

// Every misfit of the controls under `parent`, owner-drawn buttons included.
inline std::vector<Misfit> misfits_under(HWND parent)
{
    return platform::controls::testing::misfits_under(parent, {}, caption_room);
}

}
