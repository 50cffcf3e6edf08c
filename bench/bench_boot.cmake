# bench_boot lays and boots whole devices with the build's devicectl, devicehost and programs.
target_link_libraries(bench_boot PRIVATE common_device)
add_dependencies(bench_boot devicectl devicehost)
