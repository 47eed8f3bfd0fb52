# Installing Corvane as a desktop program, and its Debian package.
#   cmake --install build [--prefix /usr]      (DESTDIR honoured)
#   cpack --config build/CPackConfig.cmake     (make deb)
include(GNUInstallDirs)

set(CORVANE_HOMEPAGE "https://corvane.example.org" CACHE STRING
    "Home page named in the metadata; the screenshots are under <home page>/screenshots")
set(CORVANE_MAINTAINER "Corvane developers <dev@corvane.example.org>" CACHE STRING
    "Maintainer named in the Debian package")

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(generated_dir ${PROJECT_BINARY_DIR}/packaging)

# Files that carry the version or the home page are made at configure time.
configure_file(${packaging_dir}/net.corvane.corvane.metainfo.xml
               ${generated_dir}/net.corvane.corvane.metainfo.xml @ONLY)
# The manual pages: English by default, Chinese under man/zh_CN.
set(manual_pages corvane.1 corvane-render.1 zh_CN/corvane.1 zh_CN/corvane-render.1)
foreach(page IN LISTS manual_pages)
  configure_file(${packaging_dir}/${page} ${generated_dir}/${page} @ONLY)
endforeach()

install(FILES ${packaging_dir}/corvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/corvane-project.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${generated_dir}/net.corvane.corvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${packaging_dir}/icons/corvane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME corvane.png)
endforeach()
install(FILES ${packaging_dir}/icons/corvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants its manual pages, changelog and copyright compressed and in place.
if(CORVANE_DEBIAN_LAYOUT)
  find_program(GZIP_PROGRAM gzip REQUIRED)
  foreach(page IN LISTS manual_pages)
    add_custom_command(OUTPUT ${generated_dir}/${page}.gz
      COMMAND ${GZIP_PROGRAM} -9nc ${generated_dir}/${page} > ${generated_dir}/${page}.gz
      DEPENDS ${generated_dir}/${page} VERBATIM)
    list(APPEND compressed_docs ${generated_dir}/${page}.gz)
  endforeach()
  add_custom_command(OUTPUT ${generated_dir}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${packaging_dir}/changelog > ${generated_dir}/changelog.gz
    DEPENDS ${packaging_dir}/changelog VERBATIM)
  add_custom_target(corvane_packaging_docs ALL DEPENDS ${compressed_docs} ${generated_dir}/changelog.gz)
  install(FILES ${generated_dir}/corvane.1.gz ${generated_dir}/corvane-render.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${generated_dir}/zh_CN/corvane.1.gz ${generated_dir}/zh_CN/corvane-render.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)
  install(FILES ${generated_dir}/changelog.gz ${packaging_dir}/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${generated_dir}/corvane.1 ${generated_dir}/corvane-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${generated_dir}/zh_CN/corvane.1 ${generated_dir}/zh_CN/corvane-render.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "${CORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "video album maker: pictures with animations, captions and music to MP4")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvane turns a list of up to 1000 pictures into an MP4 video album. Each\n\
picture enters through one of 97 animations and may carry a caption; the album\n\
gets a logo and background music. The package holds the desktop program\n\
corvane and the renderer corvane-render for scripts and batches.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CORVANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVANE_MAINTAINER}")
# The libraries come from dpkg-shlibdeps; the encoder and the caption fonts are
# used as programs and files, which it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "ffmpeg, fontconfig, fonts-wqy-zenhei | fonts-noto-cjk, fonts-wqy-microhei, fonts-arphic-ukai, fonts-arphic-uming, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
