/*
 * Runs the modal loop of a pop-up menu and draws its levels. TrackPopupMenuEx makes a MenuTracker,
 * which becomes the current tracker, keeping the previous one to restore. It opens one top-level
 * window per menu level, stacked in m_levels with the newest holding the mouse capture. track
 * pumps the thread's messages itself: key messages go to on_key/on_char, mouse messages to
 * on_mouse, and these select items, open or close sub-menus, and choose or cancel. The menu
 * windows' procedure paints through the current tracker. A test hook sees each level as it opens
 * through OpenMenuView, and while menus are captured the menu tree is recorded instead of shown.
 */
#include "platform/controls/common/MenuTracker.h"

#include "platform/controls/common/Registration.h"
#include "platform/gdi/SysPaint.h"
#include "platform/gdi/Text.h"
#include "platform/user/Input.h"
#include "platform/user/MenuCapture.h"
#include "platform/user/WindowCore.h"

#include <algorithm>
#include <cctype>

namespace platform::commctrl {

namespace {

constexpr char kMenuClass[] = "#32768";
// Heights are in pixels. kTextIndent is both the left margin, where the check mark sits, and the
// right margin.
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kTextIndent = 20;
// Between an item's label and its shortcut ("Open\tCtrl+O"), which ends at the text's right.
constexpr int kShortcutGap = 12;

// The innermost running tracker; trackers nest through m_previous and restore this when destroyed.
MenuTracker* g_current = nullptr;
MenuHook g_hook;


// Made on the stack in open_level and handed to the hook; it refers to the tracker and to the
// level just opened.
class OpenMenuView final : public OpenMenu {
public:
    OpenMenuView(MenuTracker& tracker, MenuTracker::Level& level)
        : m_tracker(tracker)
        , m_level(level)
    {
    }
    HMENU menu() const override { return m_level.menu; }
    HWND window() const override { return m_level.window; }
    int selected() const override { return m_level.selected; }
    // Pairs each model item with the rectangle measured at the same index when the level opened.
    std::vector<OpenMenuItem> items() const override
    {
        std::vector<OpenMenuItem> out;
        MenuModel* model = MenuModel::from(m_level.menu);
        for (std::size_t i = 0; model && i < model->items().size(); ++i) {
            MenuItem const& item = model->items()[i];
            out.push_back({ item.id, item.flags(), item.text, m_level.rects[i] });
        }
        return out;
    }
    // Only the first non-sub-menu item with `id` is tried; the answer is false when that item
    // cannot be chosen.
    bool choose(UINT id) override
    {
        MenuModel* model = MenuModel::from(m_level.menu);
        for (std::size_t i = 0; model && i < model->items().size(); ++i) {
            if (model->items()[i].id == id && !model->items()[i].submenu)
                return m_tracker.choose(m_level, static_cast<int>(i));
        }
        return false;
    }
    void cancel() override { m_tracker.cancel(); }

private:
    MenuTracker& m_tracker;
    MenuTracker::Level& m_level;
};

// The tracker finds the level that owns `hwnd`. MA_NOACTIVATE lets clicks on the menu leave the
// owner active.
LRESULT menu_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    MenuTracker* tracker = MenuTracker::current();
    if (message == WM_PAINT) {
        PAINTSTRUCT ps {};
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc && tracker)
            tracker->paint_level(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_PRINTCLIENT && tracker) {
        tracker->paint_level(hwnd, reinterpret_cast<HDC>(wparam));
        return 0;
    }
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The font menus are drawn in: the system's menu font, as the owner of an owner-drawn item
// measures its text in it (SPI_GETNONCLIENTMETRICS, lfMenuFont).
HFONT create_menu_font()
{
    NONCLIENTMETRICS metrics {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirect(&metrics.lfMenuFont);
}

// An item's text as shown: the label up to the first tab, the shortcut after it (right-aligned).
struct ItemTexts {
    std::string label;
    std::string shortcut;
};

// Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O", and text with no tab has an
// empty shortcut.
ItemTexts split_at_tab(std::string const& text)
{
    std::size_t const tab = text.find('\t');
    if (tab == std::string::npos)
        return { text, {} };
    return { text.substr(0, tab), text.substr(tab + 1) };
}

int text_width(HDC dc, std::string const& text)
{
    // The width is measured on the text as without_prefixes returns it, not on the raw item text.
    std::string const shown = platform::gdi::without_prefixes(text);
    SIZE size {};
    GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return static_cast<int>(size.cx);
}

// The loop takes all of these, but acts only on key-downs and characters.
bool is_key_message(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN
        || message == WM_SYSKEYUP || message == WM_SYSCHAR;
}

}

void set_menu_hook(MenuHook hook)
{
    g_hook = std::move(hook);
}

namespace {

// A menu level as the owner would see it open: WM_INITMENUPOPUP first (unless TPM_NONOTIFY),
// so that what the owner sets there is read too.
std::vector<user::CapturedMenuItem> capture_level(HMENU menu, UINT flags, HWND owner)
{
    // The owner's WM_INITMENUPOPUP changes are read because the message is sent before the items.
    // Each sub-menu is sent its own message as the recursion reaches it.
    if (!(flags & TPM_NONOTIFY))
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 0));
    std::vector<user::CapturedMenuItem> out;
    MenuModel* model = MenuModel::from(menu);
    for (std::size_t i = 0; model && i < model->items().size(); ++i) {
        MenuItem const item = model->items()[i];
        user::CapturedMenuItem captured;
        captured.separator = item.separator();
        captured.submenu = item.submenu != nullptr;
        // Separators and sub-menu items record id 0, since they issue no command.
        captured.id = captured.separator || captured.submenu ? 0 : item.id;
        captured.text = captured.separator ? std::string {} : item.text;
        captured.grey = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
        captured.checked = (item.state & MF_CHECKED) != 0;
        if (item.submenu)
            captured.children = capture_level(item.submenu, flags, owner);
        out.push_back(std::move(captured));
    }
    return out;
}

}

void capture_menu(HMENU menu, UINT flags, HWND owner)
{
    user::CapturedMenu captured;
    captured.owner = owner;
    captured.items = capture_level(menu, flags, owner);
    user::record_captured_menu(std::move(captured));
}

void register_menu_window_class()
{
    WNDCLASSEX wc {};
    wc.cbSize = sizeof(wc);
    // CS_DBLCLKS makes double clicks arrive as WM_LBUTTONDBLCLK, which on_mouse neither selects
    // nor chooses with.
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = menu_window_proc;
    wc.lpszClassName = kMenuClass;
    user::register_system_class(wc);
}

// The start of a menu `size` long on one axis of the screen [`screen_start`, `screen_end`):
// on the side the span prefers; one that does not fit there goes to the other side (flipped),
// so that it leaves free what the span keeps free (the point given, a parent item); only a
// menu that fits on neither side is pushed into the screen, over it.
int place_span(MenuSpan const& span, int size, int screen_start, int screen_end)
{
    // Worked example on a screen [0, 800) with a point span (before = after = 100) and size 50,
    // preferring after: the menu starts at 100. With after = 780, 830 does not fit; before = 730
    // does, so it starts at 730.
    int const before = span.before - size;
    int const after = span.after;
    bool const fits_before = before >= screen_start;
    bool const fits_after = after + size <= screen_end;
    int start = span.prefer_before ? (fits_before || !fits_after ? before : after) : (fits_after || !fits_before ? after : before);
    // When neither side fits, the preferred side's start is clamped into the screen. The max keeps
    // a menu larger than the screen at screen_start.
    return std::clamp(start, screen_start, std::max(screen_start, screen_end - size));
}

MenuTracker::MenuTracker(HWND owner, UINT flags)
    : m_owner(owner)
    , m_flags(flags)
    , m_font(create_menu_font())
    , m_previous(g_current)
{
    // Trackers must be destroyed in reverse order of creation to restore g_current correctly.
    g_current = this;
}

MenuTracker::~MenuTracker()
{
    // Remaining windows are destroyed before the font they are drawn with.
    close_levels_above(0);
    DeleteObject(m_font);
    g_current = m_previous;
}

MenuTracker* MenuTracker::current()
{
    return g_current;
}

UINT MenuTracker::track(HMENU menu, POINT at)
{
    bool notify = !(m_flags & TPM_NONOTIFY);
    if (notify)
        SendMessage(m_owner, WM_ENTERMENULOOP, TRUE, 0);
    // Recording the pointer now makes a mouse move that does not move the pointer ignored, so the
    // item under the cursor at opening is not selected.
    GetCursorPos(&m_pointer);
    // A point anchor: both edges are `at`, and TPM_RIGHTALIGN / TPM_BOTTOMALIGN prefer ending at
    // the point.
    open_level(menu, MenuAnchor { { at.x, at.x, (m_flags & TPM_RIGHTALIGN) != 0 }, { at.y, at.y, (m_flags & TPM_BOTTOMALIGN) != 0 } });
    // The loop also ends when no level is open, for example when the menu had no model.
    while (!m_done && !m_levels.empty()) {
        MSG msg {};
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            platform::user::run_idle_handler();
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // WM_QUIT is posted again so the enclosing loop still sees it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            cancel();
        } else if (is_key_message(msg.message)) {
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
                on_key(msg);
            else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                on_char(static_cast<char>(msg.wParam));
        } else if (!on_mouse(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    close_levels_above(0);
    if (GetCapture())
        ReleaseCapture();
    // WM_EXITMENULOOP is sent only if the owner still exists.
    if (notify && IsWindow(m_owner))
        SendMessage(m_owner, WM_EXITMENULOOP, TRUE, 0);
    return m_command;
}

SIZE MenuTracker::measure(MenuItem const& item, std::vector<RECT>& rects, int top)
{
    // A separator is 8 pixels high and has width 0; it is widened with the others in open_level.
    SIZE size { 0, item.separator() ? kSeparatorHeight : kItemHeight };
    if (item.owner_drawn() && !item.separator()) {
        // The owner starts from width 0 and height 18, and its answer replaces both.
        MEASUREITEMSTRUCT mis { ODT_MENU, 0, item.id, 0, static_cast<UINT>(kItemHeight), item.data };
        SendMessage(m_owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        size = { static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight) };
    } else if (!item.separator()) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, m_font);
        ItemTexts const texts = split_at_tab(item.text);
        // Example: a 40-pixel label and a 30-pixel shortcut give 20 + 40 + 20 + 12 + 30 = 122.
        size.cx = kTextIndent + text_width(dc, texts.label) + kTextIndent;
        if (!texts.shortcut.empty())
            size.cx += kShortcutGap + text_width(dc, texts.shortcut);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    rects.push_back({ 0, top, size.cx, top + size.cy });
    return size;
}

void MenuTracker::open_level(HMENU menu, MenuAnchor const& anchor)
{
    MenuModel* model = MenuModel::from(menu);
    if (!model)
        return;
    // This is sent before measuring, so the owner's changes to the items are measured.
    if (!(m_flags & TPM_NONOTIFY))
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 0));
    auto level = std::make_unique<Level>();
    level->menu = menu;
    int width = 0;
    int height = 0;
    for (std::size_t i = 0; i < model->items().size(); ++i) {
        SIZE size = measure(model->items()[i], level->rects, height);
        width = std::max<int>(width, size.cx);
        height += size.cy;
    }
    // Every rectangle is stretched to the widest item, so highlights span the window.
    for (RECT& r : level->rects)
        r.right = width;
    RECT screen = user::desktop_rect();
    // The extra 2 pixels are the one-pixel border on each side.
    int x = place_span(anchor.horizontal, width + 2, static_cast<int>(screen.left), static_cast<int>(screen.right));
    int y = place_span(anchor.vertical, height + 2, static_cast<int>(screen.top), static_cast<int>(screen.bottom));
    level->window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClass, "", WS_POPUP | WS_BORDER, x, y, width + 2,
        height + 2, m_owner, nullptr, nullptr, nullptr);
    ShowWindow(level->window, SW_SHOWNA);
    // The newest level takes the capture, so mouse messages arrive relative to its window;
    // on_mouse converts them with msg.hwnd.
    SetCapture(level->window);
    m_levels.push_back(std::move(level));
    if (g_hook) {
        OpenMenuView view(*this, *m_levels.back());
        // The hook is copied so the call survives set_menu_hook replacing it meanwhile.
        MenuHook hook = g_hook;
        hook(view);
    }
}

void MenuTracker::close_levels_above(std::size_t depth)
{
    // Keeps the first `depth` levels; capture returns to the new top level, and with 0 it is left
    // to track to release.
    while (m_levels.size() > depth) {
        if (IsWindow(m_levels.back()->window))
            DestroyWindow(m_levels.back()->window);
        m_levels.pop_back();
    }
    if (!m_levels.empty())
        SetCapture(m_levels.back()->window);
}

void MenuTracker::select(Level& level, int position)
{
    // Re-selecting the same position does nothing, so mouse moves over one item send WM_MENUSELECT
    // once.
    if (level.selected == position)
        return;
    level.selected = position;
    InvalidateRect(level.window, nullptr, FALSE);
    MenuModel* model = MenuModel::from(level.menu);
    if (!(m_flags & TPM_NONOTIFY) && model && position >= 0) {
        MenuItem const& item = model->items()[static_cast<std::size_t>(position)];
        // For a sub-menu item, WM_MENUSELECT carries the position instead of an id; position -1
        // deselects without notifying.
        UINT id = item.submenu ? static_cast<UINT>(position) : item.id;
        SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(item.flags())),
            reinterpret_cast<LPARAM>(level.menu));
    }
}

bool MenuTracker::choose(Level& level, int position)
{
    MenuModel* model = MenuModel::from(level.menu);
    if (!model || position < 0 || static_cast<std::size_t>(position) >= model->items().size())
        return false;
    MenuItem const& item = model->items()[static_cast<std::size_t>(position)];
    // A sub-menu item opens its sub-menu instead of ending the menu and answers false.
    if (item.submenu) {
        select(level, position);
        open_selected_submenu(level);
        return false;
    }
    if (!item.choosable())
        return false;
    // The chosen item's id is handed to end; cancel hands it 0.
    end(item.id);
    return true;
}

void MenuTracker::cancel()
{
    end(0);
}

void MenuTracker::open_selected_submenu(Level& level)
{
    MenuModel* model = MenuModel::from(level.menu);
    if (!model || level.selected < 0)
        return;
    MenuItem const& item = model->items()[static_cast<std::size_t>(level.selected)];
    // Grey or disabled sub-menus do not open.
    if (!item.submenu || (item.state & (MF_GRAYED | MF_DISABLED)))
        return;
    auto depth = static_cast<std::size_t>(std::find_if(m_levels.begin(), m_levels.end(), [&](auto const& l) { return l.get() == &level; }) - m_levels.begin());
    // Deeper levels are closed first, so only one sub-menu per level is open.
    close_levels_above(depth + 1);
    // Beside its item, to the right; where that does not fit, to the left of the parent menu.
    RECT item_rect = level.rects[static_cast<std::size_t>(level.selected)];
    POINT top_right { item_rect.right, item_rect.top };
    POINT bottom_right { item_rect.right, item_rect.bottom };
    ClientToScreen(level.window, &top_right);
    ClientToScreen(level.window, &bottom_right);
    RECT parent {};
    GetWindowRect(level.window, &parent);
    // Horizontally, the sub-menu starts at the item's right edge, or when flipped ends at the
    // parent's left edge. Vertically, it starts at the item's top, or when flipped ends at the
    // item's bottom.
    open_level(item.submenu, MenuAnchor { { static_cast<int>(parent.left), static_cast<int>(top_right.x), false },
        { static_cast<int>(bottom_right.y), static_cast<int>(top_right.y), false } });
}

void MenuTracker::on_key(MSG const& msg)
{
    // Keys act only on the topmost level.
    Level& level = *m_levels.back();
    MenuModel* model = MenuModel::from(level.menu);
    int count = model ? static_cast<int>(model->items().size()) : 0;
    // Moves to the next item that is not a separator, wrapping around.
    auto step = [&](int direction) {
        for (int n = 1; n <= count; ++n) {
            int at = level.selected;
            // Example with 5 items: selected 4 and down gives 0; selected 0 and up gives 4. With
            // nothing selected, down starts at 0 and up at the last item. If every item is a
            // separator, nothing is selected.
            int candidate = at < 0 ? (direction > 0 ? n - 1 : count - n) : ((at + direction * n) % count + count) % count;
            if (!model->items()[static_cast<std::size_t>(candidate)].separator()) {
                select(level, candidate);
                return;
            }
        }
    };
    switch (static_cast<int>(msg.wParam)) {
    case VK_DOWN:
        if (count)
            step(1);
        break;
    case VK_UP:
        if (count)
            step(-1);
        break;
    case VK_RIGHT:
        open_selected_submenu(level);
        break;
    case VK_LEFT:
        // Left closes only a sub-menu; at the top level it does nothing.
        if (m_levels.size() > 1)
            close_levels_above(m_levels.size() - 1);
        break;
    case VK_ESCAPE:
        if (m_levels.size() > 1)
            close_levels_above(m_levels.size() - 1);
        else
            cancel();
        break;
    case VK_RETURN:
        if (level.selected >= 0)
            choose(level, level.selected);
        break;
    default:
        // The WM_CHAR it posts is read by track and passed to on_char.
        TranslateMessage(&msg); // typed characters come back as WM_CHAR
        break;
    }
}

// A mnemonic ("&x" in an item's text) chooses its item; otherwise the owner answers
// WM_MENUCHAR: MNC_EXECUTE chooses, MNC_SELECT selects, MNC_CLOSE closes the menu.
void MenuTracker::on_char(char ch)
{
    Level& level = *m_levels.back();
    MenuModel* model = MenuModel::from(level.menu);
    if (!model)
        return;
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (std::size_t i = 0; i < model->items().size(); ++i) {
        std::string const& text = model->items()[i].text;
        std::size_t amp = text.find('&');
        // Matching is case-insensitive and looks only at the first '&' of each item's text:
        // "E&xit" matches 'x' and 'X'. The first match ends the search, even if it cannot be
        // chosen.
        if (amp != std::string::npos && amp + 1 < text.size() && std::tolower(static_cast<unsigned char>(text[amp + 1])) == wanted) {
            choose(level, static_cast<int>(i));
            return;
        }
    }
    // The high word is MF_POPUP and lParam is the top level's menu; the answer holds a position in
    // its low word and an MNC code in its high word.
    LRESULT answer = SendMessage(m_owner, WM_MENUCHAR, MAKEWPARAM(static_cast<BYTE>(ch), MF_POPUP), reinterpret_cast<LPARAM>(level.menu));
    int position = LOWORD(static_cast<DWORD_PTR>(answer));
    switch (HIWORD(static_cast<DWORD_PTR>(answer))) {
    case MNC_EXECUTE:
        choose(level, position);
        break;
    case MNC_SELECT:
        // choose checks the range itself; select does not, so it is checked here.
        if (position < static_cast<int>(model->items().size()))
            select(level, position);
        break;
    case MNC_CLOSE:
        cancel();
        break;
    default:
        // MNC_IGNORE and unknown codes beep.
        MessageBeep(0);
        break;
    }
}

MenuTracker::Level* MenuTracker::level_at(POINT screen, int& position)
{
    position = -1;
    // Levels are searched from the newest, so a sub-menu lying over its parent wins.
    for (auto it = m_levels.rbegin(); it != m_levels.rend(); ++it) {
        RECT window {};
        GetWindowRect((*it)->window, &window);
        if (!PtInRect(&window, screen))
            continue;
        POINT client = screen;
        ScreenToClient((*it)->window, &client);
        for (std::size_t i = 0; i < (*it)->rects.size(); ++i) {
            if (PtInRect(&(*it)->rects[i], client))
                position = static_cast<int>(i);
        }
        return it->get();
    }
    return nullptr;
}

bool MenuTracker::on_mouse(MSG const& msg)
{
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST || msg.message == WM_MOUSEWHEEL)
        return false;
    POINT screen { GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam) };
    // The coordinates are relative to the capturing window, so they are made screen-relative
    // before hit testing.
    ClientToScreen(msg.hwnd, &screen);
    if (msg.message == WM_MOUSEMOVE) {
        bool const still = screen.x == m_pointer.x && screen.y == m_pointer.y;
        m_pointer = screen;
        if (still)
            return true;
    }
    int position = -1;
    Level* level = level_at(screen, position);
    bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN;
    // A right-button release chooses only with TPM_RIGHTBUTTON.
    bool release = msg.message == WM_LBUTTONUP || (msg.message == WM_RBUTTONUP && (m_flags & TPM_RIGHTBUTTON));
    if (!level) {
        // Outside every level a press cancels the menu; other mouse messages are swallowed.
        if (press)
            cancel();
        return true;
    }
    if (position >= 0 && (msg.message == WM_MOUSEMOVE || press))
        m_entered = true;
    // A release picks only an item the pointer came to while the menu was open: the button
    // that opened the menu, let go where it was pressed, picks nothing.
    if (msg.message == WM_MOUSEMOVE && position >= 0)
        select(*level, position);
    else if ((press || (release && m_entered)) && position >= 0) {
        // A press selects and opens a sub-menu; only a release chooses a command.
        select(*level, position);
        if (release)
            choose(*level, position);
        else
            open_selected_submenu(*level);
    }
    return true;
}

void MenuTracker::paint_level(HWND window, HDC dc)
{
    for (auto const& level : m_levels) {
        if (level->window != window)
            continue;
        RECT client {};
        GetClientRect(window, &client);
        // The whole client area is filled before each item is drawn over it.
        FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
        for (std::size_t i = 0; i < level->rects.size(); ++i)
            draw_item(*level, static_cast<int>(i), dc);
    }
}

void MenuTracker::draw_item(Level const& level, int position, HDC dc)
{
    MenuItem const& item = MenuModel::from(level.menu)->items()[static_cast<std::size_t>(position)];
    RECT rect = level.rects[static_cast<std::size_t>(position)];
    bool selected = level.selected == position;
    if (item.owner_drawn()) {
        UINT state = (selected ? ODS_SELECTED : 0) | ((item.state & MF_GRAYED) ? ODS_GRAYED : 0)
            | ((item.state & MF_DISABLED) ? ODS_DISABLED : 0) | ((item.state & MF_CHECKED) ? ODS_CHECKED : 0);
        // As for ODT_MENU, hwndItem carries the menu handle.
        DRAWITEMSTRUCT dis { ODT_MENU, 0, item.id, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(level.menu), dc, rect, item.data };
        // The owner measured its text in the menu font: it draws in the font the DC has.
        HGDIOBJ old = SelectObject(dc, m_font);
        SendMessage(m_owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        SelectObject(dc, old);
        return;
    }
    if (item.separator()) {
        // A 2-pixel etched line centred in the item: top 18 and bottom 26 give rows 21 to 23.
        RECT line = { rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, (rect.top + rect.bottom) / 2 + 1 };
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    bool grey = item.state & (MF_GRAYED | MF_DISABLED);
    SetBkMode(dc, TRANSPARENT);
    // Grey text wins over the selected colour.
    SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    HGDIOBJ old = SelectObject(dc, m_font);
    if (item.state & MF_CHECKED) {
        // A 6-pixel-wide mark inside the left indent; an 18-pixel item gives it 6 pixels of
        // height.
        RECT mark = { rect.left + 6, rect.top + 6, rect.left + 12, rect.bottom - 6 };
        FillRect(dc, &mark, GetSysColorBrush(grey ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    RECT text = { rect.left + kTextIndent, rect.top, rect.right - kTextIndent, rect.bottom };
    ItemTexts const texts = split_at_tab(item.text);
    // The label keeps prefix processing, so an '&' underlines the next character; the shortcut
    // shares the rectangle, right-aligned.
    DrawText(dc, texts.label.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!texts.shortcut.empty())
        DrawText(dc, texts.shortcut.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    SelectObject(dc, old);
}

}

using platform::commctrl::MenuModel;
using platform::commctrl::MenuTracker;

extern "C" {

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS const*)
{
    // It fails for an unknown menu, an owner window that no longer exists, or a call off the
    // user-interface thread.
    if (!MenuModel::from(menu) || !IsWindow(owner) || !platform::user::on_ui_thread())
        return FALSE;
    if (platform::user::capturing_menus()) {
        platform::commctrl::capture_menu(menu, flags, owner);
        return FALSE;
    }
    platform::commctrl::register_classes();
    UINT command = 0;
    {
        // The tracker is scoped so g_current and the font are restored before WM_COMMAND is
        // posted.
        MenuTracker tracker(owner, flags);
        command = tracker.track(menu, { x, y });
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    if (command && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    return command != 0;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, RECT const*)
{
    // The reserved value and the rectangle are ignored.
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu()
{
    MenuTracker* tracker = MenuTracker::current();
    if (!tracker)
        return FALSE;
    // Only the innermost running tracker is cancelled.
    tracker->cancel();
    return TRUE;
}

}
