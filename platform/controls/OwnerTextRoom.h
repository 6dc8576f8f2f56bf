// How an owner-drawn button, which lays out its own caption, tells a reader of the laid-out
// texts (the window-tree dump) where it draws it.
#pragma once

// The name of the registered message (RegisterWindowMessage) such a reader sends the button:
// lParam points to a RECT, which a button that draws its caption fills with where it draws
// it, in client coordinates, wrapping it at word breaks within that width, and answers TRUE. A
// button that does not answer leaves its caption unjudged.
constexpr char OWNER_TEXT_ROOM_MESSAGE[] = "PlatformOwnerDrawnTextRoom";
