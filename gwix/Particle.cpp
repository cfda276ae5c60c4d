/*
 * Steps, colours and draws a single particle. Either Update moves and turns it through
 * ApplyMovement and then calls CountDown, which lowers the remaining steps and derives the colour
 * from them. Render changes nothing in the particle and draws the position, angle and colour left
 * by the last step.
 */
#include "gwix/Particle.h"

#include <SFML/OpenGL.hpp>

#include <algorithm>

namespace gwix
{
namespace detail
{
namespace
{
sf::Uint8 Blend(long long startShare, sf::Uint8 start, sf::Uint8 end)
{
    // The two weights add up to 255, so share 255 gives exactly start and 0 exactly end. Start
    // 200, end 100 and share 127 give 38200 / 255, cut to 149.
    return static_cast<sf::Uint8>((startShare * start + (255 - startShare) * end) / 255);
}
}

Particle::Particle(int lifetime, const sf::Color& start, const sf::Color& end, const TranslationUnit& translation,
                   const RotationUnit& rotation)
    : mTranslation(translation), mRotation(rotation), mLifetime(lifetime), mRemaining(std::max(lifetime, 0)),
      mStart(start), mEnd(end), mColor(sf::Color::Black)
{
}

void Particle::Update()
{
    ApplyMovement(mTranslation);
    ApplyMovement(mRotation);
    CountDown();
}

void Particle::Update(const sf::Vector2f& offset)
{
    ApplyMovement(mTranslation);
    ApplyMovement(mRotation);
    // Added to the position alone, so the shift does not carry over into later steps as velocity
    // would.
    mTranslation.position += offset;
    CountDown();
}

bool Particle::IsDead() const
{
    return mRemaining <= 0;
}

void Particle::Render(float halfWidth, float halfHeight) const
{
    glColor4ub(mColor.r, mColor.g, mColor.b, mColor.a);
    glLoadIdentity();
    // OpenGL applies the later call to the vertices first: the quad turns about its own centre and
    // is then moved into place.
    glTranslatef(mTranslation.position.x, mTranslation.position.y, 0.f);
    glRotatef(mRotation.rotation, 0.f, 0.f, 1.f);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(1.f, 1.f);
    glVertex2f(halfWidth, halfHeight);
    glTexCoord2f(0.f, 1.f);
    glVertex2f(-halfWidth, halfHeight);
    glTexCoord2f(1.f, 0.f);
    glVertex2f(halfWidth, -halfHeight);
    glTexCoord2f(0.f, 0.f);
    glVertex2f(-halfWidth, -halfHeight);
    glEnd();
}

const TranslationUnit& Particle::GetTranslation() const
{
    return mTranslation;
}

const RotationUnit& Particle::GetRotation() const
{
    return mRotation;
}

int Particle::GetLifetime() const
{
    return mLifetime;
}

int Particle::GetRemainingLifetime() const
{
    return mRemaining;
}

const sf::Color& Particle::GetColor() const
{
    return mColor;
}

void Particle::CountDown()
{
    // A particle without a lifetime, or one stepped past its end, keeps the end
    // colour; the share never divides by zero and stays within a byte.
    if (mRemaining > 0)
        --mRemaining;
    // Lifetime 4 with 3 steps left gives 765 / 4, cut to 191. The product is taken in long long
    // because it can exceed an int for long lifetimes.
    const long long share =
        mLifetime > 0 ? static_cast<sf::Uint8>(static_cast<long long>(mRemaining) * 255 / mLifetime) : 0;
    mColor = sf::Color(Blend(share, mStart.r, mEnd.r), Blend(share, mStart.g, mEnd.g), Blend(share, mStart.b, mEnd.b),
                       Blend(share, mStart.a, mEnd.a));
}
}
}
