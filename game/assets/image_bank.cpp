// Lookup of bank records by byte offset.
#include "game/assets/image_bank.h"

#include <algorithm>
#include <iterator>

// Binary search for an exact offset, which relies on the records being sorted by rising offset; a
// miss gives nullptr.
Image* image_at_offset(int offset)
{
    Image* end = std::end(image_bank);
    Image* found = std::lower_bound(std::begin(image_bank), end, offset,
                                    [](const Image& image, int wanted) { return image.offset < wanted; });
    return found != end && found->offset == offset ? found : nullptr;
}
