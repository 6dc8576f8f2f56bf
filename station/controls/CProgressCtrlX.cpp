/*
 * Draws a window of the common progress class and answers its progress, text and font messages in
 * its own handlers instead of through default processing; each handler that changes state calls
 * changed() afterwards. The window text is used as the caption format, not shown as plain text. A
 * step timer advances the position, and an animation timer moves the gradient shift around the
 * stretched range. Painting goes through CProgress::Draw over the client rectangle, with the
 * control's palette selected around it when that is enabled. An optional tip window gets the
 * pointer's moves and a caption built from its own format.
 */
#include "station/controls/CProgressCtrlX.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CProgressCtrlX, CWnd)
ON_MESSAGE(PBM_SETRANGE, OnSetRange)
ON_MESSAGE(PBM_SETRANGE32, OnSetRange32)
ON_MESSAGE(PBM_GETRANGE, OnGetRange)
ON_MESSAGE(PBM_SETPOS, OnSetPos)
ON_MESSAGE(PBM_DELTAPOS, OnDeltaPos)
ON_MESSAGE(PBM_SETSTEP, OnSetStep)
ON_MESSAGE(PBM_STEPIT, OnStepIt)
ON_MESSAGE(PBM_GETPOS, OnGetPos)
ON_MESSAGE(PBM_SETBARCOLOR, OnSetBarColor)
ON_MESSAGE(PBM_SETBKCOLOR, OnSetBkColor)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CProgressCtrlX::Create(DWORD style, RECT const& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(PROGRESS_CLASS, "", style, rect, parent, id);
}

int CProgressCtrlX::SetPos(int position)
{
    // Answers the position from before the change, as PBM_SETPOS does; OnSetPos passes this value
    // straight back.
    int const old = CProgress::SetPos(position);
    changed();
    return old;
}

void CProgressCtrlX::SetCaptionFont(CFont* font)
{
    // A null CFont passes a null handle on to CProgress::SetFont.
    CProgress::SetFont(font ? static_cast<HFONT>(font->m_hObject) : nullptr);
    changed();
}

void CProgressCtrlX::RunAnimation(UINT period, int step)
{
    m_nAnimStep = step;
    // Killing the timer first restarts the period from now when an animation is already running;
    // the step is added to the gradient shift on each tick.
    KillTimer(TIMER_ANIMATION);
    SetTimer(TIMER_ANIMATION, period);
}

void CProgressCtrlX::AfterPosChange(int)
{
    // With no tip window, or one that is no longer a window, there is nothing to update.
    if (!m_hTip || !::IsWindow(m_hTip))
        return;
    // The info carries no DC and an empty rectangle; the tip text is built from the tip format
    // with the current position and range.
    DrawInfo const info { nullptr, GetStyle(), CRect(), m_nPos, m_nLower, m_nUpper, {} };
    CString const text = BuildCaption(m_strTipFormat, info, GetCaptionValue(info));
    // An empty result leaves the tip's previous text in place.
    if (!text.IsEmpty())
        ::SetWindowText(m_hTip, text);
}

BOOL CProgressCtrlX::PreTranslateMessage(MSG* pMsg)
{
    // Mouse moves are passed to the tip window before normal pre-translation.
    if (pMsg->message == WM_MOUSEMOVE && m_hTip && ::IsWindow(m_hTip))
        ::SendMessage(m_hTip, WM_MOUSEMOVE, pMsg->wParam, pMsg->lParam);
    return CWnd::PreTranslateMessage(pMsg);
}

// [SECTION] Progress-bar messages

LRESULT CProgressCtrlX::OnSetRange(WPARAM, LPARAM lParam)
{
    // PBM_SETRANGE packs both ends as 16-bit words: lParam 0x00640000 gives a lower end of 0 and
    // an upper end of 100.
    return OnSetRange32(LOWORD(lParam), HIWORD(lParam));
}

LRESULT CProgressCtrlX::OnSetRange32(WPARAM wParam, LPARAM lParam)
{
    // The old range is answered in the packed 16-bit form, so ends above 65535 are cut: an upper
    // end of 70000 comes back as 4464.
    LRESULT const old = MAKELONG(static_cast<WORD>(m_nLower), static_cast<WORD>(m_nUpper));
    SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
    changed();
    return old;
}

LRESULT CProgressCtrlX::OnGetRange(WPARAM wParam, LPARAM lParam)
{
    // A null PBRANGE pointer only skips the fill.
    if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
        *range = PBRANGE { m_nLower, m_nUpper };
    // A nonzero wParam asks for the lower end, zero for the upper.
    return wParam ? m_nLower : m_nUpper;
}

LRESULT CProgressCtrlX::OnSetPos(WPARAM wParam, LPARAM)
{
    return SetPos(static_cast<int>(wParam));
}

LRESULT CProgressCtrlX::OnDeltaPos(WPARAM wParam, LPARAM)
{
    int const old = OffsetPos(static_cast<int>(wParam));
    changed();
    return old;
}

LRESULT CProgressCtrlX::OnSetStep(WPARAM wParam, LPARAM)
{
    int const old = SetStep(static_cast<int>(wParam));
    changed();
    return old;
}

LRESULT CProgressCtrlX::OnStepIt(WPARAM, LPARAM)
{
    int const old = StepIt();
    changed();
    return old;
}

LRESULT CProgressCtrlX::OnGetPos(WPARAM, LPARAM)
{
    return m_nPos;
}

LRESULT CProgressCtrlX::OnSetBarColor(WPARAM wParam, LPARAM lParam)
{
    COLORREF const second = static_cast<COLORREF>(lParam);
    // A zero wParam uses the lParam colour for both arguments.
    COLORREF const first = wParam ? static_cast<COLORREF>(wParam) : second;
    SetColors(2, second, first);
    changed();
    // Always answers CLR_DEFAULT, not the previous colour.
    return CLR_DEFAULT;
}

// Nothing in the programs sends it; it sets the background colour (CLR_DEFAULT: the button
// face) and answers the previous one.
LRESULT CProgressCtrlX::OnSetBkColor(WPARAM, LPARAM lParam)
{
    COLORREF const old = m_clrBk;
    COLORREF const colour = static_cast<COLORREF>(lParam);
    m_clrBk = colour == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : colour;
    changed();
    return old;
}

// [SECTION] Text and font: the window text is the caption format

LRESULT CProgressCtrlX::OnSetText(WPARAM, LPARAM lParam)
{
    auto const* text = reinterpret_cast<char const*>(lParam);
    // A null text pointer sets an empty format.
    set_text_format(CString(text ? text : ""));
    changed();
    return TRUE;
}

LRESULT CProgressCtrlX::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* out = reinterpret_cast<char*>(lParam);
    if (!out || wParam == 0)
        return 0;
    // wParam counts the buffer including its terminator, so at most wParam - 1 characters are
    // copied: wParam 5 with a 10-character format copies 4 and answers 4. The zero check above
    // keeps wParam - 1 from wrapping.
    size_t const count = std::min(static_cast<size_t>(wParam) - 1, static_cast<size_t>(m_strFormat.GetLength()));
    std::memcpy(out, m_strFormat.GetString(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT CProgressCtrlX::OnGetTextLength(WPARAM, LPARAM)
{
    return m_strFormat.GetLength();
}

LRESULT CProgressCtrlX::OnSetFontMessage(WPARAM wParam, LPARAM lParam)
{
    CProgress::SetFont(reinterpret_cast<HFONT>(wParam));
    // The low word of lParam is the redraw flag of WM_SETFONT.
    if (LOWORD(lParam))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

LRESULT CProgressCtrlX::OnGetFontMessage(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(CProgress::GetFont());
}

// [SECTION] Timers and painting

void CProgressCtrlX::OnTimer(UINT_PTR id)
{
    if (id == TIMER_STEP) {
        StepIt();
        changed();
    } else if (id == TIMER_ANIMATION) {
        // The shift runs modulo the range stretched like the gradient; a stretched range
        // under one unit leaves the gradient still.
        long long const range = static_cast<long long>(static_cast<double>(static_cast<long long>(m_nUpper) - m_nLower) * m_fStretch);
        // Example: range 0..100 with stretch 1.5 gives 150; a shift of 140 plus a step of 20 makes
        // 160, which wraps to 10.
        m_nGradientShift = range >= 1 ? static_cast<int>((static_cast<long long>(m_nGradientShift) + m_nAnimStep) % range) : 0;
        changed();
    }
    // Both timers still reach default processing after being handled.
    Default();
}

BOOL CProgressCtrlX::OnEraseBkgnd(CDC*)
{
    // Nothing is erased here; OnPaint draws the whole client rectangle through CProgress::Draw.
    return TRUE;
}

void CProgressCtrlX::OnPaint()
{
    CPaintDC dc(this);
    HPALETTE old_palette {};
    // The palette is used only when m_bUsePalette is set and palette() gives one. It is realized
    // as a foreground palette, and the previous palette is put back after drawing.
    HPALETTE const own = m_bUsePalette ? palette() : nullptr;
    if (own) {
        old_palette = SelectPalette(dc, own, FALSE);
        RealizePalette(dc);
    }
    CRect client;
    GetClientRect(&client);
    CProgress::Draw(&dc, client);
    if (own)
        SelectPalette(dc, old_palette, FALSE);
}
