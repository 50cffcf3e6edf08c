# bench_zip measures the firmware updater's zip reader (utilities/updater/zip) against unzip.
target_link_libraries(bench_zip PRIVATE updater_zip updater_zip_testing)
