#pragma once

// How the graphic manager fills a frame before anything else is drawn.
namespace Background
{
enum Type
{
    MenuColor = 0,
    LandscapeColor = 1,
    LandscapePicture = 2
};
}
