# Generates case_fold_table.inc from Unicode's CaseFolding.txt (Debian's unicode-data): the
# simple folds (status C and S) of the Basic Multilingual Plane, sorted by code point, as
# {from, to} pairs. Run at build time: cmake -DIN=CaseFolding.txt -DOUT=... -P this file.
file(STRINGS "${IN}" lines REGEX "^[0-9A-F]+; [CS]; [0-9A-F]+;")
set(body "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^([0-9A-F]+); [CS]; ([0-9A-F]+);" _ "${line}")
    set(from "${CMAKE_MATCH_1}")
    set(to "${CMAKE_MATCH_2}")
    string(LENGTH "${from}" from_len)
    string(LENGTH "${to}" to_len)
    if(from_len LESS_EQUAL 4 AND to_len LESS_EQUAL 4)
        string(APPEND body "    {0x${from}, 0x${to}},\n")
    endif()
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from CaseFolding.txt by gen_case_fold.cmake; do not edit.\n${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
