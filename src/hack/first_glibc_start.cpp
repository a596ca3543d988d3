// orvane starts on glibc 2.31 (the oldest glibc of the distributions it is packaged for) whatever
// glibc builds it. From glibc 2.34 on, the program's start file (Scrt1.o) calls
// __libc_start_main@GLIBC_2.34, which older glibc does not have, and passes it no function to run
// the program's constructors: that version finds them itself. orvane is linked with
// --wrap=__libc_start_main, so the start file calls the function below instead, which calls the
// first version of __libc_start_main, the one every glibc of the architecture has, with a
// function that runs the constructors as the start files of glibc before 2.34 did. Every glibc
// runs a function passed so, rather than looking for the constructors itself; a start file that
// passes one of its own (glibc before 2.34) has it passed on unchanged.
//
// Built only where the first version's name is known (see src/hack/CMakeLists.txt).

namespace {

using MainFunction = int (*)(int, char**, char**);
using InitFunction = void (*)(int, char**, char**);
using EndFunction = void (*)();

}  // namespace

#if defined(__x86_64__)
#define ORVANE_FIRST_GLIBC "GLIBC_2.2.5"
#elif defined(__aarch64__)
#define ORVANE_FIRST_GLIBC "GLIBC_2.17"
#else
#error "the first version of __libc_start_main is not known for this architecture"
#endif

extern "C" {

int orvane_first_libc_start_main(MainFunction main, int argc, char** argv, InitFunction init,
                                 EndFunction fini, EndFunction rtldFini, void* stackEnd);
__asm__(".symver orvane_first_libc_start_main, __libc_start_main@" ORVANE_FIRST_GLIBC);

// The program's .init section (crti.o) and its array of constructors, which the linker marks:
// names the C library's start files use, reserved for them.
void _init();  // NOLINT(bugprone-reserved-identifier)
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern const InitFunction __init_array_start[] __attribute__((visibility("hidden")));
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern const InitFunction __init_array_end[] __attribute__((visibility("hidden")));

}  // extern "C"

namespace {

void RunConstructors(int argc, char** argv, char** envp) {
  _init();
  for (const InitFunction* constructor = __init_array_start; constructor != __init_array_end;
       ++constructor) {
    (*constructor)(argc, argv, envp);
  }
}

}  // namespace

// The destructors need nothing: the dynamic linker runs them at exit on every glibc. The name is
// the one the linker's --wrap gives.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::used]] int __wrap___libc_start_main(MainFunction main, int argc, char** argv,
                                                      InitFunction init, EndFunction fini,
                                                      EndFunction rtldFini, void* stackEnd) {
  return orvane_first_libc_start_main(main, argc, argv, init != nullptr ? init : RunConstructors,
                                      fini, rtldFini, stackEnd);
}
