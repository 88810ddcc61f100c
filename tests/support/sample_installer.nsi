; Installs the sample tool. Its own file name picks how it misbehaves.
Target amd64-unicode
OutFile "${OUT}"
RequestExecutionLevel user
InstallDir "$TEMP\orlint sample in the wrong place"

Section
  SetOutPath "$INSTDIR"
  File /oname=uninstall.exe "${TOOL}"
  StrCmp $EXEFILE "empty-setup.exe" done
  SetOutPath "$INSTDIR\bin"
  File /oname=Sample.exe "${TOOL}"
  StrCmp $EXEFILE "failing-setup.exe" 0 done
  SetErrorLevel 2
done:
SectionEnd
