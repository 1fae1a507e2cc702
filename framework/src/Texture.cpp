#include "fw/Texture.h"

namespace fw {

Texture::Texture(PixelBuffer pixels, float contentScale, std::string key)
    : pixels_(std::move(pixels)), contentScale_(contentScale > 0.0f ? contentScale : 1.0f), key_(std::move(key)) {}

}  // namespace fw
