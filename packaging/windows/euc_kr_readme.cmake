# The Windows read-me is kept in UTF-8 and shipped in EUC-KR (code page
# 949), the encoding of the programs' own files: a Korean Windows shows it
# right both in Notepad, which reads a file without a byte-order mark in the
# system's code page 949, and with `type` in a console at code page 949,
# which shows UTF-8 as garbage. iconv's EUC-KR refuses a character that code
# page 949's common half lacks, so such a character fails the configure step
# here rather than the reader.
find_program(ICONV iconv)
if(NOT ICONV)
  message(FATAL_ERROR "iconv is needed to write the Windows read-me in EUC-KR "
                      "(Debian package libc-bin)")
endif()

# Converted when configuring, right after configure_file wrote `utf8`, which
# configuring again follows whenever the read-me's source changes.
function(write_euc_kr utf8 euc_kr)
  execute_process(COMMAND ${ICONV} -f UTF-8 -t EUC-KR
                  INPUT_FILE ${utf8} OUTPUT_FILE ${euc_kr}
                  RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${utf8} cannot be written in EUC-KR: ${error}")
  endif()
endfunction()
