/*
 * Builds the credits as a column of heading and body texts laid out when the menu is constructed,
 * and afterwards redraws them from the stored list. Each step, Input advances the title and hands
 * window events to HandleEvent, whose answer names the next screen. A category added later through
 * AddCategory continues the column and shows up in the next Output.
 */
#include "shell/CreditsMenu.h"

#include "world/Globals.h"

using namespace CreditsMenuDetail;

std::vector<std::pair<std::string, std::string>> CreditsMenuDetail::Categories()
{
    return {
        {"", "               Quarn Version " + Version + ", " + FinishedDate +
                 "\nDistributed under the Quarn II project licence"},
        {"Programming, Graphics, Level Design", "The Quarn II developers"},
        {"Music", "Scores by the Quarn II developers,\nplayed with the instruments of the FluidR3 GM soundfont\n"
                  "by Frank Wen"},
        {"C++ Libraries", "SFML, OpenGL, Mirel, Boost. Special thanks to\nLaurent Gomila for SFML"},
    };
}

CreditsMenu::CreditsMenu(MenuServices& services)
    : services(services),
      backButton(CreateButton(services.GetMenuTexture(), Buttons::Back, 12, 9)),
      title(Title::Menu, "Credits", "", TitleDetail::MenuColour, services.GetFont(), services.GetMenuTexture(),
            services.GetScreenWidth())
{
    for (const auto& [heading, body] : Categories())
        AddCategory(heading, body);
}

void CreditsMenu::AddCategory(const std::string& headingText, const std::string& bodyText)
{
    const float centreX = services.GetScreenWidth() / 2.f;
    // The first heading starts at 400; a later one starts 20 below the last text, so a body ending
    // at 520 puts the next heading at 540.
    const float top = texts.empty() ? FirstTop : gwix::GetBottom(texts.back()) + CategoryGap;

    sf::Text heading(headingText, services.GetFont(), HeadingSize);
    heading.setFillColor(HeadingColor);
    gwix::SetCenterX(heading, centreX);
    gwix::SetTop(heading, top);

    sf::Text body(bodyText, services.GetFont(), BodySize);
    body.setFillColor(BodyColor);
    gwix::SetCenterX(body, centreX);
    gwix::SetTop(body, gwix::GetBottom(heading) + BodyGap);

    // The body must go in last: the next call measures its top from texts.back(), and a heading
    // there would make the categories overlap.
    texts.push_back(heading);
    texts.push_back(body);
}

SurfaceAction::Type CreditsMenu::Input()
{
    title.Update();
    return HandleMenuEvents(services, [this](const sf::Event& event) { return HandleEvent(event); });
}

SurfaceAction::Type CreditsMenu::HandleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return SurfaceAction::QuitApplication;
    // Only a left press on the button leads back; other presses give None and the menu stays.
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left &&
        backButton.IsClicked(true, services.GetMousePosition()))
        return SurfaceAction::ShowMainMenu;
    return SurfaceAction::None;
}

const std::vector<sf::Text>& CreditsMenu::GetTexts() const
{
    return texts;
}

const gwix::Button& CreditsMenu::GetBackButton() const
{
    return backButton;
}

void CreditsMenu::Output()
{
    services.Draw(backButton);
    services.Draw(title, 255);
    for (const sf::Text& text : texts)
        services.DrawNative(text);
}
