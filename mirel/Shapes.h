#pragma once

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Shape.hpp>

namespace mirel
{
namespace Shapes
{
// A convex shape with the same points, fill and outline colours and outline thickness.
sf::ConvexShape toConvexShape(const sf::Shape& shape);
}
}
