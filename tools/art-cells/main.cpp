// Prints the cells of the world's texture sheets for the picture composer.
#include "tools/art-cells/SheetCells.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    // argc counts the program name too, so 2 means one output file. Wrong usage returns 2, a
    // failed write 1.
    if (argc > 2)
    {
        std::cerr << "usage: art-cells [output file]\n";
        return 2;
    }
    std::ofstream file;
    if (argc == 2)
    {
        file.open(argv[1]);
        if (!file)
        {
            std::cerr << "art-cells: cannot write " << argv[1] << '\n';
            return 1;
        }
    }
    std::ostream& out = argc == 2 ? static_cast<std::ostream&>(file) : std::cout;
    out << "# Cells of the world's sheets, printed from the world's tables by art-cells.\n";
    for (const ArtCells::Cell& cell : ArtCells::WorldCells())
        out << ArtCells::FormatCell(cell) << '\n';
    // Flushing first makes a late write error, such as a full disk, show in the exit code.
    out.flush();
    return out ? 0 : 1;
}
