// A form hears of being put out of sight by others: hidden or minimised, it is told once, from the
// message queue after the hiding call has returned; its own showing and unloading tell it
// nothing. And of another program taking activation, however the system tells it.
#include <gtest/gtest.h>
#include <windows.h>

#include "forms/win32/form.h"
#include "forms/win32/process.h"
#include "test_form.h"

namespace orvane::forms {
namespace {

class WatchedForm final : public Form {
 public:
  WatchedForm() : Form(testing::PlainForm(L"sight test", 100, 100)) {}
  int hidden = 0;
  int lost = 0;  // activations lost to another program

 protected:
  void OnHidden() override { ++hidden; }
  void OnForegroundLost() override { ++lost; }
};

void PumpAWhile() {
  for (int i = 0; i < 20; ++i) {
    Process::DoEvents();
    Sleep(1);
  }
}

// One form through it all: Wine waits two seconds for a window manager whenever an active window
// is hidden or destroyed.
TEST(FormSight, HiddenOrMinimisedByOthersItIsToldOnceFromTheQueue) {
  WatchedForm form;
  form.Show();
  PumpAWhile();
  EXPECT_EQ(form.hidden, 0) << "its own showing";
  int told = 0;
  for (const int how : {SW_HIDE, SW_MINIMIZE}) {
    SCOPED_TRACE(how);
    ShowWindow(form.hwnd(), how);
    EXPECT_EQ(form.hidden, told) << "told inside the hiding call";
    ShowWindow(form.hwnd(), how);  // put out of sight twice before it looks: told once
    PumpAWhile();
    EXPECT_EQ(form.hidden, ++told);
    form.SetWindowStateNormal();
    form.Show();
    PumpAWhile();
    EXPECT_EQ(form.hidden, told) << "shown again";
  }
  form.Unload();
  PumpAWhile();
  EXPECT_EQ(form.hidden, told) << "its own unload";
}

// A lost activation is told by WM_ACTIVATE's WA_INACTIVE alone too, not only by WM_ACTIVATEAPP
// (which a change of window within the same input does not send), from the queue and only while
// the foreground is another thread's.
TEST(FormSight, ALostActivationIsToldByWmActivateAloneToo) {
  WatchedForm form;
  form.Show();
  form.Activate();
  PumpAWhile();
  ASSERT_EQ(form.lost, 0);
  HWND elsewhere = GetDesktopWindow();  // another process's window
  SetForegroundWindow(elsewhere);
  PumpAWhile();
  const int told = form.lost;
  EXPECT_GE(told, 1);
  SendMessageW(form.hwnd(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(elsewhere));
  EXPECT_EQ(form.lost, told) << "told inside the message";
  PumpAWhile();
  EXPECT_EQ(form.lost, told + 1);

  // Its own window in front again: a WA_INACTIVE for a window of its own thread tells nothing.
  form.Activate();
  PumpAWhile();
  SendMessageW(form.hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
  PumpAWhile();
  EXPECT_EQ(form.lost, told + 1);
  form.Unload();
}

}  // namespace
}  // namespace orvane::forms
