// Smooths a block or slope into its neighbours: near each edge the tile's texel
// is blended with the neighbour's texel mirrored across that edge (the part of
// the neighbour that lies next to it), reaching an even mix on the edge itself,
// so neighbouring materials meet without a seam and a grass top does not bleed
// into the earth below it. The tile's own alpha is kept, so a slope keeps its shape.
#version 110

uniform sampler2D sheet;   // the tile sheet, on texture unit 0

// Top-left corners of the cells, normalised. S is the row above on screen, N the row below.
uniform vec2 tileSW;
uniform vec2 tileS;
uniform vec2 tileSE;
uniform vec2 tileW;
uniform vec2 tileC;
uniform vec2 tileE;
uniform vec2 tileNW;
uniform vec2 tileN;
uniform vec2 tileNE;
uniform vec2 tileSize;     // one cell, normalised

// Share of the neighbour at distance t (0 centre, 0.5 edge) from the tile's centre.
float EdgeWeight(float t)
{
    return 0.5 * smoothstep(0.2, 0.5, t);
}

vec4 Texel(vec2 cell, vec2 local)
{
    return texture2D(sheet, cell + local * tileSize);
}

void main()
{
    // Stay half a texel inside the cell, so that no neighbouring cell bleeds in.
    vec2 halfTexel = vec2(0.5 / 36.0);
    vec2 local = clamp((gl_TexCoord[0].xy - tileC) / tileSize, halfTexel, vec2(1.0) - halfTexel);
    vec2 offset = local - vec2(0.5);

    bool left = offset.x < 0.0;
    bool up = offset.y < 0.0;
    vec2 side = left ? tileW : tileE;
    vec2 vertical = up ? tileS : tileN;
    vec2 corner = up ? (left ? tileSW : tileSE) : (left ? tileNW : tileNE);

    float wx = EdgeWeight(abs(offset.x));
    float wy = EdgeWeight(abs(offset.y));

    vec2 mirrored = vec2(1.0) - local;
    vec4 centre = Texel(tileC, local);
    vec3 colour = centre.rgb * (1.0 - wx) * (1.0 - wy)
                + Texel(side, vec2(mirrored.x, local.y)).rgb * wx * (1.0 - wy)
                + Texel(vertical, vec2(local.x, mirrored.y)).rgb * (1.0 - wx) * wy
                + Texel(corner, mirrored).rgb * wx * wy;

    gl_FragColor = vec4(colour, centre.a) * gl_Color;
}
