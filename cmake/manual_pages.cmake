# The manual pages, English and Korean, from one source each for both text
# encodings: what a page says about the encoding is filled in here, with
# @name@ standing for the program.
if(TEXT_ENCODING STREQUAL "UTF-8")
  set(ENCODING_NOTE [=[The texts are written in \%UTF-8, for \%UTF-8 terminals.
For the Windows console and for \%EUC-KR terminals and files, use the build
that writes \%EUC-KR (package
.BR \%continent-dialogues ).]=])
  set(ENCODING_NOTE_KO [=[이 빌드는 글을 \%UTF-8로 씁니다. \%UTF-8 터미널에 맞습니다.
Windows 콘솔과 \%EUC-KR 터미널, 파일에는 \%EUC-KR로 쓰는 빌드(패키지
.BR \%continent-dialogues )를
쓰십시오.]=])
  set(PIPE_SHOWN [=[ | cat \-E]=])
  set(SEE_ALSO [=[.BR cat (1),
.BR rlwrap (1)]=])
else()
  set(ENCODING_NOTE [=[The texts are written in \%EUC-KR, for the Windows console with the Korean
code page 949 and for \%EUC-KR terminals and files.
On a \%UTF-8 terminal, use the build that writes \%UTF-8 (package
.BR \%continent-dialogues-utf8 ),
or run this one as
.BR rlwrap\ \-a\ luit\ \-encoding\ EUC\-KR\ @name@ ,
where rlwrap edits each line in \%UTF-8 before luit converts it.
Under luit alone, Backspace and the screen disagree about Korean text: a
Backspace after a Korean character may erase one of its two bytes, both, or
also the character before, and a byte left at the start of a line cannot be
erased at all.
.B stty\ \-iutf8
in luit's terminal makes each Backspace erase one byte, two to a Korean
character.
Under luit, the exit status is luit's, not the program's.]=])
  set(ENCODING_NOTE_KO [=[이 빌드는 글을 \%EUC-KR(한국어 코드 페이지 949)로 씁니다.
Windows 콘솔과 \%EUC-KR 터미널, 파일에 맞습니다.
\%UTF-8 터미널에서는 \%UTF-8로 쓰는 빌드(패키지
.BR \%continent-dialogues-utf8 )를
쓰거나, 이 빌드를
.BR rlwrap\ \-a\ luit\ \-encoding\ EUC\-KR\ @name@ 처럼
luit 아래에서 실행하십시오.
rlwrap이 한 줄을 \%UTF-8로 편집한 뒤에 luit이 변환합니다.
luit만 쓰면 한글에서 백스페이스와 화면이 어긋납니다.
한글 한 글자 뒤의 백스페이스는 그 글자의 두 바이트 가운데 하나나 둘을,
또는 앞 글자까지 지우기도 하고, 줄 첫머리에 남은 바이트는 지울 수 없습니다.
luit의 터미널에서
.BR stty\ \-iutf8 을
하면 백스페이스가 한 번에 한 바이트씩, 한글 한 글자는 두 번에 지웁니다.
luit 아래에서는 종료 상태가 프로그램이 아니라 luit의 것입니다.]=])
  set(PIPE_SHOWN [=[ |
  iconv \-f EUC\-KR \-t UTF\-8 | cat \-E]=])
  set(SEE_ALSO [=[.BR cat (1),
.BR iconv (1),
.BR luit (1),
.BR rlwrap (1),
.BR stty (1)]=])
endif()

# Fills in NAME.1.in and NAME.ko.1.in of the current folder, compresses them
# and installs them under man1 and ko/man1.
function(add_manual_pages name)
  set(pages)
  foreach(language en ko)
    if(language STREQUAL "ko")
      set(source ${name}.ko.1.in)
      set(folder ${CMAKE_INSTALL_MANDIR}/ko/man1)
      string(CONFIGURE "${ENCODING_NOTE_KO}" ENCODING_NOTE @ONLY)
    else()
      set(source ${name}.1.in)
      set(folder ${CMAKE_INSTALL_MANDIR}/man1)
      string(CONFIGURE "${ENCODING_NOTE}" ENCODING_NOTE @ONLY)
    endif()
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${language}/${name}.1)
    configure_file(${source} ${page} @ONLY)
    install(FILES ${page}.gz DESTINATION ${folder})
    list(APPEND pages ${page})
  endforeach()
  add_gzipped(${name}_manual_pages ${pages})
endfunction()
