// installer_helper: what the installer's cases need of a Windows program of their own.
//
//   installer_helper hold PATH
//     keeps a file in use as another program would: opens PATH for reading, shared for reading
//     only (so that it cannot be deleted, written or replaced meanwhile), prints "held" and keeps
//     it open until its input ends.
//   installer_helper run PROGRAM "ARGUMENTS"
//     runs PROGRAM with exactly that command line after its quoted name (as NSIS wants /D=, the
//     rest of the line, unquoted), waits for its end and prints "exit N": the whole exit code,
//     where Wine gives Linux only its low byte.
//   installer_helper texts "TITLE"
//     prints the text of every window inside the visible top-level window whose title begins
//     with TITLE, a line each (what the user reads on the page shown, each page's title adding
//     its own words); exit code 1 when there is no such window.
//
// A 32-bit program, for both kinds of Windows: on 64-bit Windows it looks past WOW64's
// redirection, so that System32 is the real one.
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef BOOL(WINAPI* DisableRedirection)(PVOID*);

static int Hold(const char* path) {
  DisableRedirection disable = (DisableRedirection)(void*)GetProcAddress(
      GetModuleHandleA("kernel32.dll"), "Wow64DisableWow64FsRedirection");
  PVOID redirection = NULL;
  if (disable) {
    disable(&redirection);
  }
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    printf("failed %lu\n", GetLastError());
    fflush(stdout);
    return 1;
  }
  puts("held");
  fflush(stdout);
  char line[64];
  while (fgets(line, sizeof line, stdin)) {
  }
  CloseHandle(file);
  return 0;
}

static int Run(const char* program, const char* arguments) {
  static char line[32768];
  snprintf(line, sizeof line, "\"%s\" %s", program, arguments);
  STARTUPINFOA si;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(program, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
    printf("failed %lu\n", GetLastError());
    fflush(stdout);
    return 1;
  }
  CloseHandle(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  printf("exit %lu\n", code);
  fflush(stdout);
  return 0;
}

static BOOL CALLBACK PrintText(HWND window, LPARAM unused) {
  (void)unused;
  char text[1024];
  DWORD_PTR length = 0;
  // WM_GETTEXT, not GetWindowText: the controls are another process's.
  if (SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000,
                          &length) &&
      length > 0 && IsWindowVisible(window)) {
    text[sizeof text - 1] = 0;
    for (char* c = text; *c; ++c) {
      if (*c == '\r' || *c == '\n') {
        *c = ' ';
      }
    }
    puts(text);
  }
  return TRUE;
}

typedef struct {
  const char* title;
  HWND found;
} Search;

static BOOL CALLBACK FindByTitle(HWND window, LPARAM searched) {
  Search* search = (Search*)searched;
  char title[512];
  const size_t length = strlen(search->title);
  if (IsWindowVisible(window) && GetWindowTextA(window, title, sizeof title) > 0 &&
      strncmp(title, search->title, length) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

static int Texts(const char* title) {
  Search search = {title, NULL};
  EnumWindows(FindByTitle, (LPARAM)&search);
  if (!search.found) {
    puts("no window");
    return 1;
  }
  EnumChildWindows(search.found, PrintText, 0);
  fflush(stdout);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "hold") == 0) {
    return Hold(argv[2]);
  }
  if (argc == 4 && strcmp(argv[1], "run") == 0) {
    return Run(argv[2], argv[3]);
  }
  if (argc == 3 && strcmp(argv[1], "texts") == 0) {
    return Texts(argv[2]);
  }
  fputs("usage: installer_helper hold PATH | run PROGRAM \"ARGUMENTS\" | texts \"TITLE\"\n",
        stderr);
  return 2;
}
