#include "hack/x11/storm_window.h"

#include <chrono>
#include <cstdlib>

#include "core/steps.h"
#include "hack/process/stop_signal.h"
#include "hack/x11/storm_picture.h"

namespace orvane::hack::x11 {
namespace {

constexpr uint8_t kBadWindow = 3;
constexpr uint8_t kBadDrawable = 9;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

StormWindow::StormWindow(Connection& x, const TargetWindow& target, xcb_pixmap_t picture,
                         const Options& options)
    : x_(x),
      target_(target),
      picture_(picture),
      pictureWidth_(target.width),
      pictureHeight_(target.height),
      master_(picture),
      gc_(xcb_generate_id(x.get())),
      pacer_(options.delayMicros, options.passesPerFrame, 0),
      sweep_(target.width, target.height) {
  // A copy from a covered part is filled from the background, without an event for it.
  const uint32_t values[] = {0};
  xcb_create_gc(x_.get(), gc_, target_.window, XCB_GC_GRAPHICS_EXPOSURES, values);
  if (options.fps) {
    rates_.emplace(Now());
    overlay_.emplace(x_, target_);
  }
  SetScreenSize();
}

StormWindow::~StormWindow() {
  overlay_.reset();
  if (master_ != picture_) xcb_free_pixmap(x_.get(), master_);
  xcb_free_gc(x_.get(), gc_);
}

void StormWindow::SetScreenSize() {
  storm_.ScreenW = 0;
  storm_.ScreenH = 0;
  Step([&] { storm_.ScreenW = ToInteger(Long{target_.width}); });
  Step([&] { storm_.ScreenH = ToInteger(Long{target_.height}); });
  pacer_.Resize(storm_.ScreenW);
  sweep_.Resize(target_.width, target_.height);
}

void StormWindow::Resize(uint16_t width, uint16_t height) {
  target_.width = width;
  target_.height = height;
  const xcb_pixmap_t scaled = ScalePicture(x_, target_, picture_, pictureWidth_, pictureHeight_);
  if (master_ != picture_) xcb_free_pixmap(x_.get(), master_);
  master_ = scaled;
  SetBackground();
  SetScreenSize();
  ShowClean();
  if (overlay_) overlay_->Forget();
  StartStorm();
}

// The clean picture as the window's background, so that what X exposes shows it at once. The
// root window keeps its own: the desktop comes back from it at the end.
void StormWindow::SetBackground() {
  if (target_.root) return;
  const uint32_t background[] = {master_};
  xcb_change_window_attributes(x_.get(), target_.window, XCB_CW_BACK_PIXMAP, background);
}

void StormWindow::Start() {
  StartStorm();
  SetBackground();
  MapOwnWindow(x_, target_);
  ShowClean();
  ShowFrame(FrameEnd::Completed);
  if (Running() && pacer_.delayMicros() > 0) Pause(pacer_.delayMicros());
  if (Running()) HandleEvents();
}

void StormWindow::StartStorm() {
  storm::StartStorm(storm_);
}

void StormWindow::Pass() {
  if (overlay_) overlay_->Hide();  // the storm never copies the figures about
  storm::DrawPass(storm_, *this);
}

// The events once a frame, at its end: reading them costs a system call each time.
bool StormWindow::EndFrame(const storm::PassDrawing& drawing) {
  const FrameEnd end = pacer_.AfterPass(drawing);
  if (end == FrameEnd::None) {
    CheckStop();
    return false;
  }
  CopyFromMaster(sweep_.MakeWhole());
  ShowFrame(end);
  return true;
}

void StormWindow::Finish() {
  if (target_.root) {
    // The root window repaints itself from its own background: the desktop as it was.
    xcb_clear_area(x_.get(), 0, target_.window, 0, 0, 0, 0);
  } else if (target_.own) {
    xcb_destroy_window(x_.get(), target_.window);
  } else {
    // Another program's window must not keep the picture, which may be the desktop, for the
    // next redraw. X cannot tell what its background was before: black is what XScreenSaver
    // gives its windows. Its owner is told to draw it again.
    const uint32_t black[] = {x_.screen().black_pixel};
    xcb_change_window_attributes(x_.get(), target_.window, XCB_CW_BACK_PIXEL, black);
    xcb_clear_area(x_.get(), 1, target_.window, 0, 0, 0, 0);
  }
  // Carried out before the connection closes: the server may drop what it has not read yet.
  x_.Sync();
}

void StormWindow::ShowCleanArea(int16_t x, int16_t y, uint16_t width, uint16_t height) {
  xcb_copy_area(x_.get(), master_, target_.window, gc_, x, y, x, y, width, height);
}

void StormWindow::ShowClean() {
  sweep_.Forget();
  ShowCleanArea(0, 0, target_.width, target_.height);
}

void StormWindow::CopyFromMaster(const storm::MasterCopies& copies) {
  for (const storm::MasterCopy& c : copies) {
    xcb_copy_area(x_.get(), master_, target_.window, gc_, static_cast<int16_t>(c.srcX),
                  static_cast<int16_t>(c.srcY), static_cast<int16_t>(c.x),
                  static_cast<int16_t>(c.y), static_cast<uint16_t>(c.width),
                  static_cast<uint16_t>(c.height));
  }
}

void StormWindow::CopySnapshot(const storm::SnapshotCopy& copy) {
  if (copy.width <= 0 || copy.height <= 0) return;
  CopyFromMaster(sweep_.Snapshot(copy));
}

void StormWindow::CopyBlock(const storm::BlockCopy& copy) {
  CopyFromMaster(sweep_.BeforeBlock(copy));
  xcb_copy_area(x_.get(), target_.window, target_.window, gc_, copy.srcX, copy.srcY, copy.x, copy.y,
                static_cast<uint16_t>(copy.width), static_cast<uint16_t>(copy.height));
}

void StormWindow::ShowFrame(FrameEnd end) {
  if (rates_) {
    rates_->Frame();
    if (const auto rates = rates_->Report(Now())) figures_ = FormatRates(*rates);
    overlay_->Show(figures_, target_.height);
  }
  if (end == FrameEnd::Handover) {
    x_.HandOver();
  } else {
    x_.Sync();
  }
  CheckStop();
}

void StormWindow::Pause(long micros) {
  const double start = rates_ ? Now() : 0;  // the clock only for --fps
  if (StopSignal::WaitFor(micros)) Stop();
  if (rates_) rates_->Paused(Now() - start);
}

void StormWindow::CheckStop() {
  if (StopSignal::Requested() || x_.Broken()) Stop();
}

void StormWindow::HandleEvents() {
  uint16_t width = target_.width, height = target_.height;
  while (xcb_generic_event_t* event = xcb_poll_for_event(x_.get())) {
    switch (event->response_type & 0x7F) {
      case 0: {  // an error of a request sent without waiting for its answer
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        if ((error->error_code == kBadWindow || error->error_code == kBadDrawable) &&
            error->resource_id == target_.window) {
          Stop();  // the window is gone
        }
        break;
      }
      case XCB_EXPOSE:
        // Repainted from the background already, except on the root window.
        if (target_.root) {
          const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
          ShowCleanArea(static_cast<int16_t>(expose->x), static_cast<int16_t>(expose->y),
                        expose->width, expose->height);
        }
        break;
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure->window == target_.window) {
          width = configure->width;
          height = configure->height;
        }
        break;
      }
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == target_.window) {
          Stop();  // the window is gone
        }
        break;
      case XCB_KEY_PRESS:
      case XCB_BUTTON_PRESS:
        if (target_.own) Stop();
        break;
      case XCB_CLIENT_MESSAGE: {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (target_.own && message->type == target_.protocols &&
            message->data.data32[0] == target_.deleteWindow) {
          Stop();
        }
        break;
      }
      default:
        break;
    }
    std::free(event);
  }
  // Only the last of a run of sizes, as a window is dragged bigger.
  if (Running() && (width != target_.width || height != target_.height)) Resize(width, height);
  CheckStop();
}

}  // namespace orvane::hack::x11
