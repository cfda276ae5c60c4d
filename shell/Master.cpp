#include "shell/Master.h"

#include "media/AudioManager.h"
#include "media/GraphicManager.h"
#include "media/ResourceIdentifiers.h"
#include "media/ResourceManager.h"
#include "media/VolumeSettings.h"
#include "shell/Configurator.h"
#include "shell/CreditsMenu.h"
#include "shell/ErrorMenu.h"
#include "shell/HighscoreMenu.h"
#include "shell/InMenuGame.h"
#include "shell/InputManager.h"
#include "shell/LevelSelection.h"
#include "shell/Log.h"
#include "shell/MainMenu.h"
#include "shell/OptionMenu.h"
#include "shell/PauseMenu.h"
#include "shell/ProfileManager.h"
#include "shell/ProfileSelection.h"
#include "shell/VictoryMenu.h"
#include "shell/Game.h"
#include "world/Globals.h"
#include "world/QuarnException.h"
#include "world/ResourceException.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <array>
#include <iostream>
#include <stdexcept>

namespace
{
class ConfiguredVolumes : public VolumeSettings
{
public:
    explicit ConfiguredVolumes(const Configurator& config) : config(config) {}

    unsigned GetMusicVolumeIndex() const override
    {
        return config.GetOption(Configurator::Options::MusicVolume);
    }
    unsigned GetSoundVolumeIndex() const override
    {
        return config.GetOption(Configurator::Options::SoundVolume);
    }

private:
    const Configurator& config;
};

// The level parked under the pause menu, or resumed from there. Only a level
// is ever parked; anything else there is a fault of the program, not of the
// player's data.
Game& AsLevel(Surface* screen)
{
    Game* level = dynamic_cast<Game*>(screen);
    if (level == nullptr)
        throw std::logic_error("no level is parked under the pause menu");
    return *level;
}
}

MasterClass& MasterClass::GetMasterInstance()
{
    static MasterClass instance;
    return instance;
}

MasterClass::MasterClass()
    : state(SurfaceAction::ShowMainMenu), logFile(OpenLogFile("Data/Log.txt")),
      savedErrorBuffer(nullptr)
{
    savedErrorBuffer = RedirectStream(logFile);
    try
    {
        try
        {
            configurator.reset(new Configurator());
            volumes.reset(new ConfiguredVolumes(*configurator));
            resourceMgr.reset(new ResourceManager());
            resourceMgr->SetLogger(LogMessage);
            InitializeManagers();
        }
        catch (ResourceException& e)
        {
            HandleError(e, true);
        }
    }
    catch (...)
    {
        // The parts built so far are released on the way out; the error
        // streams must not point into the log file's buffer by then.
        UndoStreamRedirection(savedErrorBuffer);
        throw;
    }
}

MasterClass::~MasterClass()
{
    LogMessage("Application ends.");
    UndoStreamRedirection(savedErrorBuffer);
    // The members go in reverse order: the demo, the parked and the current
    // screen, the managers, the configurator with the window, the log file.
}

void MasterClass::InitializeManagers()
{
    configurator->ApplyOptions(true);
    sf::RenderWindow& window = configurator->GetWindow();
    inputMgr.reset(new InputManager(window));
    profileMgr.reset(new ProfileManager());
    graphicMgr.reset(new GraphicManager(*resourceMgr, window));
    audioMgr.reset(new AudioManager(*resourceMgr, *volumes));
    audioMgr->AsyncPreloadSounds();
}

bool MasterClass::Initialize()
{
    if (state == SurfaceAction::QuitApplication)
        return false;
    try
    {
        demo.reset(new InMenuGame(*configurator));
        ChangeState(state);
        profileMgr->LoadProfiles();
        profileMgr->SelectProfile(0);
        return true;
    }
    catch (QuarnException& e)
    {
        // A profile file that cannot be written, for one, leaves the start
        // going on: the main menu stands.
        const std::string message = "Encountered problem at startup: " + MasterDetail::DescribeForLog(e);
        // Without the demo no menu can be entered; without a screen nothing
        // would serve the window. With the demo, the error screen leads back.
        if (!e.IsRepairable() || !demo)
        {
            LogStartFailure(message);
            return false;
        }
        LogMessage(message);
        if (screens.Current() == nullptr && state != SurfaceAction::QuitApplication)
            ShowErrorScreen(e);
        return true;
    }
}

void MasterClass::Run()
{
    sf::Clock clock;
    sf::Time accumulator = sf::Time::Zero;
    while (state != SurfaceAction::QuitApplication)
    {
        try
        {
            accumulator += clock.restart();
            const MasterDetail::LogicSteps split = MasterDetail::SplitIntoLogicSteps(accumulator);
            accumulator = split.carried;
            for (unsigned step = 0; step < split.steps; ++step)
                InputAndLogic();
            Render();
            if (afterPass)
                afterPass();
        }
        catch (QuarnException& e)
        {
            LogMessage("Error: " + MasterDetail::DescribeForLog(e));
            ShowErrorScreen(e);
        }
    }
}

InputManager& MasterClass::GetInputMgr()
{
    return *inputMgr;
}

GraphicManager& MasterClass::GetGraphicMgr()
{
    return *graphicMgr;
}

AudioManager& MasterClass::GetAudioMgr()
{
    return *audioMgr;
}

ProfileManager& MasterClass::GetProfileMgr()
{
    return *profileMgr;
}

void MasterClass::InputAndLogic()
{
    if (screens.Current() == nullptr)
        return;
    if (demo)
        demo->HandleGameLogics();
    const SurfaceAction::Type action = screens.Current()->Input();
    state = action;
    if (action != SurfaceAction::None)
        ChangeState(action);
}

void MasterClass::Render()
{
    if (screens.Current() == nullptr)
        return;
    if (demo)
        demo->Output();
    screens.Current()->Output();
    graphicMgr->UpdateScreen();
}

void MasterClass::ChangeState(SurfaceAction::Type action)
{
    state = action;
    screens.Begin(action);
    // Outside the handler below: a demo level that fails to load reaches the
    // caller's handler.
    ChangeDemo(action);
    try
    {
        Surface* resumed = screens.Complete(
            action, [this](SurfaceAction::Type next, Surface* parked) { return BuildScreen(next, parked); });
        if (action == SurfaceAction::QuitApplication)
            PrepareQuit();
        if (resumed != nullptr)
            AsLevel(resumed).ResumeGame();
    }
    catch (QuarnException& e)
    {
        HandleError(e, false);
    }
}

void MasterClass::ChangeDemo(SurfaceAction::Type action)
{
    if (!demo)
        return;
    const MasterDetail::DemoChange change =
        MasterDetail::PlanDemoChange(action, demo->IsEnabled(), screens.Parked() != nullptr);
    if (change.startMenuMusic)
    {
        audioMgr->SetThemeMusic(Music::Menu);
        audioMgr->PlayMusic();
    }
    if (change.level != 0)
    {
        sf::Vector2f centre;
        demo->Enable(change.level, centre);
        graphicMgr->CenterView(centre);
        return;
    }
    if (change.stopMusic)
        audioMgr->StopMusic(false);
    if (change.clearEffects)
        graphicMgr->ClearEffects();
    demo->Disable();
}

std::unique_ptr<Surface> MasterClass::BuildScreen(SurfaceAction::Type action, Surface* parked)
{
    switch (action)
    {
    case SurfaceAction::ShowProfileSelection:
        return std::make_unique<ProfileSelection>();
    case SurfaceAction::ShowCredits:
        return std::make_unique<CreditsMenu>();
    case SurfaceAction::ShowOptions:
        return std::make_unique<OptionMenu>(*configurator, false);
    case SurfaceAction::ShowGameOptions:
        return std::make_unique<OptionMenu>(*configurator, true);
    case SurfaceAction::ShowHighscore:
        return std::make_unique<HighscoreMenu>();
    case SurfaceAction::ShowMainMenu:
        return std::make_unique<MainMenu>();
    case SurfaceAction::ShowLevelSelection:
        return std::make_unique<LevelSelection>();
    case SurfaceAction::StartGame:
        return std::make_unique<Game>(*configurator, false);
    case SurfaceAction::PauseGame:
    case SurfaceAction::ReturnToPause:
        return std::make_unique<PauseMenu>(AsLevel(parked), *configurator);
    case SurfaceAction::ShowVictory:
        return std::make_unique<VictoryMenu>(*resourceMgr);
    default:
        throw std::logic_error("no screen belongs to this action");
    }
}

void MasterClass::HandleError(QuarnException& e, bool startup)
{
    const std::string message = std::string("An error occurred ") +
                                (startup ? "during startup" : "during application runtime") +
                                "\nError description: " + MasterDetail::DescribeForLog(e);
    if (startup)
    {
        LogStartFailure(message);
        state = SurfaceAction::QuitApplication;
        return;
    }
    LogMessage(message);
    ShowErrorScreen(e);
}

// The reason a start ends must reach someone: when the log takes nothing (a
// full disk, a log file that cannot be opened), the entry goes to the error
// stream the process was started with.
void MasterClass::LogStartFailure(const std::string& message)
{
    std::cerr.clear();
    LogMessage(message);
    if (std::cerr.good())
        return;
    std::cerr.clear();
    std::ostream original(savedErrorBuffer);
    original << FormatLogEntry(GetCurrentTime(), message) << std::flush;
}

void MasterClass::ShowErrorScreen(const QuarnException& e)
{
    state = SurfaceAction::ShowError;
    // No demo plays behind the error screen; left on over a parked level, it
    // would keep the menus from starting their music on the way back.
    ChangeDemo(SurfaceAction::ShowError);
    screens.Replace(std::make_unique<ErrorMenu>(!e.IsRepairable(), e.GetDescription()));
    graphicMgr->ShowMouse(true);
}

void MasterClass::PrepareQuit()
{
    audioMgr->StopMusic(true);
    graphicMgr->CloseWindow();
    audioMgr->AbortPreloadSounds();
}

std::streambuf* MasterClass::RedirectStream(std::ofstream& file)
{
    // SFML writes its error stream on its music threads too: both streams
    // reach the file through the one buffer that locks every write.
    LogBuffer& log = LogBuffer::GetShared();
    // Without its file, the log stays on the process's standard error.
    log.SetTarget(file.is_open() ? file.rdbuf() : std::cerr.rdbuf());
    std::streambuf* saved = std::cerr.rdbuf(&log);
    std::cerr << '\n' << MasterDetail::StartSeparator << '\n' << std::flush;
    LogMessage("Application starts.");
    sf::err().rdbuf(&log);
    return saved;
}

void MasterClass::UndoStreamRedirection(std::streambuf* saved)
{
    // A thread writing meanwhile reaches the saved buffer, not a closed file.
    LogBuffer::GetShared().SetTarget(saved);
    std::cerr.rdbuf(saved);
    sf::err().rdbuf(saved);
}
