; The launcher's installer, for one user and without elevation. scripts/package makes it:
;   makensis -DPROGRAM=<orlint-launcher.exe> -DLOADER=<WebView2Loader.dll> -DOUTPUT_FOLDER=<folder>

Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include MUI2.nsh
!include WinMessages.nsh

!searchparse /file ../config/app.json `"productName": "` NAME `"`
!searchparse /file ../config/app.json `"version": "` VERSION `"`
!searchparse /file ../config/app.json `"identifier": "` IDENTIFIER `"`
!searchparse /file ../config/app.json `"author": "` AUTHOR `"`

!define PROGRAM_FILE "orlint-launcher.exe"
!define LOADER_FILE "WebView2Loader.dll"
!define UNINSTALLER_FILE "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"
!define WINDOWS_KEY "Software\Microsoft\Windows\CurrentVersion"
!define UNINSTALL_KEY "${WINDOWS_KEY}\Uninstall\${IDENTIFIER}"
!define SCHEME_KEY "Software\Classes\orlint"

; The name under which the launcher's self-update saves this installer begins like this.
!define UPDATE_PREFIX "OrlintLauncher_update_"
; The hidden window of the launcher's event loop, which ends on WM_ENDSESSION.
!define LAUNCHER_WINDOW "${IDENTIFIER}.events"

; Waiting is counted in pauses.
!define PAUSE_MS 100
!define PAUSES_BEFORE_ASKING 50
!define PAUSES_BEFORE_GIVING_UP 150

Name "${NAME}"
OutFile "${OUTPUT_FOLDER}/${NAME}_${VERSION}_x64-setup.exe"
BrandingText "${NAME} ${VERSION}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" InstallLocation
; A file that cannot be created then sets the error flag, and the old launcher is kept.
SetOverwrite try

VIProductVersion "${VERSION}.0"
VIAddVersionKey CompanyName "${AUTHOR}"
VIAddVersionKey FileDescription "${NAME} Setup"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey LegalCopyright "${AUTHOR}"
VIAddVersionKey ProductName "${NAME}"
VIAddVersionKey ProductVersion "${VERSION}"

Var IsUpdate
!define SelfUpdate `$IsUpdate == yes`

!define MUI_ICON icons/icon.ico
!define MUI_UNICON icons/icon.ico
!define MUI_WELCOMEFINISHPAGE_BITMAP icons/installer-side.bmp
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipPageInUpdate
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipPageInUpdate
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${NAME} will be removed. Your tools and settings are kept."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; Repeats an instruction for as long as it fails, or sets the error flag in the end. A program's
; file stays locked until its process is quite gone, and a new file while a virus scanner reads it.
!macro Persist INSTRUCTION
  ${For} $R0 1 ${PAUSES_BEFORE_GIVING_UP}
    ClearErrors
    ${INSTRUCTION}
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    SetErrors
    Sleep ${PAUSE_MS}
  ${Next}
!macroend

!macro AwaitLauncherEnd PAUSES
  ${For} $R0 1 ${PAUSES}
    FindWindow $0 "${LAUNCHER_WINDOW}"
    ${IfThen} $0 = 0 ${|} ${Break} ${|}
    Sleep ${PAUSE_MS}
  ${Next}
!macroend

!macro ConfirmEndingLauncher
  FindWindow $0 "${LAUNCHER_WINDOW}"
  ${If} $0 <> 0
  ${AndIf} ${Cmd} `MessageBox MB_OKCANCEL|MB_ICONINFORMATION \
      "${NAME} is running and will be closed." /SD IDOK IDCANCEL`
    Abort
  ${EndIf}
!macroend

; Has a running launcher end, never by force.
!macro EndLauncher
  FindWindow $0 "${LAUNCHER_WINDOW}"
  ${If} $0 <> 0
    SendMessage $0 ${WM_ENDSESSION} 1 0 /TIMEOUT=5000
    !insertmacro AwaitLauncherEnd ${PAUSES_BEFORE_GIVING_UP}
  ${EndIf}
!macroend

!macro StopOnError MESSAGE CLEAN_UP
  ${If} ${Errors}
    ${CLEAN_UP}
    MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

Function .onInit
  StrLen $0 "${UPDATE_PREFIX}"
  StrCpy $0 $EXEFILE $0
  ${IfThen} $0 == "${UPDATE_PREFIX}" ${|} StrCpy $IsUpdate yes ${|}
FunctionEnd

Function SkipPageInUpdate
  ${IfThen} ${SelfUpdate} ${|} Abort ${|}
FunctionEnd

Function StartLauncher
  Exec `"$INSTDIR\${PROGRAM_FILE}"`
FunctionEnd

; After a failure the old launcher stays, and is started again if it ended for this update.
Function KeepOldLauncher
  Delete "$INSTDIR\${LOADER_FILE}.new"
  Delete "$INSTDIR\${PROGRAM_FILE}.new"
  ${If} ${SelfUpdate}
    !insertmacro AwaitLauncherEnd ${PAUSES_BEFORE_ASKING}
    Call StartLauncher
  ${EndIf}
FunctionEnd

; A write that fails midway, as on a full disk, ends the section instead of setting the error flag.
Function .onInstFailed
  Call KeepOldLauncher
FunctionEnd

; Puts the staged copy of the file at $1 in that file's place, in one step.
Function MoveStagedFile
  StrCpy $2 "$1.new"
  ; Flushed first, lest a power cut keep the name and lose the bytes. It is opened with
  ; GENERIC_WRITE, every share mode and OPEN_EXISTING.
  System::Call "kernel32::CreateFileW(w r2, i 0x40000000, i 7, p 0, i 3, i 0, p 0) p .r0"
  System::Call "kernel32::FlushFileBuffers(p r0)"
  System::Call "kernel32::CloseHandle(p r0)"
  ; The flags are MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH.
  System::Call "kernel32::MoveFileExW(w r2, w r1, i 9) i .r0"
  ${IfThen} $0 = 0 ${|} SetErrors ${|}
FunctionEnd

Function CommitFile
  !insertmacro Persist "Call MoveStagedFile"
  !insertmacro StopOnError "$1 could not be replaced: it is in use." "Call KeepOldLauncher"
FunctionEnd

Function Register
  WriteUninstaller "$INSTDIR\${UNINSTALLER_FILE}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM_FILE}"

  WriteRegStr HKCU "${SCHEME_KEY}" "" "URL:${NAME}"
  WriteRegStr HKCU "${SCHEME_KEY}" "URL Protocol" ""
  WriteRegStr HKCU "${SCHEME_KEY}\DefaultIcon" "" `"$INSTDIR\${PROGRAM_FILE}",0`
  WriteRegStr HKCU "${SCHEME_KEY}\shell\open\command" "" `"$INSTDIR\${PROGRAM_FILE}" "%1"`

  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayName "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayIcon `"$INSTDIR\${PROGRAM_FILE}",0`
  WriteRegStr HKCU "${UNINSTALL_KEY}" Publisher "${AUTHOR}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" InstallLocation $INSTDIR
  WriteRegStr HKCU "${UNINSTALL_KEY}" UninstallString `"$INSTDIR\${UNINSTALLER_FILE}"`
  WriteRegStr HKCU "${UNINSTALL_KEY}" QuietUninstallString `"$INSTDIR\${UNINSTALLER_FILE}" /S`
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoRepair 1
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" EstimatedSize $0
FunctionEnd

; Whatever fails, and whenever the installer dies, the folder holds a whole launcher: the files are
; staged beside the old ones, and either loader serves either program.
Section
  ${IfNot} ${SelfUpdate}
    !insertmacro ConfirmEndingLauncher
  ${EndIf}
  SetOutPath $INSTDIR
  ClearErrors
  File "/oname=${LOADER_FILE}.new" "${LOADER}"
  File "/oname=${PROGRAM_FILE}.new" "${PROGRAM}"
  !insertmacro StopOnError "The files could not be written to $INSTDIR." "Call KeepOldLauncher"

  ${If} ${SelfUpdate}
    ; The launcher that started this installer is about to end by itself.
    !insertmacro AwaitLauncherEnd ${PAUSES_BEFORE_ASKING}
  ${EndIf}
  !insertmacro EndLauncher
  StrCpy $1 "$INSTDIR\${LOADER_FILE}"
  Call CommitFile
  StrCpy $1 "$INSTDIR\${PROGRAM_FILE}"
  Call CommitFile

  Call Register
  ${IfThen} ${SelfUpdate} ${|} Call StartLauncher ${|}
SectionEnd

; Removes only what was installed. The data root, with the user's tools, and the page's profile stay.
Section Uninstall
  !insertmacro ConfirmEndingLauncher
  !insertmacro EndLauncher
  !insertmacro Persist `Delete "$INSTDIR\${PROGRAM_FILE}"`
  !insertmacro StopOnError "${NAME} is still running. Quit it and try again." Nop
  Delete "$INSTDIR\${LOADER_FILE}"
  Delete "$INSTDIR\${UNINSTALLER_FILE}"
  RMDir $INSTDIR

  Delete "${SHORTCUT}"
  DeleteRegValue HKCU "${WINDOWS_KEY}\Run" "${NAME}"
  DeleteRegValue HKCU "${WINDOWS_KEY}\Explorer\StartupApproved\Run" "${NAME}"
  DeleteRegKey HKCU "${SCHEME_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
