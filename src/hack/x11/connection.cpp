#include "hack/x11/connection.h"

#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

namespace orvane::hack::x11 {

std::unique_ptr<Connection> Connection::Open() {
  int number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &number);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < number && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(c);
    return nullptr;
  }
  // The kernel holds back a write once this much is waiting for the server: the program can
  // never run far ahead of what the screen shows.
  const int sendBuffer = kSendBufferBytes;
  setsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
  return std::unique_ptr<Connection>(new Connection(c, screens.data));
}

Connection::~Connection() {
  xcb_disconnect(c_);
}

// GetInputFocus is the cheapest request with a reply; its reply comes after everything before it.
void Connection::Sync() {
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void Connection::HandOver() {
  xcb_flush(c_);
}

xcb_atom_t Connection::Atom(const char* name) {
  const auto cookie = xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookie, nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace orvane::hack::x11
