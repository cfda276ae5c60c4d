// Writes "Data/Profiles.txt" of the working folder through the game's own
// profile code: one profile that has been through the whole campaign, so the
// level selection offers every level, with every control unlocked. The soak
// then reaches each level at once instead of by finishing the ones before.
#include "shell/Configurator.h"
#include "shell/ProfileManager.h"

#include <exception>
#include <iostream>

int main()
{
    try
    {
        ProfileManager profiles;
        profiles.LoadProfiles();
        profiles.SelectProfile(0);
        while (!profiles.GetProfiles().empty())
            profiles.DeleteProfile();
        profiles.CreateProfile("Soak");
        profiles.SelectProfile(0);
        while (!profiles.HasReachedEnd())
            profiles.GotoNextLevel();
        profiles.SetLevel(1, 1);
        profiles.SetCampaign(true);
        for (auto action : {Configurator::Actions::Rocket, Configurator::Actions::RollingBomb,
                            Configurator::Actions::Mine, Configurator::Actions::Jetpack})
            profiles.UnlockControl(action);
        profiles.SaveProfiles();
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "soak_profile: " << error.what() << "\n";
        return 1;
    }
}
