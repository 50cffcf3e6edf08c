# bench_menu_movie paints frames of the menu control's default menu.
target_link_libraries(bench_menu_movie PRIVATE menu_movie_logic)
