# nemar_add_resources(target file.rc): compiles a program's or DLL's resource script with GNU
# windres (`-O res`, the host's cpp as preprocessor, platform/include on the include path) and
# links the .res into the target, registered at load time for FindResource and the Load calls
# (see platform/include/nemar/module_resources.h).
#
# The script is read as UTF-8 (code page 65001), so strings may be written as they are. Files
# the script names (bitmaps, icons, SKIN texts) are found beside it; list them in DEPENDS to
# rebuild when they change: nemar_add_resources(target app.rc DEPENDS art/logo.bmp). SEARCH
# adds folders where windres also looks for them.
find_program(NEMAR_WINDRES NAMES x86_64-w64-mingw32-windres windres REQUIRED)
find_program(NEMAR_CPP NAMES cpp REQUIRED)
set(NEMAR_RESOURCE_GLUE ${CMAKE_CURRENT_LIST_DIR}/embedded_resources.cpp.in
    CACHE INTERNAL "template of the resource registration unit")

function(nemar_add_resources target rc_file)
    cmake_parse_arguments(P "" "" "DEPENDS;SEARCH" ${ARGN})
    set(search_args)
    foreach(dir ${P_SEARCH})
        list(APPEND search_args -I ${dir})
    endforeach()
    get_filename_component(rc_path ${rc_file} ABSOLUTE)
    get_filename_component(rc_dir ${rc_path} DIRECTORY)
    get_filename_component(rc_name ${rc_path} NAME_WE)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
    set(res_file ${out_dir}/${target}_${rc_name}.res)
    set(glue_file ${out_dir}/${target}_${rc_name}_resources.cpp)
    add_custom_command(
        OUTPUT ${res_file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${NEMAR_WINDRES} --preprocessor=${NEMAR_CPP}
                --preprocessor-arg=-DRC_INVOKED --codepage=65001
                -I ${rc_dir} ${search_args} -I ${CMAKE_SOURCE_DIR}/platform/include
                -i ${rc_path} -O res -o ${res_file}
        DEPENDS ${rc_path} ${P_DEPENDS}
        IMPLICIT_DEPENDS C ${rc_path}
        WORKING_DIRECTORY ${rc_dir}
        COMMENT "Compiling resources ${rc_file} for ${target}"
        VERBATIM)
    set(NEMAR_RES_PATH ${res_file})
    configure_file(${NEMAR_RESOURCE_GLUE} ${glue_file} @ONLY)
    set_source_files_properties(${glue_file} PROPERTIES OBJECT_DEPENDS ${res_file})
    target_sources(${target} PRIVATE ${glue_file})
endfunction()
