# bench_process starts an in-process devicehost, the test program it launches, and a devicehost
# process whose memory it reads.
target_link_libraries(bench_process PRIVATE nemar_test_host)
add_dependencies(bench_process nemar_test_child devicehost)
target_compile_definitions(bench_process PRIVATE
    NEMAR_BENCH_CHILD="$<TARGET_FILE:nemar_test_child>"
    NEMAR_BENCH_DEVICEHOST="$<TARGET_FILE:devicehost>")
