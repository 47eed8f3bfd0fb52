# The catalogues of the engine's and the command line's texts (gettext), built
# into the build tree's share/locale, where the programs find them, and
# installed into the system's. The desktop program's own catalogues are built
# by src/ui; both are refreshed from the sources by
#   cmake --build build --target update_translations
include(GNUInstallDirs)
find_program(MSGFMT_PROGRAM msgfmt REQUIRED)
find_program(BASH_PROGRAM bash REQUIRED)

set(CORVANE_ENGINE_LANGUAGES en)
set(engine_catalogues "")
foreach(language IN LISTS CORVANE_ENGINE_LANGUAGES)
  set(folder ${PROJECT_BINARY_DIR}/share/locale/${language}/LC_MESSAGES)
  set(po ${PROJECT_SOURCE_DIR}/i18n/${language}.po)
  add_custom_command(OUTPUT ${folder}/corvane.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${MSGFMT_PROGRAM} --check -o ${folder}/corvane.mo ${po}
    DEPENDS ${po} VERBATIM)
  list(APPEND engine_catalogues ${folder}/corvane.mo)
  install(FILES ${folder}/corvane.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(corvane_engine_catalogues ALL DEPENDS ${engine_catalogues})

add_custom_target(update_engine_catalogues
  COMMAND ${BASH_PROGRAM} ${PROJECT_SOURCE_DIR}/i18n/catalogues.sh update-engine
  VERBATIM)
if(NOT TARGET update_translations)
  add_custom_target(update_translations)
endif()
add_dependencies(update_translations update_engine_catalogues)
