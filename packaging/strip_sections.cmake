# Run by cpack on the .deb's staging folder, after its own strip
# (CPACK_STRIP_FILES), which keeps the compiler's .comment and the .note
# section: removes both from each program, as Debian's dh_strip does, for
# they are of no use to the programs and lintian reports them
# (binary-has-unneeded-section).
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs in ${CPACK_TEMPORARY_DIRECTORY}/usr/bin to strip")
endif()
foreach(program ${programs})
  execute_process(
    COMMAND "${CPACK_OBJCOPY}" --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
