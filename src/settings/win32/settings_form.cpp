#include "settings/win32/settings_form.h"

#include <string>
#include <vector>

#include "core/steps.h"
#include "forms/win32/process.h"
#include "forms/win32/screen.h"
#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "resources/resource_ids.h"
#include "settings/dialog_position.h"
#include "settings/shading.h"
#include "settings/zoom_origin.h"
#include "shared/shared_module.h"

namespace orvane::settings {
namespace {

// Places and sizes are designed in twips; the form's scale is pixels.
Single PxX(Single twips) {
  return twips / forms::Screen::TwipsPerPixelX();
}
Single PxY(Single twips) {
  return twips / forms::Screen::TwipsPerPixelY();
}

const forms::Font kGothic{.name = kGothicFontName, .size = 9.75f, .charset = 128};

forms::Font Underlined(forms::Font font) {
  font.underline = true;
  return font;
}

HICON ProgramIcon() {
  return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM));
}

HCURSOR HandCursor() {
  return LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_HAND_CURSOR));
}

// The caption as the shell's ANSI entry point takes it.
std::string AnsiText(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), ansi.data(), size,
                      nullptr, nullptr);
  return ansi;
}

}  // namespace

Zoph_P::Zoph_P()
    : Form(forms::FormSettings{.caption = L"Orvane(Screen Saver)",
                               .border = forms::BorderStyle::FixedSingle,
                               .controlBox = true,
                               .showInTaskbar = false,
                               .autoRedraw = true,
                               .backColor = RGB(128, 128, 128),
                               .clientWidth = 7155,
                               .clientHeight = 4860,
                               .icon = ProgramIcon()}),
      // Stored with the form: only the caption and the font differ from the defaults.
      Cmd_Can(*this, "Cmd_Can",
              button::CommandSettings{
                  .left = PxX(5700), .top = PxY(4260), .width = PxX(1215), .height = PxY(375)},
              PropertyBag{{"caption", std::wstring(L"Exit")}, {"font", kGothic}}),
      Display(*this, "Display",
              forms::PictureBoxSettings{.left = PxX(180),
                                        .top = PxY(180),
                                        .width = PxX(6750),
                                        .height = PxY(3930),
                                        .autoRedraw = true,
                                        .autoSize = true,
                                        .backColor = RGB(0, 0, 0),
                                        .picture = forms::Picture::FromResource(IDR_PHOTO_JPG)}),
      lbl_URL(*this, "lbl_URL",
              forms::LabelSettings{.left = PxX(180),
                                   .top = PxY(4440),
                                   .width = PxX(3210),
                                   .height = PxY(195),
                                   .caption = kHomePage,
                                   .foreColor = RGB(255, 255, 255),
                                   .font = Underlined(kGothic),
                                   .transparent = true,
                                   .autoSize = true,
                                   .cursor = HandCursor()}),
      lbl9_(*this, "lbl(9)",
            forms::LabelSettings{.left = PxX(180),
                                 .top = PxY(4200),
                                 .width = PxX(2475),
                                 .height = PxY(195),
                                 .caption = L"Designed by Telvik Ver." ORVANE_VERSION,
                                 .foreColor = RGB(255, 255, 255),
                                 .font = kGothic,
                                 .transparent = true,
                                 .autoSize = true}) {
  Cmd_Can.onClick = [this] { Cmd_Can_Click(); };
  Timer1.onTick = [this] { Timer1_Timer(); };
  lbl_URL.onClick = [this] { lbl_URL_Click(); };
}

Zoph_P::~Zoph_P() = default;

forms::Label& Zoph_P::lbl(Integer index) {
  if (index != 9) throw StepFailed{};  // no such element of the array
  return lbl9_;
}

void Zoph_P::OnLoad() {
  Step([&] {
    Move(static_cast<Single>(DialogLeft(forms::Screen::Width(), Width())),
         static_cast<Single>(DialogTop(forms::Screen::Height(), Height())));
  });
  Step([&] { InitButtons(*this, True, True); });
  Step([&] { Timer1.SetEnabled(true); });
  Step([&] { TakeZoomOrigin(); });
  Step([&] { Zoph_B::ZoomOpen(ToLong(hwnd())); });
  Step([&] { forms::Screen::SetMousePointer(forms::MousePointer::Default); });
}

void Zoph_P::OnUnload() {
  demo.Running = False;
  Zoph_B::ZoomClose(ToLong(hwnd()));
}

void Zoph_P::OnResize() {
  ShadeBackground(*this);
}

// The shading draws into the form's back buffer.
void Zoph_P::DrawLine(Single x1, Single y1, Single x2, Single y2, Long colour) {
  Form::DrawLine(x1, y1, x2, y2, static_cast<COLORREF>(colour));
}

void Zoph_P::Cmd_Can_Click() {
  demo.Running = False;
  Unload();
  EndProcess();
}

void Zoph_P::lbl_URL_Click() {
  forms::Screen::SetMousePointer(forms::MousePointer::Hourglass);
  const std::string address = AnsiText(lbl_URL.Caption());
  Api().ShellExecuteA(ToLong(hwnd()), "open", address.c_str(), "", "", kSwShowNormal);
  forms::Screen::SetMousePointer(forms::MousePointer::Default);
}

void Zoph_P::Timer1_Timer() {
  Step([&] { Timer1.SetEnabled(false); });
  // Drawing now goes straight to the window, so every block shows at once.
  Step([&] { Display.SetAutoRedraw(false); });
  StartDemo(demo);
  while (demo.Running == True) {
    PickBlock(demo, Display.Width(), Display.Height());
    Step([&] {
      const storm::BlockCopy block = PickedCopy(demo);
      Api().BitBlt(ToLong(Display.dc()), block.x, block.y, block.width, block.height,
                   ToLong(Display.dc()), block.srcX, block.srcY, kSrcCopy);
    });
    forms::Process::DoEvents();
  }
}

void InitButtons(forms::Container& form, Boolean initialise, Boolean enable) {
  // A copy: a control's own handlers may change the collection while it is walked.
  const std::vector<forms::Control*> controls = form.controls();
  for (forms::Control* control : controls) {
    Step([&] {
      auto* button = dynamic_cast<button::Command*>(control);
      if (button == nullptr) return;
      if (initialise == True) {
        button->Initialize();
      } else {
        button->SetEnabled(enable == True ? True : False);
      }
    });
  }
}

void ShowSettings() {
  Zoph_P form;
  form.ShowModal();
}

}  // namespace orvane::settings
