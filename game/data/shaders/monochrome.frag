#version 120
// The picture in shades of grey: each pixel becomes its luminance, then the blend colour tints it.
uniform sampler2D texture;

void main()
{
    vec4 colour = texture2D(texture, gl_TexCoord[0].st);
    float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(grey), colour.a) * gl_Color;
}
