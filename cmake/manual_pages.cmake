# The manual pages, English and Korean, from one source each for both text
# encodings: what a page says about the encoding is filled in here.
if(TEXT_ENCODING STREQUAL "UTF-8")
  set(ENCODING_NOTE [=[The texts are written in UTF-8, for UTF-8 terminals.
For the Windows console and for EUC-KR terminals and files, use the build
that writes EUC-KR (package
.BR continent-dialogues ).]=])
  set(ENCODING_NOTE_KO [=[이 빌드는 글을 UTF-8로 씁니다. UTF-8 터미널에 맞습니다.
Windows 콘솔과 EUC-KR 터미널, 파일에는 EUC-KR로 쓰는 빌드(패키지
.BR continent-dialogues )를
쓰십시오.]=])
  set(PIPE_TO_UTF8 "")
  set(SEE_ALSO_LUIT "")
else()
  set(ENCODING_NOTE [=[The texts are written in EUC-KR, for the Windows console with the Korean
code page 949 and for EUC-KR terminals and files.
On a UTF-8 terminal, run the program under
.B luit \-encoding EUC-KR
(which hides the program's exit status, and whose Backspace erases only one
of the two bytes of a Korean character), or use the build that writes UTF-8
(package
.BR continent-dialogues-utf8 ).]=])
  set(ENCODING_NOTE_KO [=[이 빌드는 글을 EUC-KR(한국어 코드 페이지 949)로 씁니다.
Windows 콘솔과 EUC-KR 터미널, 파일에 맞습니다.
UTF-8 터미널에서는
.B luit \-encoding EUC-KR
아래에서 실행하거나(이때 프로그램의 종료 상태는 보이지 않고, 백스페이스는
한글 한 글자의 두 바이트 가운데 하나만 지웁니다) UTF-8로 쓰는 빌드(패키지
.BR continent-dialogues-utf8 )를
쓰십시오.]=])
  set(PIPE_TO_UTF8 [=[ | iconv \-f EUC\-KR \-t UTF\-8]=])
  set(SEE_ALSO_LUIT ",\n.BR luit (1)")
endif()

# Fills in NAME.1.in and NAME.ko.1.in of the current folder, compresses them
# and installs them under man1 and ko/man1.
function(add_manual_pages name)
  set(pages)
  foreach(language en ko)
    if(language STREQUAL "ko")
      set(source ${name}.ko.1.in)
      set(folder ${CMAKE_INSTALL_MANDIR}/ko/man1)
      set(ENCODING_NOTE "${ENCODING_NOTE_KO}")
    else()
      set(source ${name}.1.in)
      set(folder ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${language}/${name}.1)
    configure_file(${source} ${page} @ONLY)
    install(FILES ${page}.gz DESTINATION ${folder})
    list(APPEND pages ${page})
  endforeach()
  add_gzipped(${name}_manual_pages ${pages})
endfunction()
