# Fails when an engine header does not compile on its own, or brings in a
# header of a module below the engine or of a library the engine wraps.
#
# Each header of src/engine is compiled alone (twice in one translation unit)
# with an include path that holds only engine/, support/ and model/, so a
# header of image/, video/, animations/, net/, platform/ or music/ cannot be
# found; the headers the compiler read are then checked for the libraries'
# own, which the system include path could otherwise reach.
#   SOURCE_DIR  the tree whose src/engine is checked
#   WORK_DIR    a scratch folder
#   CXX, CXX_STANDARD  the project's compiler and language standard
set(contract_modules engine support model)
set(library_headers
    "/(ImageMagick[^/]*|MagickWand|MagickCore|wand|magick|cjson|turbojpeg\\.h|pixman[^/]*|cairo|SDL2?|libswscale|libav[a-z]*|gif_lib\\.h|fontconfig|freetype2?|jpeglib\\.h|png\\.h|Qt[A-Za-z]*)(/|$)")

file(REMOVE_RECURSE "${WORK_DIR}")
set(include_dir "${WORK_DIR}/include")
file(MAKE_DIRECTORY "${include_dir}")
foreach(module IN LISTS contract_modules)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${module}")
    file(CREATE_LINK "${SOURCE_DIR}/src/${module}" "${include_dir}/${module}" SYMBOLIC)
  endif()
endforeach()

file(GLOB headers RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/engine/*.h")
list(SORT headers)
if(NOT headers)
  message(FATAL_ERROR "no engine header found under ${SOURCE_DIR}/src/engine")
endif()
set(offenders "")
foreach(header IN LISTS headers)
  string(MAKE_C_IDENTIFIER "${header}" unit)
  set(source "${WORK_DIR}/${unit}.cpp")
  file(WRITE "${source}" "#include \"${header}\"\n#include \"${header}\"\n")
  execute_process(
    COMMAND "${CXX}" -std=c++${CXX_STANDARD} -fsyntax-only -I "${include_dir}" -MD -MF "${WORK_DIR}/${unit}.d"
            "${source}"
    RESULT_VARIABLE failed
    ERROR_VARIABLE diagnostics
    OUTPUT_QUIET)
  if(failed)
    string(REGEX MATCH "[^\n]*error:[^\n]*" first_error "${diagnostics}")
    list(APPEND offenders "${header} does not compile alone: ${first_error}")
    continue()
  endif()
  file(READ "${WORK_DIR}/${unit}.d" dependencies)
  string(REGEX REPLACE "\\\\\n" " " dependencies "${dependencies}")
  string(REGEX REPLACE "^[^:]*:" "" dependencies "${dependencies}")
  separate_arguments(dependencies UNIX_COMMAND "${dependencies}")
  foreach(dependency IN LISTS dependencies)
    if(dependency MATCHES "${library_headers}")
      list(APPEND offenders "${header} brings in ${dependency}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "engine headers must stand alone on engine/, support/, model/ and the standard library:\n  ${listed}")
endif()
list(LENGTH headers count)
message(STATUS "${count} engine headers stand alone")
