// The settings dialog: an about box with a shaded background, a live miniature of the storm on
// a photograph, a credit line, a link to the maker's home page and an Exit button; and the
// settings mode's entry.
#pragma once

#include "button/win32/command.h"
#include "forms/win32/form.h"
#include "forms/win32/label.h"
#include "forms/win32/picture_box.h"
#include "forms/win32/timer.h"
#include "settings/demo.h"
#include "settings/shading.h"

namespace orvane::settings {

// The maker's home page, shown by the link and opened by the shell.
inline constexpr const wchar_t* kHomePage = L"http://www.example.com/telvik/";

// Zoph_P: the program's prefix Zoph and P for its role, the settings (about) dialog.
class Zoph_P final : public forms::Form, private ShadingCanvas {
 public:
  Zoph_P();
  ~Zoph_P() override;

  button::Command Cmd_Can;
  forms::Timer Timer1{*this, 1000, true};
  forms::PictureBox Display;
  forms::Label lbl_URL;
  // Element 9, the only one, of the label array lbl.
  forms::Label& lbl(Integer index);

  // The form's variables: Running and the demo's block and drift values.
  DemoState demo;

  // ShadingCanvas: the form's client area in pixels, which the shading fills.
  Single ScaleWidth() const override { return Form::ScaleWidth(); }
  Single ScaleHeight() const override { return Form::ScaleHeight(); }

 protected:
  void OnLoad() override;
  void OnUnload() override;
  void OnResize() override;

 private:
  // ShadingCanvas
  void DrawLine(Single x1, Single y1, Single x2, Single y2, Long colour) override;

  void Cmd_Can_Click();
  void lbl_URL_Click();
  void Timer1_Timer();

  forms::Label lbl9_;
};

// Walks the form's controls: every Command is initialised, or else enabled or disabled.
void InitButtons(forms::Container& form, Boolean initialise, Boolean enable);

// The settings mode: shows the about box modally, without an owner; returns when it is gone.
void ShowSettings();

}  // namespace orvane::settings
