# bench_video_layer runs an in-process devicehost with a window peer painting the key colour,
# and puts pixman's conversion and composite of the same frame beside the layer's path.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_video_layer PRIVATE nemar_test_host PkgConfig::PIXMAN)
