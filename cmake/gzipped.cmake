# Compresses each file (an absolute path) into FILE.gz when the target
# `target` is built, the way Debian wants pages and changelogs: gzip -9n,
# with no name or time stamp inside, so the same file gives the same bytes.
function(add_gzipped target)
  set(compressed)
  foreach(file ${ARGN})
    add_custom_command(OUTPUT ${file}.gz
      COMMAND gzip -9 -n -c ${file} > ${file}.gz
      DEPENDS ${file}
      VERBATIM)
    list(APPEND compressed ${file}.gz)
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${compressed})
endfunction()
