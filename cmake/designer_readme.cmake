# The designer's README of the release archives, made from README.md at build time so
# that it never drifts from it: the title, the introduction and the half "For
# designers", without the half "For developers" and what follows it; with CR LF line
# ends when CRLF is true (the Windows zip). Stops, naming the fault, when README.md has
# no such halves or shows a picture that is not in the project.
#
#   cmake -D README=README.md -D OUT=<file> [-D CRLF=ON] -P cmake/designer_readme.cmake
if(NOT README OR NOT OUT)
  message(FATAL_ERROR "designer_readme.cmake needs -D README=<README.md> -D OUT=<file>")
endif()
file(READ "${README}" text)
string(FIND "${text}" "\n## For designers\n" designers)
string(FIND "${text}" "\n## For developers\n" developers)
if(designers LESS 0 OR developers LESS designers)
  message(FATAL_ERROR "${README} has no line \"## For designers\" followed later by a line "
                      "\"## For developers\", so the designer's README cannot be cut from it")
endif()
string(SUBSTRING "${text}" 0 ${developers} text)
string(REGEX REPLACE "\n+$" "" text "${text}")
string(APPEND text "\n")

# The pictures it shows travel in the archive beside it, under the same names.
get_filename_component(source_dir "${README}" DIRECTORY)
string(REGEX MATCHALL "\\]\\([^)]+\\.png\\)" pictures "${text}")
foreach(picture IN LISTS pictures)
  string(REGEX REPLACE "^\\]\\((.*)\\)$" "\\1" picture "${picture}")
  if(NOT EXISTS "${source_dir}/${picture}")
    message(FATAL_ERROR "the designer's README shows ${picture}, which is not in ${source_dir}")
  endif()
endforeach()

if(CRLF)
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE "${OUT}" "${text}")
