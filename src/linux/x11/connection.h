// The connection to the X server (XCB: no error is ever printed, a failure shows in a result),
// and the two ways the drawing is handed over: waiting until it is done, or keeping one frame in
// flight.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>

namespace orvane::hack::x11 {

class Connection {
 public:
  // Connects to $DISPLAY; nullptr when that fails.
  static std::unique_ptr<Connection> Open();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  xcb_connection_t* get() const { return c_; }
  const xcb_screen_t& screen() const { return *screen_; }
  bool Broken() const { return xcb_connection_has_error(c_) != 0; }

  // Returns once the server has carried out every request sent so far.
  void Sync();
  // Sends everything so far and waits until the server has carried out everything up to the
  // previous hand-over: it always has the latest frame to work on, and never more than two.
  void HandOver();

  xcb_atom_t Atom(const char* name);

 private:
  Connection(xcb_connection_t* c, const xcb_screen_t* screen) : c_(c), screen_(screen) {}

  xcb_connection_t* c_;
  const xcb_screen_t* screen_;
  std::optional<xcb_get_input_focus_cookie_t> inFlight_;
};

}  // namespace orvane::hack::x11
