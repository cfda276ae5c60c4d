/*
 * Builds the projection from fixed-function calls, which act on a world point in reverse order.
 */
#include "gwix/Perspectives.h"

#include <SFML/OpenGL.hpp>

namespace gwix
{
void SetupOpenGL2DView(const sf::View& view)
{
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f center = view.getCenter();
    const sf::Vector2f topLeft = center - size / 2.f;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, size.x, size.y, 0.0, -1.0, 1.0);
    glTranslatef(-topLeft.x, -topLeft.y, 0.f);
    glTranslatef(center.x, center.y, 0.f);
    // Between the two translations, this turns the world about the view's centre.
    glRotatef(view.getRotation(), 0.f, 0.f, -1.f);
    glTranslatef(-center.x, -center.y, 0.f);
}
}
