// The picture check of the drawing: "frame_check save FOLDER" writes the
// frames of the check's scenes as pictures; "frame_check compare FOLDER
// [TOLERANCE]" draws them again and compares them with the saved ones, every
// colour channel of every pixel within TOLERANCE (0 by default). Run it from
// the build folder under Xvfb; save before a change of the drawing, compare
// after it. The colours are compared, not the alpha channel, which the
// window never shows (the glow, for one, drawn over the whole frame, makes the
// back buffer's alpha opaque everywhere); pixels whose alpha alone changed
// are counted apart.
#include "LevelScene.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
struct Difference
{
    unsigned pixels = 0;
    int largest = 0;
    unsigned alphaOnly = 0;
    // The rectangle around the pixels beyond the tolerance.
    unsigned left = ~0u, top = ~0u, right = 0, bottom = 0;
};

Difference Compare(const sf::Image& a, const sf::Image& b, int tolerance)
{
    Difference result;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
        {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d == 0 && p.a != q.a)
                ++result.alphaOnly;
            result.largest = std::max(result.largest, d);
            if (d > tolerance)
            {
                ++result.pixels;
                result.left = std::min(result.left, x);
                result.top = std::min(result.top, y);
                result.right = std::max(result.right, x);
                result.bottom = std::max(result.bottom, y);
            }
        }
    return result;
}

int Usage()
{
    std::cerr << "usage: frame_check save FOLDER | frame_check compare FOLDER [TOLERANCE]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string mode = argv[1];
    if (mode != "save" && mode != "compare")
        return Usage();
    const std::filesystem::path folder = std::filesystem::absolute(argv[2]);
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
    std::filesystem::create_directories(folder);

    benchscene::Managers managers;
    bool allMatch = true;
    for (const benchscene::SceneSpec& spec : benchscene::Scenes)
    {
        benchscene::DrawScene(managers, spec);
        const sf::Image frame = benchscene::ReadFrame(managers.window);
        const std::string file = (folder / (std::string(spec.name) + ".png")).string();
        if (mode == "save")
        {
            if (!frame.saveToFile(file))
                return 1;
            std::cout << spec.name << ": saved " << file << "\n";
            continue;
        }
        sf::Image saved;
        if (!saved.loadFromFile(file) || saved.getSize() != frame.getSize())
        {
            std::cout << spec.name << ": no saved frame of this size at " << file << "\n";
            allMatch = false;
            continue;
        }
        const Difference d = Compare(saved, frame, tolerance);
        std::cout << spec.name << ": " << d.pixels << " pixels beyond " << tolerance << ", largest difference "
                  << d.largest;
        if (d.pixels > 0)
            std::cout << ", from (" << d.left << ", " << d.top << ") to (" << d.right << ", " << d.bottom << ")";
        if (d.alphaOnly > 0)
            std::cout << "; " << d.alphaOnly << " pixels differ in alpha alone";
        std::cout << "\n";
        if (d.pixels > 0)
        {
            allMatch = false;
            frame.saveToFile((folder / (std::string(spec.name) + "-now.png")).string());
        }
    }
    if (mode == "compare")
        std::cout << (allMatch ? "all frames match\n" : "FRAMES DIFFER\n");
    return allMatch ? 0 : 1;
}
