// orvane's storm on a real X server, in this process, where its state can be looked at: a window
// that changes its size, in either direction or both, whether its own or another program's; the
// owner of a given window at the end; the pause after a sweep. Run on a private Xvfb of its own
// (harness.xvfb run).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "core/random.h"
#include "hack/options/options.h"
#include "hack/x11/connection.h"
#include "hack/x11/storm_window.h"
#include "hack/x11/target_window.h"
#include "x_pixels.h"

namespace orvane::hack::x11 {
namespace {

using testing::XPixels;

// Each pixel its own colour: red the column, green the row, blue the high bits of both.
XPixels Pattern(int width, int height) {
  XPixels p{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p.pixels.push_back(((x & 0xFF) << 16) | ((y & 0xFF) << 8) | ((x >> 8) << 4) | (y >> 8));
    }
  }
  return p;
}

TimeOfDay Noon() {
  return TimeOfDay{12, 0, 0, 0};
}

// Flat out: no delay, so that a sweep comes within a second.
Options Quick(Target target = Target::OwnWindow) {
  Options options;
  options.target = target;
  options.delayMicros = 0;
  return options;
}

void Configure(xcb_connection_t* c, xcb_window_t window, int width, int height) {
  const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  xcb_flush(c);
}

class StormWindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = Connection::Open();
    ASSERT_NE(x_, nullptr) << "no X display";
  }
  void TearDown() override {
    if (storm_) Finish();
    if (x_) x_->Sync();
  }

  // The storm on the window that options name, its picture the pattern at the window's size,
  // started.
  StormWindow& Start(const Options& options) {
    std::string error;
    const auto target = OpenTarget(*x_, options, error);
    EXPECT_TRUE(target) << error;
    target_ = *target;
    picture_ = testing::PixmapOf(x_->get(), target_.window, Pattern(target_.width, target_.height));
    storm_ = std::make_unique<StormWindow>(*x_, target_, picture_, options);
    storm_->Start();
    return *storm_;
  }

  // On a window of its own, width x height at the top left.
  StormWindow& StartOwn(int width, int height) {
    Options options = Quick();
    options.geometry = Geometry{width, height, 0, 0};
    return Start(options);
  }

  // Ends the storm as orvane does, and lets go of its picture.
  void Finish() {
    storm_->Finish();
    storm_.reset();
    xcb_free_pixmap(x_->get(), picture_);
    picture_ = XCB_PIXMAP_NONE;
  }

  // Passes until done() holds, at most most of them; whether it came to hold.
  bool PassUntil(const std::function<bool()>& done, long most) {
    for (long i = 0; i < most && !done(); ++i) {
      if (!storm_->Running()) return false;
      storm_->Pass();
    }
    return done();
  }

  // Into the sweep, with most of it still to come.
  bool IntoTheSweep() {
    const storm::Storm& s = storm_->storm();
    return PassUntil([&] { return s.ScatterPhase == False && s.SweepX < s.ScreenW - 40; },
                     storm::kScatterPasses + 1000);
  }

  // What the window shows, at the storm's size.
  std::optional<XPixels> Shown() {
    const storm::Storm& s = storm_->storm();
    return testing::Read(x_->get(), target_.window, s.ScreenW, s.ScreenH);
  }

  ScopedClock clock_{&Noon};
  LcgRandom generator_;
  ScopedRandom useGenerator_{generator_};
  std::unique_ptr<Connection> x_;
  TargetWindow target_;
  xcb_pixmap_t picture_ = XCB_PIXMAP_NONE;
  std::unique_ptr<StormWindow> storm_;
};

// However the window changes its size, in the middle of a sweep: the storm takes the new size,
// begins afresh (a scatter phase, the sweep to come from the new edge), and X repaints any part
// of the window from the picture fitted to the new size, as the window shows it then.
TEST_F(StormWindowOnX, AResizeInEitherDirectionGivesANewStormOnTheFittedPicture) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case c : {Case{"wider only", 400, 240}, Case{"taller only", 320, 300},
                       Case{"smaller both ways", 200, 150}}) {
    SCOPED_TRACE(c.name);
    const storm::Storm& s = StartOwn(320, 240).storm();
    ASSERT_TRUE(IntoTheSweep());
    const Integer sweepBefore = s.SweepX;
    ASSERT_EQ(s.ScatterPhase, False);
    Configure(x_->get(), target_.window, c.width, c.height);
    EXPECT_TRUE(PassUntil([&] { return s.ScreenW == c.width && s.ScreenH == c.height; }, 1000))
        << "the new size was not taken: " << s.ScreenW << " x " << s.ScreenH;
    EXPECT_EQ(s.ScatterPhase, True) << "the sweep went on";
    EXPECT_EQ(s.SweepX, c.width) << "from " << sweepBefore;
    EXPECT_LE(s.PassCount, 1);
    // Nothing has been drawn since the resize showed the fitted picture.
    const auto fitted = Shown();
    ASSERT_TRUE(fitted);
    xcb_clear_area(x_->get(), 0, target_.window, 0, 0, 0, 0);
    const auto repainted = Shown();
    ASSERT_TRUE(repainted);
    EXPECT_EQ(testing::Differing(*repainted, *fitted), 0) << "X repaints it from another picture";
    Finish();
  }
}

// Another program's window, as the settings dialog's preview gives one by --window-id: the
// storm follows its size as it follows its own window's, and when the storm ends the owner is
// told to draw the window again (an exposure), since the window must not keep the picture.
TEST_F(StormWindowOnX, AGivenWindowIsFollowedAndHandedBackToItsOwner) {
  // The owner: a program of its own on the same display.
  xcb_connection_t* owner = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(owner), 0);
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(owner)).data;
  const xcb_window_t window = xcb_generate_id(owner);
  const uint32_t values[] = {screen.white_pixel, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(owner, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0, 320, 240, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_map_window(owner, window);
  std::free(xcb_get_input_focus_reply(owner, xcb_get_input_focus(owner), nullptr));

  Options options = Quick(Target::Given);
  options.window = window;
  const storm::Storm& s = Start(options).storm();
  ASSERT_TRUE(PassUntil([&] { return s.PassCount >= 500; }, 1000));
  Configure(owner, window, 400, 300);
  // Done by the server, and so told to the storm's connection ahead of the answer to its next
  // request: the size is there for its next look at the events.
  std::free(xcb_get_input_focus_reply(owner, xcb_get_input_focus(owner), nullptr));
  x_->Sync();
  EXPECT_TRUE(PassUntil([&] { return s.ScreenW == 400 && s.ScreenH == 300; }, 5000))
      << "the new size was not taken: " << s.ScreenW << " x " << s.ScreenH;
  EXPECT_EQ(s.PassCount, 1) << "the storm did not begin afresh";

  // What the owner has heard so far, its window's first showing among it, is forgotten.
  std::free(xcb_get_input_focus_reply(owner, xcb_get_input_focus(owner), nullptr));
  while (xcb_generic_event_t* event = xcb_poll_for_event(owner)) std::free(event);
  Finish();
  bool exposed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!exposed && std::chrono::steady_clock::now() < deadline) {
    xcb_generic_event_t* event = xcb_poll_for_event(owner);
    if (event == nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    exposed = (event->response_type & 0x7F) == XCB_EXPOSE &&
              reinterpret_cast<xcb_expose_event_t*>(event)->window == window;
    std::free(event);
  }
  EXPECT_TRUE(exposed) << "the owner was not told to draw its window again";
  xcb_destroy_window(owner, window);
  xcb_disconnect(owner);
}

// The pass that ends a sweep shows the clean picture and holds it there for the pause, 100 ms,
// in place of the frame's delay (none here): the lower bound of how long that pass takes.
TEST_F(StormWindowOnX, TheCleanPictureIsHeldAfterASweep) {
  const storm::Storm& s = StartOwn(320, 240).storm();
  ASSERT_TRUE(IntoTheSweep());
  const XPixels picture = Pattern(320, 240);
  while (s.ScatterPhase == False && storm_->Running()) {
    const auto start = std::chrono::steady_clock::now();
    storm_->Pass();
    const auto took = std::chrono::steady_clock::now() - start;
    if (s.ScatterPhase == False) continue;
    EXPECT_GE(took, std::chrono::milliseconds(100)) << "no pause after the sweep";
    const auto shown = Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(testing::Differing(*shown, picture), 0) << "the clean picture, after the pause";
  }
  EXPECT_EQ(s.ScatterPhase, True) << "the sweep never ended";
}

}  // namespace
}  // namespace orvane::hack::x11
