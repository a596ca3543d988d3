// Any command line runs Main to one of its modes or to the end of the process, the readers of
// handle texts never fail except by a failed step, and a number read from any text is written
// back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/command_line.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/steps.h"
#include "fake_platform.h"
#include "program/main.h"

namespace {

const orvane::program::StartupModes kModes{
    [](std::u16string_view handle) {
      orvane::Step([&] { (void)orvane::ToLong(orvane::LeadingNumber(handle)); });
    },
    [] {},
    [] {},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string line;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    line += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  orvane::testing::FakePlatform fake;
  fake.nineX = size % 2 == 1;
  orvane::ScopedPlatform use(fake);
  try {
    orvane::program::Main(kModes, orvane::ArgumentText(line));
  } catch (const orvane::testing::ProcessExited& exited) {
    if (exited.code != 0) __builtin_trap();
  }
  // A number that reads, written and read again, comes back to within its fifteen digits.
  if (const auto number =
          orvane::ReadNumber(std::u16string_view(line), orvane::HexNumbers::Allowed)) {
    const std::wstring text = orvane::NumberText(*number);
    const auto again = orvane::ReadNumber(std::wstring_view(text));
    if (!again || std::fabs(*again - *number) > std::fabs(*number) * 1e-14) __builtin_trap();
  }
  return 0;
}
