; OrvaneSetup.exe: one installer for 32-bit and 64-bit Windows, from Windows XP on. It puts the
; Orvane.scr built for the running Windows where the system looks for screen savers, makes it
; the user's screen saver on a first install (the interactive installer asks first) and registers
; an uninstaller in the system's list of programs. Built by makensis from the win64 preset's build
; (src/program/win32/installer/CMakeLists.txt), which defines:
;   VERSION       the project's version, "1.0.0"
;   VERSION_TEXT  the version block's texts, "1.00"
;   FILE_VERSION  the version block's fixed part, "1.0.0.0"
;   SCR64, SCR32  the two Orvane.scr builds
;   ICON, LICENSE the program's icon and the licence's text
;   OUTFILE       the installer to write
;   SIGN          when the files are signed: the command that signs the file it is given
;
; Its switches, besides NSIS's own /S (silent) and /D=folder (the folder of the uninstaller, the
; last on the command line):
;   /CURRENT    makes Orvane the user's screen saver on an upgrade too (a first install does)
;   /DOWNGRADE  replaces a newer installed version without asking (silently it is refused)
; Exit codes: 0 installed; 3010 installed, but Orvane.scr was in use and is replaced when Windows
; next starts; 1638 a newer version is installed and was kept; 740 not an administrator.
;
; The uninstaller (NSIS's) hands over to a copy of itself in the temporary folder and ends at
; once, before any of this script runs, with 0. Run as NSIS has a caller wait for it, with
; _?=folder last, it runs where it is and ends with its own exit code: 0 removed; 3010 removed,
; but Orvane.scr was in use and goes when Windows next starts. Its own file, in use while it
; runs, and its folder it then leaves to a copy of itself that removes them once it has ended.
;
; XP's limits: the installer is a 32-bit Unicode program (NSIS's Unicode stub runs from Windows
; 2000 on), tells 64-bit Windows by IsWow64Process (XP SP2, XP x64), reaches the real System32
; past WOW64's redirection by Wow64EnableWow64FsRedirection and the 64-bit registry by
; KEY_WOW64_64KEY (both XP x64).

Unicode true
RequestExecutionLevel admin
ManifestSupportedOS all
SetCompressor /SOLID lzma
; The files keep no build time (they take the install's): every build of the same sources makes
; the same installer.
SetDateSave off

!include LogicLib.nsh
!include MUI2.nsh
!include x64.nsh
!include Sections.nsh
!include FileFunc.nsh
!include WordFunc.nsh

!define PRODUCT "Orvane (Screen Saver)"
!define PUBLISHER "Telvik"
!define SCR_NAME "Orvane.scr"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_TELL 3  ; SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE
!define ERROR_PRODUCT_VERSION 1638  ; another version of the product is installed
!define ERROR_SUCCESS_REBOOT_REQUIRED 3010

!ifdef SIGN
  ; The uninstaller that the installer holds, and the installer itself, signed as they are made.
  !uninstfinalize '${SIGN} "%1"'
  !finalize '${SIGN} "%1"'
!endif

Name "Orvane"
Caption "Orvane ${VERSION} Setup"
OutFile "${OUTFILE}"
; No InstallDir: an empty $INSTDIR in .onInit tells that /D= was not given (.onInit then takes the
; folder of the version installed, else the one for the kind of Windows).
BrandingText "${PRODUCT} ${VERSION_TEXT}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion ${FILE_VERSION}
VIFileVersion ${FILE_VERSION}
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey FileDescription "${PRODUCT} Setup"
VIAddVersionKey FileVersion "${VERSION_TEXT}"
VIAddVersionKey ProductVersion "${VERSION_TEXT}"
VIAddVersionKey LegalCopyright "Copyright 2026 ${PUBLISHER}"
VIAddVersionKey OriginalFilename "OrvaneSetup.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT_REBOOT "Orvane.scr was in use and could not be replaced now: the new \
  version takes its place when Windows next starts. Until then the old one runs.$\r$\n$\r$\n\
  Restart now?"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT_REBOOT "Orvane.scr was in use and could not be removed now: it is \
  removed when Windows next starts.$\r$\n$\r$\nRestart now?"
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

; Where the system looks for screen savers: System32, on 64-bit Windows the real one, which the
; 64-bit display settings read (a 32-bit program sees SysWOW64 there unless it turns WOW64's
; redirection off around the file's use).
!macro RealSystemFolder
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
!macroend
!macro RedirectedAgain
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
!macroend

; The saver's path as the display settings write it into SCRNSAVE.EXE: the short path.
!macro SaverPath out
  !insertmacro RealSystemFolder
  GetFullPathName /SHORT ${out} "$WINDIR\System32\${SCR_NAME}"
  ${If} ${out} == ""
    StrCpy ${out} "$WINDIR\System32\${SCR_NAME}"
  ${EndIf}
  !insertmacro RedirectedAgain
!macroend

!macro FileSize path out
  FileOpen $R9 "${path}" r
  FileSeek $R9 0 END ${out}
  FileClose $R9
!macroend

; Ends every running Orvane.scr (the saver, its preview, its settings): a screen saver runs while
; the user is away, and its file can be replaced once it has ended. The processes are told by
; their file's name, whichever folder it is in.
!macro EndSaversFunction prefix
  Function ${prefix}EndSavers
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    System::Call "kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r0"  ; TH32CS_SNAPPROCESS
    ${If} $0 P<> -1
      ; PROCESSENTRY32W: its size, then cntUsage, th32ProcessID, ..., szExeFile.
      System::Call "*(&l4, i, i, p, i, i, i, i, i, &w260) p .r1"
      System::Call "kernel32::Process32FirstW(p r0, p r1) i .r2"
      ${DoWhile} $2 <> 0
        System::Call "*$1(i, i, i .r3, p, i, i, i, i, i, &w260 .r4)"
        ${If} $4 == "${SCR_NAME}"
          ; PROCESS_TERMINATE | SYNCHRONIZE
          System::Call "kernel32::OpenProcess(i 0x00100001, i 0, i r3) p .r4"
          ${If} $4 P<> 0
            DetailPrint "Ending the running ${SCR_NAME} (process $3)"
            System::Call "kernel32::TerminateProcess(p r4, i 0)"
            System::Call "kernel32::WaitForSingleObject(p r4, i 10000)"
            System::Call "kernel32::CloseHandle(p r4)"
          ${EndIf}
        ${EndIf}
        System::Call "kernel32::Process32NextW(p r0, p r1) i .r2"
      ${Loop}
      System::Free $1
      System::Call "kernel32::CloseHandle(p r0)"
    ${EndIf}
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro EndSaversFunction ""
!insertmacro EndSaversFunction "un."

; The version installed before ("" for none) and its folder.
Var Installed
Var InstalledDir
; The size in bytes of the Orvane.scr written.
Var SaverSize
; The uninstaller runs from the folder it removes (started with _?= by a caller that waits).
Var InPlace


; Orvane.scr written beside the running one's place, then put in its place once any running
; Orvane.scr has ended; where it is still in use, it takes the place when Windows next starts.
!macro PutSaver source
  !insertmacro RealSystemFolder
  SetOutPath "$WINDIR\System32"
  Call EndSavers
  File "/oname=${SCR_NAME}.new" "${source}"
  !insertmacro FileSize "$WINDIR\System32\${SCR_NAME}.new" $SaverSize
  Delete "$WINDIR\System32\${SCR_NAME}"
  ClearErrors
  Rename /REBOOTOK "$WINDIR\System32\${SCR_NAME}.new" "$WINDIR\System32\${SCR_NAME}"
  ${If} ${Errors}
    SetErrors
    DetailPrint "${SCR_NAME} could not be written"
    Abort
  ${ElseIf} ${RebootFlag}
    DetailPrint "${SCR_NAME} is in use: the new one takes its place when Windows next starts"
  ${EndIf}
  !insertmacro RedirectedAgain
!macroend

Section "-Orvane.scr for 64-bit Windows" SecSaver64
  !insertmacro PutSaver "${SCR64}"
SectionEnd

Section "-Orvane.scr for 32-bit Windows" SecSaver32
  !insertmacro PutSaver "${SCR32}"
SectionEnd

Section "Orvane screen saver" SecSaver
  SectionIn RO
  ; Installed before into another folder (a /D= of its own): the uninstaller there goes.
  ${If} $InstalledDir != ""
  ${AndIf} $InstalledDir != $INSTDIR
    Delete "$InstalledDir\Uninstall.exe"
    RMDir "$InstalledDir"
  ${EndIf}
  StrCpy $1 $SaverSize

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  !insertmacro FileSize "$INSTDIR\Uninstall.exe" $2

  !insertmacro SaverPath $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$0,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, rounded up, of the two files it installs.
  IntOp $1 $1 + $2
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Make it the current screen saver" SecCurrent
  !insertmacro SaverPath $0
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
  ; Screen saving on, as choosing a saver in the display settings turns it on.
  System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATE_AND_TELL})"
SectionEnd

Function .onInit
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "Installing Orvane needs an administrator's account." /SD IDOK
    SetErrorLevel 740  ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ReadRegStr $Installed HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $InstalledDir HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $INSTDIR == ""
    ${If} $InstalledDir != ""
      StrCpy $INSTDIR $InstalledDir
    ${ElseIf} ${RunningX64}
      StrCpy $INSTDIR "$PROGRAMFILES64\Orvane"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES\Orvane"
    ${EndIf}
  ${EndIf}

  ; Only the build for this Windows is written, and only its size is shown; the uninstaller's,
  ; which makensis does not count, is its size as written.
  ${If} ${RunningX64}
    !insertmacro UnselectSection ${SecSaver32}
  ${Else}
    !insertmacro UnselectSection ${SecSaver64}
  ${EndIf}
  InitPluginsDir
  WriteUninstaller "$PLUGINSDIR\Uninstall.exe"
  !insertmacro FileSize "$PLUGINSDIR\Uninstall.exe" $1
  Delete "$PLUGINSDIR\Uninstall.exe"
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  SectionSetSize ${SecSaver} $1

  ${GetParameters} $0
  ; An upgrade keeps the user's own choice of screen saver, unless asked.
  ${If} $Installed != ""
    ClearErrors
    ${GetOptions} $0 "/CURRENT" $1
    ${If} ${Errors}
      !insertmacro UnselectSection ${SecCurrent}
    ${EndIf}
  ${EndIf}

  ; A newer version is kept unless the user says otherwise (silently: unless /DOWNGRADE).
  ${If} $Installed != ""
    ${VersionCompare} "${VERSION}" "$Installed" $1
    ${If} $1 == 2
      ClearErrors
      ${GetOptions} $0 "/DOWNGRADE" $1
      ${If} ${Errors}
        MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Orvane $Installed is installed, a \
          newer version than this one, ${VERSION}.$\r$\n$\r$\nReplace it with ${VERSION}?" \
          /SD IDNO IDYES downgrade
        SetErrorLevel ${ERROR_PRODUCT_VERSION}
        Quit
        downgrade:
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInstSuccess
  ${If} ${RebootFlag}
    SetErrorLevel ${ERROR_SUCCESS_REBOOT_REQUIRED}
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  GetFullPathName $0 "$EXEDIR\."
  GetFullPathName $1 "$INSTDIR\."
  ${If} $0 == $1
    StrCpy $InPlace 1
  ${EndIf}

  ; Started by an uninstaller that ran in its folder (/ENDED= its process): once that has ended,
  ; its file and the folder go, and nothing else is done.
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/ENDED=" $1
  ${IfNot} ${Errors}
    System::Call "kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2"  ; SYNCHRONIZE
    ${If} $2 P<> 0
      System::Call "kernel32::WaitForSingleObject(p r2, i 600000)"
      System::Call "kernel32::CloseHandle(p r2)"
    ${EndIf}
    Call un.RemoveUninstaller
    Quit
  ${EndIf}
FunctionEnd

Function un.onUninstSuccess
  ${If} ${RebootFlag}
    SetErrorLevel ${ERROR_SUCCESS_REBOOT_REQUIRED}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The user's screen saver is left unset where it is still Orvane; another saver chosen since
  ; stays. Compared while the file is there: its short path is the one the settings write.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  !insertmacro SaverPath $1
  !insertmacro RealSystemFolder
  GetFullPathName /SHORT $2 "$0"
  !insertmacro RedirectedAgain
  ${If} $0 != ""
  ${AndIf} $2 == $1
  ${OrIf} $0 == $1
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i ${SPIF_UPDATE_AND_TELL})"
  ${EndIf}

  ; A running Orvane.scr is ended first; one still in use goes when Windows next starts.
  !insertmacro RealSystemFolder
  Call un.EndSavers
  Delete /REBOOTOK "$WINDIR\System32\${SCR_NAME}"
  Delete /REBOOTOK "$WINDIR\System32\${SCR_NAME}.new"
  !insertmacro RedirectedAgain
  ${If} ${RebootFlag}
    DetailPrint "${SCR_NAME} is in use: it is removed when Windows next starts"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} $InPlace == 1
    ; Its own file is the one running: a copy of it removes the file and the folder once this
    ; process has ended (NSIS starts the copy from the temporary folder).
    System::Call "kernel32::GetCurrentProcessId() i .r0"
    Exec '"$INSTDIR\Uninstall.exe" /S /ENDED=$0'
  ${Else}
    Call un.RemoveUninstaller
  ${EndIf}
SectionEnd

; This copy of the uninstaller runs from the temporary folder, started by the one installed,
; which may not have ended yet on a busy machine: its file can be deleted once it has.
Function un.RemoveUninstaller
  StrCpy $3 0
  ${Do}
    Delete "$INSTDIR\Uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
    ${OrIf} $3 >= 100
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $3 $3 + 1
  ${Loop}
  RMDir "$INSTDIR"
FunctionEnd
