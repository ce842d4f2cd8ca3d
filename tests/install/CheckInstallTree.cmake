# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD_DIR=... -DRUN_DIR=... -DSCRATCH=... -P CheckInstallTree.cmake
cmake_minimum_required(VERSION 3.25)
set(prefix ${SCRATCH}/prefix)
set(home ${SCRATCH}/home)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${home})

set(failures "")
macro(fail text)
    string(APPEND failures "  ${text}\n")
endmacro()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (is everything built?):\n${err}")
endif()
file(STRINGS ${BUILD_DIR}/install_manifest.txt manifest ENCODING UTF-8)
list(LENGTH manifest count)
message(STATUS "install manifest: ${count} files")

# Every file of the shipped folders of the run layout: what the portable
# program finds beside itself, the installed one must find in share/corvala.
set(shipped 0)
foreach(dir Media Skins Prize Template Music Help)
    file(GLOB_RECURSE files RELATIVE ${RUN_DIR} ${RUN_DIR}/${dir}/*)
    foreach(f ${files})
        math(EXPR shipped "${shipped} + 1")
        if(NOT "${prefix}/share/corvala/${f}" IN_LIST manifest)
            fail("not installed: ${f}")
        endif()
    endforeach()
endforeach()
message(STATUS "shipped files in the run folder: ${shipped}")
if(shipped LESS 50)
    fail("the run folder holds only ${shipped} shipped files: build the media first")
endif()

# Files the program opens at start by name, and the desktop integration.
set(expected
    bin/corvala bin/corvala-cli
    share/corvala/Media/Systems share/corvala/Skins/Default share/corvala/Help/corvala.html
    share/corvala/Music/Start share/corvala/Music/End
    share/applications/corvala.desktop share/metainfo/corvala.metainfo.xml share/doc/corvala/copyright)
foreach(size 16 24 32 48 64 128 256 512)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/corvala.png)
endforeach()
foreach(f ${expected})
    if(NOT EXISTS ${prefix}/${f})
        fail("missing from the install tree: ${f}")
    endif()
endforeach()
foreach(f ${manifest})
    if(f MATCHES "/(Data|corvala\\.ini|config\\.ini|prizes\\.cfg|History\\.txt)(/|$)")
        fail("a user's file is installed: ${f}")
    endif()
endforeach()

file(STRINGS ${prefix}/share/applications/corvala.desktop desktop ENCODING UTF-8)
foreach(line "Name=朔弦全能抽奖软件" "GenericName=Prize Draw" "Exec=corvala %U" "Icon=corvala")
    if(NOT "${line}" IN_LIST desktop)
        fail("corvala.desktop lacks '${line}'")
    endif()
endforeach()
find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
    execute_process(COMMAND ${DESKTOP_VALIDATE} ${prefix}/share/applications/corvala.desktop
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR out MATCHES "error")
        fail("desktop-file-validate: ${out}")
    endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/corvala.metainfo.xml
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    # Only errors count: the id is not reverse-DNS, as we own no domain to
    # name it after, which appstreamcli reports as a warning.
    if(out MATCHES "(^|\n)E: ")
        fail("appstreamcli validate: ${out}")
    endif()
endif()

# The installed corvala-cli keeps /usr clean: its data goes to the user's
# folder, seeded from share/corvala on first use.
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/.local/share
                        ${prefix}/bin/corvala-cli prizes
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    fail("installed corvala-cli prizes failed (${rc}): ${err}")
endif()
set(user ${home}/.local/share/corvala)
foreach(f Media/Systems Skins/Default Help/corvala.html Music/Start)
    if(NOT EXISTS ${user}/${f})
        fail("the user's data folder was not seeded with ${f}")
    endif()
endforeach()
file(GLOB stray ${prefix}/bin/* ${prefix}/share/corvala/*)
foreach(f ${stray})
    get_filename_component(name ${f} NAME)
    if(NOT name MATCHES "^(corvala|corvala-cli|Media|Skins|Prize|Template|Music|Help)$")
        fail("the program wrote into the install tree: ${f}")
    endif()
endforeach()

# --appdir picks another event's folder, seeded the same way.
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/.local/share
                        ${prefix}/bin/corvala-cli --appdir ${SCRATCH}/event2 prizes
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${SCRATCH}/event2/Skins/Default)
    fail("corvala-cli --appdir did not use and seed ${SCRATCH}/event2 (${rc}): ${err}")
endif()

if(failures)
    message(FATAL_ERROR "install tree check failed:\n${failures}")
endif()
message(STATUS "install tree complete")
