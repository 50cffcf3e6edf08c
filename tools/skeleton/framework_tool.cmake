# Helpers for the framework tools.
#
# nemar_add_tool_skin(target PFL_ID id ART description.json [FILES extra.jpg ...])
#   Draws the pictures of the artwork description (common/skin/artwork), packs them with
#   pflpack (each "x.bmp" becomes the entry "x.adb"; FILES go in as they are) and links the
#   container into the target as its resource of type "PFL" with that id.
#
# nemar_add_framework_tool(target DEVICE_NAME Calculator.exe DEVICE_DIR "NAND/Program Files/X"
#                          SOURCES ... [LIBS ...] PFL_ID id ART description.json [FILES ...]
#                          [ALSO_IN_TOOLS])
#   A tool's program on the skeleton, placed where the shell's menu looks for it; with
#   ALSO_IN_TOOLS a second copy goes to "NAND/Program Files/Tools", where a Korean device looks.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NEMAR_TOOL_ARTWORK ${NEMAR_SKIN_ARTWORK_DIR}/skin_artwork.py CACHE INTERNAL "the artwork tool")

function(nemar_add_tool_skin target)
    cmake_parse_arguments(P "" "PFL_ID;ART" "FILES" ${ARGN})
    get_filename_component(description ${P_ART} ABSOLUTE)
    get_filename_component(stem ${description} NAME_WE)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/tool_skin_${stem})
    file(MAKE_DIRECTORY ${out_dir})
    nemar_skin_artwork_outputs(${description} ${out_dir} names)
    set(files)
    foreach(file IN LISTS P_FILES)
        get_filename_component(file ${file} ABSOLUTE)
        list(APPEND files ${file})
    endforeach()
    set(container ${out_dir}/${stem}.pfl)
    get_property(done GLOBAL PROPERTY "NEMAR_TOOL_SKIN:${container}")
    if(NOT done)
        set_property(GLOBAL PROPERTY "NEMAR_TOOL_SKIN:${container}" TRUE)
        add_custom_command(
            OUTPUT ${container}
            COMMAND ${Python3_EXECUTABLE} ${NEMAR_TOOL_ARTWORK} ${description} ${out_dir}
            COMMAND pflpack ${container} ${names} ${files}
            DEPENDS ${description} ${NEMAR_TOOL_ARTWORK} pflpack ${files}
            COMMENT "Packing the skin container of ${stem}"
            VERBATIM)
        file(WRITE ${out_dir}/${stem}_skin.rc "${P_PFL_ID} PFL \"${stem}.pfl\"\n")
    endif()
    nemar_add_resources(${target} ${out_dir}/${stem}_skin.rc DEPENDS ${container})
endfunction()

function(nemar_add_framework_tool target)
    cmake_parse_arguments(P "ALSO_IN_TOOLS" "DEVICE_NAME;DEVICE_DIR;PFL_ID;ART"
                          "SOURCES;LIBS;FILES" ${ARGN})
    nemar_add_program(${target} DEVICE_NAME ${P_DEVICE_NAME} DEVICE_DIR "${P_DEVICE_DIR}"
                      SOURCES ${P_SOURCES} LIBS tool_skeleton ${P_LIBS})
    nemar_add_tool_skin(${target} PFL_ID ${P_PFL_ID} ART ${P_ART} FILES ${P_FILES})
    add_dependencies(${target} qvevl)
    if(P_ALSO_IN_TOOLS AND NOT P_DEVICE_DIR STREQUAL "NAND/Program Files/Tools")
        set(copy "${NEMAR_IMAGE_DIR}/NAND/Program Files/Tools/${P_DEVICE_NAME}")
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${copy} VERBATIM)
        install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION "NAND/Program Files/Tools"
                COMPONENT device)
    endif()
endfunction()
