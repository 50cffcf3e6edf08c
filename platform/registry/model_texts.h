// The models' default registries, embedded at build time from models/*.reg (generated
// registry_model_texts.cpp): "base" for what every model shares, then one per model.
#pragma once

#include <cstddef>
#include <string_view>

namespace nemar::registry {

struct EmbeddedRegText {
    const char* name;  // the file's name without ".reg": "base", "K1", ...
    const unsigned char* bytes;
    std::size_t size;

    std::string_view Text() const {
        return std::string_view(reinterpret_cast<const char*>(bytes), size);
    }
};

extern const EmbeddedRegText kEmbeddedRegTexts[];
extern const std::size_t kEmbeddedRegTextCount;

}  // namespace nemar::registry
