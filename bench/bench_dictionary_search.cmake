# bench_dictionary_search looks headwords up in a database written by the dictionary's test writer.
target_link_libraries(bench_dictionary_search PRIVATE dictionary_engine dictionary_test_fixtures)
