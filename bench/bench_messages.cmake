# bench_messages runs an in-process devicehost and the test library's window peer as the second
# program.
target_link_libraries(bench_messages PRIVATE nemar_test_host)
