# The catalogues of the engine's and the command line's texts (gettext), built
# into the build tree's share/locale, where the programs find them, and
# installed into the system's. The desktop program's own catalogues are built
# by src/ui; both are refreshed from the sources by
#   cmake --build build --target update_translations
include(GNUInstallDirs)
find_program(MSGFMT_PROGRAM msgfmt REQUIRED)
find_program(BASH_PROGRAM bash REQUIRED)

# One gettext domain's catalogues: i18n/<folder>/<language>.po -> <language>/LC_MESSAGES/<domain>.mo
set(gettext_catalogues "")
function(corvane_gettext_domain domain po_folder)
  foreach(language IN LISTS ARGN)
    set(folder ${PROJECT_BINARY_DIR}/share/locale/${language}/LC_MESSAGES)
    set(po ${po_folder}/${language}.po)
    add_custom_command(OUTPUT ${folder}/${domain}.mo
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${MSGFMT_PROGRAM} --check -o ${folder}/${domain}.mo ${po}
      DEPENDS ${po} VERBATIM)
    list(APPEND gettext_catalogues ${folder}/${domain}.mo)
    install(FILES ${folder}/${domain}.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endforeach()
  set(gettext_catalogues ${gettext_catalogues} PARENT_SCOPE)
endfunction()

# The engine's texts are Chinese, translated into English; corvane-render's own
# are English, translated into Chinese.
corvane_gettext_domain(corvane ${PROJECT_SOURCE_DIR}/i18n en)
corvane_gettext_domain(corvane-render ${PROJECT_SOURCE_DIR}/i18n/cli zh_CN)
add_custom_target(corvane_engine_catalogues ALL DEPENDS ${gettext_catalogues})

find_program(LUPDATE_PROGRAM lupdate HINTS /usr/lib/qt6/bin NO_DEFAULT_PATH)
find_program(LUPDATE_PROGRAM lupdate)
add_custom_target(update_translations
  COMMAND ${CMAKE_COMMAND} -E env LUPDATE=${LUPDATE_PROGRAM}
          ${BASH_PROGRAM} ${PROJECT_SOURCE_DIR}/i18n/catalogues.sh update
  VERBATIM)
