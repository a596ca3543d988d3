// The process as the forms see it: its command line, its message processing, its end.
#pragma once

#include <string>

namespace orvane::forms::Process {

// The command-line text after the program name.
std::u16string CommandText();

// Processes every pending window message, then returns.
void DoEvents();

// Processes messages until no form is loaded.
void RunUntilNoForms();

// Ends the process at once.
[[noreturn]] void End();

}  // namespace orvane::forms::Process
