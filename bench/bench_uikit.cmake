# bench_uikit measures the compact toolkit's paint walk and text wrapping.
target_link_libraries(bench_uikit PRIVATE common_uikit)
