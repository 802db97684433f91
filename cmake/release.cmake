# The release that project()'s version names, as CHANGELOG.md records it.
# Its date, PROJECT_RELEASE_DATE, dates the manual pages; the Debian
# changelog is written from CHANGELOG.md's releases by
# write_debian_changelog. Configuring follows each change to CHANGELOG.md.
set(release_notes ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                             ${release_notes})

# CHANGELOG.md's text with the characters that CMake's lists and brackets
# take for their own (; [ ]) each stood in for by a control character, so
# that its lines can be walked as a list.
file(READ ${release_notes} release_text)
string(ASCII 1 stand_in_semicolon)
string(ASCII 2 stand_in_open)
string(ASCII 3 stand_in_close)
string(REPLACE ";" "${stand_in_semicolon}" release_text "${release_text}")
string(REPLACE "[" "${stand_in_open}" release_text "${release_text}")
string(REPLACE "]" "${stand_in_close}" release_text "${release_text}")
string(REPLACE "\n" ";" release_lines "${release_text}")
unset(release_text)

function(restore_brackets variable text)
  string(REPLACE "${stand_in_semicolon}" ";" text "${text}")
  string(REPLACE "${stand_in_open}" "[" text "${text}")
  string(REPLACE "${stand_in_close}" "]" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# A release heading, "## [1.1.0] - 2027-01-02", with the version and the
# date as its groups.
set(release_heading
    "^## ${stand_in_open}([0-9]+\\.[0-9]+\\.[0-9]+)${stand_in_close} - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")

set(PROJECT_RELEASE_DATE)
foreach(line IN LISTS release_lines)
  if(line MATCHES "${release_heading}" AND CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    set(PROJECT_RELEASE_DATE ${CMAKE_MATCH_2})
    break()
  endif()
endforeach()
if(NOT PROJECT_RELEASE_DATE)
  message(FATAL_ERROR "CHANGELOG.md has no release ${PROJECT_VERSION}, the version that "
                      "project() names: release the changes under [Unreleased] as "
                      "\"## [${PROJECT_VERSION}] - YYYY-MM-DD\"")
endif()

# An ISO date as a Debian changelog dates its entries (RFC 5322), at noon
# UTC: the day of the week is worked out from the days since 1970-01-01, a
# Thursday.
function(debian_date variable iso)
  string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" _ "${iso}")
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  # Days from the civil date, counting years from March, so that a leap
  # day ends its year.
  if(month LESS_EQUAL 2)
    math(EXPR shifted_year "${year} - 1")
    math(EXPR shifted_month "${month} + 9")
  else()
    set(shifted_year ${year})
    math(EXPR shifted_month "${month} - 3")
  endif()
  math(EXPR era "${shifted_year} / 400")
  math(EXPR year_of_era "${shifted_year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR weekday "(${days} + 4) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  string(REGEX MATCH "[0-9][0-9]$" day_digits "0${day}")
  set(${variable} "${weekday_name}, ${day_digits} ${month_name} ${year} 12:00:00 +0000"
      PARENT_SCOPE)
endfunction()

# Appends to `variable` the text broken into lines of at most 80 bytes,
# which is never more than 80 columns: the first line after `first`, the
# others after `rest`.
function(append_wrapped variable first rest text)
  set(out "${${variable}}")
  string(REGEX MATCHALL "[^ ]+" words "${text}")
  set(line "${first}")
  set(line_has_word OFF)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line_has_word AND length GREATER 80)
      string(APPEND out "${line}\n")
      set(line "${rest}${word}")
    elseif(line_has_word)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(line_has_word ON)
  endforeach()
  string(APPEND out "${line}\n")
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

# An item of CHANGELOG.md as plain text: no code marks, links as their text.
function(plain_item variable text)
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "${stand_in_open}([^${stand_in_close}]*)${stand_in_close}\\([^)]*\\)" "\\1"
                       text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Writes `output`, the Debian changelog of `package`: an entry for each
# release of CHANGELOG.md, newest first, its sections as bullets and their
# items below them; nothing of [Unreleased]. Anything else in a release
# stops the configuring, so that no line of CHANGELOG.md is lost.
function(write_debian_changelog output package contact)
  set(out)
  set(entry_open OFF)
  set(trailer)
  set(item)
  # A sentinel heading closes the last item and entry.
  foreach(line IN LISTS release_lines ITEMS "## end")
    string(REGEX REPLACE " +$" "" line "${line}")
    if(item AND NOT line MATCHES "^  [^ -]")
      plain_item(item "${item}")
      append_wrapped(out "    - " "      " "${item}")
      set(item)
    endif()
    if(line MATCHES "^## ")
      if(entry_open)
        string(APPEND out "\n${trailer}\n")
        set(entry_open OFF)
      endif()
      if(line MATCHES "${release_heading}")
        if(out)
          string(APPEND out "\n")
        endif()
        debian_date(date ${CMAKE_MATCH_2})
        string(APPEND out "${package} (${CMAKE_MATCH_1}) unstable; urgency=medium\n")
        set(trailer " -- ${contact}  ${date}")
        set(entry_open ON)
      endif()
    elseif(NOT entry_open OR line STREQUAL "")
      # Outside a release: the introduction, [Unreleased], the links.
    elseif(line MATCHES "^### (.+)$")
      string(APPEND out "\n  * ${CMAKE_MATCH_1}:\n")
    elseif(line MATCHES "^- (.+)$")
      set(item "${CMAKE_MATCH_1}")
    elseif(item AND line MATCHES "^  +(.+)$")
      string(APPEND item " ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^${stand_in_open}[^${stand_in_close}]+${stand_in_close}: ")
      # The link definitions at the foot of the file end the last release.
      string(APPEND out "\n${trailer}\n")
      set(entry_open OFF)
    else()
      restore_brackets(line "${line}")
      message(FATAL_ERROR "CHANGELOG.md: a release holds \"${line}\", which is no section "
                          "heading and no item of a list")
    endif()
  endforeach()
  restore_brackets(out "${out}")
  # Rewritten only when it changes, so that configuring again compresses
  # nothing anew.
  file(WRITE ${output}.new "${out}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()
