#pragma once

#include "shell/Buttons.h"
#include "shell/MenuServices.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include "gwix/InputField.h"

#include <SFML/Window/Event.hpp>

#include <vector>

// Lets the player create, delete and choose one of the profiles. The profile
// list is read afresh on every visit.
class ProfileSelection : public Surface
{
public:
    enum Mode
    {
        Select = 0,
        CreateName = 1,
        Delete = 2,
        ConfirmDelete = 3
    };

    // Indices of the fixed buttons.
    enum FixedButton
    {
        BackButton = 0,
        NewProfileButton = 1,
        DeleteProfileButton = 2
    };

    ProfileSelection() : ProfileSelection(GetGameMenuServices()) {}
    explicit ProfileSelection(MenuServices& services);

    SurfaceAction::Type Input() override;
    void Output() override;

    // The action of one window event.
    SurfaceAction::Type HandleEvent(const sf::Event& event);
    SurfaceAction::Type OnLeftPress(sf::Vector2f point);
    // A typed character; only the name entry reacts.
    void HandleKeyboardInputs(unsigned code);

    int GetMode() const;
    const std::vector<gwix::Button>& GetFixedButtons() const;
    const std::vector<gwix::TextButton>& GetProfileButtons() const;
    const gwix::InputField& GetNameField() const;
    const gwix::Button& GetConfirmButton() const;

private:
    void CreateProfileButtons();
    void CreateProfile();

    MenuServices& services;
    Title title;
    std::vector<gwix::Button> fixedButtons;
    std::vector<gwix::TextButton> profileButtons;
    gwix::InputField nameField;
    gwix::Button confirmButton;
    int mode;
    // A profile was just marked for deletion: the events behind wait for the next step.
    bool stepEnded;
};

namespace ProfileSelectionDetail
{
const sf::Vector2f InputFieldSize(216.f, 50.f);
constexpr float FirstProfileY = 460.f;
constexpr float ProfileSpacing = 38.f;
const sf::Color DeleteTint(150, 0, 0);
const sf::Color ChosenForDeletion = sf::Color::Red;
}
