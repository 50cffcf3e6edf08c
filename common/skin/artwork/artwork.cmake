# nemar_add_skin_resources(target RC file.rc [ART description.json ...] [SCRIPTS script.skin ...])
#
# Builds a skinned module's resources from sources kept readable in the tree: the bitmaps that
# skin_artwork.py makes from each ART description, and each SCRIPTS layout script (UTF-8 in
# the tree) in the "SKIN" resource's UTF-16LE form. The .rc is copied beside the generated
# files, so it names them by their plain file names ("play.bmp", "main.skin"); everything is
# rebuilt when a description, a script or the .rc changes. Several targets of one folder (a
# program and its tests) share the generated files.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NEMAR_SKIN_ARTWORK_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "the artwork tools")

# Adds the command that makes output from the inputs, once per output.
function(nemar_skin_generate output)
    get_property(done GLOBAL PROPERTY "NEMAR_SKIN_GENERATED:${output}")
    if(NOT done)
        set_property(GLOBAL PROPERTY "NEMAR_SKIN_GENERATED:${output}" TRUE)
        add_custom_command(${ARGN} VERBATIM)
    endif()
endfunction()

# Sets `variable` to the bitmaps (full paths in out_dir) that an artwork description makes, and
# configures again when the description changes.
function(nemar_skin_artwork_outputs description out_dir variable)
    execute_process(
        COMMAND ${Python3_EXECUTABLE} ${NEMAR_SKIN_ARTWORK_DIR}/skin_artwork.py --outputs
                ${description}
        OUTPUT_VARIABLE names RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "artwork description ${description} does not read")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description})
    string(STRIP "${names}" names)
    string(REPLACE "\n" ";" names "${names}")
    list(TRANSFORM names PREPEND ${out_dir}/)
    set(${variable} ${names} PARENT_SCOPE)
endfunction()

function(nemar_add_skin_resources target)
    cmake_parse_arguments(P "" "RC" "ART;SCRIPTS" ${ARGN})
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/skin_resources)
    file(MAKE_DIRECTORY ${out_dir})
    set(generated)

    foreach(description IN LISTS P_ART)
        get_filename_component(description ${description} ABSOLUTE)
        nemar_skin_artwork_outputs(${description} ${out_dir} names)
        list(GET names 0 first)
        nemar_skin_generate(${first}
            OUTPUT ${names}
            COMMAND ${Python3_EXECUTABLE} ${NEMAR_SKIN_ARTWORK_DIR}/skin_artwork.py
                    ${description} ${out_dir}
            DEPENDS ${description} ${NEMAR_SKIN_ARTWORK_DIR}/skin_artwork.py
            COMMENT "Drawing the bitmaps of ${description}")
        list(APPEND generated ${names})
    endforeach()

    foreach(script IN LISTS P_SCRIPTS)
        get_filename_component(script ${script} ABSOLUTE)
        get_filename_component(name ${script} NAME)
        nemar_skin_generate(${out_dir}/${name}
            OUTPUT ${out_dir}/${name}
            COMMAND ${Python3_EXECUTABLE} ${NEMAR_SKIN_ARTWORK_DIR}/skin_script.py
                    ${script} ${out_dir}/${name}
            DEPENDS ${script} ${NEMAR_SKIN_ARTWORK_DIR}/skin_script.py
            COMMENT "Converting the layout script ${name}")
        list(APPEND generated ${out_dir}/${name})
    endforeach()

    get_filename_component(rc_name ${P_RC} NAME)
    configure_file(${P_RC} ${out_dir}/${rc_name} COPYONLY)
    # Files the script names that are kept in the tree (icons) are found beside the original.
    nemar_add_resources(${target} ${out_dir}/${rc_name} DEPENDS ${generated}
                        SEARCH ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
