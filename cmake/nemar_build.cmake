# Build helpers shared by every folder: warnings, sanitizers, and the functions that place a
# program or DLL under its device name in the device image (build/<preset>/image), from which
# `devicectl init` and the test fixture lay device roots.

# Asserts stay on in every build type: tests and the optimised build rely on them.
foreach(cfg RELWITHDEBINFO RELEASE MINSIZEREL)
    string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_${cfg} "${CMAKE_C_FLAGS_${cfg}}")
    string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_${cfg} "${CMAKE_CXX_FLAGS_${cfg}}")
endforeach()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(NEMAR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

set(NEMAR_IMAGE_DIR "${CMAKE_BINARY_DIR}/image" CACHE INTERNAL "device image of the build")
set(NEMAR_TOOL_DIR "${CMAKE_BINARY_DIR}/bin" CACHE INTERNAL "host tools of the build")

# Programs and DLLs find the platform library in \Windows of the root they run from, whether they
# sit in \Windows, \Program Files\NemarApp or \NAND\Program Files\<tool>.
set(NEMAR_DEVICE_RPATH "$ORIGIN:$ORIGIN/../Windows:$ORIGIN/../../Windows:$ORIGIN/../../../Windows")

# Adds each folder that has a CMakeLists.txt.
function(nemar_add_folders)
    foreach(folder IN LISTS ARGN)
        set(path "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
        if(EXISTS "${path}/CMakeLists.txt")
            add_subdirectory(${folder})
        elseif(IS_DIRECTORY "${path}")
            # A folder without its CMakeLists.txt yet: configure again once one is added there.
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
        else()
            # No folder yet: configure again once one is added beside it.
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                         "${CMAKE_CURRENT_SOURCE_DIR}")
        endif()
    endforeach()
endfunction()

# Places a built target in the image at DEVICE_DIR under DEVICE_NAME and installs it there.
function(nemar_place_in_image target device_dir device_name)
    get_filename_component(stem "${device_name}" NAME_WLE)
    get_filename_component(ext "${device_name}" LAST_EXT)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME "${stem}" PREFIX "" SUFFIX "${ext}"
        RUNTIME_OUTPUT_DIRECTORY "${NEMAR_IMAGE_DIR}/${device_dir}"
        LIBRARY_OUTPUT_DIRECTORY "${NEMAR_IMAGE_DIR}/${device_dir}"
        BUILD_RPATH "${NEMAR_DEVICE_RPATH}"
        INSTALL_RPATH "${NEMAR_DEVICE_RPATH}")
    install(TARGETS ${target}
        RUNTIME DESTINATION "${device_dir}" COMPONENT device
        LIBRARY DESTINATION "${device_dir}" COMPONENT device)
endfunction()

# nemar_add_program(target DEVICE_NAME hubcore.exe [DEVICE_DIR "Program Files/NemarApp"]
#                   SOURCES ... [LIBS ...])
# A program of the device: an ELF executable under its device name whose main() is the
# platform's, which calls the program's WinMain.
function(nemar_add_program target)
    cmake_parse_arguments(P "" "DEVICE_NAME;DEVICE_DIR" "SOURCES;LIBS" ${ARGN})
    if(NOT P_DEVICE_DIR)
        set(P_DEVICE_DIR "Program Files/NemarApp")
    endif()
    add_executable(${target} ${P_SOURCES})
    target_link_libraries(${target} PRIVATE nemar_winmain nemar_platform ${P_LIBS})
    nemar_place_in_image(${target} "${P_DEVICE_DIR}" "${P_DEVICE_NAME}")
endfunction()

# nemar_add_test_program(target DEVICE_NAME x.exe SOURCES ... [LIBS ...]): a program for tests
# only, like nemar_add_program but placed in the test image (build/<preset>/test-image/Windows),
# never installed; it finds the platform library in the build's image wherever a test copies it.
set(NEMAR_TEST_IMAGE_DIR "${CMAKE_BINARY_DIR}/test-image" CACHE INTERNAL "programs for tests")
function(nemar_add_test_program target)
    cmake_parse_arguments(P "" "DEVICE_NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${P_SOURCES})
    target_link_libraries(${target} PRIVATE nemar_winmain nemar_platform ${P_LIBS})
    get_filename_component(stem "${P_DEVICE_NAME}" NAME_WLE)
    get_filename_component(ext "${P_DEVICE_NAME}" LAST_EXT)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME "${stem}" SUFFIX "${ext}"
        RUNTIME_OUTPUT_DIRECTORY "${NEMAR_TEST_IMAGE_DIR}/Windows"
        BUILD_RPATH "${NEMAR_IMAGE_DIR}/Windows")
endfunction()

# nemar_add_dll(target DEVICE_NAME NM_MSGBOX.dll [DEVICE_DIR ...] SOURCES ... [LIBS ...]
#               [EXPORTS exports.map])
# A DLL of the device: an ELF shared object under its device name. EXPORTS names a linker
# version script that lists exactly the exported symbols.
function(nemar_add_dll target)
    cmake_parse_arguments(P "" "DEVICE_NAME;DEVICE_DIR;EXPORTS" "SOURCES;LIBS" ${ARGN})
    if(NOT P_DEVICE_DIR)
        set(P_DEVICE_DIR "Program Files/NemarApp")
    endif()
    add_library(${target} SHARED ${P_SOURCES})
    target_link_libraries(${target} PRIVATE nemar_platform ${P_LIBS})
    if(P_EXPORTS)
        target_link_options(${target} PRIVATE
            "-Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/${P_EXPORTS}")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${P_EXPORTS}")
    endif()
    nemar_place_in_image(${target} "${P_DEVICE_DIR}" "${P_DEVICE_NAME}")
endfunction()

# nemar_add_tool(target SOURCES ... [LIBS ...]): a host tool (devicectl, fwpack) in build/bin.
function(nemar_add_tool target)
    cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${P_SOURCES})
    target_link_libraries(${target} PRIVATE ${P_LIBS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${NEMAR_TOOL_DIR}")
    install(TARGETS ${target} RUNTIME DESTINATION bin COMPONENT host)
endfunction()

# nemar_add_test(target SOURCES ... [LIBS ...]): a GoogleTest executable whose tests CTest runs
# one by one. Tests that need a device link nemar_testing (a fresh root and a devicehost each).
function(nemar_add_test target)
    cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${P_SOURCES})
    target_link_libraries(${target} PRIVATE ${P_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
        # One variable only: a list here loses its later items on the way through test
        # discovery. Tests that need a host tool get its path as a compile definition.
        PROPERTIES ENVIRONMENT "NEMAR_IMAGE_DIR=${NEMAR_IMAGE_DIR}")
endfunction()

# nemar_add_fuzzer(target SOURCES ... [LIBS ...] [CORPUS dir]): a libFuzzer target whose
# sources define LLVMFuzzerTestOneInput. With NEMAR_FUZZ (scripts/fuzz, clang) it is a real
# fuzzer; otherwise it replays the files of CORPUS (and any found crash files kept there) as a
# CTest test, so the harness and past findings stay checked in every build.
option(NEMAR_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)
if(NEMAR_FUZZ)
    # Coverage in every library a harness calls, not only in the harness: without it libFuzzer
    # sees a handful of edges and cannot steer into the code under test.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
function(nemar_add_fuzzer target)
    cmake_parse_arguments(P "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${P_SOURCES})
    target_link_libraries(${target} PRIVATE ${P_LIBS})
    if(NEMAR_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
        set_property(GLOBAL APPEND PROPERTY NEMAR_FUZZERS
                     "${target}|${CMAKE_CURRENT_SOURCE_DIR}/${P_CORPUS}")
    else()
        target_link_libraries(${target} PRIVATE nemar_fuzz_replay)
        if(P_CORPUS)
            add_test(NAME ${target}_replay
                     COMMAND ${target} ${CMAKE_CURRENT_SOURCE_DIR}/${P_CORPUS})
        endif()
    endif()
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/nemar_resources.cmake)
