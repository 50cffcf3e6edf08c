# bench_skin measures the skin kit's script parsing and the composition of a full page.
target_link_libraries(bench_skin PRIVATE common_skin)
