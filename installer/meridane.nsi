; Meridane's installer for Windows. makensis builds it on Linux from the
; cross-built Zentrik.exe and the compiled help; scripts/windows-installer
; names the files:
;   makensis -DVERSION=1.05.00 -DZENTRIK_EXE=... -DZENTRIK_COM=... -DZENTRIK_CHM=...
;            [-DZENTRIK_ICO=...] -DOUTFILE=... meridane.nsi
; It installs for all users under Program Files (so it runs elevated), adds
; a Start-menu entry and an entry in Apps & features, and, as an option that
; is chosen by default, a Task Scheduler task that starts Meridane in the
; notification area at the installing user's logon with the highest rights
; that user holds: an elevated process is what may set the clock, and a task
; gets it without a prompt at every logon. The uninstaller removes all of
; that and leaves the user's settings (HKCU\Software\Tarnwick\Zentrik).
; Both ask a running Meridane to end, and wait for it, before they replace
; or remove its files. The finish page starts Meridane only through the logon
; task, as the user it was made for: run by the installer it would have the
; installer's elevated rights.

; Zentrik.exe is a 64-bit program, and so is its installer: it writes the
; 64-bit uninstall entry and Program Files folder without further ado.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include Sections.nsh
!include WinMessages.nsh

!define PRODUCT "Meridane"
!define MAKER "Tarnwick"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Meridane"
!define LOGON_TASK "Meridane at logon"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "1.5.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${MAKER}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${MAKER}"

!ifdef ZENTRIK_ICO
  !define MUI_ICON "${ZENTRIK_ICO}"
  !define MUI_UNICON "${ZENTRIK_ICO}"
!endif
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunFromLogonTask
!define MUI_PAGE_CUSTOMFUNCTION_SHOW OfferRunFromLogonTask
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running copy is asked to end as its Exit command would (the message that
; ui/zentrik_dlg.h names, to every top-level window), and is waited for until
; its claim on the session (a mutex, platform/win32/session_instance.cpp) is
; gone: for the program, and for its demonstration. The claim goes as the
; window does, while the process is still ending, and until it has ended
; Windows keeps Zentrik.exe in use (it can be neither replaced nor removed),
; so that is waited for too. At most 10 s each.
!macro EndRunningProgram UN
Function ${UN}EndRunningProgram
  System::Call 'user32::RegisterWindowMessageW(w "Tarnwick.Zentrik.Exit") i .r0'
  System::Call 'user32::PostMessageW(p 0xffff, i r0, p 0, p 0)'
  Push "Local\Tarnwick.Zentrik.instance"
  Call ${UN}WaitForClaimToGo
  Push "Local\Tarnwick.Zentrik.demonstration.instance"
  Call ${UN}WaitForClaimToGo
  Push "$INSTDIR\Zentrik.exe"
  Call ${UN}WaitForFileToBeFree
FunctionEnd

; A file that no running program holds opens for writing; one that is not
; there is free too.
Function ${UN}WaitForFileToBeFree
  Exch $0
  Push $1
  Push $2
  StrCpy $1 0
  ${DoWhile} ${FileExists} $0
    ClearErrors
    FileOpen $2 $0 a
    ${IfNot} ${Errors}
      FileClose $2
      ${Break}
    ${EndIf}
    ${If} $1 >= 100
      DetailPrint "${PRODUCT} did not end in time."
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function ${UN}WaitForClaimToGo
  Exch $0
  Push $1
  Push $2
  StrCpy $1 0
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w r0) p .r2'
    ${If} $2 == 0
      ${Break}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r2)'
    ${If} $1 >= 100
      DetailPrint "${PRODUCT} did not end in time."
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro EndRunningProgram ""
!insertmacro EndRunningProgram "un."

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  Call EndRunningProgram
  SetOutPath "$INSTDIR"
  File "/oname=Zentrik.exe" "${ZENTRIK_EXE}"
  File "/oname=Zentrik.com" "${ZENTRIK_COM}"
  File "/oname=Zentrik.chm" "${ZENTRIK_CHM}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Zentrik.exe" "" "$INSTDIR\Zentrik.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\Zentrik.exe$\",0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\Uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The text of one XML element's content: &, < and > escaped.
!macro XmlText VALUE RESULT
  ${WordReplace} "${VALUE}" "&" "&amp;" "+" ${RESULT}
  ${WordReplace} "${RESULT}" "<" "&lt;" "+" ${RESULT}
  ${WordReplace} "${RESULT}" ">" "&gt;" "+" ${RESULT}
!macroend

Function WriteXmlLine
  Exch $0
  FileWriteUTF16LE $9 "$0$\r$\n"
  Pop $0
FunctionEnd
!macro XmlLine TEXT
  Push `${TEXT}`
  Call WriteXmlLine
!macroend

; The task's definition is written out whole and registered with schtasks:
; only a definition says all of what the task needs (the user whose logon
; starts it and whose program it runs, the highest rights, no time limit,
; and that it starts on battery power too). It stays beside the program, so
; that the task can be made again by hand from it.
Section "Start ${PRODUCT} at logon" SectionLogon
  ReadEnvStr $1 "USERDOMAIN"
  ReadEnvStr $2 "USERNAME"
  !insertmacro XmlText "$1\$2" $3
  !insertmacro XmlText "$INSTDIR" $4
  FileOpen $9 "$INSTDIR\logon-task.xml" w
  FileWriteWord $9 0xFEFF
  !insertmacro XmlLine `<?xml version="1.0" encoding="UTF-16"?>`
  !insertmacro XmlLine `<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">`
  !insertmacro XmlLine `  <RegistrationInfo>`
  !insertmacro XmlLine `    <Author>${MAKER}</Author>`
  !insertmacro XmlLine `    <Description>Starts ${PRODUCT} in the notification area at logon, with the right to set the clock.</Description>`
  !insertmacro XmlLine `  </RegistrationInfo>`
  !insertmacro XmlLine `  <Triggers>`
  !insertmacro XmlLine `    <LogonTrigger>`
  !insertmacro XmlLine `      <Enabled>true</Enabled>`
  !insertmacro XmlLine `      <UserId>$3</UserId>`
  !insertmacro XmlLine `    </LogonTrigger>`
  !insertmacro XmlLine `  </Triggers>`
  !insertmacro XmlLine `  <Principals>`
  !insertmacro XmlLine `    <Principal id="Author">`
  !insertmacro XmlLine `      <UserId>$3</UserId>`
  !insertmacro XmlLine `      <LogonType>InteractiveToken</LogonType>`
  !insertmacro XmlLine `      <RunLevel>HighestAvailable</RunLevel>`
  !insertmacro XmlLine `    </Principal>`
  !insertmacro XmlLine `  </Principals>`
  !insertmacro XmlLine `  <Settings>`
  !insertmacro XmlLine `    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>`
  !insertmacro XmlLine `    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>`
  !insertmacro XmlLine `    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>`
  !insertmacro XmlLine `    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>`
  !insertmacro XmlLine `    <Priority>5</Priority>`
  !insertmacro XmlLine `  </Settings>`
  !insertmacro XmlLine `  <Actions Context="Author">`
  !insertmacro XmlLine `    <Exec>`
  !insertmacro XmlLine `      <Command>"$4\Zentrik.exe"</Command>`
  !insertmacro XmlLine `      <Arguments>StartUp</Arguments>`
  !insertmacro XmlLine `      <WorkingDirectory>$4</WorkingDirectory>`
  !insertmacro XmlLine `    </Exec>`
  !insertmacro XmlLine `  </Actions>`
  !insertmacro XmlLine `</Task>`
  FileClose $9
  nsExec::ExecToLog `"$SYSDIR\schtasks.exe" /Create /F /TN "${LOGON_TASK}" /XML "$INSTDIR\logon-task.xml"`
  Pop $0
  ${If} $0 != 0
    DetailPrint "The logon task could not be created (schtasks: $0)."
    MessageBox MB_ICONEXCLAMATION "${PRODUCT} could not be set to start at logon (schtasks returned $0)." /SD IDOK
  ${EndIf}
SectionEnd

; Without the logon task nothing would start the program as the user who
; logged on, so the finish page does not offer to start it.
Function OfferRunFromLogonTask
  ${IfNot} ${SectionIsSelected} ${SectionLogon}
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

Function RunFromLogonTask
  nsExec::ExecToLog `"$SYSDIR\schtasks.exe" /Run /TN "${LOGON_TASK}"`
  Pop $0
FunctionEnd

Section "Uninstall"
  Call un.EndRunningProgram
  nsExec::ExecToLog `"$SYSDIR\schtasks.exe" /Delete /F /TN "${LOGON_TASK}"`
  Pop $0
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\Zentrik.exe"
  Delete "$INSTDIR\Zentrik.com"
  Delete "$INSTDIR\Zentrik.chm"
  Delete "$INSTDIR\logon-task.xml"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
