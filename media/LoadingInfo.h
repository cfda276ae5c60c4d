#pragma once

#include "media/ResourceIdentifiers.h"

#include <string>

// Where a resource lies inside its archive, and how a texture is drawn. Only
// textures read the two flags; for every other kind both are false.
struct LoadingInfo
{
    LoadingInfo(const char* file, bool smooth, bool repeated);

    std::string file;
    bool smooth;
    bool repeated;
};

// The loading table. Identifiers outside their table throw std::logic_error
// "impossible default".
LoadingInfo GetLoadingInfo(Font::Type font);
LoadingInfo GetLoadingInfo(Shader::Type shader);
LoadingInfo GetLoadingInfo(SourceImage::Type image);
LoadingInfo GetLoadingInfo(SoundFX::Type sound);
LoadingInfo GetLoadingInfo(LoopedSoundFX::Type sound);
LoadingInfo GetLoadingInfo(Music::Type music);
