// The resource manager over small archives made here: opening errors, lazy
// loading into stable references, loading errors and retries, and the
// resource mutex shared by two threads.
#include "media/ResourceManager.h"

#include "MediaTestSupport.h"
#include "mirel/BigTexture.h"
#include "world/ResourceException.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <boost/filesystem.hpp>
#include <grp.h>
#include <sys/stat.h>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using mediatest::Elements;

namespace
{
// The three archives under the game's file names and password.
class ResourceArchives
{
public:
    explicit ResourceArchives(const std::string& password = ArchivePassword)
    {
        using namespace mediatest;
        graphics = {{"Brlnsdb.ttf", FontBytes()},
                    {"Shader/BilinearTile.frag", FragmentShader()},
                    {"Shader/HorizontalBlur.frag", FragmentShader()},
                    {"Shader/VerticalBlur.frag", "this is not a shader {"},
                    {"Gfx/Player.png", PngBytes(folder, 8, 4, sf::Color::Red)},
                    {"Gfx/Background2.png", PngBytes(folder, 16, 16, sf::Color::Blue)},
                    {"Gfx/Victory.png", PngBytes(folder, 40, 30, sf::Color::Green)},
                    {"Gfx/Menu.png", "not a picture at all"}};
        music = {{"Music/Menu.ogg", WavBytes(folder, 0.5f, 2)}, {"Music/Lab4.ogg", "no sound"}};
        sound = {{"Sfx/Enemy.wav", WavBytes(folder, 0.1f)}, {"Sfx/Jetpack.wav", WavBytes(folder, 0.2f)}};
        Pack(password);
    }

    void Pack(const std::string& password)
    {
        mediatest::MakeArchive(folder, folder / "Data/Resources2.qrn", password, graphics);
        mediatest::MakeArchive(folder, folder / "Data/Resources1.qrn", password, music);
        mediatest::MakeArchive(folder, folder / "Data/Resources3.qrn", password, sound);
    }

    std::string DataFolder() const { return folder / "Data"; }

    TempFolder folder;
    Elements graphics, music, sound;
};

template <typename Action>
ResourceException ResourceErrorOf(Action action)
{
    try
    {
        action();
    }
    catch (const ResourceException& error)
    {
        return error;
    }
    ADD_FAILURE() << "no ResourceException";
    return ResourceException("", "", false);
}

// A picture of noise, which hardly compresses: the picture decoder refills
// its small buffer from the stream many times.
std::string NoisePngBytes(const TempFolder& folder)
{
    sf::Image noise;
    noise.create(96, 96);
    unsigned state = 12345;
    for (unsigned y = 0; y < 96; ++y)
        for (unsigned x = 0; x < 96; ++x)
        {
            state = state * 1103515245u + 12345u;
            noise.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(state >> 24), static_cast<sf::Uint8>(state >> 16),
                                           static_cast<sf::Uint8>(state >> 8)));
        }
    return mediatest::BytesOf(folder, ".png", [&](const std::string& path) { return noise.saveToFile(path); });
}

// The length of the archive file that keeps the given share of the element's data.
std::uintmax_t CutInto(const std::string& path, const std::string& element, double kept)
{
    pakt::Archive archive;
    archive.Open(path, ArchivePassword);
    const pakt::File file = archive.GetFile(element);
    EXPECT_GT(file.GetSize(), 16 * 1024);
    return static_cast<std::uintmax_t>(file.GetOffset() + static_cast<std::int64_t>(file.GetSize() * kept));
}

class ResourceManagerTest : public ::testing::Test
{
protected:
    ResourceArchives archives;
    ResourceManager resources{archives.DataFolder()};
};
}

TEST(ResourceManagerOpening, WrongPasswordIsAResourceError)
{
    ResourceArchives archives("another password!!!");
    const ResourceException error = ResourceErrorOf([&] { ResourceManager resources(archives.DataFolder()); });
    EXPECT_EQ(error.GetDescription(), "Failed to load resources: [PAKT] Wrong password");
    EXPECT_EQ(error.GetAdditionalInfo(), "");
    EXPECT_TRUE(error.IsRepairable());
}

TEST(ResourceManagerOpening, MissingOrDamagedArchivesAreResourceErrors)
{
    TempFolder empty;
    const std::string prefix = "Failed to load resources: ";
    const ResourceException missing = ResourceErrorOf([&] { ResourceManager resources(empty / "Data"); });
    EXPECT_EQ(missing.GetDescription().substr(0, prefix.size()), prefix);
    EXPECT_GT(missing.GetDescription().size(), prefix.size());

    // Each archive is opened: a damaged sound archive fails as well.
    ResourceArchives archives;
    WriteBytes(archives.folder / "Data/Resources3.qrn", std::string(5000, 'x'));
    const ResourceException damaged = ResourceErrorOf([&] { ResourceManager resources(archives.DataFolder()); });
    EXPECT_EQ(damaged.GetDescription(), prefix + "[PAKT] Wrong archive format");
    EXPECT_TRUE(damaged.IsRepairable());
}

TEST(ResourceManagerOpening, AnArchiveThatIsNoRegularFileIsAResourceErrorAtOnce)
{
    ResourceArchives archives;
    const std::string path = archives.folder / "Data/Resources2.qrn";
    boost::filesystem::remove(path);
    // Nobody writes into the FIFO: an open or read that waited for a writer would never end.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const ResourceException error = ResourceErrorOf([&] { ResourceManager resources(archives.DataFolder()); });
    EXPECT_EQ(error.GetDescription(),
              "Failed to load resources: [PAKT] The archive " + path + " is not a regular file");
    EXPECT_TRUE(error.IsRepairable());
}

// The game opens its archives for reading and writing; one that the user may
// only read fails with its name and the system's reason.
TEST(ResourceManagerOpening, AnArchiveTheUserCannotWriteIsNamedWithTheReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ResourceArchives archives;
    const std::string path = archives.folder / "Data/Resources1.qrn";
    namespace fs = boost::filesystem;
    // Only the music archive, opened second, is read-only.
    for (const char* writable : {"Data/Resources2.qrn", "Data/Resources3.qrn"})
        fs::permissions(archives.folder / writable, fs::perms(0666));
    fs::permissions(path, fs::perms(0444));
    auto openAsAnOrdinaryUser = [&] {
        // The superuser may write any file, so the open is tried as the user "nobody".
        constexpr uid_t Nobody = 65534;
        if (geteuid() == 0 &&
            !(setgroups(0, nullptr) == 0 && setresgid(Nobody, Nobody, Nobody) == 0 &&
              setresuid(Nobody, Nobody, Nobody) == 0))
            std::_Exit(2);
        const ResourceException error = ResourceErrorOf([&] { ResourceManager resources(archives.DataFolder()); });
        std::cerr << "[" << error.GetDescription() << "]" << std::endl;
        std::_Exit(error.GetDescription() == "Failed to load resources: Cannot open the archive " + path +
                                                 " for reading and writing: Permission denied"
                       ? 0
                       : 1);
    };
    EXPECT_EXIT(openAsAnOrdinaryUser(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ResourceManagerTest, TexturesLoadOnceWithTheirFlags)
{
    sf::Texture& player = resources.GetTexture(SourceImage::Player);
    EXPECT_EQ(&player, &resources.GetTexture(SourceImage::Player));
    EXPECT_EQ(player.getSize(), sf::Vector2u(8, 4));
    EXPECT_FALSE(player.isSmooth());
    EXPECT_FALSE(player.isRepeated());
    EXPECT_EQ(player.copyToImage().getPixel(3, 2), sf::Color::Red);

    sf::Texture& background = resources.GetTexture(SourceImage::Background2);
    EXPECT_NE(&background, &player);
    EXPECT_TRUE(background.isSmooth());
    EXPECT_TRUE(background.isRepeated());
}

TEST_F(ResourceManagerTest, BigTexturesAreTheirOwnCache)
{
    mirel::BigTexture& victory = resources.GetBigTexture(SourceImage::Victory);
    EXPECT_EQ(&victory, &resources.GetBigTexture(SourceImage::Victory));
    EXPECT_EQ(victory.getSize(), sf::Vector2u(40, 30));
    // The same picture as a plain texture is another object.
    EXPECT_EQ(resources.GetTexture(SourceImage::Victory).getSize(), sf::Vector2u(40, 30));
}

TEST_F(ResourceManagerTest, FontSoundsAndMusicLoad)
{
    sf::Font& font = resources.GetFont();
    EXPECT_EQ(&font, &resources.GetFont());
    // The font keeps reading its stream after loading.
    EXPECT_GT(font.getGlyph('A', 24, false).advance, 0.f);

    sf::SoundBuffer& enemy = resources.GetSoundBuffer(SoundFX::Enemy);
    sf::SoundBuffer& jetpack = resources.GetSoundBuffer(LoopedSoundFX::Jetpack);
    EXPECT_NE(&enemy, &jetpack);
    EXPECT_EQ(&enemy, &resources.GetSoundBuffer(SoundFX::Enemy));
    EXPECT_EQ(enemy.getChannelCount(), 1u);
    EXPECT_NEAR(enemy.getDuration().asSeconds(), 0.1f, 0.01f);
    EXPECT_NEAR(jetpack.getDuration().asSeconds(), 0.2f, 0.01f);

    sf::Music& menu = resources.GetMusic(Music::Menu);
    EXPECT_EQ(&menu, &resources.GetMusic(Music::Menu));
    EXPECT_EQ(menu.getChannelCount(), 2u);
    EXPECT_NEAR(menu.getDuration().asSeconds(), 0.5f, 0.01f);
}

TEST_F(ResourceManagerTest, UndecodableDataIsALoadingErrorOfItsKind)
{
    const struct
    {
        std::function<void()> request;
        const char* description;
        const char* kind;
    } cases[] = {
        {[&] { resources.GetTexture(SourceImage::Menu); }, "Loading error at Gfx/Menu.png", "Texture"},
        {[&] { resources.GetBigTexture(SourceImage::Menu); }, "Loading error at Gfx/Menu.png", "Big Texture"},
        {[&] { resources.GetMusic(Music::Lab4); }, "Loading error at Music/Lab4.ogg", "Music"},
        // Elements the archives do not hold fail the same way.
        {[&] { resources.GetTexture(SourceImage::Floor); }, "Loading error at Gfx/Floor.png", "Texture"},
        {[&] { resources.GetSoundBuffer(SoundFX::Jump); }, "Loading error at Sfx/Jump.wav", "Sound Effects"},
        {[&] { resources.GetSoundBuffer(LoopedSoundFX::Lava); }, "Loading error at Sfx/Lava.wav", "Sound Effects"},
        {[&] { resources.GetMusic(Music::Forest1); }, "Loading error at Music/Forest1.ogg", "Music"},
    };
    for (const auto& c : cases)
    {
        // A failure is not cached: asking again tries again, and fails again.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            const ResourceException error = ResourceErrorOf(c.request);
            EXPECT_EQ(error.GetDescription(), c.description);
            EXPECT_EQ(error.GetAdditionalInfo(), c.kind);
            EXPECT_TRUE(error.IsRepairable());
        }
    }
}

TEST_F(ResourceManagerTest, AnArchiveThatBecameUnreadableGivesLoadingErrors)
{
    resources.GetTexture(SourceImage::Player);
    WriteBytes(archives.folder / "Data/Resources2.qrn", "");
    const ResourceException error = ResourceErrorOf([&] { resources.GetTexture(SourceImage::Background2); });
    EXPECT_EQ(error.GetDescription(), "Loading error at Gfx/Background2.png");
    EXPECT_EQ(error.GetAdditionalInfo(), "Texture");
    // What was loaded stays.
    EXPECT_EQ(resources.GetTexture(SourceImage::Player).getSize(), sf::Vector2u(8, 4));
}

TEST(ResourceManagerDamage, APictureCutOffInItsDataIsALoadingError)
{
    // A decoder that is handed a failed read may loop or overrun its buffer:
    // the loads run in a child process with an alarm, so that the test fails
    // by its name either way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto loadCutPictures = [] {
        alarm(20);
        ResourceArchives archives;
        // Not the last element: the size of the last one follows the file's length.
        archives.graphics.insert(archives.graphics.end() - 1, {"Gfx/Particles.png", NoisePngBytes(archives.folder)});
        const std::string path = archives.folder / "Data/Resources2.qrn";
        bool sound = true;
        // The picture's end (a refill of the decoder's buffer fails) and its
        // middle (a read of the picture data fails).
        for (const double kept : {0.9999, 0.5})
        {
            archives.Pack(ArchivePassword);
            std::vector<std::string> log;
            ResourceManager resources(archives.DataFolder());
            resources.SetLogger([&](const std::string& message) { log.push_back(message); });
            boost::filesystem::resize_file(path, CutInto(path, "Gfx/Particles.png", kept));
            const ResourceException error = ResourceErrorOf([&] { resources.GetTexture(SourceImage::Particles); });
            const bool failedOnce = log.size() == 1 && log[0].find("Failed to read data") != std::string::npos &&
                                    log[0].find("(Gfx/Particles.png)") != std::string::npos;
            if (error.GetDescription() != "Loading error at Gfx/Particles.png" || !failedOnce)
            {
                std::cerr << "kept " << kept << ": " << error.GetDescription() << "; "
                          << ::testing::PrintToString(log) << std::endl;
                sound = false;
            }
        }
        std::exit(sound ? 0 : 1);
    };
    EXPECT_EXIT(loadCutPictures(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ResourceManagerTest, IdentifiersOutsideTheTableFailEvenWithTheKindCached)
{
    resources.GetTexture(SourceImage::Player);
    resources.GetSoundBuffer(SoundFX::Enemy);
    resources.GetMusic(Music::Menu);
    EXPECT_THROW(resources.GetTexture(static_cast<SourceImage::Type>(13)), std::logic_error);
    EXPECT_THROW(resources.GetSoundBuffer(static_cast<SoundFX::Type>(24)), std::logic_error);
    EXPECT_THROW(resources.GetSoundBuffer(static_cast<LoopedSoundFX::Type>(26)), std::logic_error);
    EXPECT_THROW(resources.GetMusic(Music::None), std::logic_error);
}

TEST_F(ResourceManagerTest, ShadersLoadUntilOneFails)
{
    std::vector<std::string> log;
    resources.SetLogger([&](const std::string& line) { log.push_back(line); });
    if (!sf::Shader::isAvailable())
    {
        EXPECT_FALSE(resources.TryLoadShaders());
        EXPECT_EQ(log, std::vector<std::string>{"Shaders are not supported on your system."});
        return;
    }
    // The vertical blur of the test archive does not compile.
    EXPECT_FALSE(resources.TryLoadShaders());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Shaders not supported.\nLoading error at Shader/VerticalBlur.frag");
    // Those loaded before the failure stay.
    sf::Shader& tile = resources.GetShader(Shader::BilinearTile);
    EXPECT_EQ(&tile, &resources.GetShader(Shader::BilinearTile));
    EXPECT_NE(tile.getNativeHandle(), 0u);
}

TEST(ResourceManagerShaders, AllThreeLoadFromGoodSources)
{
    if (!sf::Shader::isAvailable())
        GTEST_SKIP() << "no shader support on this display";
    ResourceArchives archives;
    archives.graphics[3].second = mediatest::FragmentShader();
    archives.Pack(ArchivePassword);
    ResourceManager resources(archives.DataFolder());
    std::vector<std::string> log;
    resources.SetLogger([&](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(resources.TryLoadShaders());
    EXPECT_TRUE(log.empty());
}

TEST_F(ResourceManagerTest, TwoThreadsShareOneBufferPerSound)
{
    // The preloader and the main thread ask for the same buffers at once.
    std::atomic<bool> go{false};
    sf::SoundBuffer* seen[2][2] = {};
    auto request = [&](int thread) {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 50; ++i)
        {
            seen[thread][0] = &resources.GetSoundBuffer(SoundFX::Enemy);
            seen[thread][1] = &resources.GetSoundBuffer(LoopedSoundFX::Jetpack);
        }
    };
    std::thread first(request, 0), second(request, 1);
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(seen[0][0], seen[1][0]);
    EXPECT_EQ(seen[0][1], seen[1][1]);
    EXPECT_EQ(seen[0][0], &resources.GetSoundBuffer(SoundFX::Enemy));
}

TEST(ResourceManagerLocking, TwoMusicStreamsOfOneArchiveReadAtOnce)
{
    // The theme and a temporary track stream from the music archive on two of
    // SFML's threads, without the resource mutex: the archive's own lock keeps
    // their reads of its one file apart.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ResourceArchives archives;
    archives.music = {{"Music/Menu.ogg", mediatest::WavBytes(archives.folder, 1.f, 2)},
                      {"Music/Forest1.ogg", mediatest::WavBytes(archives.folder, 0.7f, 2)}};
    archives.Pack(ArchivePassword);
    const std::string menu = archives.music[0].second, forest = archives.music[1].second;
    const auto readTogether = [&] {
        ResourceManager resources(archives.DataFolder());
        return mediatest::ReadTogether(resources.GetMusicStream(Music::Menu), menu,
                                       resources.GetMusicStream(Music::Forest1), forest);
    };
    EXPECT_EXIT(std::exit(readTogether() ? 0 : 1), ::testing::ExitedWithCode(0), "")
        << "the two tracks' reads of the music archive overlapped";
}

TEST_F(ResourceManagerTest, AFailingStreamIsLoggedOnce)
{
    std::vector<std::string> log;
    resources.SetLogger([&](const std::string& message) { log.push_back(message); });
    resources.GetMusic(Music::Menu);
    TwistedStream& stream = resources.GetMusicStream(Music::Menu);
    // The music archive loses its data while the track is open; the read
    // lies past what the file's buffer may still hold.
    boost::filesystem::resize_file(archives.folder / "Data/Resources1.qrn", 16);
    char buffer[64];
    for (int refill = 0; refill < 3; ++refill)
    {
        stream.seek(30000);
        EXPECT_EQ(stream.read(buffer, sizeof buffer), 0);
    }
    EXPECT_TRUE(stream.HasFailed());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("(Music/Menu.ogg)"), std::string::npos) << log[0];
}
