/*
 * Implements the scroll-bar arithmetic, the mouse tracking over one bar and the "ScrollBar"
 * control that wires both to window messages. ScrollState keeps range, page and position, and
 * always clamps the position into min..last_position(). ScrollTrack sorts a press by
 * scroll_part_at, keeps the part, grab offset, bar rectangle and pointer, and reports only through
 * its Send callback, leaving the position to the owner. ScrollBar::handle takes the capture on a
 * press and feeds moves, releases, capture loss and repeat-timer ticks to its ScrollTrack, while
 * SBM_ messages change its ScrollState without notifying. Calls run press, then any moves or
 * repeat ticks, then release, which also stops the repeat timer.
 */
#include "platform/controls/ScrollBar.h"

#include <algorithm>

namespace platform::controls {

void ScrollState::apply(SCROLLINFO const& info)
{
    if (info.fMask & SIF_RANGE) {
        min = info.nMin;
        max = info.nMax;
    }
    // The page is capped at 0x7FFFFFFF so a huge UINT nPage cannot turn negative as an int.
    if (info.fMask & SIF_PAGE)
        page = static_cast<int>(std::min<UINT>(info.nPage, 0x7FFFFFFF));
    // Computed in long long so max - min + 1 cannot overflow; with min 0 and max 99 the range is
    // 100, so a page of 150 becomes 100, and max below min gives a page of 0.
    long long range = std::max(0LL, static_cast<long long>(max) - min + 1);
    page = static_cast<int>(std::min<long long>(page, range));
    // The position is clamped again even without SIF_POS, because a new range or page may have
    // moved the last position below it.
    set_position((info.fMask & SIF_POS) ? info.nPos : position);
}

void ScrollState::fill(SCROLLINFO& info) const
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = min;
        info.nMax = max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = static_cast<UINT>(page);
    if (info.fMask & SIF_POS)
        info.nPos = position;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = tracking ? track_position : position;
}

int ScrollState::last_position() const
{
    // The last position leaves one page showing at the end: min 0, max 99, page 10 gives 90, so
    // the thumb spans 90..99; page 0 gives max itself, and a page longer than the range clamps to
    // min.
    long long last = static_cast<long long>(max) - std::max(page - 1, 0);
    return static_cast<int>(std::max<long long>(last, min));
}

void ScrollState::set_position(int to)
{
    position = std::clamp(to, min, last_position());
    // While the thumb is dragged, track_position stays under the pointer instead of following the
    // owner's position.
    if (!tracking)
        track_position = position;
}

ScrollBarLook ScrollState::look(bool vertical, bool enabled) const
{
    return ScrollBarLook { vertical, min, max, page, tracking ? track_position : position, enabled };
}

ScrollPart scroll_part_at(RECT const& bar, ScrollBarLook const& look, POINT point)
{
    if (!PtInRect(&bar, point))
        return ScrollPart::None;
    // The arrow buttons are square, so each is as long as the bar is thick.
    int arrow = look.vertical ? bar.right - bar.left : bar.bottom - bar.top;
    int along = look.vertical ? point.y - bar.top : point.x - bar.left;
    int length = look.vertical ? bar.bottom - bar.top : bar.right - bar.left;
    if (along < arrow)
        return ScrollPart::LineUp;
    if (along >= length - arrow)
        return ScrollPart::LineDown;
    RECT thumb = scroll_thumb(bar, look);
    // Where scroll_thumb gives an empty rectangle, the track between the arrows answers as no
    // part.
    if (IsRectEmpty(&thumb))
        return ScrollPart::None;
    if (PtInRect(&thumb, point))
        return ScrollPart::Thumb;
    bool before = look.vertical ? point.y < thumb.top : point.x < thumb.left;
    return before ? ScrollPart::PageUp : ScrollPart::PageDown;
}

namespace {

// The position whose thumb starts at `start` pixels along the bar.
int position_at(RECT const& bar, ScrollState const& state, bool vertical, int start)
{
    ScrollBarLook look = state.look(vertical, true);
    look.position = look.min;
    RECT first = scroll_thumb(bar, look);
    look.position = state.last_position();
    RECT last = scroll_thumb(bar, look);
    int from = vertical ? first.top : first.left;
    int to = vertical ? last.top : last.left;
    // With no pixels of thumb travel every pointer place maps to min.
    if (to <= from)
        return state.min;
    long long positions = static_cast<long long>(state.last_position()) - state.min;
    // The offset is clamped so a pointer past either end pins the thumb there; long long keeps
    // offset * positions from overflowing. Example: thumb starts 20 and 120 px, positions 0..90,
    // start 70 gives (50 * 90 + 50) / 100 = 45.
    long long offset = std::clamp(start - from, 0, to - from);
    return static_cast<int>(state.min + (offset * positions + (to - from) / 2) / (to - from));
}

}

namespace {

// The code a press on `part` sends, again on each repeat; 0 for the thumb.
WORD code_of(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::None:
    case ScrollPart::Thumb:
        return 0;
    }
    return 0;
}

}

void ScrollTrack::press(RECT const& bar, ScrollState& state, bool vertical, POINT point, Send const& send, ScrollRepeatTimer timer)
{
    // A repeat timer left from an earlier press must not tick for this one.
    stop_repeat();
    ScrollBarLook look = state.look(vertical, true);
    m_part = scroll_part_at(bar, look, point);
    m_bar = bar;
    m_vertical = vertical;
    m_pointer = point;
    if (m_part == ScrollPart::None)
        return;
    if (m_part == ScrollPart::Thumb) {
        RECT thumb = scroll_thumb(bar, look);
        // The grab offset keeps the thumb from jumping so that its start meets the pointer.
        m_grab = vertical ? point.y - thumb.top : point.x - thumb.left;
        state.tracking = true;
        state.track_position = state.position;
        return;
    }
    // The first code goes out at once; the timer only supplies the repeats.
    send(code_of(m_part), 0);
    // The owner may have ended the track (a release, a lost capture) while it scrolled.
    if (repeats() && timer.window && IsWindow(timer.window)) {
        m_timer = timer;
        // The first tick comes after the longer delay; repeat() then resets the timer to the
        // shorter interval.
        SetTimer(m_timer.window, kRepeatTimer, kRepeatDelayMs, m_timer.proc);
    }
}

bool ScrollTrack::move(RECT const& bar, ScrollState& state, bool vertical, POINT point, Send const& send)
{
    // Bar and pointer are stored even for arrow or track presses so the next repeat tick tests the
    // latest pointer place.
    m_bar = bar;
    m_pointer = point;
    if (m_part != ScrollPart::Thumb)
        return false;
    int start = (vertical ? point.y : point.x) - m_grab;
    int next = position_at(bar, state, vertical, start);
    bool moved = next != state.track_position;
    state.track_position = next;
    // SB_THUMBTRACK goes out on every move, even when the position stayed; the return value only
    // tells the caller whether to repaint.
    send(SB_THUMBTRACK, next);
    return moved;
}

void ScrollTrack::release(ScrollState& state, Send const& send)
{
    stop_repeat();
    ScrollPart part = m_part;
    // Clearing the part before anything is sent makes a second release, reentrant or later, return
    // at once, so SB_ENDSCROLL goes out once per press.
    m_part = ScrollPart::None;
    if (part == ScrollPart::None)
        return;
    if (part == ScrollPart::Thumb) {
        int at = state.track_position;
        // Tracking ends before SB_THUMBPOSITION so an owner that sets the position in answer moves
        // the shown thumb too; the track position is then resynced to the position.
        state.tracking = false;
        send(SB_THUMBPOSITION, at);
        state.track_position = state.position;
    }
    send(SB_ENDSCROLL, 0);
}

void ScrollTrack::repeat(ScrollState& state, Send const& send)
{
    // Ticks after a thumb press or after the track ended only stop the timer.
    if (!repeats()) {
        stop_repeat();
        return;
    }
    // The button went up without a release here (the capture was taken away): the track ends.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
        release(state, send);
        return;
    }
    // After the first delay the repeat runs at its own, shorter period.
    SetTimer(m_timer.window, kRepeatTimer, kRepeatIntervalMs, m_timer.proc);
    // The part under the pointer now, with the thumb where the owner has put it: a held track
    // stops paging once the thumb has come to the pointer.
    if (scroll_part_at(m_bar, state.look(m_vertical, true), m_pointer) == m_part)
        send(code_of(m_part), 0);
}

void ScrollTrack::stop_repeat()
{
    // The window may already be gone; clearing the timer makes a later stop do nothing.
    if (m_timer.window && IsWindow(m_timer.window))
        KillTimer(m_timer.window, kRepeatTimer);
    m_timer = {};
}

ScrollBar::ScrollBar(HWND hwnd)
    : Control(hwnd)
{
    m_state.max = 100;
}

void ScrollBar::register_class()
{
    register_control<ScrollBar>("ScrollBar", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
}

LRESULT ScrollBar::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    auto sender = [this](WORD code, int position) { send(code, position); };
    POINT p { GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) };
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The capture keeps moves and the release coming when the pointer leaves the bar; the null
        // proc makes repeat ticks arrive here as WM_TIMER.
        SetCapture(hwnd());
        m_track.press(client_rect(), m_state, vertical(), p, sender, ScrollRepeatTimer { hwnd(), nullptr });
        invalidate();
        return 0;
    case WM_MOUSEMOVE:
        if (m_track.move(client_rect(), m_state, vertical(), p, sender))
            invalidate();
        return 0;
    case WM_LBUTTONUP:
        // If releasing the capture delivers WM_CAPTURECHANGED first, that path ends the track and
        // the release below finds no part, so the owner still hears the end once.
        if (GetCapture() == hwnd())
            ReleaseCapture();
        m_track.release(m_state, sender);
        invalidate();
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away by another window ends the track as a release would.
        if (m_track.active())
            m_track.release(m_state, sender);
        return 0;
    case WM_TIMER:
        if (wparam != ScrollTrack::kRepeatTimer)
            return default_handling(message, wparam, lparam);
        m_track.repeat(m_state, sender);
        // A tick that found the button already up ended the track; the capture taken at the press
        // is given back.
        if (!m_track.active() && GetCapture() == hwnd())
            ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        return on_key(wparam, true);
    case WM_KEYUP:
        return on_key(wparam, false);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        int old = m_state.position;
        // Returns the previous position; the new one is clamped, and lparam is the redraw flag.
        m_state.set_position(static_cast<int>(wparam));
        if (lparam)
            invalidate();
        return old;
    }
    case SBM_GETPOS:
        return m_state.position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        return on_set_range(static_cast<int>(wparam), static_cast<int>(lparam), message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE:
        if (wparam)
            *reinterpret_cast<int*>(wparam) = m_state.min;
        if (lparam)
            *reinterpret_cast<int*>(lparam) = m_state.max;
        return 0;
    case SBM_SETSCROLLINFO:
        return on_set_info(reinterpret_cast<SCROLLINFO const*>(lparam), wparam != 0);
    case SBM_GETSCROLLINFO:
        return on_get_info(reinterpret_cast<SCROLLINFO*>(lparam));
    }
    return default_handling(message, wparam, lparam);
}

void ScrollBar::send(WORD code, int position) const
{
    // Without a parent the codes are dropped; MAKEWPARAM keeps only 16 bits of the position, so
    // 70000 arrives as 4464.
    if (HWND p = parent())
        SendMessage(p, vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(hwnd()));
}

LRESULT ScrollBar::on_key(WPARAM key, bool down)
{
    WORD code = 0;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return 0;
    }
    // Only keys with a code send SB_ENDSCROLL on release; any other key sends nothing either way.
    send(down ? code : SB_ENDSCROLL, 0);
    return 0;
}

LRESULT ScrollBar::on_set_info(SCROLLINFO const* info, bool redraw)
{
    if (!info)
        return m_state.position;
    m_state.apply(*info);
    if (redraw)
        invalidate();
    return m_state.position;
}

LRESULT ScrollBar::on_get_info(SCROLLINFO* info) const
{
    if (!info)
        return FALSE;
    m_state.fill(*info);
    return TRUE;
}

LRESULT ScrollBar::on_set_range(int min, int max, bool redraw)
{
    int old = m_state.position;
    // Only the range is set; apply still reclamps page and position, yet the position from before
    // is returned.
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0 };
    m_state.apply(info);
    if (redraw)
        invalidate();
    return old;
}

void ScrollBar::paint(HDC dc)
{
    paint_scroll_bar(dc, client_rect(), m_state.look(vertical(), enabled()));
}

}
