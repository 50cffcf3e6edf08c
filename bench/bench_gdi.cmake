# bench_gdi puts GDI's blits beside pixman doing the same work on the same images.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_gdi PRIVATE PkgConfig::PIXMAN)
