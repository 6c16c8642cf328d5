#version 120
// Hands the picture's texture coordinates and the object's blend colour to the fragments.
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
