; Meridane's installer for Windows. makensis builds it on Linux from the
; cross-built Zentrik.exe and the compiled help; scripts/windows-installer
; names the files:
;   makensis -DVERSION=1.05.00 -DZENTRIK_EXE=... -DZENTRIK_COM=... -DZENTRIK_CHM=...
;            [-DZENTRIK_ICO=...] -DOUTFILE=... meridane.nsi
; It installs for all users under Program Files (so it runs elevated), adds
; a Start-menu entry and an entry in Apps & features, and, as an option that
; is chosen by default, a Task Scheduler task that starts Meridane in the
; notification area at the logon of whichever user logs on (the Users
; group's task, not the installing administrator's) with the highest rights
; that user holds: an elevated process is what may set the clock, and a task
; gets it without a prompt at every logon. A second option, off by default,
; is a task that synchronises the clock at boot and every few minutes
; without anyone logged on, as LOCAL SERVICE with the right to set the clock
; alone, writing each result to the event log and to its history in
; %ProgramData%\Meridane, which every user's Meridane shows. The uninstaller
; removes all of that, the boot task's history too, and leaves each user's
; settings (HKCU\Software\Tarnwick\Zentrik) and own history.
; Both ask a running Meridane to end, and wait for it, before they replace
; or remove its files; a copy that does not end (in another user's session,
; or hung) is named, and the user ends it and retries, or the uninstaller
; removes the files at the next restart and says so. The finish page starts
; Meridane only through the logon task, as the user who logs on: run by the
; installer it would have the installer's elevated rights. It also names
; Windows Time when that is set to keep the clock from the network.
;
; Silent installs take the boot task's settings from the command line:
;   Meridane-Setup.exe /S /BOOTTASK [/BOOTPORT=COM3] [/BOOTBAUD=9600] [/BOOTEVERY=10]
; (by default the installing user's stored port, baud rate and interval).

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
!define BOOT_TASK "Meridane at boot"
!define EVENT_SOURCE_KEY "SYSTEM\CurrentControlSet\Services\EventLog\Application\Meridane"
!define SETTINGS_KEY "Software\Tarnwick\Zentrik\Options"
!define W32TIME_KEY "SYSTEM\CurrentControlSet\Services\W32Time"
!define WINDOWS_TIME_TEXT "Windows Time is set to synchronise this PC from the network ($0) and will pull the clock back to its own server. Stop it (net stop w32time, and set its start to Disabled) or set it to NoSync (w32tm /config /syncfromflags:NO /update)."

; The boot task's folder's rights, from the one place the program takes
; them from too (makensis runs in this folder).
!searchparse /file "../platform/win32/boot_task_folder.h" `    "D:PAI` BOOT_FOLDER_ACES `";`
!define BOOT_FOLDER_RIGHTS "O:BAD:PAI${BOOT_FOLDER_ACES}"

Var FinishText
Var BootPort
Var BootBaud
Var BootEvery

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
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SayWhatCompetesForTheClock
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

; Whether Zentrik.exe is still held by a running copy: $0 is 1 when it is.
!macro ProgramStillRuns UN
Function ${UN}ProgramStillRuns
  StrCpy $0 0
  ${If} ${FileExists} "$INSTDIR\Zentrik.exe"
    ClearErrors
    FileOpen $1 "$INSTDIR\Zentrik.exe" a
    ${If} ${Errors}
      StrCpy $0 1
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro ProgramStillRuns ""
!insertmacro ProgramStillRuns "un."

!define STILL_RUNS_TEXT "${PRODUCT} is still running and did not end when asked: it may run in another user's session, or not respond. End Zentrik.exe in Task Manager (Details), then choose Retry."

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  Call EndRunningProgram
  ; An upgrade never leaves the old copy running beside new files.
  ${Do}
    Call ProgramStillRuns
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    DetailPrint "${PRODUCT} is still running; nothing was installed."
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${STILL_RUNS_TEXT}$\r$\n$\r$\nCancel stops the installation; nothing is changed." /SD IDCANCEL IDRETRY retry_install
    SetErrorLevel 2
    Abort "${PRODUCT} is still running; nothing was installed."
    retry_install:
    Call EndRunningProgram
  ${Loop}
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
  Call WindowsTimeSynchronises
  ${If} $0 != ""
    DetailPrint "${WINDOWS_TIME_TEXT}"
  ${EndIf}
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
; The task is the Users group's (BUILTIN\Users, S-1-5-32-545): it starts
; Meridane as the user who logs on, in that user's session, whoever ran the
; installer; an administrator's copy runs elevated, a standard user's with
; that user's own rights.
Section "Start ${PRODUCT} at logon" SectionLogon
  !insertmacro XmlText "$INSTDIR" $4
  FileOpen $9 "$INSTDIR\logon-task.xml" w
  FileWriteWord $9 0xFEFF
  !insertmacro XmlLine `<?xml version="1.0" encoding="UTF-16"?>`
  !insertmacro XmlLine `<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">`
  !insertmacro XmlLine `  <RegistrationInfo>`
  !insertmacro XmlLine `    <Author>${MAKER}</Author>`
  !insertmacro XmlLine `    <Description>Starts ${PRODUCT} in the notification area at each user's logon, with the highest rights the user holds.</Description>`
  !insertmacro XmlLine `  </RegistrationInfo>`
  !insertmacro XmlLine `  <Triggers>`
  !insertmacro XmlLine `    <LogonTrigger>`
  !insertmacro XmlLine `      <Enabled>true</Enabled>`
  !insertmacro XmlLine `    </LogonTrigger>`
  !insertmacro XmlLine `  </Triggers>`
  !insertmacro XmlLine `  <Principals>`
  !insertmacro XmlLine `    <Principal id="Author">`
  !insertmacro XmlLine `      <GroupId>S-1-5-32-545</GroupId>`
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

; The counterpart of Linux's meridane-sync.timer: Zentrik.com --sync-once
; --one-line a minute after boot and every BOOTEVERY minutes after that,
; whether anyone is logged on or not. It runs as LOCAL SERVICE, which Windows
; grants the right to set the clock, and its token holds that right and the
; zone's alone; its settings beyond the port, baud rate and interval are
; LOCAL SERVICE's own (the defaults). Each result goes to the event log
; (Application, source Meridane) and to its history, in the folder made
; here. Its definition stays beside the program.
Section /o "Synchronise the clock at boot, without a logon" SectionBoot
  Call BootTaskSettings
  !insertmacro XmlText "$INSTDIR" $4
  !insertmacro XmlText "$BootPort" $5
  StrCpy $6 $BootEvery
  StrCpy $7 $BootBaud
  WriteRegExpandStr HKLM "${EVENT_SOURCE_KEY}" "EventMessageFile" "$INSTDIR\Zentrik.exe"
  WriteRegDWORD HKLM "${EVENT_SOURCE_KEY}" "TypesSupported" 7
  FileOpen $9 "$INSTDIR\boot-task.xml" w
  FileWriteWord $9 0xFEFF
  !insertmacro XmlLine `<?xml version="1.0" encoding="UTF-16"?>`
  !insertmacro XmlLine `<Task version="1.3" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">`
  !insertmacro XmlLine `  <RegistrationInfo>`
  !insertmacro XmlLine `    <Author>${MAKER}</Author>`
  !insertmacro XmlLine `    <Description>Sets the clock from the GPS receiver on $5 at boot and every $6 minutes, without a logon; each result goes to the event log (source ${PRODUCT}).</Description>`
  !insertmacro XmlLine `  </RegistrationInfo>`
  !insertmacro XmlLine `  <Triggers>`
  !insertmacro XmlLine `    <BootTrigger>`
  !insertmacro XmlLine `      <Enabled>true</Enabled>`
  !insertmacro XmlLine `      <Delay>PT1M</Delay>`
  !insertmacro XmlLine `      <Repetition>`
  !insertmacro XmlLine `        <Interval>PT$6M</Interval>`
  !insertmacro XmlLine `        <StopAtDurationEnd>false</StopAtDurationEnd>`
  !insertmacro XmlLine `      </Repetition>`
  !insertmacro XmlLine `    </BootTrigger>`
  !insertmacro XmlLine `  </Triggers>`
  !insertmacro XmlLine `  <Principals>`
  !insertmacro XmlLine `    <Principal id="LocalService">`
  !insertmacro XmlLine `      <UserId>S-1-5-19</UserId>`
  !insertmacro XmlLine `      <RunLevel>LeastPrivilege</RunLevel>`
  !insertmacro XmlLine `      <RequiredPrivileges>`
  !insertmacro XmlLine `        <Privilege>SeSystemtimePrivilege</Privilege>`
  !insertmacro XmlLine `        <Privilege>SeTimeZonePrivilege</Privilege>`
  !insertmacro XmlLine `      </RequiredPrivileges>`
  !insertmacro XmlLine `    </Principal>`
  !insertmacro XmlLine `  </Principals>`
  !insertmacro XmlLine `  <Settings>`
  !insertmacro XmlLine `    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>`
  !insertmacro XmlLine `    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>`
  !insertmacro XmlLine `    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>`
  !insertmacro XmlLine `    <ExecutionTimeLimit>PT5M</ExecutionTimeLimit>`
  !insertmacro XmlLine `    <Priority>5</Priority>`
  !insertmacro XmlLine `  </Settings>`
  !insertmacro XmlLine `  <Actions Context="LocalService">`
  !insertmacro XmlLine `    <Exec>`
  !insertmacro XmlLine `      <Command>"$4\Zentrik.com"</Command>`
  !insertmacro XmlLine `      <Arguments>--sync-once --one-line --port "$5" --baud $7</Arguments>`
  !insertmacro XmlLine `      <WorkingDirectory>$4</WorkingDirectory>`
  !insertmacro XmlLine `    </Exec>`
  !insertmacro XmlLine `  </Actions>`
  !insertmacro XmlLine `</Task>`
  FileClose $9
  Call MakeBootTaskFolder
  ${If} $0 != ""
    DetailPrint "The boot task's history has no folder: $0"
    MessageBox MB_ICONEXCLAMATION "${PRODUCT}'s boot task will set the clock, but its results cannot be shown to the users: $0$\r$\nRemove that folder and install again." /SD IDOK
  ${EndIf}
  nsExec::ExecToLog `"$SYSDIR\schtasks.exe" /Create /F /TN "${BOOT_TASK}" /XML "$INSTDIR\boot-task.xml"`
  Pop $0
  ${If} $0 != 0
    DetailPrint "The boot task could not be created (schtasks: $0)."
    MessageBox MB_ICONEXCLAMATION "${PRODUCT} could not be set to synchronise the clock at boot (schtasks returned $0)." /SD IDOK
  ${EndIf}
SectionEnd

; The boot task's history, %ProgramData%\Meridane\history.tsv: for every
; user to read, for LOCAL SERVICE (the task's account) and administrators
; alone to write. The folder gets its rights of its own, owned by the
; administrators, and none of ProgramData's, which let every user create
; files and folders there; a history already in it gets the same rights.
; What a user may have made in that place before is not followed: a link
; there (a junction, a symbolic link, a history that is a hard link to a
; file elsewhere) is taken away and a folder made in its place, and a
; folder or file is opened as itself, so that its rights are set on it and
; on nothing it might lead to. $0: "" when the folder is
; there with its rights, else why not.
Function MakeBootTaskFolder
  ReadEnvStr $R0 ProgramData
  StrCpy $R0 "$R0\${PRODUCT}"
  ${IfNot} ${FileExists} "$R0"
    CreateDirectory "$R0"
  ${EndIf}
  StrCpy $R1 "$R0"
  StrCpy $R2 "${BOOT_FOLDER_RIGHTS}"
  StrCpy $R3 1
  Call SetBootTaskRights
  ${If} $0 == "link"
    RMDir "$R0"
    CreateDirectory "$R0"
    Call SetBootTaskRights
    ${If} $0 == "link"
      StrCpy $0 "a link is in its place"
    ${EndIf}
  ${EndIf}
  ${If} $0 != ""
    StrCpy $0 "$R0: $0"
    Return
  ${EndIf}
  ; A file has no use for the rights' inheritance.
  StrCpy $R1 "$R0\history.tsv"
  ${WordReplace} "${BOOT_FOLDER_RIGHTS}" "OICI" "" "+" $R2
  StrCpy $R3 0
  ${If} ${FileExists} "$R1"
    Call SetBootTaskRights
    ${If} $0 == "link"
      Delete "$R1"
      StrCpy $0 ""
    ${ElseIf} $0 != ""
      StrCpy $0 "$R1: $0"
    ${EndIf}
  ${EndIf}
FunctionEnd

; Gives the folder (with $R3 1) or file $R1, opened as itself, the owner
; and rights of the SDDL text $R2. $0: "", "link" for a link in its place
; (whose rights are left alone), or what is wrong.
Function SetBootTaskRights
  StrCpy $0 ""
  ; READ_CONTROL | WRITE_DAC | WRITE_OWNER; FILE_FLAG_BACKUP_SEMANTICS (a
  ; folder) | FILE_FLAG_OPEN_REPARSE_POINT.
  System::Call 'kernel32::CreateFileW(w R1, i 0xE0000, i 7, p 0, i 3, i 0x02200000, p 0) p .r1 ?e'
  Pop $2
  ${If} $1 = -1
    StrCpy $0 "it cannot be opened (error $2)"
    Return
  ${EndIf}
  ; BY_HANDLE_FILE_INFORMATION: the attributes first, the number of links
  ; to the file (its names) last.
  System::Call '*(&i52) p .r3'
  System::Call 'kernel32::GetFileInformationByHandle(p r1, p r3) i .r4 ?e'
  Pop $2
  System::Call '*$3(i .r5, i .R5, i .R5, i .R5, i .R5, i .R5, i .R5, i .R5, i .R5, i .R5, i .R4)'
  System::Free $3
  ${If} $4 = 0
    StrCpy $0 "it cannot be read (error $2)"
  ${Else}
    IntOp $7 $5 & 0x400
    IntOp $8 $5 & 0x10
    ${If} $7 <> 0
      StrCpy $0 "link"
    ${ElseIf} $8 = 0
    ${AndIf} $R3 == 1
      StrCpy $0 "a file is in its place"
    ${ElseIf} $8 = 0
    ${AndIf} $R4 > 1
      ; A second name of a file elsewhere (a hard link): its rights would
      ; be that file's.
      StrCpy $0 "link"
    ${Else}
      System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w R2, i 1, *p .r6, p 0) i .r4 ?e'
      Pop $2
      ${If} $4 = 0
        StrCpy $0 "its rights cannot be made (error $2)"
      ${Else}
        ; OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION
        System::Call 'advapi32::SetKernelObjectSecurity(p r1, i 5, p r6) i .r4 ?e'
        Pop $2
        System::Call 'kernel32::LocalFree(p r6)'
        ${If} $4 = 0
          StrCpy $0 "its rights cannot be set (error $2)"
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${EndIf}
  System::Call 'kernel32::CloseHandle(p r1)'
FunctionEnd

; The boot task's port, baud rate and interval: the command line's, else the
; installing user's stored ones, else the program's defaults. A value that
; does not fit is the default.
Function BootTaskSettings
  ${GetParameters} $R0
  ReadRegStr $BootPort HKCU "${SETTINGS_KEY}" "sPort"
  ReadRegStr $BootBaud HKCU "${SETTINGS_KEY}" "sBaud"
  ReadRegDWORD $BootEvery HKCU "${SETTINGS_KEY}" "nEvery"
  ClearErrors
  ${GetOptions} $R0 "/BOOTPORT=" $R1
  ${IfNot} ${Errors}
    StrCpy $BootPort $R1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/BOOTBAUD=" $R1
  ${IfNot} ${Errors}
    StrCpy $BootBaud $R1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/BOOTEVERY=" $R1
  ${IfNot} ${Errors}
    StrCpy $BootEvery $R1
  ${EndIf}
  ; A port name holds no quote; a baud rate and an interval are whole numbers.
  ${WordFind} "$BootPort" '"' "E#" $R2
  ${If} $BootPort == ""
  ${OrIfNot} ${Errors}
    StrCpy $BootPort "COM1"
  ${EndIf}
  IntOp $R2 $BootBaud + 0
  ${If} "$R2" != "$BootBaud"
  ${OrIf} $R2 <= 0
    StrCpy $BootBaud 4800
  ${EndIf}
  IntOp $R2 $BootEvery + 0
  ${If} "$R2" != "$BootEvery"
  ${OrIf} $R2 < 1
  ${OrIf} $R2 > 1440
    StrCpy $BootEvery 10
  ${EndIf}
FunctionEnd

; Windows Time set to synchronise from the network would pull the clock back
; to its own server after every synchronisation: the last page says so, as
; the program does. Its settings are never changed here.
Function SayWhatCompetesForTheClock
  StrCpy $FinishText "${PRODUCT} is installed on this computer."
  Call WindowsTimeSynchronises
  ${If} $0 != ""
    StrCpy $FinishText "$FinishText$\r$\n$\r$\n${WINDOWS_TIME_TEXT}"
  ${EndIf}
FunctionEnd


; $0: Windows Time's source type when it is set to synchronise, else "".
Function WindowsTimeSynchronises
  ReadRegStr $0 HKLM "${W32TIME_KEY}\Parameters" "Type"
  ReadRegDWORD $1 HKLM "${W32TIME_KEY}" "Start"
  ${If} $0 == "NoSync"
  ${OrIf} $1 == 4
    StrCpy $0 ""
  ${EndIf}
FunctionEnd

; A silent install chooses the boot task with /BOOTTASK.
Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/BOOTTASK" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionBoot}
  ${EndIf}
FunctionEnd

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

; A copy that cannot be ended keeps Zentrik.exe in use: the user ends it and
; retries, stops the uninstall (nothing is removed), or has the files removed
; at the next restart (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT). Then the
; entry in Apps & features stays until that restart has removed the files:
; the first administrator's logon after it removes the entry (HKLM's RunOnce
; runs for administrators). A silent uninstall takes the restart, and ends
; with 3010, "a restart is needed", which deployment tools read.
Section "Uninstall"
  Call un.EndRunningProgram
  StrCpy $8 0
  ${Do}
    Call un.ProgramStillRuns
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    MessageBox MB_ABORTRETRYIGNORE|MB_ICONEXCLAMATION "${STILL_RUNS_TEXT}$\r$\n$\r$\nAbort stops the uninstall and removes nothing; Ignore removes ${PRODUCT} at the next restart." /SD IDIGNORE IDRETRY retry_uninstall IDIGNORE at_restart
    DetailPrint "${PRODUCT} is still running; nothing was removed."
    SetErrorLevel 2
    Abort "${PRODUCT} is still running; nothing was removed."
    retry_uninstall:
    Call un.EndRunningProgram
    ${Continue}
    at_restart:
    StrCpy $8 1
    ${Break}
  ${Loop}
  nsExec::ExecToLog `"$SYSDIR\schtasks.exe" /Delete /F /TN "${LOGON_TASK}"`
  Pop $0
  nsExec::ExecToLog `"$SYSDIR\schtasks.exe" /Delete /F /TN "${BOOT_TASK}"`
  Pop $0
  ; The boot task's history goes with it; each user's own stays, as the
  ; settings do. Only the installer's folder is emptied (the boot task
  ; was chosen, so nobody else could have put a link in its place).
  ReadRegStr $1 HKLM "${EVENT_SOURCE_KEY}" "EventMessageFile"
  ${If} $1 != ""
    ReadEnvStr $1 ProgramData
    Delete "$1\${PRODUCT}\history.tsv"
    Delete "$1\${PRODUCT}\history.tsv.saving-*"
    RMDir "$1\${PRODUCT}"
  ${EndIf}
  DeleteRegKey HKLM "${EVENT_SOURCE_KEY}"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete /REBOOTOK "$INSTDIR\Zentrik.exe"
  Delete /REBOOTOK "$INSTDIR\Zentrik.com"
  Delete /REBOOTOK "$INSTDIR\Zentrik.chm"
  Delete /REBOOTOK "$INSTDIR\logon-task.xml"
  Delete /REBOOTOK "$INSTDIR\boot-task.xml"
  Delete /REBOOTOK "$INSTDIR\Uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  ${If} $8 == 1
  ${OrIf} ${RebootFlag}
    WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\RunOnce" "Meridane uninstall" `"$SYSDIR\reg.exe" delete "HKLM\${UNINSTALL_KEY}" /f`
    DetailPrint "${PRODUCT} is still running: its files will be removed at the next restart, and its entry in Apps & features after it."
    MessageBox MB_ICONINFORMATION "${PRODUCT} is still running: its files will be removed when Windows restarts next, and its entry in Apps & features after that." /SD IDOK
    SetErrorLevel 3010
  ${Else}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
