#version 120
// Recolours the picture: its red channel shows as the colour r, its green as g and its blue as
// b, added together. With r, g, b pure red, green and blue the picture is unchanged.
uniform sampler2D texture;
uniform vec4 r;
uniform vec4 g;
uniform vec4 b;

void main()
{
    vec4 colour = texture2D(texture, gl_TexCoord[0].st);
    vec3 mixed = colour.r * r.rgb + colour.g * g.rgb + colour.b * b.rgb;
    gl_FragColor = vec4(clamp(mixed, 0.0, 1.0), colour.a) * gl_Color;
}
