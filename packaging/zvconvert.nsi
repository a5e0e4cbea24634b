; The Windows installer: the window and the command line under Program Files,
; a Start-menu entry, an uninstaller, and on request (the check box, or /PATH
; on a silent install) the command line's folder on the user's PATH.
; makensis -DVERSION=... -DBIN_DIR=... -DSRC_DIR=... -DOUT_FILE=... zvconvert.nsi
; A 64-bit installer for the 64-bit programs.
Target amd64-unicode
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Zorvane 1 to Zorvane 3 Converter"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zvconvert"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\zvconvert"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
Icon "${SRC_DIR}\packaging\icons\zvconvert.ico"
UninstallIcon "${SRC_DIR}\packaging\icons\zvconvert.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" "the zvconvert developers"

LicenseData "${SRC_DIR}\LICENSE"
Page license
Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "!Converter (window and command line)" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${BIN_DIR}\zvconvert.exe"
  File "${BIN_DIR}\zvconvert-cli.exe"
  File "${SRC_DIR}\README.md"
  File "${SRC_DIR}\LICENSE"
  ; The files of docs alone: a folder name after /r is searched for anywhere below.
  SetOutPath "$INSTDIR\docs"
  File /r "${SRC_DIR}\docs\*.*"
  SetOutPath "$INSTDIR\examples"
  File "${SRC_DIR}\examples\Invoices.pas"
  File "${SRC_DIR}\examples\Invoices.dfm"
  SetOutPath "$INSTDIR"
  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zvconvert.exe"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zvconvert.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
SectionEnd

Section /o "Add the command line (zvconvert-cli) to PATH" SecPath
  ReadRegStr $0 HKCU "Environment" "Path"
  ${WordFind} "$0" "$INSTDIR" "E+1{" $1
  ${If} ${Errors}
    ${If} $0 == ""
      WriteRegExpandStr HKCU "Environment" "Path" "$INSTDIR"
    ${Else}
      WriteRegExpandStr HKCU "Environment" "Path" "$0;$INSTDIR"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=1000
  ${EndIf}
SectionEnd

Function .onInit
  ; /PATH selects the PATH entry, also on a silent install.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    SectionGetFlags ${SecPath} $2
    IntOp $2 $2 | ${SF_SELECTED}
    SectionSetFlags ${SecPath} $2
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\zvconvert.exe"
  Delete "$INSTDIR\zvconvert-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE"
  RMDir /r "$INSTDIR\docs"
  Delete "$INSTDIR\examples\Invoices.pas"
  Delete "$INSTDIR\examples\Invoices.dfm"
  RMDir "$INSTDIR\examples"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ReadRegStr $0 HKCU "Environment" "Path"
  ${WordReplace} "$0" ";$INSTDIR" "" "+" $1
  ${WordReplace} "$1" "$INSTDIR" "" "+" $1
  ${If} $1 != $0
    WriteRegExpandStr HKCU "Environment" "Path" "$1"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=1000
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
