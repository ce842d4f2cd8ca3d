# SPDX-License-Identifier: GPL-3.0-or-later
# Installing as a desktop program: the executables in bin/, the shipped media
# read-only in share/corvala/ (the program copies them into the user's data
# folder on first start), a menu entry, icons and AppStream metadata; CPack
# turns the same tree into a .deb.
include(GNUInstallDirs)

set(CORVALA_INSTALL_MEDIA_DIR ${CMAKE_INSTALL_DATADIR}/corvala)
# The program finds its installed media relative to its own folder, so the
# tree can be moved as a whole (a DESTDIR, another prefix).
file(RELATIVE_PATH CORVALA_INSTALLED_MEDIA_RELATIVE
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${CORVALA_INSTALL_MEDIA_DIR})
target_compile_definitions(corvala_base PRIVATE CORVALA_INSTALLED_MEDIA_RELATIVE="${CORVALA_INSTALLED_MEDIA_RELATIVE}")

install(TARGETS corvala corvala-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The shipped folders of the run layout. Data/, the settings files and the
# history belong to whoever runs the program and are never installed.
foreach(dir Media Skins Prize Template Music Help)
    file(MAKE_DIRECTORY ${CORVALA_RUN_DIR}/${dir})
    install(DIRECTORY ${CORVALA_RUN_DIR}/${dir} DESTINATION ${CORVALA_INSTALL_MEDIA_DIR}
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# Icons in the hicolor theme, drawn by corvala-skins.
set(CORVALA_ICON_DIR ${CMAKE_BINARY_DIR}/share)
set(CORVALA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(CORVALA_ICON_FILES)
foreach(size ${CORVALA_ICON_SIZES})
    list(APPEND CORVALA_ICON_FILES ${CORVALA_ICON_DIR}/icons/hicolor/${size}x${size}/apps/corvala.png)
endforeach()
add_custom_command(
    OUTPUT ${CORVALA_ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${CORVALA_SANITIZER_ENV} $<TARGET_FILE:corvala-skins> ${CORVALA_ICON_DIR} icons
    DEPENDS corvala-skins
    COMMENT "Drawing the program icon"
    VERBATIM)
add_custom_target(corvala_icons ALL DEPENDS ${CORVALA_ICON_FILES})
install(DIRECTORY ${CORVALA_ICON_DIR}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})

string(TIMESTAMP CORVALA_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/corvala.desktop.in ${CMAKE_BINARY_DIR}/share/applications/corvala.desktop
               @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/corvala.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/share/metainfo/corvala.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/share/applications/corvala.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/share/metainfo/corvala.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: library dependencies are derived by dpkg-shlibdeps from the
# executables. What is loaded at run time by name (Qt plugins, GStreamer
# elements, fonts) cannot be derived and is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvala)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "corvala")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prize draw on stage for parties and events (Chinese interface)")
set(CPACK_PACKAGE_DESCRIPTION
    "corvala runs a prize draw on stage at a company party or public event: candidate lists, prizes, rolling names or photos, winners stored at once, printed and exported, a designer for the draw screen and music.")
set(CPACK_PACKAGE_CONTACT "corvala developers <corvala@localhost>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "corvala developers <corvala@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Names are drawn with Noto CJK (GB18030's Han characters to Extension A),
# HanaMin (Extension B and beyond) and WenQuanYi; one of them alone leaves
# rare names as boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, fonts-noto-cjk, fonts-hanazono, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
