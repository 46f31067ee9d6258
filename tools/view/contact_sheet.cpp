/*
 * Pastes pictures into a grid, row by row. It needs at least one picture and a positive column
 * count.
 */
#include "view/contact_sheet.h"

namespace zentrox {

Picture MakeContactSheet(std::span<const Picture> pictures, int columns, Pixel paper) {
    const int count = static_cast<int>(pictures.size());
    const int width = pictures.front().width();
    const int height = pictures.front().height();

    // Five pictures in 3 columns need (5 + 2) / 3 = 2 rows.
    Picture sheet(std::min(columns, count) * width, (count + columns - 1) / columns * height, paper);
    for (int index = 0; index < count; ++index) {
        sheet.Paste(pictures[index], index % columns * width, index / columns * height);
    }
    return sheet;
}

}  // namespace zentrox
