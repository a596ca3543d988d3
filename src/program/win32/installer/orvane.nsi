; OrvaneSetup.exe: one installer for 32-bit and 64-bit Windows, from Windows XP on. It puts the
; Orvane.scr built for the running Windows where the system looks for screen savers, makes it
; the user's screen saver (the interactive installer asks first, /S does it) and registers an
; uninstaller in the system's list of programs. Built by makensis from the win64 preset's build
; (src/program/win32/installer/CMakeLists.txt), which defines:
;   VERSION       the project's version, "1.0.0"
;   VERSION_TEXT  the version block's texts, "1.00"
;   FILE_VERSION  the version block's fixed part, "1.0.0.0"
;   SCR64, SCR32  the two Orvane.scr builds
;   ICON, LICENSE the program's icon and the licence's text
;   OUTFILE       the installer to write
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

!define PRODUCT "Orvane (Screen Saver)"
!define PUBLISHER "Telvik"
!define SCR_NAME "Orvane.scr"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_TELL 3  ; SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE

Name "Orvane"
Caption "Orvane ${VERSION} Setup"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Orvane"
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
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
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

Function .onInit
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "Installing Orvane needs an administrator's account." /SD IDOK
    SetErrorLevel 740  ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
  ${If} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\Orvane"
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Orvane screen saver" SecSaver
  SectionIn RO
  !insertmacro RealSystemFolder
  SetOutPath "$WINDIR\System32"
  ${If} ${RunningX64}
    File "/oname=${SCR_NAME}" "${SCR64}"
  ${Else}
    File "/oname=${SCR_NAME}" "${SCR32}"
  ${EndIf}
  !insertmacro FileSize "$WINDIR\System32\${SCR_NAME}" $1
  !insertmacro RedirectedAgain

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  !insertmacro FileSize "$INSTDIR\Uninstall.exe" $2

  !insertmacro SaverPath $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$0,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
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

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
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

  !insertmacro RealSystemFolder
  Delete /REBOOTOK "$WINDIR\System32\${SCR_NAME}"
  !insertmacro RedirectedAgain
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; This copy of the uninstaller runs from the temporary folder, started by the one installed,
  ; which may not have ended yet on a busy machine: its file can be deleted once it has.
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
SectionEnd
