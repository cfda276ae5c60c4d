// One pass of the glow blur: a Gaussian of nine taps along y, alpha included.
// The pass maps its source one to one, so the change of the texture coordinate
// from one pixel to the next is exactly one texel of the source.
#version 110

uniform sampler2D source;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 texel = vec2(0.0, abs(dFdy(uv.y)));

    vec4 sum = texture2D(source, uv) * 0.2270270;
    sum += (texture2D(source, uv + texel) + texture2D(source, uv - texel)) * 0.1945946;
    sum += (texture2D(source, uv + 2.0 * texel) + texture2D(source, uv - 2.0 * texel)) * 0.1216216;
    sum += (texture2D(source, uv + 3.0 * texel) + texture2D(source, uv - 3.0 * texel)) * 0.0540540;
    sum += (texture2D(source, uv + 4.0 * texel) + texture2D(source, uv - 4.0 * texel)) * 0.0162162;
    gl_FragColor = sum;
}
