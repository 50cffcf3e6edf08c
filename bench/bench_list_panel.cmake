# bench_list_panel loads the list library from the build, as a program would from the device.
target_compile_definitions(bench_list_panel PRIVATE NEMAR_LIST_DLL="$<TARGET_FILE:nm_list>")
add_dependencies(bench_list_panel nm_list)
