/*
 * Copies a shape's points and colours into a new ConvexShape; position, rotation, scale, origin
 * and texture keep their defaults.
 */
#include "mirel/Shapes.h"

namespace mirel
{
namespace Shapes
{
sf::ConvexShape toConvexShape(const sf::Shape& shape)
{
    sf::ConvexShape convex(shape.getPointCount());
    for (std::size_t i = 0; i < shape.getPointCount(); ++i)
        convex.setPoint(i, shape.getPoint(i));
    convex.setFillColor(shape.getFillColor());
    convex.setOutlineColor(shape.getOutlineColor());
    convex.setOutlineThickness(shape.getOutlineThickness());
    return convex;
}
}
}
