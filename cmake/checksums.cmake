# Writes SHA256SUMS into FOLDER for the release files of VERSION that lie there (the
# archives of `make dist` and the Debian package of `make deb`), in the form that
# `sha256sum -c SHA256SUMS` checks. Each target that writes one of them writes it anew,
# so it always holds the files beside it.
#
#   cmake -D FOLDER=<dist> -D VERSION=<version> -P cmake/checksums.cmake
if(NOT FOLDER OR NOT VERSION)
  message(FATAL_ERROR "checksums.cmake needs -D FOLDER=<folder> -D VERSION=<version>")
endif()
file(GLOB files RELATIVE "${FOLDER}" "${FOLDER}/zanthor-${VERSION}-*.tar.gz"
     "${FOLDER}/zanthor-${VERSION}-*.zip" "${FOLDER}/zanthor_${VERSION}_*.deb")
list(SORT files)
set(sums "")
foreach(name IN LISTS files)
  file(SHA256 "${FOLDER}/${name}" sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${FOLDER}/SHA256SUMS" "${sums}")
