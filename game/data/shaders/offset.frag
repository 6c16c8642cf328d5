#version 120
// Shows the screen behind the object, displaced by the picture: red pushes the sample across and
// green pushes it down, 0.5 being no push and 0 or 1 the full push of width and height picture
// pixels. The picture's alpha and the blend alpha fade the effect in.
uniform sampler2D texture;
uniform sampler2D background_texture;
uniform vec2 texture_size;
uniform float width;
uniform float height;

void main()
{
    vec4 picture = texture2D(texture, gl_TexCoord[0].st);
    vec2 push = (picture.rg - 0.5) * 2.0 * vec2(width, height) * texture_size;
    vec4 behind = texture2D(background_texture, gl_TexCoord[1].st + push);
    gl_FragColor = vec4(behind.rgb, picture.a * gl_Color.a);
}
