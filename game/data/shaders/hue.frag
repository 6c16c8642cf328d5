#version 120
// Turns the hue of the picture by fHue radians: each colour turns about the grey axis, so greys
// and the brightness stay as they are.
uniform sampler2D texture;
uniform float fHue;

void main()
{
    vec4 colour = texture2D(texture, gl_TexCoord[0].st);
    const vec3 grey_axis = vec3(0.57735027);
    float c = cos(fHue);
    vec3 turned = colour.rgb * c + cross(grey_axis, colour.rgb) * sin(fHue)
                + grey_axis * dot(grey_axis, colour.rgb) * (1.0 - c);
    gl_FragColor = vec4(clamp(turned, 0.0, 1.0), colour.a) * gl_Color;
}
