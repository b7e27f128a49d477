; The benchmark's peer: a plain NSIS 3 installer of the same three files,
; made the way a new user of NSIS would (Modern UI 2 with licence, folder and
; progress pages). makensis gets the folders and the compressor on its
; command line:
;   makensis -DPAYLOAD=dir -DLICENCE=file -DOUTFILE=file [-DSOLID_LZMA] PeerInstaller.nsi

!ifdef SOLID_LZMA
    SetCompressor /SOLID lzma
!endif

Unicode true
; Wine runs 64-bit programs here, as Windows x64 runs ours.
Target amd64-unicode
!include "MUI2.nsh"

Name "Quibor"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quibor"
RequestExecutionLevel admin

!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Quibor"
    SetOutPath "$INSTDIR"
    File "${PAYLOAD}\=(Quibor)=.amxd"
    File "${PAYLOAD}\Quibor.vst3"
    File "${PAYLOAD}\Quibor_User_Manual_en.pdf"
SectionEnd
