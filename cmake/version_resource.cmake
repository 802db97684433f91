# The version resource of each Windows program: a .rc file made from
# packaging/windows/version.rc.in, with the version of project(), the
# description of the program's manual page (its NAME line) and the
# copyright line of LICENSE, so that each is said in one place.
enable_language(RC)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT copyright_line)
  message(FATAL_ERROR "LICENSE has no line beginning with \"Copyright \"")
endif()

# The description in the NAME line of the manual page NAME/NAME.1.in,
# "NAME \- description", with roff's escapes taken out and its first letter
# a capital.
function(manual_page_description name out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${name}/${name}.1.in line REGEX "^${name} \\\\- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^${name} \\\\- " "" description "${line}")
  string(REPLACE "\\%" "" description "${description}")
  string(REPLACE "\\-" "-" description "${description}")
  if(description STREQUAL "" OR description MATCHES "[\\\"]")
    message(FATAL_ERROR "${name}/${name}.1.in: no NAME line \"${name} \\- description\" "
                        "that a version resource can take: \"${line}\"")
  endif()
  string(SUBSTRING "${description}" 0 1 first)
  string(SUBSTRING "${description}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(${out} "${first}${rest}" PARENT_SCOPE)
endfunction()

function(add_version_resource name)
  manual_page_description(${name} description)
  set(copyright "${copyright_line}; MIT License")
  set(version_numbers
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc @ONLY)
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
endfunction()
