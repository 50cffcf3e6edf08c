# bench_dictionary_keys builds and compares the dictionary engine's search keys beside ICU's
# collator, which only this benchmark links (Debian's libicu-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
target_link_libraries(bench_dictionary_keys PRIVATE dictionary_engine dictionary_test_fixtures
                      PkgConfig::ICU)
