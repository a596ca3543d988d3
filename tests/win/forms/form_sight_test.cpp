// A form hears of being put out of sight by others: hidden or minimised, it is told once, from the
// message queue after the hiding call has returned; its own showing and unloading tell it
// nothing.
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

 protected:
  void OnHidden() override { ++hidden; }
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

}  // namespace
}  // namespace orvane::forms
