# bench_dictionary_display lays out and draws entries through the recording host and through
# the study player's GDI callbacks.
target_link_libraries(bench_dictionary_display PRIVATE dictionary_engine dictionary_study_host dictionary_test_fixtures)
