/*
 * Lets the player resume a campaign or pick a reached level, but only after the preload has
 * finished. The level buttons are built once in the constructor from the profile's best level.
 * Output polls the loading progress through DrawPreloadInfo and UpdatePreloadInfo, which sets the
 * ready flag; OnLeftPress reads that flag before it accepts a start. A start returns StartGame,
 * with the chosen level already stored in the profile manager.
 */
#include "shell/LevelSelection.h"

#include "world/Player.h"

#include <string>

using namespace LevelSelectionDetail;

std::string LevelSelectionDetail::ResumeLabel(const ProfileManager::LevelInfo& level)
{
    return "Resume (" + std::to_string(level.area) + "-" + std::to_string(level.level) + ")";
}

// The resume button is placed from the back button's centre, so the back button must stay declared
// before it. Its label is fixed here and does not follow later changes of the profile's level.
LevelSelection::LevelSelection(MenuServices& services)
    : services(services),
      title(Title::Menu, "Level selection", "", TitleDetail::MenuColour, services.GetFont(),
            services.GetMenuTexture(), services.GetScreenWidth()),
      backButton(CreateButton(services.GetMenuTexture(), Buttons::Back, 12, 9)),
      resumeButton(CreateTextButton(services.GetMenuTexture(), ResumeStyle,
                                    gwix::GetCenter(backButton) + sf::Vector2f(0.f, 396.f), services.GetFont(),
                                    ResumeLabel(services.GetProfileMgr().GetLevel()), true)),
      loadingText("Loading...", services.GetFont(), LoadingTextSize),
      bar(services.GetMenuTexture(), BarRect),
      barFill(services.GetMenuTexture(), BarRect),
      ready(false)
{
    CreateLevelButtons();
    loadingText.setFillColor(LoadingTextColor);
    barFill.setColor(BarFillColor);
    const sf::Vector2f backCentre = gwix::GetCenter(backButton);
    gwix::SetCenter(loadingText, backCentre + sf::Vector2f(0.f, 230.f));
    gwix::SetCenter(bar, backCentre + sf::Vector2f(0.f, 200.f));
    // Both sprites share one position and texture area, so the tinted fill covers the bar from its
    // left edge.
    barFill.setPosition(bar.getPosition());
}

void LevelSelection::CreateLevelButtons()
{
    const ProfileManager& profiles = services.GetProfileMgr();
    const ProfileManager::LevelInfo best = profiles.GetBestLevel();
    const float backX = gwix::GetCenterX(backButton);
    // Areas count from 1, leaving out area 0, and end at the first one that has no levels.
    for (unsigned short area = 1; profiles.GetNbLevelsInArea(area) != 0; ++area)
    {
        const unsigned short levels = profiles.GetNbLevelsInArea(area);
        // Here i is one less than the level's number, so the strict comparison still lets the best
        // level in. With best 2-1 and levels ordered by area first, (2, 0) passes and gives button
        // 2-1, while (2, 1) stops the loop.
        for (unsigned short i = 0; i < levels && ProfileManager::LevelInfo(area, i) < best; ++i)
        {
            // Area 2 sits under the back button, area 1 lies 140 to its left and area 3 140 to its
            // right. The subtraction is done in int, so area 1 gives -1 and does not wrap. The
            // third level of an area is at 460 + 65 * 2 = 590.
            const sf::Vector2f centre(backX + (area - 2) * AreaSpacing, FirstLevelY + LevelSpacing * i);
            const std::string label = std::to_string(area) + "-" + std::to_string(i + 1);
            levelButtons.push_back(
                CreateTextButton(services.GetMenuTexture(), area, centre, services.GetFont(), label, false));
            // Must be added together with its button: OnLeftPress looks the level up by the
            // button's index.
            buttonLevels.emplace_back(area, static_cast<unsigned short>(i + 1));
        }
    }
}

SurfaceAction::Type LevelSelection::Input()
{
    title.Update();
    return HandleMenuEvents(services, [this](const sf::Event& event) { return HandleEvent(event); });
}

SurfaceAction::Type LevelSelection::HandleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return SurfaceAction::QuitApplication;
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left)
        return OnLeftPress(services.GetMousePosition(event.mouseButton.x, event.mouseButton.y));
    return SurfaceAction::None;
}

SurfaceAction::Type LevelSelection::OnLeftPress(sf::Vector2f point)
{
    if (backButton.IsClicked(true, point))
        return SurfaceAction::ShowProfileSelection;
    // Leaving is possible during loading; starting a game is not.
    if (!ready)
        return SurfaceAction::None;
    ProfileManager& profiles = services.GetProfileMgr();
    // Resuming changes nothing in the profile, so its stored level and player state carry on.
    if (CanResume() && resumeButton.IsClicked(true, point))
        return SurfaceAction::StartGame;
    for (std::size_t k = 0; k < levelButtons.size(); ++k)
    {
        if (levelButtons[k].IsClicked(true, point))
        {
            // A level chosen here starts with a fresh player; the campaign flag stays.
            profiles.SetLevel(buttonLevels[k]);
            profiles.SetPlayerState(Player::PlayerState());
            return SurfaceAction::StartGame;
        }
    }
    return SurfaceAction::None;
}

bool LevelSelection::UpdatePreloadInfo(float progress)
{
    if (progress == 1.f)
    {
        ready = true;
        return false;
    }
    sf::IntRect rect = BarRect;
    // A progress outside 0 to 1 must not turn the fill inside out or past the bar.
    const float share = progress < 0.f ? 0.f : (progress > 1.f ? 1.f : progress);
    // Scaled from the full bar each time, so calls do not add up: 0.5 gives 200 * 0.5 = 100
    // pixels, and fractions are cut off.
    rect.width = static_cast<int>(rect.width * share);
    barFill.setTextureRect(rect);
    return true;
}

void LevelSelection::DrawPreloadInfo()
{
    // In the call that finds loading complete, neither bar nor level buttons are drawn; the
    // buttons follow with the next Output.
    if (!UpdatePreloadInfo(services.GetPreloadProgress()))
        return;
    services.DrawNative(bar);
    services.DrawNative(barFill);
    services.DrawNative(loadingText);
}

bool LevelSelection::CanResume() const
{
    // A campaign that has gone past the last level has nothing left to resume.
    const ProfileManager& profiles = services.GetProfileMgr();
    return profiles.HasActiveCampaign() && !profiles.HasReachedEnd();
}

bool LevelSelection::IsReady() const
{
    return ready;
}

const gwix::Button& LevelSelection::GetBackButton() const
{
    return backButton;
}

const gwix::TextButton& LevelSelection::GetResumeButton() const
{
    return resumeButton;
}

const std::vector<gwix::TextButton>& LevelSelection::GetLevelButtons() const
{
    return levelButtons;
}

const sf::Sprite& LevelSelection::GetBarFill() const
{
    return barFill;
}

void LevelSelection::Output()
{
    services.Draw(backButton);
    if (ready)
    {
        if (CanResume())
            services.Draw(resumeButton);
        for (gwix::TextButton& button : levelButtons)
            services.Draw(button);
    }
    else
        DrawPreloadInfo();
    services.Draw(title, 255);
}
