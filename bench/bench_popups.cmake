# bench_popups measures the shell pop-ups' picture drawing with hubcore's own artwork.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
target_link_libraries(bench_popups PRIVATE hubcore_lib)
nemar_add_skin_resources(bench_popups RC bench_popups.rc
                         ART ${CMAKE_SOURCE_DIR}/shell/popups/art/popups_art.json)
