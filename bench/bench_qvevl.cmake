# bench_qvevl puts a full paint of a QvEvl widget tree beside pixman compositing the same layers;
# the tree's window lives on an in-process devicehost.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_qvevl PRIVATE qvevl nemar_test_host PkgConfig::PIXMAN)
