# bench_tags measures the audio player's tag readers beside TagLib, which only this benchmark
# links (Debian's libtag1-dev), over a corpus the test writers and the ffmpeg tool make.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
target_link_libraries(bench_tags PRIVATE tunora_tags tunora_tags_writers PkgConfig::TAGLIB)
