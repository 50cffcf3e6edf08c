// A small JPEG for the container tests: 16 x 8 pixels of grey 0x80.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> GreyJpeg();
