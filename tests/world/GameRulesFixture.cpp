#include "GameRulesFixture.h"

#include "world/LevelStep.h"

#include "WorldFixture.h"

namespace rulesfixture
{
void RecordingEffects::PlaySound(SoundFX::Type sound, sf::Vector2f position, sf::Vector2f velocity)
{
    sounds.push_back({sound, position, velocity});
}

void RecordingEffects::AddParticle(Particle::Type particle, sf::Vector2f position, sf::Vector2f velocity)
{
    particles.push_back({particle, position, velocity});
}

void RecordingEffects::AddScoreText(sf::Vector2f, short points)
{
    scoreTexts.push_back(points);
}

void RecordingEffects::ShowItemEffect(Item::ItemType item, unsigned nbParticles, sf::Vector2f)
{
    itemEffects.push_back({item, nbParticles});
}

void RecordingEffects::RenewSignpostAdvice(sf::Vector2f, const std::string& text)
{
    signposts.push_back(text);
}

void RecordingEffects::ClearGraphicEffects()
{
    // Counted apart from calls, so that a clear does not disturb tests comparing the whole call
    // list.
    ++clears;
}

void RecordingEffects::PlayMusic()
{
    calls.push_back("play");
}

void RecordingEffects::RestartMusic()
{
    calls.push_back("restart");
}

void RecordingEffects::PlayTemporaryMusic(Music::Type track)
{
    // The track is written as its number, so an expected text such as "temporary 12" changes with
    // the order of the enum.
    calls.push_back("temporary " + std::to_string(static_cast<int>(track)));
}

void RecordingEffects::UnlockControl(EffectControl::Type control)
{
    calls.push_back("unlock " + std::to_string(static_cast<int>(control)));
}

void RecordingEffects::SaveProfiles()
{
    calls.push_back("save");
}

bool RecordingEffects::FinishLevel(const Player::PlayerState& state)
{
    calls.push_back("finish");
    finishedState = state;
    // The answer is whatever the test has put into lastLevel.
    return lastLevel;
}

int RecordingEffects::CountSounds(SoundFX::Type sound) const
{
    int count = 0;
    for (const RecordedSound& played : sounds)
        count += played.sound == sound;
    return count;
}

int RecordingEffects::CountParticles(Particle::Type type) const
{
    int count = 0;
    for (const RecordedParticle& particle : particles)
        count += particle.type == type;
    return count;
}

// Averages the speeds as vectors, so opposite ones cancel: (3,0) and (-3,0) give (0,0). With no
// particle of the type the result is zero as well, so a test should check first that there are
// some.
sf::Vector2f RecordingEffects::MeanParticleSpeed(Particle::Type type) const
{
    sf::Vector2f sum;
    int count = 0;
    for (const RecordedParticle& particle : particles)
        if (particle.type == type)
        {
            sum += particle.velocity;
            ++count;
        }
    return count ? sum / static_cast<float>(count) : sum;
}

void RecordingEffects::Clear()
{
    sounds.clear();
    particles.clear();
    scoreTexts.clear();
    itemEffects.clear();
    signposts.clear();
    calls.clear();
    // finishedState and lastLevel are left alone, so an answer chosen for FinishLevel outlives a
    // Clear.
    clears = 0;
}

const std::map<char, Tile::TileType>& RulesLegend()
{
    // Built once, on the first call. The pictures also use '.', 'B', '#' and 'a', which are not
    // listed here and are left to MakeTilemap.
    static const std::map<char, Tile::TileType> legend = {
        {'A', Tile::ActiveCheckpoint}, {'k', Tile::Checkpoint},     {'F', Tile::LevelEndFlag},
        {'t', Tile::Teleporter},       {'s', Tile::Switch},         {'p', Tile::PressedSwitch},
        {'n', Tile::SwitchBlockOn},    {'x', Tile::SwitchBlockOff}, {'T', Tile::Trampoline},
        {'b', Tile::Bomb},             {'m', Tile::MovingSpikes},   {'^', Tile::Spikes},
        {'i', Tile::ItemBlock},        {'S', Tile::TitanBlock},     {'D', Tile::TimeDistortionBlock},
        {'J', Tile::JetpackBlock},     {'g', Tile::Signpost},       {'L', static_cast<Tile::TileType>(212)},
    };
    return legend;
}

Level::Level(const std::vector<std::string>& picture, const Player::PlayerState& state) : effects(), rules(effects, &state)
{
    // The map is filled after the rules have been built, so nothing may be stepped or stored
    // before this; Start does both later.
    map() = fixture::MakeTilemap(picture, RulesLegend());
}

void Level::Step(const GameRules::KeyFlags& flags, const GameRules::HeldKeys& held)
{
    LevelStep::GivenKeys keys(rules, flags, held);
    LevelStep(rules).Run(keys);
}

void Level::Steps(int count, const GameRules::HeldKeys& held)
{
    for (int i = 0; i < count; ++i)
        Step({}, held);
}

void Level::Start()
{
    // Stores the state of the freshly drawn level before the first step can change it. Then the
    // intro is ended, and one step plus the respawn time brings the player in.
    rules.StoreGameState();
    rules.EndIntro();
    Step();
    Steps(static_cast<int>(GameRulesDetail::PlayerRespawnTime));
}

bool Level::WalkRightUntil(float x, int maxSteps)
{
    // Leaves the walking to the overload that takes a condition, here that the player's middle has
    // reached x.
    return WalkRightUntil([this, x] { return player().GetMidX() >= x; }, maxSteps);
}

void Level::WaitUntilVulnerable()
{
    // The limit of 100 steps keeps a test from hanging if the player stays invulnerable.
    for (int i = 0; i < 100 && !player().IsVulnerable(); ++i)
        Step();
}

Enemy& Level::AddLivingEnemy(int kind, sf::Vector2f position, bool looksRight)
{
    world().enemies.emplace_back(static_cast<Enemy::EnemyType>(kind), position, looksRight);
    Enemy& enemy = world().enemies.back();
    enemy.Activate();
    // Born without moving: the birth runs in its own Think.
    for (int i = 0; i < static_cast<int>(EnemyDetail::BirthTime) && !enemy.IsAlive(); ++i)
        enemy.Think(false);
    return enemy;
}

GameRules::HeldKeys HoldRight()
{
    GameRules::HeldKeys held;
    held.right = true;
    return held;
}

GameRules::HeldKeys HoldLeft()
{
    GameRules::HeldKeys held;
    held.left = true;
    return held;
}

GameRules::KeyFlags Press(GameRules::KeyFlag flag)
{
    // The empty braces set the flags to false; without them the other keys would hold undefined
    // values.
    GameRules::KeyFlags flags{};
    flags[flag] = true;
    return flags;
}
} // namespace rulesfixture
