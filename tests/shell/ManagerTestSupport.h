#pragma once

// The game's own managers in a window, on made-up resources, for the tests
// that draw and play through them.

#include "ShellTestSupport.h"
#include "support/SfmlPrinters.h"
#include "media/AudioManager.h"
#include "media/GraphicManager.h"
#include "media/ResourceManager.h"
#include "media/VolumeSettings.h"
#include "shell/InputManager.h"

#include <SFML/Config.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace shelltest
{
// Files of an archive under their names in it.
using Elements = std::vector<std::pair<std::string, std::filesystem::path>>;

void Pack(const std::filesystem::path& archivePath, const std::string& password, const Elements& elements);

// The files the resource archives are made of.
struct ResourceFiles
{
    std::filesystem::path picture;    // every sheet
    std::filesystem::path tileShader; // the tile smoothing
    std::filesystem::path blurShader; // both blurs
    std::filesystem::path sound;      // every track and effect
};

// The three resource archives in data, with the system's font.
void PackResources(const std::filesystem::path& data, const ResourceFiles& files);

// A mono sound of the samples at 22050 Hz.
void WriteSound(const std::filesystem::path& file, const std::vector<sf::Int16>& samples);

class Volumes : public VolumeSettings
{
public:
    unsigned GetMusicVolumeIndex() const override { return 0; }
    unsigned GetSoundVolumeIndex() const override { return 0; }
};

// A fresh working folder; the managers are made on the resources packed into
// its "Data" folder, and the music stops before they go.
class ManagerTest : public ::testing::Test
{
protected:
    void CreateManagers(const std::string& windowTitle);
    void TearDown() override;
    // The window's back buffer, read before display.
    sf::Image Frame();

    TempWorkDir folder;
    Volumes volumes;
    std::unique_ptr<ResourceManager> resources;
    sf::RenderWindow window;
    std::unique_ptr<GraphicManager> graphics;
    std::unique_ptr<AudioManager> audio;
    std::unique_ptr<InputManager> input;
};
} // namespace shelltest
