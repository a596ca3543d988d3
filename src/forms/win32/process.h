// The process as the forms see it: its command line, its message processing, its end.
#pragma once

#include <string>

namespace orvane::forms::Process {

// The command-line text after the program name.
std::u16string CommandText();

// Processes every pending window message, then returns.
void DoEvents();

// Puts what has been drawn on the screen now, taking no message from the queue. Windows shows
// drawing at once anyway; Wine shows a window's drawing only when its thread looks for messages
// and finds none, and then holds back what paints draw over the next 50 ms until the next look.
void ShowDrawing();

// Processes messages until no form is loaded.
void RunUntilNoForms();

}  // namespace orvane::forms::Process
