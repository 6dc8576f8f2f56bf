/*
 * Builds the fallback open and save window from standard controls and drives a FileDialogModel
 * from it. run_file_dialog_window creates a popup of the dialog class, adds its children, fills
 * the type combo, attaches a DialogState pointer as user data and runs a modal loop. dialog_proc
 * sends WM_COMMAND to on_command, which submits names to the model, refreshes the list through
 * show_folder and ends the loop on accept or cancel. DialogState keeps the entries as last listed,
 * so a list index maps back to its entry. A static Installer registers this window as the default
 * UI.
 */
#include "platform/system/FileDialogWindow.h"

#include "platform/system/FileDialogModel.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/User.h"
#include "platform/user/WindowCore.h"

#include <algorithm>
#include <vector>

namespace platform::system {

namespace {

// The few list box and combo box messages used here, with their standard values; the
// controls module declares them for everybody else.
namespace lists {
constexpr UINT add_string = 0x0180;     // LB_ADDSTRING
constexpr UINT reset_content = 0x0184;  // LB_RESETCONTENT
constexpr UINT get_selection = 0x0188;  // LB_GETCURSEL
constexpr WORD selection_changed = 1;   // LBN_SELCHANGE
constexpr WORD double_clicked = 2;      // LBN_DBLCLK
constexpr DWORD notify_style = 0x0001;  // LBS_NOTIFY
constexpr UINT combo_add_string = 0x0143; // CB_ADDSTRING
constexpr UINT combo_get_selection = 0x0147; // CB_GETCURSEL
constexpr UINT combo_set_selection = 0x014E; // CB_SETCURSEL
constexpr WORD combo_selection_changed = 1;  // CBN_SELCHANGE
constexpr DWORD combo_drop_down_list = 0x0003; // CBS_DROPDOWNLIST
constexpr DWORD edit_auto_hscroll = 0x0080;    // ES_AUTOHSCROLL: a path wider than the field scrolls
}

// Lives on run_file_dialog_window's stack; the window keeps only a pointer to it, cleared before
// the window is destroyed.
struct DialogState {
    FileDialogModel* model;
    // In the same order as the list box rows, so a row index selects the entry.
    std::vector<FolderEntry> shown;
};

DialogState* state_of(HWND hwnd)
{
    return reinterpret_cast<DialogState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

std::string text_of(HWND hwnd)
{
    // Sized for the length plus the terminator, then shrunk to the count GetWindowText reports
    // copied.
    std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void show_folder(HWND dialog, DialogState& state)
{
    SetWindowText(GetDlgItem(dialog, file_dialog_folder_id), state.model->folder().c_str());
    // Clears any not-found or overwrite message whenever the folder changes or the filter is
    // switched.
    SetWindowText(GetDlgItem(dialog, file_dialog_status_id), "");
    HWND list = GetDlgItem(dialog, file_dialog_list_id);
    SendMessage(list, lists::reset_content, 0, 0);
    state.shown = state.model->entries();
    for (auto const& entry : state.shown) {
        // Folders are bracketed in the label only; the entry keeps the bare name, which is what
        // gets submitted.
        std::string label = entry.is_folder ? "[" + entry.name + "]" : entry.name;
        SendMessage(list, lists::add_string, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
}

void submit(HWND dialog, DialogState& state, std::string const& name)
{
    HWND status = GetDlgItem(dialog, file_dialog_status_id);
    switch (state.model->submit(name)) {
    case FileDialogModel::Outcome::entered_folder:
        SetWindowText(GetDlgItem(dialog, file_dialog_name_id), "");
        show_folder(dialog, state);
        break;
    case FileDialogModel::Outcome::accepted:
        user::end_modal_loop(dialog, IDOK);
        break;
    case FileDialogModel::Outcome::must_exist:
        SetWindowText(status, (state.model->result() + ": file not found. Check the file name and try again.").c_str());
        break;
    case FileDialogModel::Outcome::confirm_overwrite:
        // Confirms at once, so a second OK with the same name replaces the file, while a different
        // name is asked about again.
        state.model->confirm();
        SetWindowText(status, (state.model->result() + " already exists. Choose OK again to replace it.").c_str());
        break;
    case FileDialogModel::Outcome::empty:
        break;
    }
}

FolderEntry const* selected_entry(HWND dialog, DialogState const& state)
{
    auto index = SendMessage(GetDlgItem(dialog, file_dialog_list_id), lists::get_selection, 0, 0);
    // No selection (a negative index) or an index past the last listing gives null.
    if (index < 0 || static_cast<size_t>(index) >= state.shown.size())
        return nullptr;
    return &state.shown[static_cast<size_t>(index)];
}

void on_command(HWND dialog, DialogState& state, WORD id, WORD code)
{
    if (id == IDOK) {
        submit(dialog, state, text_of(GetDlgItem(dialog, file_dialog_name_id)));
    } else if (id == IDCANCEL) {
        user::end_modal_loop(dialog, IDCANCEL);
    } else if (id == file_dialog_list_id && code == lists::selection_changed) {
        // A single click on a file copies its name into the name field; a folder needs a double
        // click.
        if (auto const* entry = selected_entry(dialog, state); entry && !entry->is_folder)
            SetWindowText(GetDlgItem(dialog, file_dialog_name_id), entry->name.c_str());
    } else if (id == file_dialog_list_id && code == lists::double_clicked) {
        // Submits the entry's bare name, so a folder, ".." included, is entered and a file is
        // answered.
        if (auto const* entry = selected_entry(dialog, state))
            submit(dialog, state, std::string(entry->name));
    } else if (id == file_dialog_type_id && code == lists::combo_selection_changed) {
        auto index = SendMessage(GetDlgItem(dialog, file_dialog_type_id), lists::combo_get_selection, 0, 0);
        // A new type re-lists the folder under the new filter; an index out of range is ignored by
        // set_filter.
        if (index >= 0)
            state.model->set_filter(static_cast<size_t>(index));
        show_folder(dialog, state);
    }
}

// The window is of the dialog class, so the dialog manager takes its keys as any dialog's:
// Return presses Open or Save (the default button) and Escape cancels, whatever control has
// the focus; closing the window cancels too (IDCANCEL).
INT_PTR dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM)
{
    DialogState* state = state_of(hwnd);
    // state is null before the user data is attached and after it is cleared, so commands from
    // controls being built or torn down are ignored; FALSE leaves the message to the dialog
    // manager.
    if (message == WM_COMMAND && state) {
        on_command(hwnd, *state, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    }
    return FALSE;
}

// As a modal dialog opens: centred over its owner, or over the work area when the owner is
// absent, hidden or minimised, and inside the work area.
RECT centred_over(HWND owner, int width, int height)
{
    RECT const work = user::work_area();
    RECT over = work;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &over);
    // A 1000x800 owner at (100,100) places the 428x336 window at (386,332), before clamping to the
    // work area.
    int x = over.left + (over.right - over.left - width) / 2;
    int y = over.top + (over.bottom - over.top - height) / 2;
    // The right and bottom limits apply first and the left and top last, so a window larger than
    // the work area is pinned to its left and top.
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
    return RECT { x, y, x + width, y + height };
}

struct Child {
    char const* class_name;
    char const* text;
    DWORD style;
    int id;
    RECT rect;
};

bool create_children(HWND dialog, std::string const& name, bool open)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    // Rectangles are left, top, right, bottom in the dialog's client coordinates; the loop below
    // turns them into widths and heights.
    Child const children[] = {
        { "Static", "", child, file_dialog_folder_id, { 8, 8, 412, 24 } },
        { "ListBox", "", child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | lists::notify_style, file_dialog_list_id, { 8, 28, 412, 200 } },
        { "Edit", name.c_str(), child | WS_BORDER | WS_TABSTOP | lists::edit_auto_hscroll, file_dialog_name_id, { 8, 208, 300, 230 } },
        { "ComboBox", "", child | WS_VSCROLL | WS_TABSTOP | lists::combo_drop_down_list, file_dialog_type_id, { 8, 236, 300, 336 } },
        { "Button", open ? "Open" : "Save", child | WS_TABSTOP | 0x0001, IDOK, { 316, 208, 412, 230 } },
        { "Button", "Cancel", child | WS_TABSTOP, IDCANCEL, { 316, 236, 412, 258 } },
        { "Static", "", child, file_dialog_status_id, { 8, 264, 412, 296 } },
    };
    for (auto const& c : children) {
        HWND hwnd = CreateWindowEx(0, c.class_name, c.text, c.style, c.rect.left, c.rect.top, c.rect.right - c.rect.left,
            c.rect.bottom - c.rect.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
        // Any child that cannot be created, such as one whose class is not registered, fails the
        // whole window, which the caller reports as failed.
        if (!hwnd)
            return false;
    }
    return true;
}

}

FileDialogAnswer run_file_dialog_window(FileDialogModel& model, FileDialogRequest const& request)
{
    DialogState state { &model, {} };
    RECT const at = centred_over(request.owner, 428, 336);
    HWND dialog = CreateWindowEx(0, "#32770", request.title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, at.left,
        at.top, 428, 336, request.owner, nullptr, nullptr, nullptr);
    if (!dialog)
        return FileDialogAnswer::failed;
    // Set before the children exist while no state is attached, so notifications sent during their
    // creation are ignored by dialog_proc.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialog_proc));
    if (!create_children(dialog, request.name, request.open)) {
        DestroyWindow(dialog);
        return FileDialogAnswer::failed;
    }
    HWND types = GetDlgItem(dialog, file_dialog_type_id);
    for (auto const& label : request.filter_labels)
        SendMessage(types, lists::combo_add_string, 0, reinterpret_cast<LPARAM>(label.c_str()));
    // model.filter() is already in range, so the combo shows the filter the listing uses.
    SendMessage(types, lists::combo_set_selection, model.filter(), 0);
    // Attached only once the controls exist and the combo is filled, just before the first
    // listing.
    SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    show_folder(dialog, state);
    // The name is what the user types first.
    SetFocus(GetDlgItem(dialog, file_dialog_name_id));

    // Only an owner that was enabled is disabled and later re-enabled, so an owner already
    // disabled stays disabled.
    bool owner_enabled = request.owner && IsWindowEnabled(request.owner);
    if (owner_enabled)
        EnableWindow(request.owner, FALSE);
    int result = user::run_modal_loop(dialog, user::MLF_SHOWONIDLE | user::MLF_NOIDLEMSG);
    if (owner_enabled)
        EnableWindow(request.owner, TRUE);
    // The loop may end with the window already gone; otherwise user data is cleared first so
    // messages during destruction never reach the state.
    if (IsWindow(dialog)) {
        SetWindowLongPtr(dialog, GWLP_USERDATA, 0);
        DestroyWindow(dialog);
    }
    // Any end other than IDOK, closing the window included, counts as cancelled.
    return result == IDOK ? FileDialogAnswer::accepted : FileDialogAnswer::cancelled;
}

}

namespace {

struct Installer {
    // Static construction registers this window as the default UI; a window set with
    // set_file_dialog_ui, and the desktop chooser when it answers, still come first.
    Installer() { platform::system::set_default_file_dialog_ui(platform::system::run_file_dialog_window); }
};

Installer const installer;

}
