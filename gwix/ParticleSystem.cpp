/*
 * Keeps a vector of particles and one OpenGL texture, and takes both through their whole life. The
 * constructors copy the picture and Init uploads it; AddParticle appends, Move stores an offset,
 * and Update uses that offset up while stepping the particles and dropping dead ones. Draw borrows
 * the window's OpenGL context, sets the state Particle::Render relies on and restores the matrices
 * and saved attributes afterwards. The texture name has one owner at a time, with 0 meaning none,
 * which is what moving and DeleteTexture depend on.
 */
#include "gwix/ParticleSystem.h"

#include "gwix/Perspectives.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <climits>
#include <utility>

namespace gwix
{
// mHalfSize holds the full size as passed until Init halves it, so Init must run exactly once per
// construction.
ParticleSystem::ParticleSystem(sf::RenderWindow& window, const sf::Image& image, const sf::IntRect& textureRect,
                               sf::Vector2f particleSize, bool glow)
    : mWindow(&window), mImage(std::make_unique<sf::Image>()), mHalfSize(particleSize), mTexture(0), mGlow(glow),
      mOffset(0.f, 0.f)
{
    // A rectangle with only one side of 0 does not select the whole image; CopyImage turns it into
    // an empty picture.
    if (textureRect.width == 0 && textureRect.height == 0)
        *mImage = image;
    else
        CopyImage(*mImage, SourceRect(image, textureRect));
    Init();
}

ParticleSystem::ParticleSystem(sf::RenderWindow& window, const SourceRect& source, sf::Vector2f particleSize,
                               bool glow)
    : mWindow(&window), mImage(std::make_unique<sf::Image>()), mHalfSize(particleSize), mTexture(0), mGlow(glow),
      mOffset(0.f, 0.f)
{
    CopyImage(*mImage, source);
    Init();
}

ParticleSystem::~ParticleSystem()
{
    DeleteTexture();
}

ParticleSystem::ParticleSystem(ParticleSystem&& other)
    : mParticles(std::move(other.mParticles)), mWindow(other.mWindow), mImage(std::move(other.mImage)),
      mHalfSize(other.mHalfSize), mTexture(other.mTexture), mGlow(other.mGlow), mOffset(other.mOffset)
{
    other.mParticles.clear();
    // GetParticleImage dereferences the pointer, so the moved-from system gets an empty image
    // instead of null.
    other.mImage = std::make_unique<sf::Image>();
    // With 0 here the other destructor skips the deletion, and the texture is deleted once, by its
    // new owner.
    other.mTexture = 0;
    other.mOffset = sf::Vector2f(0.f, 0.f);
}

ParticleSystem& ParticleSystem::operator=(ParticleSystem&& other)
{
    if (this != &other)
    {
        // The other system takes over this one's texture and deletes it in time.
        Swap(other);
        // Swap leaves the pending offset out, so the assignment has to carry it over itself.
        std::swap(mOffset, other.mOffset);
        other.mParticles.clear();
    }
    return *this;
}

void ParticleSystem::AddParticle(unsigned int lifetime, const sf::Color& start, const sf::Color& end,
                                 const TranslationUnit& translation, const RotationUnit& rotation)
{
    if (lifetime == 0)
        return;
    // Particle counts in int; a larger value could turn negative in the conversion and make the
    // particle dead at once.
    const int steps = lifetime > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(lifetime);
    mParticles.emplace_back(steps, start, end, translation, rotation);
}

void ParticleSystem::AddParticle(unsigned int lifetime, const sf::Color& start, const sf::Color& end,
                                 const sf::Vector2f& position, const sf::Vector2f& velocity,
                                 const sf::Vector2f& acceleration, float rotation, float rotationSpeed,
                                 float rotationAcceleration)
{
    AddParticle(lifetime, start, end, TranslationUnit(position, velocity, acceleration),
                RotationUnit(rotation, rotationSpeed, rotationAcceleration));
}

void ParticleSystem::Move(sf::Vector2f offset)
{
    mOffset = offset;
}

void ParticleSystem::Update()
{
    const bool shifted = mOffset != sf::Vector2f(0.f, 0.f);
    // Dead particles are swapped behind the end mark instead of erased one by
    // one, so removal never shifts the vector; the swapped-in particle is
    // examined next.
    std::size_t cursor = 0;
    std::size_t end = mParticles.size();
    while (cursor < end)
    {
        detail::Particle& particle = mParticles[cursor];
        // Tested before stepping, so a particle that reaches 0 in this update stays for one more
        // drawing in its end colour. With lifetime 3, three updates step it and the fourth removes
        // it.
        if (particle.IsDead())
        {
            --end;
            // From a dead A followed by live B and C, C moves to the front, end drops to 2, and
            // the result is C, B.
            std::swap(particle, mParticles[end]);
            continue;
        }
        if (shifted)
            particle.Update(mOffset);
        else
            particle.Update();
        ++cursor;
    }
    mParticles.erase(mParticles.begin() + static_cast<std::ptrdiff_t>(end), mParticles.end());
    // The offset counts for one update. It also shifts particles added between Move and this
    // update, since it is applied here and not in Move.
    mOffset = sf::Vector2f(0.f, 0.f);
}

void ParticleSystem::Draw() const
{
    if (!mWindow->setActive(true))
        return;

    // Covers the texture binding, blend function, enable flags and matrix mode. Matrices are not
    // attributes, so each is pushed separately below.
    glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Glow adds the particle's colour to what lies behind it; otherwise alpha decides how much of
    // the background is covered.
    glBlendFunc(GL_SRC_ALPHA, mGlow ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, mTexture);

    // The viewport is the one SFML gives the current view; set here too, since
    // the view may have changed since SFML last drew.
    const sf::View& view = mWindow->getView();
    const sf::IntRect viewport = mWindow->getViewport(view);
    const int targetHeight = static_cast<int>(mWindow->getSize().y);
    // OpenGL measures the viewport from the bottom edge, SFML from the top: in a target 600 high,
    // top 100 and height 200 give a lower edge at 300.
    glViewport(viewport.left, targetHeight - (viewport.top + viewport.height), viewport.width, viewport.height);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    SetupOpenGL2DView(view);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // Render passes texture coordinates from 0 to 1, which span the whole picture only under an
    // identity texture matrix.
    glLoadIdentity();
    // Modelview must stay selected during the loop, because Render loads the identity into
    // whichever matrix is current.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    for (const detail::Particle& particle : mParticles)
        particle.Render(mHalfSize.x, mHalfSize.y);

    // glPopMatrix works on the selected stack, so each mode is chosen again before its pop.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void ParticleSystem::Clear()
{
    mParticles.clear();
}

std::size_t ParticleSystem::GetNbParticles() const
{
    return mParticles.size();
}

const std::vector<detail::Particle>& ParticleSystem::GetParticles() const
{
    return mParticles;
}

void ParticleSystem::SetGlow(bool glow)
{
    mGlow = glow;
}

bool ParticleSystem::GetGlow() const
{
    return mGlow;
}

sf::RenderWindow& ParticleSystem::GetRenderWindow() const
{
    return *mWindow;
}

sf::Vector2f ParticleSystem::GetParticleSize() const
{
    return mHalfSize * 2.f;
}

const sf::Image& ParticleSystem::GetParticleImage() const
{
    return *mImage;
}

void ParticleSystem::Swap(ParticleSystem& other)
{
    std::swap(mParticles, other.mParticles);
    // Window and texture change hands together, since DeleteTexture activates mWindow to delete
    // mTexture.
    std::swap(mWindow, other.mWindow);
    std::swap(mImage, other.mImage);
    std::swap(mTexture, other.mTexture);
    std::swap(mGlow, other.mGlow);
    std::swap(mHalfSize, other.mHalfSize);
}

void ParticleSystem::Init()
{
    if (mHalfSize == sf::Vector2f(0.f, 0.f))
    {
        const sf::Vector2u imageSize = mImage->getSize();
        mHalfSize = sf::Vector2f(static_cast<float>(imageSize.x), static_cast<float>(imageSize.y));
    }
    // A width of 64 becomes 32, and Render then spans -32 to 32 around the position.
    mHalfSize /= 2.f;

    // The texture belongs to the window's context, which must be current here.
    mWindow->setActive(true);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    mTexture = texture;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    const sf::Vector2u size = mImage->getSize();
    // An empty picture has no pixels to point at, so null is passed instead.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, size.x > 0 && size.y > 0 ? mImage->getPixelsPtr() : nullptr);
    // The default minifying filter expects mipmaps, and only level 0 is uploaded; without this the
    // texture would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // The texture binding changed behind SFML's back.
    mWindow->resetGLStates();
}

void ParticleSystem::DeleteTexture()
{
    if (mTexture == 0)
        return;
    const GLuint texture = mTexture;
    // Cleared first, so a further call returns at the check above.
    mTexture = 0;
    if (mWindow->setActive(true))
    {
        glDeleteTextures(1, &texture);
        return;
    }
    // The window's context is gone (the window was closed first); SFML's contexts
    // share their textures, so any of them can still delete it.
    sf::Context context;
    glDeleteTextures(1, &texture);
}

std::unique_ptr<ParticleSystem> CreateSimilarSystem(const ParticleSystem& model)
{
    // The empty rectangle selects the whole picture, and the full size is passed because Init
    // halves it again.
    return std::make_unique<ParticleSystem>(model.GetRenderWindow(), model.GetParticleImage(), sf::IntRect(),
                                            model.GetParticleSize(), model.GetGlow());
}
}
