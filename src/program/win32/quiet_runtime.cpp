// The C++ runtime's ways of reporting a program fault, replaced by a quiet end of the process.
// A screen saver has no console to print to and must never stop in a message box; the
// runtime's own versions would also bring a demangler, a second string implementation and the
// C library's number formatting into the file, more than half of its code.
#include <windows.h>

namespace {

constexpr UINT kRuntimeFault = 3;  // the exit code of abort()

}  // namespace

// An exception that nothing caught.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
  ExitProcess(kRuntimeFault);
}
}  // namespace __gnu_cxx

// The standard library's checks on sizes and ranges (a container asked for more than memory
// can hold, an index past the end): faults of the program, not conditions it handles.
namespace std {
void __throw_bad_alloc() {
  ExitProcess(kRuntimeFault);
}
void __throw_bad_array_new_length() {
  ExitProcess(kRuntimeFault);
}
void __throw_logic_error(const char*) {
  ExitProcess(kRuntimeFault);
}
void __throw_length_error(const char*) {
  ExitProcess(kRuntimeFault);
}
void __throw_out_of_range_fmt(const char*, ...) {
  ExitProcess(kRuntimeFault);
}
}  // namespace std
