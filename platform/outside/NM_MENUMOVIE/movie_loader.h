// Finding the menu a movie URL stands for. A URL is "file:///" and the movie's device path;
// the movie file itself may hold the description, or a description may lie beside it under the
// same name with ".menu" (so a real movie can stay where the settings program lists themes).
#pragma once

#include "menu_description.h"

#include <optional>
#include <string>
#include <string_view>

namespace menu_movie {

// Only this much of a movie is read: a description is a few kilobytes, and a foreign movie is
// only looked at for the signature.
inline constexpr std::size_t kMaxMovieBytes = 64 * 1024;

// The device path in a movie URL: the text after "file:///" (or "file://"), else the URL
// itself; "" for the blank movie.
std::u16string MoviePath(std::u16string_view url);

// The menu for a movie URL:
//   - nullopt for the blank URL or a movie that does not exist (the stage shows nothing);
//   - the description in the movie, else the one beside it, else the built-in menu.
std::optional<MenuDescription> LoadMovie(std::u16string_view url);

}  // namespace menu_movie
