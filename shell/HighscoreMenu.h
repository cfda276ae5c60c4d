/*
 * Keeps a ready-made text for each cell of the highscore list, so drawing needs no formatting,
 * together with the positions, gaps and colours used to lay them out.
 */
#pragma once

#include "shell/Buttons.h"
#include "shell/MenuServices.h"
#include "shell/ProfileManager.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <vector>

// The highscore list as columns of rank, name and score, with a back button
// and a clear button that shows a confirm button first.
class HighscoreMenu : public Surface
{
public:
    HighscoreMenu() : HighscoreMenu(GetGameMenuServices()) {}
    explicit HighscoreMenu(MenuServices& services);

    SurfaceAction::Type Input() override;
    void Output() override;

    SurfaceAction::Type HandleEvent(const sf::Event& event);
    SurfaceAction::Type OnLeftPress(sf::Vector2f point);
    // Rebuilds the three columns from the highscores.
    void CreateHighscores();

    bool IsConfirmShown() const;
    const std::vector<sf::Text>& GetRanks() const;
    const std::vector<sf::Text>& GetNames() const;
    const std::vector<sf::Text>& GetScores() const;
    const gwix::Button& GetBackButton() const;
    const gwix::Button& GetClearButton() const;
    const gwix::Button& GetConfirmButton() const;

private:
    // Stays first: members are initialized in declaration order, and the ones below are built from
    // it.
    MenuServices& services;
    const ProfileManager::HighscoreTable& highscores;
    gwix::Button backButton;
    gwix::Button clearButton;
    gwix::Button confirmButton;
    Title title;
    // The three vectors run in parallel: index i in each belongs to the same entry.
    std::vector<sf::Text> ranks;
    std::vector<sf::Text> names;
    std::vector<sf::Text> scores;
    // While true, the confirm button is drawn and takes presses.
    bool confirmShown;
};

namespace HighscoreMenuDetail
{
constexpr unsigned TextSize = 25;
constexpr float FirstEntryY = 460.f;
constexpr float EntrySpacing = 40.f;
// Added to the back button's centre, so the negative value centres the names 36 to its left.
constexpr float NameShiftX = -36.f;
constexpr float ColumnGap = 40.f;
const sf::Color NameColor(30, 30, 30);
const sf::Color RankColor(250, 190, 0);
const sf::Color ScoreColor(200, 200, 200);
}
