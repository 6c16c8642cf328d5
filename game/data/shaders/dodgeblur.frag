#version 120
// Blurs the screen behind the object along one axis (vertical 0: across, 1: down) over radius
// picture pixels on each side, then lightens it by the picture with a colour dodge: the blur
// divided by one minus the picture's colour.
uniform sampler2D texture;
uniform sampler2D background_texture;
uniform vec2 texture_size;
uniform float vertical;
uniform float radius;

const int taps = 8;  // samples on each side of the centre

void main()
{
    vec4 picture = texture2D(texture, gl_TexCoord[0].st);
    vec2 stride = vertical > 0.5 ? vec2(0.0, texture_size.y) : vec2(texture_size.x, 0.0);
    stride *= radius / float(taps);
    vec3 sum = vec3(0.0);
    for (int i = -taps; i <= taps; ++i)
        sum += texture2D(background_texture, gl_TexCoord[1].st + stride * float(i)).rgb;
    vec3 blurred = sum / float(2 * taps + 1);
    vec3 dodge = picture.rgb * gl_Color.rgb;
    vec3 lightened = min(blurred / max(vec3(1.0) - dodge, vec3(1.0 / 255.0)), vec3(1.0));
    gl_FragColor = vec4(lightened, picture.a * gl_Color.a);
}
