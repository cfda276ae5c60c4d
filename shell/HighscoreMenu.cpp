/*
 * Shows the highscore table as rows of text and lets the player empty it. The constructor has the
 * profile manager load the table, and CreateHighscores turns it into texts that Output draws until
 * the next rebuild. Presses travel from Input through HandleEvent to OnLeftPress, which leaves for
 * the main menu or handles the two-step clearing. The table is read through a reference, so a load
 * or a clear reaches the screen only when CreateHighscores runs after it.
 */
#include "shell/HighscoreMenu.h"

#include <string>

using namespace HighscoreMenuDetail;

HighscoreMenu::HighscoreMenu(MenuServices& services)
    : services(services),
      highscores(services.GetProfileMgr().GetHighscores()),
      backButton(CreateButton(services.GetMenuTexture(), Buttons::Back, 12, 9)),
      clearButton(CreateButton(services.GetMenuTexture(), Buttons::Clear, 4, 21)),
      confirmButton(CreateButton(services.GetMenuTexture(), Buttons::Confirm, 5, 19)),
      title(Title::Menu, "Highscore", "", TitleDetail::MenuColour, services.GetFont(), services.GetMenuTexture(),
            services.GetScreenWidth()),
      confirmShown(false)
{
    ranks.reserve(highscores.size());
    names.reserve(highscores.size());
    scores.reserve(highscores.size());
    services.GetProfileMgr().LoadHighscores();
    CreateHighscores();
}

// Emptying the vectors first makes a rebuild replace the old rows; an empty table leaves all three
// empty.
void HighscoreMenu::CreateHighscores()
{
    ranks.clear();
    names.clear();
    scores.clear();
    const sf::Font& font = services.GetFont();
    const float nameX = gwix::GetCenterX(backButton) + NameShiftX;
    std::size_t i = 0;
    for (const ProfileManager::Highscore& entry : highscores)
    {
        sf::Text name(sf::String::fromUtf8(entry.name.begin(), entry.name.end()), font, TextSize);
        name.setFillColor(NameColor);
        // The name is placed first because rank and score hang on its edges. Entry 0 is centred at
        // y 460, entry 2 at 460 + 40 * 2 = 540.
        gwix::SetCenter(name, sf::Vector2f(nameX, FirstEntryY + EntrySpacing * i));

        sf::Text rank("(" + std::to_string(i + 1) + ")", font, TextSize);
        rank.setFillColor(RankColor);
        // Measured from this name's own edge, so a longer name pushes its rank and score outwards
        // instead of running into them.
        gwix::SetRight(rank, gwix::GetLeft(name) - ColumnGap);
        gwix::SetCenterY(rank, gwix::GetCenterY(name));

        sf::Text score(std::to_string(entry.score), font, TextSize);
        score.setFillColor(ScoreColor);
        gwix::SetLeft(score, gwix::GetRight(name) + ColumnGap);
        gwix::SetCenterY(score, gwix::GetCenterY(name));

        names.push_back(name);
        ranks.push_back(rank);
        scores.push_back(score);
        ++i;
    }
}

SurfaceAction::Type HighscoreMenu::Input()
{
    title.Update();
    return HandleMenuEvents(services, [this](const sf::Event& event) { return HandleEvent(event); });
}

SurfaceAction::Type HighscoreMenu::HandleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return SurfaceAction::QuitApplication;
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left)
        return OnLeftPress(services.GetMousePosition());
    return SurfaceAction::None;
}

SurfaceAction::Type HighscoreMenu::OnLeftPress(sf::Vector2f point)
{
    if (backButton.IsClicked(true, point))
        return SurfaceAction::ShowMainMenu;
    // A second press on the clear button calls the clearing off. The confirm button is tested only
    // while shown, so its hidden place ignores presses.
    if (clearButton.IsClicked(true, point))
        confirmShown = !confirmShown;
    else if (confirmShown && confirmButton.IsClicked(true, point))
    {
        services.GetProfileMgr().ClearHighscores();
        // The texts are copies of the old entries and would stay on screen without this rebuild.
        CreateHighscores();
        confirmShown = false;
    }
    return SurfaceAction::None;
}

bool HighscoreMenu::IsConfirmShown() const
{
    return confirmShown;
}

const std::vector<sf::Text>& HighscoreMenu::GetRanks() const
{
    return ranks;
}

const std::vector<sf::Text>& HighscoreMenu::GetNames() const
{
    return names;
}

const std::vector<sf::Text>& HighscoreMenu::GetScores() const
{
    return scores;
}

const gwix::Button& HighscoreMenu::GetBackButton() const
{
    return backButton;
}

const gwix::Button& HighscoreMenu::GetClearButton() const
{
    return clearButton;
}

const gwix::Button& HighscoreMenu::GetConfirmButton() const
{
    return confirmButton;
}

void HighscoreMenu::Output()
{
    for (const sf::Text& text : ranks)
        services.DrawNative(text);
    for (const sf::Text& text : names)
        services.DrawNative(text);
    for (const sf::Text& text : scores)
        services.DrawNative(text);
    services.Draw(backButton);
    services.Draw(clearButton);
    if (confirmShown)
        services.Draw(confirmButton);
    services.Draw(title, 255);
}
