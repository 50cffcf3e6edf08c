# bench_dictionary opens and reads databases written by the dictionary's test writer, beside the
# LZMA SDK's decoder called directly.
target_link_libraries(bench_dictionary PRIVATE dictionary_engine dictionary_study_host
                                               dictionary_test_fixtures lzma_sdk_decoder)
