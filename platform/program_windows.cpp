#include "platform/program_windows.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace miruka::platform {

namespace {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Qt's own connection when the program runs on X11, else null.
xcb_connection_t* Connection()
{
#if QT_CONFIG(xcb)
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
#else
    return nullptr;
#endif
}

xcb_window_t Root(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem > 0 ? it.data->root : 0;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window property (windows, cardinals), empty when it is not set.
std::vector<uint32_t> Property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    std::vector<uint32_t> values;
    if (property == XCB_ATOM_NONE) return values;
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
    if (!r || r->format != 32) return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    values.assign(data, data + xcb_get_property_value_length(r.get()) / 4);
    return values;
}

// An EWMH window manager runs: the root names its check window, and that window names
// itself.
bool WindowManagerSpeaksEwmh(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> fromRoot = Property32(c, root, check, XCB_ATOM_WINDOW);
    if (fromRoot.empty()) return false;
    const std::vector<uint32_t> fromCheck = Property32(c, fromRoot[0], check, XCB_ATOM_WINDOW);
    return !fromCheck.empty() && fromCheck[0] == fromRoot[0];
}

void SendToRoot(xcb_connection_t* c, xcb_window_t window, const char* message, const uint32_t (&data)[5])
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(c, message);
    std::memcpy(event.data.data32, data, sizeof data);
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// Left, right, top and bottom of the decorations the window manager puts around it.
std::vector<uint32_t> FrameExtents(xcb_connection_t* c, xcb_window_t window)
{
    std::vector<uint32_t> e = Property32(c, window, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (e.size() != 4) e.assign(4, 0);
    return e;
}

}  // namespace

bool ProgramWindowsReachable()
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return false;
    const xcb_window_t root = Root(c);
    return root != 0 && WindowManagerSpeaksEwmh(c, root);
}

ProgramWindow FindProgramWindow(pid_t pid)
{
    if (pid <= 0 || !ProgramWindowsReachable()) return 0;
    xcb_connection_t* c = Connection();
    const xcb_window_t root = Root(c);
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    for (uint32_t window : Property32(c, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> owner = Property32(c, window, pidAtom, XCB_ATOM_CARDINAL);
        if (!owner.empty() && owner[0] == static_cast<uint32_t>(pid)) return window;
    }
    return 0;
}

QRect ProgramWindowFrame(ProgramWindow window)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0) return QRect();
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!g) return QRect();
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c), 0, 0), nullptr));
    if (!at) return QRect();
    const std::vector<uint32_t> e = FrameExtents(c, window);
    return QRect(at->dst_x - static_cast<int>(e[0]), at->dst_y - static_cast<int>(e[2]),
                 g->width + static_cast<int>(e[0] + e[1]), g->height + static_cast<int>(e[2] + e[3]));
}

void PlaceProgramWindow(ProgramWindow window, const QRect& frame)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0 || frame.isEmpty()) return;
    const std::vector<uint32_t> e = FrameExtents(c, window);
    const int width = std::max(1, frame.width() - static_cast<int>(e[0] + e[1]));
    const int height = std::max(1, frame.height() - static_cast<int>(e[2] + e[3]));
    // Static gravity (x and y are where the window's own area starts, inside the
    // decorations: window managers agree on that one), x, y, width and height given,
    // asked for as a pager asks (the user's own arrangement, which is not refused).
    const uint32_t flags = 10u | (0xFu << 8) | (2u << 12);
    SendToRoot(c, window, "_NET_MOVERESIZE_WINDOW",
               {flags, static_cast<uint32_t>(frame.x() + static_cast<int>(e[0])),
                static_cast<uint32_t>(frame.y() + static_cast<int>(e[2])), static_cast<uint32_t>(width),
                static_cast<uint32_t>(height)});
}

void RaiseProgramWindow(ProgramWindow window)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0) return;
    // Asked for as a pager does: the user's own choice of a window, which the window
    // manager does not refuse as focus stealing.
    SendToRoot(c, window, "_NET_ACTIVE_WINDOW", {2u, XCB_CURRENT_TIME, 0u, 0u, 0u});
}

}  // namespace miruka::platform
