#pragma once
// The windows of other programs (the response editor's), found and placed through the
// window manager where the display is X11 with a window manager that speaks EWMH. On any
// other display (the offscreen platform of the tests, Wayland, a bare X server) no
// window is found and nothing is done: the callers go on without the arrangement.
#include <sys/types.h>

#include <cstdint>

#include <QRect>

namespace miruka::platform {

using ProgramWindow = uint32_t;   // 0: no window

// True when the display lets the program find and place other programs' windows.
bool ProgramWindowsReachable();
// The top-level window of process `pid` (its _NET_WM_PID among the window manager's
// client windows), or 0.
ProgramWindow FindProgramWindow(pid_t pid);
// The window's frame on the screen, decorations included; an empty rectangle when the
// window is gone.
QRect ProgramWindowFrame(ProgramWindow window);
// Moves and sizes the window so that its frame is `frame`.
void PlaceProgramWindow(ProgramWindow window, const QRect& frame);
// Brings the window to the top and gives it the focus.
void RaiseProgramWindow(ProgramWindow window);

}  // namespace miruka::platform
