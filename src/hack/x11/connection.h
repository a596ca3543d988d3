// The connection to the X server (XCB: no error is ever printed, a failure shows in a result),
// and the two ways the drawing is handed over.
//
// The server answers a request only once it has carried out everything before it, and sends the
// answer only when it runs out of work: a program that waits for answers leaves the server idle
// while it draws its next frame (a tenth of the passes lost, measured). So frames are handed
// over without waiting, and what keeps the program from running ahead of the screen is a small
// send buffer on the connection: a write waits once it is full.
#pragma once

#include <xcb/xcb.h>

#include <memory>

namespace orvane::hack::x11 {

// About a thousand block copies; the kernel doubles it for its own bookkeeping.
inline constexpr int kSendBufferBytes = 16 * 1024;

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
  // Sends everything so far, waiting only while the send buffer is full.
  void HandOver();

  xcb_atom_t Atom(const char* name);

 private:
  Connection(xcb_connection_t* c, const xcb_screen_t* screen) : c_(c), screen_(screen) {}

  xcb_connection_t* c_;
  const xcb_screen_t* screen_;
};

}  // namespace orvane::hack::x11
