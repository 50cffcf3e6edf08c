# bench_folder_tree expands and collapses a large folder through foldernav's folder tree model.
target_link_libraries(bench_folder_tree PRIVATE foldernav_lib)
