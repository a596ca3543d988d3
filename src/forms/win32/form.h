// A form: a top-level window with its controls, a drawing surface, and the load, show and
// unload life of the program's windows. Places and sizes of the form itself are in twips;
// its scale is pixels.
#pragma once

#include <windows.h>

#include <string>

#include "forms/win32/control.h"

namespace orvane::forms {

enum class BorderStyle { None, FixedSingle };

struct FormSettings {
  std::wstring caption;
  BorderStyle border = BorderStyle::None;
  bool controlBox = false;
  bool showInTaskbar = false;
  bool keyPreview = false;
  // Above every window that is not topmost itself.
  bool topmost = false;
  bool autoRedraw = true;
  COLORREF backColor = RGB(0, 0, 0);
  // As designed, in twips: the place, and the size of the client area.
  Single left = 0, top = 0, clientWidth = 0, clientHeight = 0;
  HICON icon = nullptr;
};

class Form : public SurfaceWindow, public Container {
 public:
  explicit Form(FormSettings settings);
  ~Form() override;

  // Creates the window hidden with its controls, then runs the load handler.
  void Load();
  void Show();
  // Shows the form as it is, active or not, without painting it: a form activated while hidden
  // (Activate, which waits on other programs) can have what it shows painted before anything
  // else once it is shown.
  void ShowInactive() { ShowAs(SW_SHOWNA); }
  // Shows the form and processes messages until it is unloaded.
  void ShowModal();
  // Runs the unload handler and destroys the window.
  void Unload();
  bool loaded() const { return loaded_; }
  static int LoadedCount();

  // The outer window, in twips; relative to the parent's client area once the form is a child.
  Single Left() const;
  Single Top() const;
  Single Width() const;
  Single Height() const;
  void SetLeft(Single twips);
  void SetTop(Single twips);
  void SetWidth(Single twips);
  void SetHeight(Single twips);
  void Move(Single left, Single top);

  // The client area in pixels.
  Single ScaleWidth() const;
  Single ScaleHeight() const;

  void SetWindowStateNormal();
  // Brings the window to the top and makes it the foreground window, the one that keys reach.
  void Activate();
  // A topmost form in front of every window in sight, the only topmost one there, has its place
  // confirmed: the system's order stays as it is, but Wine raises a window's X window only when
  // the window becomes the top one, so a window of another program shown since under it in the
  // system's order would stay drawn above it.
  void ConfirmOnTop();
  // Made a child of another program's window, the form is a top-level window again.
  void ReturnToTopLevel();

  // A line in pixels from (x1, y1) to (x2, y2) in the colour given, with a solid 1-pixel pen.
  void DrawLine(Single x1, Single y1, Single x2, Single y2, COLORREF color);

  // Container
  void OnChildKey(UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Event handlers; each runs with its failing statements skipped.
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  virtual void OnResize() {}
  virtual void OnKeyDown(int /*keyCode*/, int /*shift*/) {}
  virtual void OnKeyPress(int /*keyAscii*/) {}
  virtual void OnClick() {}
  // A request to close the form: WM_CLOSE (the close button, the system menu, Alt+F4, another
  // program asking) or the end of the session. A form that stays loaded refuses it.
  virtual void OnCloseRequest() { Unload(); }
  // Windows asks whether the session may end; the answer. A form stays until the session
  // really ends, which closes it.
  virtual bool OnSessionEnding() { return true; }
  // The window was destroyed without an unload (its parent or owner went, or the session
  // ended); the form has been unloaded with it.
  virtual void OnWindowLost() {}
  // The shown window was hidden or minimised by anything but its own unload (another program's
  // ShowWindow). Raised from the message queue, after the hiding call has returned, if the form
  // is still out of sight then.
  virtual void OnHidden() {}
  // The shown window stopped being a top-level window: another program made it a child of a
  // window of its own (SetParent). Raised from the message queue if it is still a child then.
  virtual void OnMadeChild() {}
  // The form became the active window.
  virtual void OnActivate() {}
  // A window of another program became the active one: keys go there now, not to this program's
  // windows (its own dialogs taking activation are not that). Raised from the message queue if
  // the foreground is still another program's then.
  virtual void OnForegroundLost() {}

  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnSurfaceSized(bool changed) override;
  LRESULT OnMouse(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // The outer window in pixels, relative to the parent's client area once the form is a child.
  PixelArea PlaceInPixels() const;
  void SetPlaceInPixels(const PixelArea& place);
  // One side of the place (left, top, width or height) set in twips on its axis.
  void SetSideInTwips(Long PixelArea::*side, Single twips, Axis axis);
  void HandleKey(UINT msg, WPARAM wParam);
  void OnPlacementChanged(const WINDOWPOS& pos);
  void ShowAs(int command);
  bool TopLevel() const;
  // Posts msg to this window unless it waits in the queue already.
  void PostOnce(UINT msg, bool& pending);
  void Forget();

  FormSettings settings_;
  ClickTracker click_;
  bool loaded_ = false;
  bool unloading_ = false;
  bool shown_ = false;
  bool hiddenPending_ = false;          // OnHidden waits in the queue
  bool madeChildPending_ = false;       // OnMadeChild waits in the queue
  bool foregroundLostPending_ = false;  // OnForegroundLost waits in the queue
};

}  // namespace orvane::forms
