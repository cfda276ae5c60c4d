#pragma once

#include <SFML/Graphics/View.hpp>

namespace gwix
{
// Loads into OpenGL's projection matrix the projection of the SFML view, so that
// world coordinates drawn with OpenGL land where SFML draws them in that view
// (y grows downwards, the view's rotation included). Leaves the projection
// matrix selected. Needs a current OpenGL context.
void SetupOpenGL2DView(const sf::View& view);
}
