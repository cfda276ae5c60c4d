#pragma once

#include "shell/Buttons.h"
#include "shell/MenuServices.h"
#include "shell/ProfileManager.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <vector>

// Offers every level the current profile has reached, and the resumption of a
// running campaign, once the sounds have finished loading in the background;
// until then a bar shows the loading progress.
class LevelSelection : public Surface
{
public:
    LevelSelection() : LevelSelection(GetGameMenuServices()) {}
    explicit LevelSelection(MenuServices& services);

    SurfaceAction::Type Input() override;
    void Output() override;

    SurfaceAction::Type HandleEvent(const sf::Event& event);
    SurfaceAction::Type OnLeftPress(sf::Vector2f point);
    // Takes the loading progress of this frame; true when the bar is to be
    // drawn. At exactly 1 the screen becomes ready and nothing is drawn.
    bool UpdatePreloadInfo(float progress);

    bool IsReady() const;
    // The resume button is offered: the profile's campaign goes on with a level.
    bool CanResume() const;
    const gwix::Button& GetBackButton() const;
    const gwix::TextButton& GetResumeButton() const;
    const std::vector<gwix::TextButton>& GetLevelButtons() const;
    const sf::Sprite& GetBarFill() const;

private:
    void CreateLevelButtons();
    void DrawPreloadInfo();

    MenuServices& services;
    Title title;
    gwix::Button backButton;
    gwix::TextButton resumeButton;
    std::vector<gwix::TextButton> levelButtons;
    // The level each level button starts, in the order of the buttons.
    std::vector<ProfileManager::LevelInfo> buttonLevels;
    sf::Text loadingText;
    sf::Sprite bar;
    sf::Sprite barFill;
    bool ready;
};

namespace LevelSelectionDetail
{
constexpr unsigned ResumeStyle = 4;
const sf::IntRect BarRect(125, 80, 200, 24);
const sf::Color BarFillColor(30, 130, 250);
const sf::Color LoadingTextColor(200, 200, 200);
constexpr unsigned LoadingTextSize = 18;
constexpr float FirstLevelY = 460.f;
constexpr float LevelSpacing = 65.f;
constexpr float AreaSpacing = 140.f;

// "Resume (2-1)".
std::string ResumeLabel(const ProfileManager::LevelInfo& level);
}
