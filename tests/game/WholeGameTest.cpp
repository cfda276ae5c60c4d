// The shipped game played as a new player plays it: the master's own main
// loop runs, and the input comes as key and pointer events through the X
// server of the test's display (xdotool), so the window, its key repeat and
// the keyboard state behave as for a player. After every pass of the loop the
// script looks at what the master shows (screen, views, the window's pixels)
// and gives the next input. One game per process: the master is made once.
#include "gwix/Button.h"
#include "media/GraphicManager.h"
#include "shell/CreditsMenu.h"
#include "shell/Game.h"
#include "shell/HighscoreMenu.h"
#include "shell/LevelSelection.h"
#include "shell/MainMenu.h"
#include "shell/Master.h"
#include "shell/OptionMenu.h"
#include "shell/PauseMenu.h"
#include "shell/ProfileManager.h"
#include "shell/ProfileSelection.h"

#include "support/FakeInput.h"
#include "support/MasterProbe.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Clock.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The game's data as the build laid it out; what the game writes stays in the
// test's own folder.
void LinkGameData(const fs::path& folder)
{
    // The folder must be new: create_symlink below throws when a link of that name is already
    // there.
    fs::create_directories(folder / "Data");
    for (const auto& entry : fs::directory_iterator(QUARN_GAME_DATA_DIR))
    {
        const std::string name = entry.path().filename().string();
        // These four are left out so that the run starts without settings, profiles or scores, and
        // because writing through a link would change the build's own copy. The "new profile" step
        // counts on it: it waits for exactly one profile.
        if (name == "Log.txt" || name == "Config.txt" || name == "Profiles.txt" || name == "Highscore.txt")
            continue;
        // Each top-level entry becomes one link, a directory included. The link stores the path as
        // the iterator gives it, so QUARN_GAME_DATA_DIR has to be absolute; a relative path would
        // be resolved from the link's own folder.
        fs::create_symlink(entry.path(), folder / "Data" / name);
    }
}

template <typename Screen>
Screen* As(Surface* screen)
{
    // Gives null both for no screen and for a screen of another type, which the steps read as "not
    // there yet".
    return dynamic_cast<Screen*>(screen);
}

sf::Vector2f CentreOf(const gwix::Button& button)
{
    // The global bounds have the sprite's position and scale applied, so the point is in view
    // coordinates, as Click expects.
    const sf::FloatRect box = button.GetSprite().getGlobalBounds();
    return sf::Vector2f(box.left + box.width / 2.f, box.top + box.height / 2.f);
}

// The centre of a menu button at screen cell (x, y), as the menus place them.
sf::Vector2f CellButtonCentre(Buttons::Type type, unsigned x, unsigned y)
{
    // Only the size of the rectangle counts here; the place comes from the cell.
    const sf::IntRect rect = GetButtonRect(type);
    return GetButtonPosition(x, y) + sf::Vector2f(rect.width / 2.f, rect.height / 2.f);
}

// What the window shows, read from the display.
sf::Image Screenshot(const sf::Window& window)
{
    const fs::path file = fs::current_path() / "screenshot.rgb";
    // The rgb: format is bare bytes, three to a pixel, with no header. The picture's size
    // therefore has to come from the window.
    const std::string command = "import -window " + testsupport::WindowArgument(window) + " -depth 8 rgb:" +
                                file.string() + " 2>/dev/null";
    sf::Image image;
    // A failed capture gives an empty image. ColourCount then returns 0 and ChangedShare 1.0, so a
    // check on the picture fails instead of passing unseen.
    if (std::system(command.c_str()) != 0)
        return image;
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const sf::Vector2u size = window.getSize();
    // Guards the loop below, which reads three bytes at a time: a window of 1024 x 768 must give
    // 2,359,296 bytes.
    if (bytes.size() != static_cast<std::size_t>(size.x) * size.y * 3)
        return image;
    std::vector<sf::Uint8> pixels;
    pixels.reserve(static_cast<std::size_t>(size.x) * size.y * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        // SFML wants four bytes to a pixel, so an opaque alpha is added. The casts bring a char
        // that may be signed back to 0..255.
        pixels.insert(pixels.end(), {static_cast<sf::Uint8>(bytes[i]), static_cast<sf::Uint8>(bytes[i + 1]),
                                     static_cast<sf::Uint8>(bytes[i + 2]), 255});
    }
    image.create(size.x, size.y, pixels.data());
    return image;
}

// Share of pixels that differ by more than a little between two pictures of one size.
double ChangedShare(const sf::Image& a, const sf::Image& b)
{
    // Pictures that cannot be compared count as wholly changed. This also keeps getPixel inside
    // both pictures.
    if (a.getSize() != b.getSize() || a.getSize().x == 0)
        return 1.0;
    std::size_t changed = 0;
    for (unsigned y = 0; y < a.getSize().y; y += 2)
        for (unsigned x = 0; x < a.getSize().x; x += 2)
        {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            // The differences of the three channels are summed: 8 + 8 + 8 = 24 still counts as the
            // same, 9 + 8 + 8 = 25 as changed.
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
        }
    // Every second pixel of every second row was looked at. For even sizes the divisor is exactly
    // that number: 1024 x 768 gives 512 * 384 = 196,608.
    return static_cast<double>(changed) / (a.getSize().x / 2 * (a.getSize().y / 2));
}

// Colours in a picture, counted on a coarse grid: a blank or one-colour frame has one or two.
std::size_t ColourCount(const sf::Image& image)
{
    std::vector<sf::Uint32> seen;
    for (unsigned y = 0; y < image.getSize().y; y += 16)
        for (unsigned x = 0; x < image.getSize().x; x += 16)
        {
            const sf::Color c = image.getPixel(x, y);
            // Keeps four bits of each channel, so close shades fall together: (200, 100, 50)
            // becomes 12, 6, 3 and the key 0xC63.
            const sf::Uint32 key = (c.r / 16u) << 8 | (c.g / 16u) << 4 | (c.b / 16u);
            if (std::find(seen.begin(), seen.end(), key) == seen.end())
                seen.push_back(key);
        }
    return seen.size();
}

// One step of the play: it starts once (sending input), and is done when its
// condition holds; it fails when that takes longer than its time.
struct Step
{
    // The name appears in failure messages. An empty start means the step only waits; done must be
    // set, and is asked once a pass from the pass after the start. The time is in real seconds,
    // counted from the start.
    std::string name;
    std::function<void()> start;
    std::function<bool()> done;
    float seconds = 60.f;
};

// Runs the list of steps from inside the master's loop: AfterPass is hung on every pass and moves
// through the steps one at a time. The helpers below build steps or conditions that run later, so
// whatever they capture by reference must live until Run returns.
class WholeGame : public ::testing::Test
{
protected:
    WholeGame() : master(MasterClass::GetMasterInstance()) {}

    sf::RenderWindow& Window() { return MasterProbe::Window(master); }
    Surface* Current() { return MasterProbe::Current(master); }
    GraphicManager& Graphics() { return master.GetGraphicMgr(); }

    // A pixel of the window for a point of the view that the current screen drew in.
    sf::Vector2i PixelOf(sf::Vector2f point) { return Window().mapCoordsToPixel(point); }

    void Click(sf::Vector2f point)
    {
        const sf::Vector2i pixel = PixelOf(point);
        // With --sync xdotool waits for the pointer to have moved before it goes on to the click,
        // so the button press lands at the new place.
        testsupport::Xdotool("mousemove --sync --window " + testsupport::WindowArgument(Window()) + " " +
                             std::to_string(pixel.x) + " " + std::to_string(pixel.y) + " click 1");
    }
    // One string can chain several xdotool commands. No window is named, so the keys go to the
    // window that has the focus.
    void Keys(const std::string& commands) { testsupport::Xdotool(commands); }

    // Null while a menu is current, the pause menu included, even though the level is still kept
    // behind it.
    Game* Level() { return As<Game>(Current()); }
    sf::Vector2f PlayerPosition()
    {
        Game* level = Level();
        const Player* player = level != nullptr ? level->GetRules().GetPlayer() : nullptr;
        // Without a level or a player the answer is a steady (-1, -1). PlayerRests would take that
        // for standing still, so it belongs in steps where the level is current.
        return player != nullptr ? player->GetPosition() : sf::Vector2f(-1.f, -1.f);
    }
    sf::Vector2f Camera() { return Graphics().GetViewOffset(GraphicManager::World); }

    // Where the play stands, for a failure message.
    std::string Where()
    {
        std::ostringstream where;
        where << "pass " << passes << ", step \"" << (next < steps.size() ? steps[next].name : "end") << "\"";
        if (Level() != nullptr)
        {
            const sf::Vector2f at = PlayerPosition();
            const ProfileManager::LevelInfo level = master.GetProfileMgr().GetLevel();
            where << ", level " << level.area << "-" << level.level << ", player at (" << at.x << ", " << at.y
                  << "), camera (" << Camera().x << ", " << Camera().y << ")";
        }
        return where.str();
    }

    void Fail(const std::string& what)
    {
        // Only records the failure with the place it happened. AfterPass ends the loop, and the
        // test reports the list once Run has returned.
        failures.push_back(what + " (" + Where() + ")");
    }
    void Expect(bool holds, const std::string& what)
    {
        if (!holds)
            Fail(what);
    }

    // After every pass: the current step is started, watched and left when done.
    void AfterPass()
    {
        // Counted before anything else, so a condition sees at least 1 here; After relies on that.
        ++passes;
        // After the last step or a failure no more input is sent, while the loop may still make
        // passes.
        if (next >= steps.size() || !failures.empty())
            return;
        Step& step = steps[next];
        if (!started)
        {
            started = true;
            stepClock.restart();
            if (step.start)
                step.start();
            // The start only sends input, and the game gets a pass to act on it before done is
            // asked. Checks belong in done, since only that path reaches the quit below.
            return;
        }
        if (step.done())
        {
            // The next step starts on the following pass, not on this one, so each step takes at
            // least two passes.
            ++next;
            started = false;
        }
        else if (stepClock.getElapsedTime() > sf::seconds(step.seconds))
            Fail("timed out");
        // Covers a time-out as well as an Expect that failed inside done, even when the step
        // itself was finished.
        if (!failures.empty())
            MasterProbe::Perform(master, SurfaceAction::QuitApplication);
    }

    // Waits for the given number of passes.
    std::function<bool()> After(int count)
    {
        // Counting begins when the condition is first asked, not when the step list is built; 0
        // marks "not asked yet". First asked at pass 41 with a count of 10, it holds from pass 51.
        // Copies of the function share the counter, so a second wait needs its own call of After.
        return [this, count, from = std::make_shared<std::uint64_t>(0)]() mutable {
            if (*from == 0)
                *from = passes;
            return passes >= *from + count;
        };
    }

    // Waits for the given number of passes, then looks at the game once.
    std::function<bool()> Then(int count, std::function<void()> check)
    {
        const std::function<bool()> wait = After(count);
        return [wait, check] {
            if (!wait())
                return false;
            // Runs once, because the true that follows makes AfterPass leave the step.
            check();
            return true;
        };
    }

    // A menu button is clicked on the current screen; done when the screen of the given type is current.
    template <typename Next>
    Step ClickTo(const std::string& name, std::function<sf::Vector2f()> where)
    {
        // The place is worked out when the step starts, as the button may not exist when the list
        // is built. The click is sent once. The screen before must not already be of type Next, or
        // the step would be done without the click's effect.
        return Step{name, [this, where] { Click(where()); }, [this] { return As<Next>(Current()) != nullptr; }};
    }

    // The player stands still for a while (a second of passes).
    std::function<bool()> PlayerRests()
    {
        return [this] {
            const sf::Vector2f at = PlayerPosition();
            // An exact comparison: the least movement starts the count again. A position first
            // seen at pass 100 counts as rest from pass 120. The two fields are shared by all
            // rests, so a player who has not moved since an earlier one can pass at once.
            if (at != restingAt)
            {
                restingAt = at;
                restingSince = passes;
                return false;
            }
            return passes >= restingSince + 20;
        };
    }

    // While walking: a player who has not got on for a while jumps (over a
    // step of the ground), holding Jump for half a second.
    void JumpWhenStuck()
    {
        const float x = PlayerPosition().x;
        if (jumping)
        {
            // Letting go restarts the stuck count, so more than 15 passes without progress must go
            // by before another jump.
            if (holdClock.getElapsedTime() > sf::seconds(0.5f))
            {
                Keys("keyup f");
                jumping = false;
                stuckSince = passes;
            }
            return;
        }
        // Progress is measured from the furthest point reached, so being pushed back and walking
        // up to the same spot again does not count.
        if (x > walkedTo + 1.f)
        {
            walkedTo = x;
            stuckSince = passes;
        }
        else if (passes > stuckSince + 15)
        {
            // The key stays down over the coming passes. The walk can end in mid-jump, which is
            // why the "stop walking" step releases f along with Right.
            Keys("keydown f");
            holdClock.restart();
            jumping = true;
        }
    }

    // Jump held down for two seconds and until the player has landed again:
    // one take-off, and the height the jump reached.
    std::vector<Step> HeldJump(const std::string& name, float& height, int& takeOffs)
    {
        // The results are written through the references while the loop runs, so the caller's
        // variables must outlive Run. The press step ends with the key still down; the second step
        // releases it.
        return {Step{name + ": press Jump",
                     [this, &height, &takeOffs] {
                         groundY = PlayerPosition().y;
                         highestY = groundY;
                         airborne = false;
                         takeOffs = 0;
                         height = 0.f;
                         Keys("keydown f");
                         holdClock.restart();
                     },
                     [this, &height, &takeOffs] {
                         const float y = PlayerPosition().y;
                         // The y axis points down, so the highest point is the smallest y.
                         highestY = std::min(highestY, y);
                         // Take-off needs more than 4 px and landing is within 0.5 px of the
                         // ground, so small jitter is not counted as a jump. With the ground at
                         // 300, the player is airborne above 296 and has landed at 299.5 or lower
                         // on the screen; a highest y of 250 gives a height of 50.
                         if (!airborne && y < groundY - 4.f)
                         {
                             airborne = true;
                             ++takeOffs;
                         }
                         if (airborne && y >= groundY - 0.5f)
                             airborne = false;
                         height = groundY - highestY;
                         // Jump is held for the full two seconds even after a landing, so that a
                         // second take-off from the same press would be counted.
                         return holdClock.getElapsedTime() > sf::seconds(2.f) && takeOffs > 0 && !airborne;
                     },
                     30.f},
                Step{name + ": release Jump", [this] { Keys("keyup f"); }, PlayerRests()}};
    }

    // The Interface key held for two seconds: each press it gives switches
    // the head-up display, so the switches count the presses.
    std::vector<Step> HeldInterfaceKey(int& switches)
    {
        // The last step presses the key once more to show the display again. That fits an odd
        // number of switches; after an even number the press would hide it and the step would time
        // out.
        return {Step{"hold Interface",
                     [this, &switches] {
                         switches = 0;
                         hudShown = Graphics().IsInterfaceVisible();
                         Keys("keydown i");
                         holdClock.restart();
                     },
                     [this, &switches] {
                         // Compares with the state seen on the pass before, so each change is
                         // counted once.
                         if (Graphics().IsInterfaceVisible() != hudShown)
                         {
                             hudShown = !hudShown;
                             ++switches;
                         }
                         return holdClock.getElapsedTime() > sf::seconds(2.f);
                     }},
                Step{"release Interface", [this] { Keys("keyup i"); }, After(5)},
                Step{"the display back", [this] { Keys("key i"); },
                     [this] { return Graphics().IsInterfaceVisible(); }}};
    }

    MasterClass& master;
    // Must be complete before Run: AfterPass holds a reference into it while a step runs, and
    // growing the list would leave that reference dangling.
    std::vector<Step> steps;
    std::size_t next = 0;
    bool started = false;
    std::uint64_t passes = 0;
    sf::Clock stepClock;
    std::vector<std::string> failures;

    sf::Vector2f restingAt;
    std::uint64_t restingSince = 0;
    // Shared by the jumps and the Interface key, which works because only one step runs at a time.
    sf::Clock holdClock;
    float walkedTo = 0.f;
    std::uint64_t stuckSince = 0;
    bool jumping = false;
    float groundY = 0.f;
    float highestY = 0.f;
    bool airborne = false;
    bool hudShown = true;
};
}

TEST_F(WholeGame, ANewPlayerPlaysThroughTheMenusAndTheFirstLevel)
{
    if (!testsupport::HasFakeInput())
        GTEST_FAIL() << "the whole game needs a display and xdotool (scripts/install-deps.sh)";
    ASSERT_TRUE(master.Initialize());

    // The steps capture these locals by reference and fill them during Run; the checks at the end
    // read them.
    sf::Vector2f cameraAtStart;
    sf::Vector2f cameraBeforePause;
    sf::Image beforePause;
    float referenceHeight = 0.f;
    int referenceTakeOffs = 0;
    float heightAfterOptions = 0.f;
    int takeOffsAfterOptions = 0;
    sf::WindowHandle firstWindow = 0;

    steps = {
        {"main menu", nullptr,
         [&] {
             // Ten passes go by before the first screenshot, so the menu has been through the loop
             // several times.
             if (As<MainMenu>(Current()) == nullptr || passes < 10)
                 return false;
             Expect(MasterProbe::IsDemoEnabled(master), "a demo level plays behind the main menu");
             Expect(ColourCount(Screenshot(Window())) > 8, "the main menu shows a picture");
             testsupport::MovePointer(Window(), 512, 700);
             return true;
         }},
        ClickTo<ProfileSelection>("Play", [] { return CellButtonCentre(Buttons::Play, 12, 9); }),
        {"new profile",
         [&] {
             Click(CellButtonCentre(Buttons::NewProfile, 2, 8));
             // xdotool's type takes all the words after it as text, so the Return key needs a call
             // of its own.
             Keys("sleep 0.3 type --delay 60 Tester");
             Keys("key Return");
         },
         [&] { return master.GetProfileMgr().GetProfiles().size() == 1; }},
        // The new profile's button stands under the back button.
        ClickTo<LevelSelection>("choose the profile", [] { return sf::Vector2f(522.f, 460.f); }),
        {"wait for the levels", nullptr,
         [&] {
             const LevelSelection* selection = As<LevelSelection>(Current());
             // The next step takes the first level button without a check, so this one must not
             // end while the list is empty.
             return selection != nullptr && selection->IsReady() && !selection->GetLevelButtons().empty();
         }},
        {"level 1-1",
         [&] { Click(CentreOf(As<LevelSelection>(Current())->GetLevelButtons().front())); },
         [&] { return Level() != nullptr; }},
        {"the level starts", nullptr,
         [&] {
             if (Level()->GetPhase() != Game::Running)
                 return false;
             Expect(!MasterProbe::IsDemoEnabled(master), "no demo behind the level");
             return true;
         }},
        {"the player lands", nullptr, PlayerRests()},
        {"walk until the camera follows",
         [&] {
             cameraAtStart = Camera();
             Keys("keydown Right");
         },
         [&] {
             // Called from the condition because that is asked on every pass, while a start runs
             // only once.
             JumpWhenStuck();
             return Camera().x > cameraAtStart.x + 20.f;
         }},
        {"stop walking", [&] { Keys("keyup Right keyup f"); }, PlayerRests()},
    };
    // Lists of steps cannot be spliced into the braces above, so the script is put together in
    // pieces; the order of appending is the order of play.
    for (Step& step : HeldJump("jump before the options", referenceHeight, referenceTakeOffs))
        steps.push_back(step);
    const std::vector<Step> play = {
        {"pause with the key",
         [&] {
             // Camera and picture are taken before the key is sent, within one start, so no pass
             // of the game lies between them. The player was brought to rest by the step before.
             cameraBeforePause = Camera();
             beforePause = Screenshot(Window());
             Keys("key p");
         },
         [&] { return As<PauseMenu>(Current()) != nullptr && MasterProbe::Parked(master) != nullptr; }},
        ClickTo<Game>("resume with the button", [] { return CellButtonCentre(Buttons::Resume, 12, 12); }),
        {"the picture stays", nullptr, Then(20, [&] {
             Expect(Camera() == cameraBeforePause, "the camera does not move over a pause");
             const double changed = ChangedShare(beforePause, Screenshot(Window()));
             std::printf("over the pause %.1f %% of the picture changed\n", changed * 100.0);
             Expect(changed < 0.05, "the world's picture does not move over a pause: " +
                                        std::to_string(changed * 100.0) + " % of it changed");
         })},
        {"pause again", [&] { Keys("key p"); }, [&] { return As<PauseMenu>(Current()) != nullptr; }},
        ClickTo<OptionMenu>("options", [] { return CellButtonCentre(Buttons::Options, 9, 10); }),
        {"antialiasing off",
         [&] {
             // Noted before the options are accepted, to be compared with the handle of the window
             // made afterwards.
             firstWindow = Window().getSystemHandle();
             Click(CentreOf(As<OptionMenu>(Current())->GetValueButtons()[Configurator::Options::Antialiasing][1]));
         },
         After(10)},
        {"accept",
         [&] { Click(CentreOf(As<OptionMenu>(Current())->GetAcceptButton())); },
         [&] {
             if (As<PauseMenu>(Current()) == nullptr)
                 return false;
             Expect(Window().getSystemHandle() != firstWindow, "the window is made afresh");
             Expect(Window().getSettings().antialiasingLevel == 0, "without antialiasing");
             testsupport::MovePointer(Window(), 512, 700);
             return true;
         }},
        {"the pause menu shows", nullptr, Then(10, [&] {
             Expect(ColourCount(Screenshot(Window())) > 8, "the new window shows the paused level");
         })},
        ClickTo<Game>("resume after the options", [] { return CellButtonCentre(Buttons::Resume, 12, 12); }),
        {"the player rests after the options", nullptr, PlayerRests()},
    };
    steps.insert(steps.end(), play.begin(), play.end());
    for (Step& step : HeldJump("jump after the options", heightAfterOptions, takeOffsAfterOptions))
        steps.push_back(step);
    int interfaceSwitches = 0;
    for (Step& step : HeldInterfaceKey(interfaceSwitches))
        steps.push_back(step);
    const std::vector<Step> leave = {
        {"pause to leave", [&] { Keys("key p"); }, [&] { return As<PauseMenu>(Current()) != nullptr; }},
        ClickTo<LevelSelection>("leave the level", [] { return CellButtonCentre(Buttons::LeaveLevel, 16, 10); }),
        {"the menus come back", nullptr, Then(10, [&] {
             Expect(MasterProbe::Parked(master) == nullptr, "the left level is gone");
             Expect(MasterProbe::IsDemoEnabled(master), "the demo plays again");
         })},
        ClickTo<ProfileSelection>("back to the profiles", [] { return CellButtonCentre(Buttons::Back, 12, 9); }),
        ClickTo<MainMenu>("back to the main menu", [] { return CellButtonCentre(Buttons::Back, 12, 9); }),
        ClickTo<HighscoreMenu>("highscores", [] { return CellButtonCentre(Buttons::Highscore, 20, 21); }),
        {"the highscores show", nullptr, After(10)},
        ClickTo<MainMenu>("back from the highscores", [] { return CellButtonCentre(Buttons::Back, 12, 9); }),
        ClickTo<CreditsMenu>("credits", [] { return CellButtonCentre(Buttons::Credits, 7, 8); }),
        {"the credits show", nullptr, Then(10, [&] {
             Expect(ColourCount(Screenshot(Window())) > 8, "the credits show over their demo");
         })},
        ClickTo<MainMenu>("back from the credits", [] { return CellButtonCentre(Buttons::Back, 12, 9); }),
        {"quit", [&] { Click(CellButtonCentre(Buttons::Quit, 7, 21)); },
         [&] { return MasterProbe::State(master) == SurfaceAction::QuitApplication; }},
    };
    steps.insert(steps.end(), leave.begin(), leave.end());

    // Run returns only when the game quits, so the hook has to be in place first.
    MasterProbe::AfterEveryPass(master, [this] { AfterPass(); });
    master.Run();

    std::printf("held jumps: %d take-off(s), %.1f px high; after the options %d, %.1f px\n", referenceTakeOffs,
                referenceHeight, takeOffsAfterOptions, heightAfterOptions);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    // Also catches a loop that ended without a recorded failure, such as a window closed halfway
    // through.
    EXPECT_EQ(next, steps.size()) << "the play ended early";
    EXPECT_EQ(1, referenceTakeOffs) << "one jump while Jump is held";
    EXPECT_EQ(1, takeOffsAfterOptions) << "one jump while Jump is held, also in the remade window";
    EXPECT_EQ(1, interfaceSwitches) << "a held key acts once, also in the remade window";
    EXPECT_GT(referenceHeight, 36.f);
    // The height is read once a pass and can miss the very top of a jump, so two equal jumps may
    // differ slightly.
    EXPECT_NEAR(referenceHeight, heightAfterOptions, 2.f) << "the held jump reaches its full height";

    std::ifstream logFile("Data/Log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Without its first letter the word matches both "Error" and "error". The path is relative to
    // the test's folder, which main makes current.
    EXPECT_EQ(std::string::npos, log.find("rror")) << log;
    EXPECT_EQ(std::string::npos, log.find("EXCEPTION")) << log;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The game plays in a folder of its own, and its master is made only
    // once the test runs (it is made on first use and lives to the exit).
    const fs::path folder = fs::temp_directory_path() / ("quarn-game-" + std::to_string(::getpid()));
    LinkGameData(folder);
    // The game's data is reached through relative paths under Data, so the change of folder must
    // come before the master is made.
    fs::current_path(folder);
    // Gives OpenAL Soft an output without a sound device. It has to be set before audio is first
    // opened.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const int result = RUN_ALL_TESTS();
    // The folder is left before it is removed. remove_all deletes the links themselves and does
    // not follow them into the build's data; an error in the clean-up does not change the test's
    // result.
    fs::current_path(fs::temp_directory_path());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}
