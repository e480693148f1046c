# Copies a text file, with CR LF line ends when CRLF is true (the Windows zip's
# licence, which Windows editors show as the README beside it).
#
#   cmake -D IN=<file> -D OUT=<file> [-D CRLF=ON] -P cmake/text_file.cmake
if(NOT IN OR NOT OUT)
  message(FATAL_ERROR "text_file.cmake needs -D IN=<file> -D OUT=<file>")
endif()
file(READ "${IN}" text)
if(CRLF)
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE "${OUT}" "${text}")
