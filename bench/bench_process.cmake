# bench_process starts an in-process devicehost, the test program it launches, an empty program
# linked as ours are, and a devicehost process whose memory it reads.
# The empty program maps the C++ runtime as every program of ours does through the platform
# library, although it calls nothing of it.
add_executable(bench_empty_program programs/empty_program.cpp)
set_target_properties(bench_empty_program PROPERTIES BUILD_RPATH "${NEMAR_DEVICE_RPATH}")
target_link_options(bench_empty_program PRIVATE -Wl,--no-as-needed)
target_link_libraries(bench_empty_program PRIVATE stdc++ m)
target_link_libraries(bench_process PRIVATE nemar_test_host)
add_dependencies(bench_process nemar_test_child devicehost bench_empty_program)
target_compile_definitions(bench_process PRIVATE
    NEMAR_BENCH_CHILD="$<TARGET_FILE:nemar_test_child>"
    NEMAR_BENCH_EMPTY_PROGRAM="$<TARGET_FILE:bench_empty_program>"
    NEMAR_BENCH_DEVICEHOST="$<TARGET_FILE:devicehost>")
