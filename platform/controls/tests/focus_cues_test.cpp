// Focus rectangles of list boxes, drop-down lists and tab controls follow the keyboard cues:
// hidden while the window's cues hide the focus (a dialog opened with the mouse), drawn once
// they show it (after the first Tab or arrow key).
#include "ControlFixture.h"

#include "platform/controls/TabMessages.h"


namespace {

class FocusCuesTest : public ControlTest {
protected:
    // Every pixel of the control as WM_PRINTCLIENT paints it.
    static std::vector<COLORREF> picture(HWND hwnd)
    {
        RECT r;
        GetClientRect(hwnd, &r);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(r.right, r.bottom, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.bottom; ++y) {
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    }

    enum class Kind { ListBox, DropDownList, Tabs };

    HWND control(Kind kind)
    {
        switch (kind) {
        case Kind::ListBox: {
            HWND h = make("ListBox", "", WS_BORDER, 5, { 10, 10, 110, 80 });
            for (char const* item : { "Office", "Attic" })
                SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendMessage(h, LB_SETCURSEL, 0, 0);
            return h;
        }
        case Kind::DropDownList: {
            HWND h = make("ComboBox", "", CBS_DROPDOWNLIST | CBS_HASSTRINGS, 6, { 10, 10, 110, 100 });
            for (char const* item : { "2.4 GHz", "5 GHz" })
                SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendMessage(h, CB_SETCURSEL, 0, 0);
            return h;
        }
        case Kind::Tabs: {
            HWND h = make(WC_TABCONTROL, "", 0, 7, { 10, 10, 210, 110 });
            for (char const* text : { "General", "Security" }) {
                TCITEM item { TCIF_TEXT, 0, 0, const_cast<LPSTR>(text), 0, -1, 0 };
                SendMessage(h, TCM_INSERTITEM, static_cast<WPARAM>(SendMessage(h, TCM_GETITEMCOUNT, 0, 0)),
                    reinterpret_cast<LPARAM>(&item));
            }
            return h;
        }
        }
        return nullptr;
    }
};

}

TEST_F(FocusCuesTest, FocusedControlsDrawTheirFocusOnlyWhenTheCuesShowIt)
{
    struct Case {
        char const* name;
        Kind kind;
        // Whether the focus shows by the rectangle alone, so that hidden it looks unfocused.
        bool rectangle_only;
    };
    Case const cases[] = {
        { "list box", Kind::ListBox, false },
        { "drop-down list", Kind::DropDownList, false },
        { "tab control", Kind::Tabs, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND const h = control(c.kind);
        SendMessage(h, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
        pump();
        std::vector<COLORREF> const unfocused = picture(h);
        SetFocus(h);
        pump();
        std::vector<COLORREF> const hidden = picture(h);
        SendMessage(h, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        pump();
        std::vector<COLORREF> const shown = picture(h);
        EXPECT_NE(shown, hidden) << "the focus shows once the cues show it";
        if (c.rectangle_only) {
            EXPECT_EQ(hidden, unfocused);
        }
        DestroyWindow(h);
    }
}
