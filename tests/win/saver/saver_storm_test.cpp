// The storm on the real saver form under a fixed seed: what the passes leave on Display's window
// must be exactly what the same decisions leave on an in-memory copy of the snapshot.
#include <gtest/gtest.h>

#include "saver_support.h"
#include "storm/storm.h"

namespace orvane::saver {
namespace {

using testing::DrawingPlatform;
using testing::Pixels;
using testing::ReadWindow;

constexpr COLORREF kDamage = RGB(255, 0, 255);

// One saver form for all the cases: unloading a full-screen window costs Wine two seconds when
// no window manager runs. Each case starts from a fresh noise snapshot and a fresh storm.
class SaverStorm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ScopedPlatform use(platform_);
    saver_ = new testing::TestSaver;
    saver_->Load();
  }
  static void TearDownTestSuite() {
    ScopedPlatform use(platform_);
    saver_->Unload();
    delete saver_;
    saver_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(saver_->exists());
    platform_.calls.clear();
    width_ = saver_->storm().ScreenW;
    height_ = saver_->storm().ScreenH;
    ASSERT_EQ(width_, GetSystemMetrics(SM_CXSCREEN));
    // A snapshot in which every shifted copy shows: noise drawn into Master's back buffer, the
    // bitmap that Display shows as its picture.
    testing::FillNoise(saver_->Master.surface().dc(), width_, height_, 7);
    InvalidateRect(saver_->Display.hwnd(), nullptr, FALSE);
    forms::Process::DoEvents();
    snapshot_ = testing::ReadDc(saver_->Master.surface().dc(), 0, 0, width_, height_);
    ASSERT_EQ(ReadWindow(saver_->Display.hwnd()), snapshot_);
  }

  void Damage() {
    HDC dc = GetDC(saver_->Display.hwnd());
    HBRUSH brush = CreateSolidBrush(kDamage);
    const RECT all{0, 0, width_, height_};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(saver_->Display.hwnd(), dc);
  }

  static inline DrawingPlatform platform_;
  static inline testing::TestSaver* saver_ = nullptr;
  ScopedPlatform usePlatform_{platform_};
  int width_ = 0, height_ = 0;
  Pixels snapshot_;
};

// The same decisions, drawn with plain GDI copies on a memory copy of the snapshot.
class Reference {
 public:
  Reference(const Pixels& snapshot)
      : width_(snapshot.width),
        height_(snapshot.height),
        master_(width_, height_),
        display_(width_, height_) {
    master_.Write(snapshot);
    display_.Write(snapshot);
    storm_.ScreenW = static_cast<Integer>(width_);
    storm_.ScreenH = static_cast<Integer>(height_);
    storm::StartStorm(storm_);
  }

  void Pass() {
    const storm::PassDrawing d = storm::StormPass(storm_);
    if (d.snapshot) {
      BitBlt(display_.dc(), d.snapshot->x, d.snapshot->y, d.snapshot->width, d.snapshot->height,
             master_.dc(), 0, 0, SRCCOPY);
    }
    if (d.block) {
      BitBlt(display_.dc(), d.block->x, d.block->y, d.block->width, d.block->height, display_.dc(),
             d.block->srcX, d.block->srcY, SRCCOPY);
    }
    if (d.sweepEnded) BitBlt(display_.dc(), 0, 0, width_, height_, master_.dc(), 0, 0, SRCCOPY);
    storm::CountPass(storm_);
  }

  Pixels Read() const { return display_.Read(); }
  const storm::Storm& storm() const { return storm_; }

 private:
  int width_, height_;
  testing::MemorySurface master_, display_;
  storm::Storm storm_;
};

TEST_F(SaverStorm, PassesLeaveDisplayAsTheSameDecisionsLeaveAMemoryCopy) {
  // Into the scatter, through the middle of the first sweep, and past its end.
  const int checkpoints[] = {3000, 30001 + 100, 30001 + 205 + 500};
  std::vector<Pixels> seen;
  std::vector<storm::Storm> states;
  {
    testing::FixedSeedRandom rng;
    ScopedRandom use(rng);
    saver_->StartStorm();
    EXPECT_FALSE(saver_->Display.AutoRedraw());
    EXPECT_TRUE(saver_->Master.AutoRedraw());
    EXPECT_EQ(saver_->Display.Picture(), saver_->Master.Image());
    int passes = 0;
    for (int checkpoint : checkpoints) {
      while (passes < checkpoint) {
        saver_->StormPass();
        ++passes;
      }
      seen.push_back(ReadWindow(saver_->Display.hwnd()));
      states.push_back(saver_->storm());
    }
  }
  EXPECT_EQ(platform_.CallsTo("Sleep").size(), 1u);

  testing::FixedSeedRandom rng;
  ScopedRandom use(rng);
  Reference reference(snapshot_);
  int passes = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    while (passes < checkpoints[i]) {
      reference.Pass();
      ++passes;
    }
    SCOPED_TRACE("after " + std::to_string(passes) + " passes");
    EXPECT_EQ(reference.storm().SweepX, states[i].SweepX);
    EXPECT_EQ(reference.storm().ScatterPhase, states[i].ScatterPhase);
    const Pixels wanted = reference.Read();
    EXPECT_EQ(testing::Difference(seen[i], wanted), "");
    // The storm has really moved something; a comparison of two untouched copies proves nothing.
    EXPECT_NE(testing::Difference(seen[i], snapshot_), "");
  }
  EXPECT_EQ(states[1].ScatterPhase, False);
  EXPECT_EQ(states[2].ScatterPhase, True);
}

// The last pass of a sweep at ScreenW 1024: the snapshot copy leaves a 4-pixel strip at the
// side opposite to where it entered; the reset at the end of that pass fills it.
TEST_F(SaverStorm, TheLastSweepCopyLeavesAStripThatTheResetFills) {
  ASSERT_EQ(width_, 1024);
  struct Case {
    Single r;  // every number: the direction, and blocks that cannot reach the strip
    int stripLeft;
    int shift;  // Display's x shows the snapshot's x - shift
  };
  for (const Case c : {Case{0.25f, 0, 4}, Case{0.75f, 1020, -4}}) {
    SCOPED_TRACE(c.r);
    ScriptedRandom script{c.r};
    ScopedRandom use(script);
    saver_->StartStorm();
    ASSERT_EQ(saver_->storm().Direction, c.r < 0.5f ? storm::Wind::ToRight : storm::Wind::ToLeft);
    saver_->state().ScatterPhase = False;
    saver_->state().SweepX = 4;
    Damage();
    platform_.calls.clear();

    Pixels beforeReset, duringPause;
    storm::BlockCopy block{};
    platform_.afterBitBlt = [&](Long destDc, Long srcDc) {
      if (destDc == srcDc) beforeReset = ReadWindow(saver_->Display.hwnd());
    };
    platform_.onSleep = [&] { duringPause = ReadWindow(saver_->Display.hwnd()); };
    saver_->StormPass();
    platform_.afterBitBlt = [](Long, Long) {};
    platform_.onSleep = [] {};
    const storm::Storm& s = saver_->storm();
    block = {static_cast<Integer>(s.SrcX + s.DriftX),
             static_cast<Integer>(s.SrcY + s.DriftY),
             128,
             128,
             s.SrcX,
             s.SrcY};

    ASSERT_EQ(beforeReset.width, width_);
    int strip = 0, shifted = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (x >= block.x && x < block.x + 128 && y < block.y + 128) continue;
        if (x >= c.stripLeft && x < c.stripLeft + 4) {
          strip += beforeReset.At(x, y) == kDamage ? 1 : 0;
        } else {
          shifted += beforeReset.At(x, y) == snapshot_.At(x - c.shift, y) ? 1 : 0;
        }
      }
    }
    EXPECT_EQ(strip, 4 * height_);
    EXPECT_EQ(shifted, (width_ - 4) * height_ - 128 * (block.y + 128));
    // The clean snapshot is on the window during the pause, and stays after the pass.
    EXPECT_EQ(testing::Difference(duringPause, snapshot_), "");
    EXPECT_EQ(testing::Difference(ReadWindow(saver_->Display.hwnd()), snapshot_), "");
    EXPECT_EQ(platform_.CallsTo("Sleep"), std::vector<std::string>{"Sleep(100)"});
    EXPECT_EQ(s.ScatterPhase, True);
    EXPECT_EQ(s.SweepX, 1024);
  }
}

// What a repaint writes, as a metafile records it: every copy and fill with its raster
// operation and destination.
struct Written {
  DWORD rop;
  bool fromPicture;  // a copy from a source, not a fill with the brush
  RECT place;
};

int CALLBACK KeepWrites(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  auto& written = *reinterpret_cast<std::vector<Written>*>(data);
  switch (record->iType) {
    case EMR_BITBLT: {
      const auto* b = reinterpret_cast<const EMRBITBLT*>(record);
      written.push_back({b->dwRop, b->cbBmiSrc != 0,
                         RECT{b->xDest, b->yDest, b->xDest + b->cxDest, b->yDest + b->cyDest}});
      break;
    }
    case EMR_STRETCHBLT:
    case EMR_MASKBLT:
    case EMR_PLGBLT:
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE:
    case EMR_FILLRGN:
    case EMR_PAINTRGN:
    case EMR_RECTANGLE:
    case EMR_POLYGON:
    case EMR_POLYGON16:
      written.push_back({0, false, RECT{}});  // none of these is expected
      break;
    default:
      break;
  }
  return 1;
}

std::vector<Written> RecordRepaint(forms::Surface& surface, const RECT& area) {
  HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  surface.OnPaint(recorder, area);
  HENHMETAFILE file = CloseEnhMetaFile(recorder);
  std::vector<Written> written;
  EnumEnhMetaFile(nullptr, file, KeepWrites, &written, nullptr);
  DeleteEnhMetaFile(file);
  return written;
}

// Without its back buffer Display repaints from its picture, the snapshot, which covers all of
// it: each pixel is written once, from the picture, and never filled with the background first.
TEST_F(SaverStorm, ARepaintWritesEachPixelOnce) {
  testing::FixedSeedRandom rng;
  ScopedRandom use(rng);
  saver_->StartStorm();
  ASSERT_FALSE(saver_->Display.AutoRedraw());
  forms::Surface& display = saver_->Display.surface();
  for (const RECT area : {RECT{0, 0, width_, height_}, RECT{300, 200, 500, 350}}) {
    const auto written = RecordRepaint(display, area);
    ASSERT_EQ(written.size(), 1u) << area.left;
    EXPECT_EQ(written[0].rop, static_cast<DWORD>(SRCCOPY));
    EXPECT_TRUE(written[0].fromPicture);
    EXPECT_TRUE(EqualRect(&written[0].place, &area)) << area.left;
  }

  // A picture smaller than the box: the background only around it.
  saver_->Display.SetPicture(forms::Picture::Blank(100, 50));
  const auto written = RecordRepaint(display, RECT{0, 0, width_, height_});
  saver_->Display.SetPicture(saver_->Master.Image());
  const RECT picture{0, 0, 100, 50};
  int copies = 0;
  long filled = 0;
  for (const Written& w : written) {
    RECT overlap{};
    if (w.fromPicture) {
      ++copies;
      EXPECT_TRUE(EqualRect(&w.place, &picture));
    } else {
      EXPECT_EQ(w.rop, static_cast<DWORD>(PATCOPY));
      EXPECT_FALSE(IntersectRect(&overlap, &w.place, &picture));
      filled += (w.place.right - w.place.left) * (w.place.bottom - w.place.top);
    }
  }
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(filled, static_cast<long>(width_) * height_ - 100 * 50);
}

TEST_F(SaverStorm, APartUncoveredByAnotherWindowShowsTheCleanSnapshot) {
  testing::FixedSeedRandom rng;
  ScopedRandom use(rng);
  saver_->StartStorm();
  for (int i = 0; i < 2000; ++i) saver_->StormPass();
  Damage();  // everything away from the snapshot, so that any repaint shows
  const RECT covered{300, 200, 500, 350};
  // Shown without activation, so that Wine does not hand it to a window manager that is not there.
  HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP, covered.left, covered.top,
                               covered.right - covered.left, covered.bottom - covered.top, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(cover, nullptr);
  ShowWindow(cover, SW_SHOWNOACTIVATE);
  testing::Pump(100);
  DestroyWindow(cover);
  // Wine, like a composited desktop, keeps a window's pixels under another window and asks for
  // no repaint; Windows without composition invalidates the uncovered part, as here.
  RedrawWindow(saver_->Display.hwnd(), &covered, nullptr, RDW_INVALIDATE);
  testing::Pump(100);
  const Pixels seen = ReadWindow(saver_->Display.hwnd());
  int clean = 0, damaged = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const POINT p{x, y};
      if (PtInRect(&covered, p)) {
        clean += seen.At(x, y) == snapshot_.At(x, y) ? 1 : 0;
      } else {
        damaged += seen.At(x, y) == kDamage ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(clean, 200 * 150);
  EXPECT_EQ(damaged, width_ * height_ - 200 * 150);
}

}  // namespace
}  // namespace orvane::saver
