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
#include "support/ScreenCheck.h"
#include "support/SfmlPrinters.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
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
#include <map>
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
    // Makes the missing parent folder too and accepts folders that are already there. The links
    // below are stricter: create_symlink throws when a link of that name exists, so the folder
    // must not hold an earlier run's links.
    fs::create_directories(folder / "Data");
    for (const auto& entry : fs::directory_iterator(QUARN_GAME_DATA_DIR))
    {
        const std::string name = entry.path().filename().string();
        // These four stay out because a write through a link would land in the build's own data.
        // An existing Profiles.txt would also break the play below, which expects the typed
        // profile to be the single one.
        if (name == "Log.txt" || name == "Config.txt" || name == "Profiles.txt" || name == "Highscore.txt")
            continue;
        // The link stores the path as it is given, and a relative target would be looked up from
        // the link's own folder. QUARN_GAME_DATA_DIR therefore has to be an absolute path.
        fs::create_symlink(entry.path(), folder / "Data" / name);
    }
}

template <typename Screen>
Screen* As(Surface* screen)
{
    // Gives null for a null screen as well as for a screen of another type, so the steps use it to
    // ask whether a certain screen is current.
    return dynamic_cast<Screen*>(screen);
}

sf::Vector2f CentreOf(const gwix::Button& button)
{
    // Global bounds include the sprite's position and scale, so the result is a point of the view,
    // not of the window. A box at (100, 40) of 80 by 20 gives (140, 50); Click and PixelOf turn
    // that into a pixel.
    const sf::FloatRect box = button.GetSprite().getGlobalBounds();
    return sf::Vector2f(box.left + box.width / 2.f, box.top + box.height / 2.f);
}

// What the window shows, read from the display.
sf::Image Screenshot(const sf::Window& window)
{
    // Each call overwrites the same file. It lies in the working directory, which main removes at
    // the end.
    const fs::path file = fs::current_path() / "screenshot.rgb";
    // Raw RGB output has no header, just three bytes for each pixel in rows from the top. That is
    // what lets the size check below tell a complete picture from a broken one.
    const std::string command = "import -window " + testsupport::WindowArgument(window) + " -depth 8 rgb:" +
                                file.string() + " 2>/dev/null";
    sf::Image image;
    // A failed screenshot comes back as an empty image. The measures below turn that into their
    // worst value (1.0 changed, 0 colours, 0.0 likeness), so the checks built on them fail instead
    // of passing unseen.
    if (std::system(command.c_str()) != 0)
        return image;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const sf::Vector2u size = window.getSize();
    // A window of 800 by 600 must give 1440000 bytes. Any other count would shift the pixels or
    // read past the end in the loop below.
    if (bytes.size() != static_cast<std::size_t>(size.x) * size.y * 3)
        return image;
    std::vector<sf::Uint8> pixels;
    pixels.reserve(static_cast<std::size_t>(size.x) * size.y * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        // Where char is signed, a byte above 127 is negative; the cast brings it back to 0 to 255.
        // The fourth value makes the pixel opaque, since SFML images have four channels and the
        // file has three.
        pixels.insert(pixels.end(), {static_cast<sf::Uint8>(bytes[i]), static_cast<sf::Uint8>(bytes[i + 1]),
                                     static_cast<sf::Uint8>(bytes[i + 2]), 255});
    }
    image.create(size.x, size.y, pixels.data());
    return image;
}

// Share of pixels that differ by more than a little between two pictures of one size.
double ChangedShare(const sf::Image& a, const sf::Image& b)
{
    // Pictures that cannot be compared count as wholly changed, so a missing screenshot fails a
    // check that wants a small share.
    if (a.getSize() != b.getSize() || a.getSize().x == 0)
        return 1.0;
    std::size_t changed = 0;
    // Every second pixel in both directions is enough for a share and saves three quarters of the
    // work.
    for (unsigned y = 0; y < a.getSize().y; y += 2)
        for (unsigned x = 0; x < a.getSize().x; x += 2)
        {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            // The comparison is made on the sum over the three channels, and the choice of 1 or 0
            // applies to its result. A difference of 8 in each channel gives 24 and does not
            // count; 9, 8 and 8 give 25 and do.
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
        }
    // The divisor is the number of samples for even sizes: 800 by 600 gives 400 * 300 = 120000, so
    // 6000 differing samples are a share of 0.05.
    return static_cast<double>(changed) / (a.getSize().x / 2 * (a.getSize().y / 2));
}

// Colours of a picture outside the given boxes (pixels of the window), counted
// on a coarse grid: the level behind a menu shows many, a menu's plain ground few.
std::size_t ColourCountOutside(const sf::Image& image, const std::vector<sf::IntRect>& boxes)
{
    std::vector<sf::Uint32> seen;
    for (unsigned y = 0; y < image.getSize().y; y += 16)
        for (unsigned x = 0; x < image.getSize().x; x += 16)
        {
            // Boxes and sample points are both in window pixels; boxes in view coordinates have to
            // go through PixelBox first.
            const sf::Vector2i at(static_cast<int>(x), static_cast<int>(y));
            if (std::any_of(boxes.begin(), boxes.end(), [at](const sf::IntRect& box) { return box.contains(at); }))
                continue;
            const sf::Color c = image.getPixel(x, y);
            // Keeps the upper four bits of each channel, so that slight shades count as one
            // colour. (200, 100, 50) becomes 12, 6 and 3, and the key 12 * 256 + 6 * 16 + 3 =
            // 3171.
            const sf::Uint32 key = (c.r / 16u) << 8 | (c.g / 16u) << 4 | (c.b / 16u);
            if (std::find(seen.begin(), seen.end(), key) == seen.end())
                seen.push_back(key);
        }
    return seen.size();
}

// How alike two pictures of one size are outside the given boxes: the
// correlation of their brightness, 1 for the same picture however darkened.
double Likeness(const sf::Image& a, const sf::Image& b, const std::vector<sf::IntRect>& boxes)
{
    // Here 0.0 is the bad end, the reverse of ChangedShare: pictures that cannot be compared are
    // not alike.
    if (a.getSize() != b.getSize() || a.getSize().x == 0)
        return 0.0;
    // Running sums over the samples, from which the correlation follows without a second walk over
    // the pictures.
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    double n = 0;
    for (unsigned y = 0; y < a.getSize().y; y += 4)
        for (unsigned x = 0; x < a.getSize().x; x += 4)
        {
            const sf::Vector2i at(static_cast<int>(x), static_cast<int>(y));
            if (std::any_of(boxes.begin(), boxes.end(), [at](const sf::IntRect& box) { return box.contains(at); }))
                continue;
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            // Brightness is the plain sum of the channels, 0 to 765. Scaling all of one picture's
            // values by a factor leaves the correlation as it is, which is why a darkened level
            // still matches.
            const double u = p.r + p.g + p.b;
            const double v = q.r + q.g + q.b;
            sa += u;
            sb += v;
            saa += u * u;
            sbb += v * v;
            sab += u * v;
            ++n;
        }
    // The three terms are not divided by n, because that factor cancels in the quotient. For u =
    // 10, 20, 30 and v = 5, 10, 15: cov = 700 - 600 = 100, va = 1400 - 1200 = 200, vb = 350 - 300
    // = 50, and 100 / sqrt(10000) = 1.
    const double cov = sab - sa * sb / n;
    const double va = saa - sa * sa / n;
    const double vb = sbb - sb * sb / n;
    // A picture of one flat colour has no variance and would divide by zero; it counts as unlike
    // anything.
    return va <= 0 || vb <= 0 ? 0.0 : cov / std::sqrt(va * vb);
}

// One step of the play: it starts once (sending input), and is done when its
// condition holds; it fails when that takes longer than its time.
struct Step
{
    std::string name;
    // May be empty for a step that just waits or checks.
    std::function<void()> start;
    // Must be set. It is first asked on the pass after start, then once a pass until it returns
    // true, and not again after that, so it may also count, check and send further input.
    std::function<bool()> done;
    // Counted from the start of the step, including the time its own input takes.
    float seconds = 60.f;
};

// The steps form a queue that AfterPass works through from inside the master's loop. They run long
// after they were put together, so they look up screens and buttons when they need them, and they
// hold this fixture by pointer: it has to outlive Run.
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
        // The window's present view does the conversion, so the point must belong to the view that
        // the current screen drew last.
        const sf::Vector2i pixel = PixelOf(point);
        // --sync makes xdotool wait until the pointer has arrived before it goes on to the click
        // in the same call; otherwise the click could land at the old place.
        testsupport::Xdotool("mousemove --sync --window " + testsupport::WindowArgument(Window()) + " " +
                             std::to_string(pixel.x) + " " + std::to_string(pixel.y) + " click 1");
    }
    // Takes a whole chain of xdotool commands for one call, such as "keyup Right keyup f". No
    // window is named, so the keys go to the one with the focus.
    void Keys(const std::string& commands) { testsupport::Xdotool(commands); }

    // Input given, the loop is held up for some logic intervals: its next
    // pass then runs several steps, the one that takes the input and those
    // right after it, before anything is drawn again (as after a slow frame).
    static void HoldUpTheLoop() { sf::sleep(sf::milliseconds(150)); }

    // Null as well while the level is paused: the pause menu is then the current screen and the
    // level is parked.
    Game* Level() { return As<Game>(Current()); }
    sf::Vector2f PlayerPosition()
    {
        Game* level = Level();
        const Player* player = level != nullptr ? level->GetRules().GetPlayer() : nullptr;
        // (-1, -1) stands for no level or no player. It does not change from pass to pass, so
        // PlayerRests would take it for a standing player and is to be used within a level.
        return player != nullptr ? player->GetPosition() : sf::Vector2f(-1.f, -1.f);
    }
    sf::Vector2f Camera() { return Graphics().GetViewOffset(GraphicManager::World); }

    // Where the play stands, for a failure message.
    std::string Where()
    {
        // The index may already be past the last step, hence the "end".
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
        // Just notes the failure, with the place it happened at; AfterPass ends the play.
        // GoogleTest hears of it after the loop.
        failures.push_back(what + " (" + Where() + ")");
    }
    void Expect(bool holds, const std::string& what)
    {
        // Does not leave the calling step, so several checks of one pass can each add their
        // message.
        if (!holds)
            Fail(what);
    }

    // After every pass: the current step is started, watched and left when done.
    void AfterPass()
    {
        // Counted before any step runs, so a step never sees 0. After relies on that.
        ++passes;
        // Once the steps are through or one has failed, no more input is sent while the loop winds
        // down.
        if (next >= steps.size() || !failures.empty())
            return;
        // A reference into the vector, so the list must not grow while the game runs.
        Step& step = steps[next];
        if (!started)
        {
            started = true;
            stepClock.restart();
            if (step.start)
                step.start();
            // The pass that starts a step does not ask for its result. At least one pass of the
            // loop thus lies between the input and the first look at what it did.
            return;
        }
        // Asked before the clock is looked at: a step whose condition holds on a late pass still
        // succeeds.
        if (step.done())
        {
            ++next;
            started = false;
        }
        else if (stepClock.getElapsedTime() > sf::seconds(step.seconds))
            Fail("timed out");
        // Reached in the same pass as a timeout or a failed check in done, so a broken play ends
        // at once rather than stumbling through the remaining steps.
        if (!failures.empty())
            MasterProbe::Perform(master, SurfaceAction::QuitApplication);
    }

    // Waits for the given number of passes.
    std::function<bool()> After(int count)
    {
        // std::function copies its lambda, and the steps are copied into the list; the shared
        // counter gives all copies one starting pass. It is never reset, so each step needs a call
        // of After of its own.
        return [this, count, from = std::make_shared<std::uint64_t>(0)]() mutable {
            // The count begins at the first question, not at the start. A step started on pass 40
            // is first asked on 41, so After(10) holds on pass 51.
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
            // Runs a single time, because the true that follows makes AfterPass move on. Failures
            // come through Expect, not through the result.
            check();
            return true;
        };
    }

    // A menu button is clicked on the current screen; done when the screen of the given type is current.
    template <typename Next>
    Step ClickTo(const std::string& name, std::function<sf::Vector2f()> where)
    {
        // The place is worked out when the step starts. While the list is being built the screen
        // does not exist yet, nor do its buttons.
        return Step{name, [this, where] { Click(where()); }, [this] { return As<Next>(Current()) != nullptr; }};
    }

    // The window's pixels of a box of the view that the current screen drew in.
    sf::IntRect PixelBox(const sf::FloatRect& box)
    {
        // Both corners are converted, so the view's scale enters the size. In a window showing the
        // view twice as large, a box of 100 by 40 at (10, 20) becomes 200 by 80 at (20, 40).
        const sf::Vector2i from = PixelOf(sf::Vector2f(box.left, box.top));
        const sf::Vector2i to = PixelOf(sf::Vector2f(box.left + box.width, box.top + box.height));
        return sf::IntRect(from, to - from);
    }

    const sf::Image& PictureOf(const sf::Sprite& sprite)
    {
        const sf::Texture* texture = sprite.getTexture();
        // Reading a texture back is slow, so it is done once per texture. The key is the texture's
        // address, which takes for granted that its picture does not change during the test.
        // References into a std::map stay valid when more entries are added.
        auto found = pictures.find(texture);
        if (found == pictures.end())
            found = pictures.emplace(texture, texture->copyToImage()).first;
        return found->second;
    }

    // The buttons of the current screen, as the screen holds them.
    using ButtonList = std::function<std::vector<const gwix::Button*>()>;

    // Each button of the screen in turn: the pointer goes onto it, and once
    // the screen has drawn it again the window shows its picture at the
    // place the screen gives it. Then the pointer leaves, and the picture
    // outside the buttons shows a level.
    std::vector<Step> ButtonsShow(const std::string& screen, ButtonList buttons,
                                  std::function<void(const std::vector<sf::IntRect>&)> behind)
    {
        // Shared by the start and the done of one step: which button is being looked at, and the
        // pass on which the pointer was sent to it.
        struct Walk
        {
            std::size_t button = 0;
            std::uint64_t since = 0;
        };
        const auto walk = std::make_shared<Walk>();
        const auto pointAt = [this, buttons, walk] {
            // The list is fetched anew for each button, so no button pointer is kept from one pass
            // to the next.
            const sf::Vector2i at = PixelOf(CentreOf(*buttons().at(walk->button)));
            testsupport::MovePointer(Window(), at.x, at.y);
            walk->since = passes;
        };
        Step each{screen + ": its buttons show",
                  [walk, pointAt] {
                      walk->button = 0;
                      pointAt();
                  },
                  [this, screen, buttons, walk, pointAt] {
                      const std::vector<const gwix::Button*> list = buttons();
                      if (list.empty())
                      {
                          Fail("the " + screen + " has no buttons");
                          return true;
                      }
                      // Gives the screen six passes to take in the pointer's move and draw the
                      // button again. A picture taken at once could still show the state before.
                      if (passes < walk->since + 6)
                          return false;
                      const gwix::Button& button = *list.at(walk->button);
                      const double share =
                          testsupport::ShownShare(Screenshot(Window()), PictureOf(button.GetSprite()),
                                                  button.GetSprite(), [this](sf::Vector2f p) { return PixelOf(p); });
                      std::printf("%s, button %zu: %.1f %% of its picture shows\n", screen.c_str(),
                                  walk->button + 1, share * 100.0);
                      Expect(share >= testsupport::ButtonShownShare,
                             "the " + screen + " shows its button " + std::to_string(walk->button + 1) +
                                 " at its place: " + std::to_string(share * 100.0) + " % of its picture is there");
                      // The walk stays within one step until the last button, so all buttons of a
                      // screen share that step's time.
                      if (++walk->button == list.size())
                          return true;
                      pointAt();
                      return false;
                  }};
        Step level{screen + ": the level behind", [this] { testsupport::MovePointer(Window(), 512, 700); },
                   Then(6, [this, buttons, behind] {
                       // The boxes are worked out just before the check, when the view in use is
                       // the one the screen drew its buttons with.
                       std::vector<sf::IntRect> boxes;
                       for (const gwix::Button* button : buttons())
                           boxes.push_back(PixelBox(button->GetSprite().getGlobalBounds()));
                       behind(boxes);
                   })};
        return {each, level};
    }

    // A demo level behind a menu: it is enabled, and the picture around the
    // buttons is more than a menu's ground.
    std::function<void(const std::vector<sf::IntRect>&)> DemoBehind(const std::string& screen)
    {
        return [this, screen](const std::vector<sf::IntRect>& boxes) {
            Expect(MasterProbe::IsDemoEnabled(master), "a demo level plays behind the " + screen);
            // Colours are counted after the merging of shades, so a smooth ground does not add up
            // to many. A failed screenshot gives 0 and fails the check below.
            const std::size_t colours = ColourCountOutside(Screenshot(Window()), boxes);
            Expect(colours > 8, "the " + screen + " shows a level around its buttons: " + std::to_string(colours) +
                                    " colours");
        };
    }

    // The paused level resumed by the given input, with the loop held up. The
    // first frame after it shows the level where it was paused.
    Step ResumeBy(const std::string& how, std::function<void()> input)
    {
        return Step{"resume with " + how,
                    [input] {
                        // The input has to be sent before the hold-up, so that it is already
                        // waiting when the loop goes on.
                        input();
                        HoldUpTheLoop();
                    },
                    [this, how] {
                        // The first pass that finds the level current is checked straight away.
                        // Waiting longer would let a jump of the picture settle unseen; the
                        // "picture stays" steps look at the later state.
                        if (Level() == nullptr)
                            return false;
                        LevelAsPaused("the first frame after " + how);
                        return true;
                    }};
    }

    // The camera and the picture of the level are what they were before the pause.
    void LevelAsPaused(const std::string& when)
    {
        // Compared exactly, since a pause must not move the camera at all. The values to compare
        // with come from the last step made by pauseHere, so one has to come before.
        Expect(Camera() == cameraBeforePause, "the camera stays over a pause (" + when + "): it was at (" +
                                                  std::to_string(cameraBeforePause.x) + ", " +
                                                  std::to_string(cameraBeforePause.y) + ")");
        const double changed = ChangedShare(beforePause, Screenshot(Window()));
        std::printf("over the pause (%s) %.1f %% of the picture changed\n", when.c_str(), changed * 100.0);
        Expect(changed < 0.05, "the world's picture stays over a pause (" + when + "): " +
                                   std::to_string(changed * 100.0) + " % of it changed");
    }

    void AddSteps(const std::vector<Step>& more) { steps.insert(steps.end(), more.begin(), more.end()); }

    // The player stands still for a while (a second of passes).
    std::function<bool()> PlayerRests()
    {
        return [this] {
            const sf::Vector2f at = PlayerPosition();
            // Any movement, however small, starts the count of 20 passes anew.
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
        // While Jump is held there is just the wait for its release. walkedTo stays as it is, so
        // ground won during the jump counts as progress afterwards.
        if (jumping)
        {
            if (holdClock.getElapsedTime() > sf::seconds(0.5f))
            {
                Keys("keyup f");
                jumping = false;
                // The waiting time starts afresh at the release, which leaves the player time to
                // land before the next jump.
                stuckSince = passes;
            }
            return;
        }
        // walkedTo is the farthest point reached and only grows; sliding back is no progress. With
        // stuckSince at 200 and no gain of more than 1, the jump comes on pass 216.
        if (x > walkedTo + 1.f)
        {
            walkedTo = x;
            stuckSince = passes;
        }
        else if (passes > stuckSince + 15)
        {
            Keys("keydown f");
            holdClock.restart();
            // The walk may end with the key still down, so the step after it lifts f together with
            // Right.
            jumping = true;
        }
    }

    // Jump held down for two seconds and until the player has landed again:
    // one take-off, and the height the jump reached.
    std::vector<Step> HeldJump(const std::string& name, float& height, int& takeOffs)
    {
        // Both results are held by reference and written during the loop, so the caller's
        // variables must live until Run returns. The key is released in a second step, after the
        // landing, so that a repeated jump would show as a second take-off.
        return {Step{name + ": press Jump",
                     [this, &height, &takeOffs] {
                         // Taken as the height of the ground, so the player has to be standing
                         // when this step starts.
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
                         // y grows downwards: the highest point is the smallest y.
                         highestY = std::min(highestY, y);
                         // Taking off needs more than 4 units of height and landing less than
                         // about half a unit, so a small wobble is no jump. With the ground at
                         // 300, y = 295 is a take-off and y = 299.5 a landing.
                         if (!airborne && y < groundY - 4.f)
                         {
                             airborne = true;
                             ++takeOffs;
                         }
                         if (airborne && y >= groundY - 0.5f)
                             airborne = false;
                         // With the ground at 300 and the highest point at 258, the jump is 42
                         // high.
                         height = groundY - highestY;
                         // Two seconds outlast the jump, which gives the key's repeat the chance
                         // to set off another. Asking for a take-off keeps a player who has not
                         // left the ground yet from counting as landed.
                         return holdClock.getElapsedTime() > sf::seconds(2.f) && takeOffs > 0 && !airborne;
                     },
                     30.f},
                Step{name + ": release Jump", [this] { Keys("keyup f"); }, PlayerRests()}};
    }

    // The Interface key held for two seconds: each press it gives switches
    // the head-up display, so the switches count the presses.
    std::vector<Step> HeldInterfaceKey(int& switches)
    {
        return {Step{"hold Interface",
                     [this, &switches] {
                         switches = 0;
                         // The state before the key goes down; each later difference from it is
                         // one switch.
                         hudShown = Graphics().IsInterfaceVisible();
                         Keys("keydown i");
                         holdClock.restart();
                     },
                     [this, &switches] {
                         if (Graphics().IsInterfaceVisible() != hudShown)
                         {
                             hudShown = !hudShown;
                             ++switches;
                         }
                         // Ends by time alone. Whether the count is right is judged after the
                         // loop.
                         return holdClock.getElapsedTime() > sf::seconds(2.f);
                     }},
                Step{"release Interface", [this] { Keys("keyup i"); }, After(5)},
                Step{"the display back", [this] { Keys("key i"); },
                     [this] { return Graphics().IsInterfaceVisible(); }}};
    }

    MasterClass& master;
    std::vector<Step> steps;
    // Index of the current step. It equals steps.size() once all are done, which the test checks
    // at the end.
    std::size_t next = 0;
    bool started = false;
    std::uint64_t passes = 0;
    sf::Clock stepClock;
    std::vector<std::string> failures;
    std::map<const sf::Texture*, sf::Image> pictures;
    // Written by pauseHere together with the picture below; the two belong to the same moment.
    sf::Vector2f cameraBeforePause;
    sf::Image beforePause;

    sf::Vector2f restingAt;
    std::uint64_t restingSince = 0;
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
    // GTEST_FAIL leaves the test here, before the master opens a window. A machine without the
    // tools thus reports a failure, not a skipped test.
    if (!testsupport::HasFakeInput())
        GTEST_FAIL() << "the whole game needs a display and xdotool (scripts/install-deps.sh)";
    ASSERT_TRUE(master.Initialize());

    // The lists are empty when another screen is current. Their pointers lead into the screen
    // itself and are good only as long as it exists.
    const ButtonList mainMenuButtons = [this] {
        std::vector<const gwix::Button*> list;
        if (const MainMenu* menu = As<MainMenu>(Current()))
            for (const auto& entry : menu->GetButtons())
                list.push_back(&entry.second);
        return list;
    };
    const ButtonList pauseMenuButtons = [this] {
        const PauseMenu* menu = As<PauseMenu>(Current());
        // The order gives the button numbers in the messages: 1 is Resume, 2 Options, 3 Leave.
        return menu == nullptr ? std::vector<const gwix::Button*>()
                               : std::vector<const gwix::Button*>{&menu->GetResumeButton(), &menu->GetOptionsButton(),
                                                                  &menu->GetLeaveButton()};
    };
    const ButtonList creditsButtons = [this] {
        const CreditsMenu* menu = As<CreditsMenu>(Current());
        return menu == nullptr ? std::vector<const gwix::Button*>()
                               : std::vector<const gwix::Button*>{&menu->GetBackButton()};
    };
    const auto mainMenuButton = [this](Buttons::Type type) {
        // Looks the button up at the time of the click and does not test the screen, so the main
        // menu must be current by then.
        return [this, type] { return CentreOf(As<MainMenu>(Current())->GetButtons().at(type)); };
    };

    const std::string name = "Tester";
    // The steps hold this and the variables below by reference. They have to stay in this
    // function, which does not return before Run does.
    sf::Vector2f cameraAtStart;
    float referenceHeight = 0.f;
    int referenceTakeOffs = 0;
    float heightAfterOptions = 0.f;
    int takeOffsAfterOptions = 0;
    sf::WindowHandle firstWindow = 0;

    const auto levelAsBefore = [&](const std::string& after) {
        // The name is copied because the parameter is gone by the time the step runs.
        return Then(20, [&, after] { LevelAsPaused("20 passes after " + after); });
    };
    const auto pauseHere = [&](const std::string& step) {
        return Step{step,
                    [&] {
                        // Camera and picture are taken before the key is sent; afterwards the menu
                        // would be in the picture. The done below also asks for the parked level,
                        // so that it is known to be kept for resuming.
                        cameraBeforePause = Camera();
                        beforePause = Screenshot(Window());
                        Keys("key p");
                    },
                    [&] { return As<PauseMenu>(Current()) != nullptr && MasterProbe::Parked(master) != nullptr; }};
    };

    // The order matters: each step begins on the screen the one before it left. The first has no
    // input and gives the menu ten passes to draw itself.
    steps = {
        {"main menu", nullptr, [&] { return As<MainMenu>(Current()) != nullptr && passes >= 10; }},
    };
    AddSteps(ButtonsShow("main menu", mainMenuButtons, DemoBehind("main menu")));
    AddSteps({
        ClickTo<ProfileSelection>("Play", mainMenuButton(Buttons::Play)),
        {"new profile",
         [&] {
             // The second fixed button opens the entry of a new name; the first leads back to the
             // main menu and is used near the end.
             Click(CentreOf(As<ProfileSelection>(Current())->GetFixedButtons().at(1)));
             // The pause lets the entry open before the first letter, and the delay spreads the
             // letters over several passes.
             Keys("sleep 0.3 type --delay 60 " + name);
             Keys("key Return");
         },
         [&] {
             const ProfileSelection* selection = As<ProfileSelection>(Current());
             return selection != nullptr && selection->GetProfileButtons().size() == 1;
         }},
        {"the typed profile is listed", nullptr, Then(2, [&] {
             // The size is tested first, so profiles[0] is not touched in an empty list.
             const std::vector<ProfileManager::Profile>& profiles = master.GetProfileMgr().GetProfiles();
             Expect(profiles.size() == 1 && profiles[0].name == name, "the new profile has the typed name");
             const sf::String label = As<ProfileSelection>(Current())->GetProfileButtons().front().GetString();
             Expect(label == name, "the profile's button shows the typed name, not \"" + label.toAnsiString() + "\"");
         })},
        ClickTo<LevelSelection>("choose the profile",
                                [&] { return CentreOf(As<ProfileSelection>(Current())->GetProfileButtons().front()); }),
        {"wait for the levels", nullptr,
         [&] {
             const LevelSelection* selection = As<LevelSelection>(Current());
             // The next step takes the first button of this list, which needs the list to be
             // filled.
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
             Expect(master.GetProfileMgr().GetLevel() == ProfileManager::LevelInfo(1, 1), "the level is 1-1");
             const sf::String heading = Level()->GetDialogs().at(0).GetHeading().getString();
             Expect(heading == "Level 1-1", "the level's intro says 1-1, not \"" + heading.toAnsiString() + "\"");
             return true;
         }},
        {"the player lands", nullptr, PlayerRests()},
        {"walk until the camera follows",
         [&] {
             // Noted before the key goes down, so that the distance is measured from the standing
             // player's view.
             cameraAtStart = Camera();
             Keys("keydown Right");
         },
         [&] {
             JumpWhenStuck();
             return Camera().x > cameraAtStart.x + 20.f;
         }},
        {"stop walking", [&] { Keys("keyup Right keyup f"); }, PlayerRests()},
    });
    AddSteps(HeldJump("jump before the options", referenceHeight, referenceTakeOffs));
    AddSteps({pauseHere("pause with the key")});
    AddSteps(ButtonsShow("pause menu", pauseMenuButtons, [&](const std::vector<sf::IntRect>& boxes) {
        // Likeness rather than ChangedShare, since a menu may darken the level behind it: that
        // changes nearly every pixel but hardly the correlation.
        const double likeness = Likeness(beforePause, Screenshot(Window()), boxes);
        std::printf("the pause menu's picture around its buttons is %.2f like the level's\n", likeness);
        Expect(likeness > 0.8, "the paused level shows behind the pause menu: likeness " + std::to_string(likeness));
    }));
    AddSteps({
        ResumeBy("the Resume button", [this] { Click(CentreOf(As<PauseMenu>(Current())->GetResumeButton())); }),
        {"the picture stays", nullptr, levelAsBefore("the Resume button")},
        pauseHere("pause for the key"),
        // Two presses handled in one pass: the first resumes, the second
        // pauses the level again in the step right after, before it has drawn.
        {"resume and pause again with the key",
         [&] {
             // Both presses go out in one call, and the hold-up lets them wait together for the
             // next pass.
             Keys("key p key p");
             HoldUpTheLoop();
         },
         Then(10, [&] {
             Expect(As<PauseMenu>(Current()) != nullptr, "the level is paused again");
             // The second pause came from the key alone, so the stored camera and picture are
             // still those of the pause before it, as this check needs.
             Expect(Camera() == cameraBeforePause,
                    "the camera stays when the level pauses at once after resuming: it went from (" +
                        std::to_string(cameraBeforePause.x) + ", " + std::to_string(cameraBeforePause.y) + ") to (" +
                        std::to_string(Camera().x) + ", " + std::to_string(Camera().y) + ")");
             std::vector<sf::IntRect> boxes;
             for (const gwix::Button* button : pauseMenuButtons())
                 boxes.push_back(PixelBox(button->GetSprite().getGlobalBounds()));
             const double likeness = Likeness(beforePause, Screenshot(Window()), boxes);
             Expect(likeness > 0.8,
                    "the pause menu shows the level where it was: likeness " + std::to_string(likeness));
         })},
        ResumeBy("the pause key", [this] { Keys("key p"); }),
        {"the picture stays after the key", nullptr, levelAsBefore("the pause key")},
        pauseHere("pause for the options"),
        ClickTo<OptionMenu>("options", [this] { return CentreOf(As<PauseMenu>(Current())->GetOptionsButton()); }),
        {"antialiasing off",
         [&] {
             // Kept to tell the remade window from this one: the accept step compares the handles.
             firstWindow = Window().getSystemHandle();
             // The second value of the option is "off", which the window's settings confirm after
             // the accept.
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
             // Puts the pointer at a known place in the new window before its buttons are walked
             // through.
             testsupport::MovePointer(Window(), 512, 700);
             return true;
         }},
    });
    AddSteps(ButtonsShow("pause menu in the new window", pauseMenuButtons, [&](const std::vector<sf::IntRect>& boxes) {
        // The picture to compare with is from the old window. Were the new one of another size,
        // the likeness would be 0 and the check would fail.
        const double likeness = Likeness(beforePause, Screenshot(Window()), boxes);
        Expect(likeness > 0.8, "the new window shows the paused level: likeness " + std::to_string(likeness));
    }));
    AddSteps({
        ResumeBy("the Resume button after the options",
                 [this] { Click(CentreOf(As<PauseMenu>(Current())->GetResumeButton())); }),
        {"the picture stays after the options", nullptr, levelAsBefore("the in-game options")},
        {"the player rests after the options", nullptr, PlayerRests()},
    });
    AddSteps(HeldJump("jump after the options", heightAfterOptions, takeOffsAfterOptions));
    int interfaceSwitches = 0;
    AddSteps(HeldInterfaceKey(interfaceSwitches));
    // This pause takes no new picture, as the level is left and not resumed.
    AddSteps({
        {"pause to leave", [&] { Keys("key p"); }, [&] { return As<PauseMenu>(Current()) != nullptr; }},
        ClickTo<LevelSelection>("leave the level",
                                [this] { return CentreOf(As<PauseMenu>(Current())->GetLeaveButton()); }),
        {"the menus come back", nullptr, Then(10, [&] {
             // Leaving must drop the parked level and not just hide it, or it would still be there
             // behind the menus.
             Expect(MasterProbe::Parked(master) == nullptr, "the left level is gone");
             Expect(MasterProbe::IsDemoEnabled(master), "the demo plays again");
         })},
        ClickTo<ProfileSelection>("back to the profiles",
                                  [this] { return CentreOf(As<LevelSelection>(Current())->GetBackButton()); }),
        ClickTo<MainMenu>("back to the main menu", [this] {
            return CentreOf(As<ProfileSelection>(Current())->GetFixedButtons().front());
        }),
        ClickTo<HighscoreMenu>("highscores", mainMenuButton(Buttons::Highscore)),
        {"the highscores show", nullptr, After(10)},
        ClickTo<MainMenu>("back from the highscores",
                          [this] { return CentreOf(As<HighscoreMenu>(Current())->GetBackButton()); }),
        ClickTo<CreditsMenu>("credits", mainMenuButton(Buttons::Credits)),
        {"the credits show", nullptr, After(10)},
    });
    AddSteps(ButtonsShow("credits", creditsButtons, DemoBehind("credits")));
    AddSteps({
        ClickTo<MainMenu>("back from the credits",
                          [this] { return CentreOf(As<CreditsMenu>(Current())->GetBackButton()); }),
        {"quit", [&] { Click(mainMenuButton(Buttons::Quit)()); },
         [&] { return MasterProbe::State(master) == SurfaceAction::QuitApplication; }},
    });

    // Has to be set before Run, which does not return until the game quits, by the last step or
    // after a failure.
    MasterProbe::AfterEveryPass(master, [this] { AfterPass(); });
    master.Run();

    std::printf("held jumps: %d take-off(s), %.1f px high; after the options %d, %.1f px\n", referenceTakeOffs,
                referenceHeight, takeOffsAfterOptions, heightAfterOptions);
    // ADD_FAILURE does not end the test, so the checks below still report what the play had
    // measured up to then.
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    // Catches a loop that ended for another reason, with no step having failed.
    EXPECT_EQ(next, steps.size()) << "the play ended early";
    EXPECT_EQ(1, referenceTakeOffs) << "one jump while Jump is held";
    EXPECT_EQ(1, takeOffsAfterOptions) << "one jump while Jump is held, also in the remade window";
    EXPECT_EQ(1, interfaceSwitches) << "a held key acts once, also in the remade window";
    // A lower bound for the first jump: without it two equally low jumps would pass the comparison
    // below.
    EXPECT_GT(referenceHeight, 36.f);
    EXPECT_NEAR(referenceHeight, heightAfterOptions, 2.f) << "the held jump reaches its full height";

    std::ifstream logFile("Data/Log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Finds "Error" as well as "error".
    EXPECT_EQ(std::string::npos, log.find("rror")) << log;
    EXPECT_EQ(std::string::npos, log.find("EXCEPTION")) << log;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The game plays in a folder of its own, and its master is made only
    // once the test runs (it is made on first use and lives to the exit).
    const fs::path folder = fs::temp_directory_path() / ("quarn-game-" + std::to_string(::getpid()));
    // The folder has to be filled and made current before the tests run, because the game finds
    // Data/ from the working directory.
    LinkGameData(folder);
    fs::current_path(folder);
    // OpenAL Soft then plays into nothing, so the test needs no sound device. It has to be set
    // before the master opens the sound.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const int result = RUN_ALL_TESTS();
    // Steps out of the folder before it is removed.
    fs::current_path(fs::temp_directory_path());
    std::error_code ignored;
    // Removes the links themselves and does not follow them, so the build's data stays. An error
    // here does not change the test's result.
    fs::remove_all(folder, ignored);
    return result;
}
