# SPDX-License-Identifier: GPL-3.0-or-later
# corvala_add_subfolders([SHARED folder ...]): adds every subfolder of the
# current source folder. A subfolder without a CMakeLists.txt stops the
# configuration, so that a folder of tests, benchmarks or media is never left
# out without a word; SHARED names the folders that only hold sources other
# folders list (support code).
function(corvala_add_subfolders)
    cmake_parse_arguments(S "" "" "SHARED" ${ARGN})
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(dir ${entries})
        if(NOT IS_DIRECTORY ${dir})
            continue()
        endif()
        get_filename_component(name ${dir} NAME)
        if(name IN_LIST S_SHARED)
            continue()
        endif()
        if(NOT EXISTS ${dir}/CMakeLists.txt)
            file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${dir})
            message(FATAL_ERROR "${where} has no CMakeLists.txt: what it holds would not be built. "
                                "Give it one, or name it SHARED where its folder is added.")
        endif()
        add_subdirectory(${dir})
    endforeach()
endfunction()
