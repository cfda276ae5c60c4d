#pragma once

#include "shell/ScreenSlots.h"
#include "shell/SurfaceAction.h"

#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Time.hpp>

#include <cstdint>
#include <fstream>
#include <functional>
#include <boost/scoped_ptr.hpp>
#include <memory>
#include <streambuf>
#include <exception>
#include <string>

class AudioManager;
class Configurator;
class GraphicManager;
class InMenuGame;
class InputManager;
class ProfileManager;
class QuarnException;
class ResourceManager;
class Surface;
class VolumeSettings;

// The spine of the game: owns every manager and every screen, starts them in
// a fixed order, runs the fixed-step main loop, turns the screens' actions
// into screen changes, handles errors, shuts down in order and keeps the log
// "Data/Log.txt". One instance per process.
class MasterClass : sf::NonCopyable
{
public:
    // The single instance, made on first use and destroyed when the process exits.
    static MasterClass& GetMasterInstance();
    ~MasterClass();

    // Builds the demo level, enters the main menu and loads the profiles.
    // False when the game cannot go on (start-up failed).
    bool Initialize();
    // The main loop; returns once the application quits.
    void Run();

    // Valid from the end of start-up until the master is destroyed.
    InputManager& GetInputMgr();
    GraphicManager& GetGraphicMgr();
    AudioManager& GetAudioMgr();
    ProfileManager& GetProfileMgr();

private:
    // The tests of the whole game watch the master after every pass of its
    // main loop and play through its own screen changes.
    friend class MasterProbe;

    MasterClass();

    void ChangeState(SurfaceAction::Type action);
    void ChangeDemo(SurfaceAction::Type action);
    std::unique_ptr<Surface> BuildScreen(SurfaceAction::Type action, Surface* parked);
    void InputAndLogic();
    void Render();
    void HandleError(QuarnException& e, bool startup);
    // Logs why the start cannot go on, on the original error stream too when
    // the log cannot be written.
    void LogStartFailure(const std::string& message);
    void ShowErrorScreen(const QuarnException& e);
    void InitializeManagers();
    void PrepareQuit();
    std::streambuf* RedirectStream(std::ofstream& file);
    void UndoStreamRedirection(std::streambuf* saved);

    SurfaceAction::Type state;
    std::ofstream logFile;
    std::streambuf* savedErrorBuffer;
    boost::scoped_ptr<Configurator> configurator;
    // The configured volumes as the audio manager reads them; outlives it.
    boost::scoped_ptr<VolumeSettings> volumes;
    boost::scoped_ptr<ResourceManager> resourceMgr;
    boost::scoped_ptr<InputManager> inputMgr;
    boost::scoped_ptr<GraphicManager> graphicMgr;
    boost::scoped_ptr<AudioManager> audioMgr;
    boost::scoped_ptr<ProfileManager> profileMgr;
    // The current screen and the level parked under the pause menu.
    ScreenSlots screens;
    boost::scoped_ptr<InMenuGame> demo;
    // Run after every pass of the main loop, inside its error handler; only
    // tests set it.
    std::function<void()> afterPass;
};

namespace MasterDetail
{
// Most logic steps one pass of the main loop runs; a longer backlog is dropped.
constexpr unsigned MaxLogicStepsPerPass = 4;

// What one pass of the main loop does with the time accumulated since the
// last logic step: how many steps to run, and what is carried to the next pass.
struct LogicSteps
{
    unsigned steps;
    sf::Time carried;
};
LogicSteps SplitIntoLogicSteps(sf::Time accumulated);

// The demo level (of area 0) behind the screen that an action enters; 0 for none.
short GetInMenuLevel(SurfaceAction::Type action);

// What a screen change does to the demo level and the music, decided after
// the old screens have been dropped.
struct DemoChange
{
    short level;          // demo level to load afresh, 0 to disable the demo
    bool startMenuMusic;  // the menu theme starts
    bool stopMusic;       // the level behind the menus goes quiet
    bool clearEffects;    // the demo's particles go, so the parked level is not drawn under them
};
DemoChange PlanDemoChange(SurfaceAction::Type action, bool demoEnabled, bool levelParked);

// The separator line written at every start, before "Application starts.".
extern const char* const StartSeparator;

// The text that the log keeps of a game error: its description, and on a line
// of its own the additional information, when there is any. The error screen
// shows the description alone.
std::string DescribeForLog(const QuarnException& error);

// The log entry for an exception that ends the game, of any family the game
// throws: "EXCEPTION: " and its text, or "UNKNOWN EXCEPTION." for anything else.
std::string DescribeFatalException(std::exception_ptr exception);
}
