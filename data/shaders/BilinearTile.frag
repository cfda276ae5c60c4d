// Smooths a block or slope into its neighbours. Near each edge the tile's texel
// is blended with the neighbour's texel on the far side of that edge (the line
// of the neighbour that touches the tile), reaching an even mix on the edge
// itself, so both tiles show the same colour where they meet. Only that edge
// line is used, so no feature of the neighbour's inside (a grass top, a
// mirrored stone) is carried into the tile. A neighbour of the tile's own
// material gets no weight: a seamless material then shows as one surface, and
// a side without a smoothable neighbour (whose slot holds the tile itself)
// keeps the tile as it is drawn. The tile's own alpha is kept, so a slope
// keeps its shape.
#version 110

uniform sampler2D sheet;   // the tile sheet, on texture unit 0

// Top-left corners of the cells, normalised. S is the row above on screen, N the row below.
// The neighbours come unslopified (a slope as the block of its material), the centre as drawn.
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
    return 0.5 * smoothstep(0.25, 0.5, t);
}

vec4 Texel(vec2 cell, vec2 local)
{
    return texture2D(sheet, cell + local * tileSize);
}

bool SameCell(vec2 a, vec2 b)
{
    vec2 apart = abs(a - b) / tileSize;
    return apart.x < 0.5 && apart.y < 0.5;
}

// The cell of the tile's material: left slopes lie two columns and right slopes
// three columns to the right of the blocks they are cut from.
vec2 MaterialCell(vec2 cell)
{
    float column = floor(cell.x / tileSize.x + 0.5);
    if (column > 1.5 && column < 3.5)
        return vec2(0.0, cell.y);
    return cell;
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

    // Where the neighbours touch the tile: the facing column, row or corner texel.
    vec2 across = vec2(left ? 1.0 - halfTexel.x : halfTexel.x, up ? 1.0 - halfTexel.y : halfTexel.y);

    vec2 material = MaterialCell(tileC);
    vec4 centre = Texel(tileC, local);
    vec3 own = centre.rgb;
    vec3 sideColour = SameCell(side, material) ? own : Texel(side, vec2(across.x, local.y)).rgb;
    vec3 verticalColour = SameCell(vertical, material) ? own : Texel(vertical, vec2(local.x, across.y)).rgb;
    vec3 cornerColour = own;
    if (SameCell(corner, side))
        cornerColour = sideColour;
    else if (SameCell(corner, vertical))
        cornerColour = verticalColour;
    else if (!SameCell(corner, material))
        cornerColour = Texel(corner, across).rgb;

    float wx = EdgeWeight(abs(offset.x));
    float wy = EdgeWeight(abs(offset.y));
    vec3 colour = own * (1.0 - wx) * (1.0 - wy)
                + sideColour * wx * (1.0 - wy)
                + verticalColour * (1.0 - wx) * wy
                + cornerColour * wx * wy;

    gl_FragColor = vec4(colour, centre.a) * gl_Color;
}
