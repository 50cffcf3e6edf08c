# bench_messages runs an in-process devicehost and the window system's test peer as the second
# program.
target_link_libraries(bench_messages PRIVATE nemar_host)
add_dependencies(bench_messages window_peer)
target_compile_definitions(bench_messages PRIVATE NEMAR_WINDOW_PEER="$<TARGET_FILE:window_peer>")
