/*
 * Runs the profile screen as a small state machine: clicks and typed characters change mode, and
 * mode decides what they do and what is drawn. Input advances the title and the name field, then
 * has window events handled by HandleEvent, which passes left presses to OnLeftPress and text to
 * HandleKeyboardInputs. Profile buttons mirror the manager's list by position, so
 * CreateProfileButtons must run again after the list or the delete colouring changes.
 */
#include "shell/ProfileSelection.h"

#include "shell/ProfileManager.h"

using namespace ProfileSelectionDetail;
// The names typed here are the only ones the profile manager takes.
using ProfileManagerDetail::IsNameCharacter;
using ProfileManagerDetail::MaxNameLength;

namespace
{
constexpr unsigned EnterCode = 13;
constexpr unsigned EscapeCode = 27;
constexpr unsigned BackspaceCode = 8;
}

ProfileSelection::ProfileSelection(MenuServices& services)
    : services(services),
      title(Title::Menu, "Profile selection", "", TitleDetail::MenuColour, services.GetFont(),
            services.GetMenuTexture(), services.GetScreenWidth()),
      nameField(GetButtonPosition(2, 11) + InputFieldSize / 2.f, InputFieldSize, services.GetFont(), 20,
                sf::Color::Black, sf::Color(100, 100, 100), sf::Color::Black, 1.f, gwix::InputField::Center),
      confirmButton(CreateButton(services.GetMenuTexture(), Buttons::Confirm, 24, 11)),
      mode(Select),
      stepEnded(false)
{
    const sf::Texture& texture = services.GetMenuTexture();
    // Pushed in the order of FixedButton, whose values index this vector. They must exist before
    // CreateProfileButtons runs, as it centres the profile buttons on the Back button.
    fixedButtons.push_back(CreateButton(texture, Buttons::Back, 12, 9));
    fixedButtons.push_back(CreateButton(texture, Buttons::NewProfile, 2, 8));
    fixedButtons.push_back(CreateButton(texture, Buttons::DeleteProfile, 23, 8));
    services.GetProfileMgr().LoadProfiles();
    CreateProfileButtons();
    nameField.SetMaxLength(MaxNameLength);
}

void ProfileSelection::CreateProfileButtons()
{
    profileButtons.clear();
    const ProfileManager& profiles = services.GetProfileMgr();
    const float centreX = gwix::GetCenterX(fixedButtons[BackButton]);
    const std::vector<ProfileManager::Profile>& list = profiles.GetProfiles();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Button i stands for profile i, a match OnLeftPress relies on. With the first row at 460
        // and a spacing of 38, the third profile (i = 2) sits at 460 + 76 = 536.
        profileButtons.push_back(CreateTextButton(services.GetMenuTexture(), 0,
                                                  sf::Vector2f(centreX, FirstProfileY + ProfileSpacing * i),
                                                  services.GetFont(), sf::String::fromUtf8(list[i].name.begin(), list[i].name.end()), true));
        if (mode == Delete || mode == ConfirmDelete)
            profileButtons.back().SetColor(DeleteTint);
        if (mode == ConfirmDelete && i == profiles.GetCurrentIndex())
            profileButtons.back().SetColor(ChosenForDeletion);
    }
}

SurfaceAction::Type ProfileSelection::Input()
{
    title.Update();
    nameField.Update();
    // Cleared before the events are handled, or a mark from the previous step would still report
    // this one as ended.
    stepEnded = false;
    return HandleMenuEvents(
        services, [this](const sf::Event& event) { return HandleEvent(event); }, [this] { return stepEnded; });
}

SurfaceAction::Type ProfileSelection::HandleEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::Closed: return SurfaceAction::QuitApplication;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left)
            return OnLeftPress(services.GetMousePosition(event.mouseButton.x, event.mouseButton.y));
        return SurfaceAction::None;
    case sf::Event::TextEntered: HandleKeyboardInputs(event.text.unicode); return SurfaceAction::None;
    default: return SurfaceAction::None;
    }
}

SurfaceAction::Type ProfileSelection::OnLeftPress(sf::Vector2f point)
{
    if (fixedButtons[BackButton].IsClicked(true, point))
        return SurfaceAction::ShowMainMenu;
    if (fixedButtons[NewProfileButton].IsClicked(true, point))
    {
        mode = mode == CreateName ? Select : CreateName;
        CreateProfileButtons();
    }
    else if (fixedButtons[DeleteProfileButton].IsClicked(true, point))
    {
        // From ConfirmDelete this goes back to Select, not Delete, so the press drops the pending
        // deletion; the rebuild then takes the tint off.
        mode = (mode == Select || mode == CreateName) ? Delete : Select;
        CreateProfileButtons();
    }

    ProfileManager& profiles = services.GetProfileMgr();
    for (std::size_t k = 0; k < profileButtons.size(); ++k)
    {
        if (!profileButtons[k].IsClicked(true, point))
            continue;
        // Selected before the mode is looked at: the red colouring and DeleteProfile, which takes
        // no index, both depend on the manager's current profile. In CreateName the click does
        // just this and the name entry stays open.
        profiles.SelectProfile(static_cast<unsigned short>(k));
        if (mode == Select)
            return SurfaceAction::ShowLevelSelection;
        if (mode == Delete || mode == ConfirmDelete)
        {
            mode = ConfirmDelete;
            CreateProfileButtons();
            // Returning here also keeps the marking click from reaching the confirm button below.
            stepEnded = true;
            return SurfaceAction::None;
        }
        break;
    }

    if (mode == ConfirmDelete && confirmButton.IsClicked(true, point))
    {
        profiles.DeleteProfile();
        mode = Select;
        CreateProfileButtons();
    }
    return SurfaceAction::None;
}

void ProfileSelection::HandleKeyboardInputs(unsigned code)
{
    if (mode != CreateName)
        return;
    switch (code)
    {
    case EnterCode:
        if (!nameField.GetText().empty())
            CreateProfile();
        break;
    case EscapeCode:
        nameField.SetText("");
        // No rebuild is needed, as the profile buttons look the same in CreateName and Select.
        mode = Select;
        break;
    case BackspaceCode: nameField.PopBack(); break;
    default:
        // Tested on the full code before the mask cuts it to a byte: 321 & 0xFF is 65, so a later
        // test would see an A.
        if (IsNameCharacter(code))
            nameField.EnterChar(static_cast<char>(code & 0xFF));
        break;
    }
}

void ProfileSelection::CreateProfile()
{
    // The name is read before the field is emptied; if this call throws, text and mode stay as
    // they were.
    services.GetProfileMgr().CreateProfile(nameField.GetText());
    CreateProfileButtons();
    nameField.SetText("");
    mode = Select;
}

int ProfileSelection::GetMode() const
{
    return mode;
}

const std::vector<gwix::Button>& ProfileSelection::GetFixedButtons() const
{
    return fixedButtons;
}

const std::vector<gwix::TextButton>& ProfileSelection::GetProfileButtons() const
{
    return profileButtons;
}

const gwix::InputField& ProfileSelection::GetNameField() const
{
    return nameField;
}

const gwix::Button& ProfileSelection::GetConfirmButton() const
{
    return confirmButton;
}

void ProfileSelection::Output()
{
    for (gwix::Button& button : fixedButtons)
        services.Draw(button);
    for (gwix::TextButton& button : profileButtons)
        services.Draw(button);
    if (mode == CreateName)
        services.Draw(nameField);
    if (mode == ConfirmDelete)
        services.Draw(confirmButton);
    services.Draw(title, 255);
}
