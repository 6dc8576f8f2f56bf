// A text dump of the window tree, for scripts and end-to-end tests that check what a window
// shows and click a control by its rectangle. One line per window or item, fields separated
// by a tab; texts have "\n", "\t" and "\\" escaped, so a line never breaks:
//
//   window <depth> <handle> <class> <id> <left>,<top>,<right>,<bottom> <state> <text> <needed> <room>
//   item <handle> <row> <selected> <column 0 text> <column 1 text> ...
//
// <depth> is 0 for a top-level window and one more for each parent; windows follow in tree
// order (top-level windows top of the z-order first, children in z-order below their
// parent). <handle> is hexadecimal ("0x..."), <id> the control id in decimal (0 for top-level
// windows), the rectangle in screen coordinates. <state> is three letters: V or v (visible,
// counting its parents), E or e (enabled), F or f (has the keyboard focus). <needed> is the
// width in pixels the control's text takes in the control's own font, as the control draws it
// (a button's or static's "&" marks left out), its widest line for a text of several lines;
// for a text the control wraps (a static of SS_LEFT, SS_CENTER or SS_RIGHT, a BS_MULTILINE
// button, an owner-drawn button that gives its room) and that is wider than <room>, <room>, or
// more where a word alone is wider; 0 for a top-level window, a window without text and a
// secret edit. <room> is the width the control's drawing leaves its text on a line: a static's
// client width, a button's less its edges, a check box's or radio button's less its box, a
// group box's less its indents, an owner-drawn button's where it says it draws its caption
// (OWNER_TEXT_ROOM_MESSAGE; it wraps the caption there); 0 where the platform does not lay the
// text out (a top-level window, an owner-drawn button that does not say, a static showing an
// image, any other class). A text whose <needed> exceeds its <room> is cut. List views, list
// boxes, combo boxes and tab controls follow their window line with one item line per row
// or tab: <selected> is 1 or 0, and a list view gives every column of its row. A secret
// edit (one that holds a key or a password: see MarkEditSecret) gives one "*" per byte of
// its text, never the text, whether or not the screen shows it in clear.
// Example: grep -P '^window\t\d+\t\S+\tButton\t1\t' windows.txt
#pragma once

#include "platform/user/User.h"

#include <string>

namespace platform::display {

// The dump of every top-level window and its descendants; user-interface thread only.
std::string dump_window_tree();
// The dump of one window and its descendants, `depth` being that window's own depth.
std::string dump_window(HWND hwnd, int depth = 0);
// `text` on one line: "\n", "\t" and "\\" escaped, carriage returns dropped.
std::string escaped_line(std::string const& text);

}
