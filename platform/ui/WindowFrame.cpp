#include "platform/ui/WindowFrame.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace velmora::ui {
namespace {

// How long a window not yet shown waits for the window manager's answer, and how often it looks.
constexpr int kAnswerWaitMs = 500;
constexpr int kAnswerPollMs = 2;
// A frame side wider than this is a broken property, not a frame.
constexpr uint32_t kWidestFrameSide = 1000;
// More atoms than any window manager announces as supported.
constexpr uint32_t kMostSupportedAtoms = 4096;

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection() {
    if (qGuiApp == nullptr) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

struct Atoms {
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_atom_t normalWindowType = XCB_ATOM_NONE;
};

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Interned once per connection (the GUI thread's).
const Atoms& AtomsOf(xcb_connection_t* connection) {
    static xcb_connection_t* internedFor = nullptr;
    static Atoms atoms;
    if (internedFor != connection) {
        atoms.frameExtents = Intern(connection, "_NET_FRAME_EXTENTS");
        atoms.requestFrameExtents = Intern(connection, "_NET_REQUEST_FRAME_EXTENTS");
        atoms.supported = Intern(connection, "_NET_SUPPORTED");
        atoms.supportingWmCheck = Intern(connection, "_NET_SUPPORTING_WM_CHECK");
        atoms.windowType = Intern(connection, "_NET_WM_WINDOW_TYPE");
        atoms.normalWindowType = Intern(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
        internedFor = connection;
    }
    return atoms;
}

// The 32-bit values of a property of `type` (at most `maxCount`); empty when the window or the
// property is missing or of another type or format. Errors are taken here, not left to Qt's
// event reader, which would print them.
std::vector<uint32_t> Values32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                               xcb_atom_t type, uint32_t maxCount) {
    if (property == XCB_ATOM_NONE) return {};
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, maxCount);
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error), &std::free);
    std::free(error);
    if (!reply || reply->type != type || reply->format != 32) return {};
    const int bytes = xcb_get_property_value_length(reply.get());
    if (bytes <= 0) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const auto count = std::min<uint32_t>(static_cast<uint32_t>(bytes) / 4, maxCount);
    return std::vector<uint32_t>(values, values + count);
}

xcb_window_t FirstRoot(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The running window manager's check window, which names itself (a stale root property of one
// that has ended names a window that is gone); nothing when none runs.
std::optional<xcb_window_t> RunningWindowManager(xcb_connection_t* connection, xcb_window_t root,
                                                 const Atoms& atoms) {
    const std::vector<uint32_t> check = Values32(connection, root, atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1);
    if (check.size() != 1) return std::nullopt;
    const std::vector<uint32_t> self = Values32(connection, check[0], atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1);
    if (self.size() != 1 || self[0] != check[0]) return std::nullopt;
    return check[0];
}

bool Supports(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms, xcb_atom_t feature) {
    const std::vector<uint32_t> supported =
        Values32(connection, root, atoms.supported, XCB_ATOM_ATOM, kMostSupportedAtoms);
    return feature != XCB_ATOM_NONE && std::find(supported.begin(), supported.end(), feature) != supported.end();
}

std::optional<QMargins> ReadFrame(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms) {
    // Left, right, top, bottom.
    const std::vector<uint32_t> sides = Values32(connection, window, atoms.frameExtents, XCB_ATOM_CARDINAL, 4);
    if (sides.size() != 4) return std::nullopt;
    if (std::any_of(sides.begin(), sides.end(), [](uint32_t side) { return side > kWidestFrameSide; })) {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                    static_cast<int>(sides[3]));
}

void AskForFrame(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, const Atoms& atoms) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms.requestFrameExtents;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// The frame the window manager gives an ordinary window when it first frames it, asked for with a
// window of our own that is never shown: its answer may come with a configure notification that
// describes the window as it was when asked, which Qt would take for a form's own place.
std::optional<QMargins> AskForTheFrameOfANewWindow(xcb_connection_t* connection, xcb_window_t root,
                                                   const Atoms& atoms) {
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, probe, atoms.windowType, XCB_ATOM_ATOM, 32, 1,
                        &atoms.normalWindowType);
    AskForFrame(connection, root, probe, atoms);
    // The window manager answers by setting the property; nothing else of the program runs meanwhile.
    std::optional<QMargins> frame;
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (!frame && !deadline.hasExpired()) {
        QThread::msleep(kAnswerPollMs);
        frame = ReadFrame(connection, probe, atoms);
    }
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    return frame;
}

// Asked once per window manager (a new one may draw other frames).
std::optional<QMargins> FrameOfANewWindow(xcb_connection_t* connection, xcb_window_t root, xcb_window_t manager,
                                          const Atoms& atoms) {
    static xcb_connection_t* askedOn = nullptr;
    static xcb_window_t askedOf = XCB_WINDOW_NONE;
    static std::optional<QMargins> frame;
    if (askedOn != connection || askedOf != manager) {
        frame = Supports(connection, root, atoms, atoms.requestFrameExtents)
                    ? AskForTheFrameOfANewWindow(connection, root, atoms)
                    : std::nullopt;
        askedOn = connection;
        askedOf = manager;
    }
    return frame;
}

}  // namespace

std::optional<QMargins> WindowManagerFrame(const QWidget& widget) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !widget.isWindow()) return std::nullopt;
    const Atoms& atoms = AtomsOf(connection);
    const xcb_window_t root = FirstRoot(connection);
    if (root == XCB_WINDOW_NONE) return std::nullopt;
    const std::optional<xcb_window_t> manager = RunningWindowManager(connection, root, atoms);
    if (!manager) return std::nullopt;
    if (widget.testAttribute(Qt::WA_WState_Created)) {
        const auto window = static_cast<xcb_window_t>(widget.internalWinId());
        if (window != XCB_WINDOW_NONE) {
            if (std::optional<QMargins> frame = ReadFrame(connection, window, atoms)) return frame;
        }
    }
    return FrameOfANewWindow(connection, root, *manager, atoms);
}

bool IsFrameChange(const QByteArray& eventType, const void* message) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    return change->atom == AtomsOf(connection).frameExtents;
}

}  // namespace velmora::ui
