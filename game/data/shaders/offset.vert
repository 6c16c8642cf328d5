#version 120
// Hands the picture's texture coordinates, the coordinates of the copy of the screen behind
// the object (unit 1) and the object's blend colour to the fragments.
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
