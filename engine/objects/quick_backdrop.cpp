/*
 * Fills the rectangle as one immediate-mode quad, its corners taken in order around the edge.
 */
#include "engine/objects/quick_backdrop.h"

#include <GL/glew.h>

void QuickBackdrop::draw()
{
    glColor4ub(fill_color.r, fill_color.g, fill_color.b, blend_color.a);
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x + width, y);
    glVertex2i(x + width, y + height);
    glVertex2i(x, y + height);
    glEnd();
}
