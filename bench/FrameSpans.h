#pragma once

#include <vector>

#include "Operations.h"

namespace bench {

// Spans that end when the screen holds a page's final frame, ours beside a QTabWidget whose pages
// make their table when first shown: the window's first show (paint/first/*), and a tab switch
// key pressed in the first page's table, to a page not visited yet (paint/switch/*). A frame
// painted before the page is laid out costs the loop turns it wastes.
void addFrameSpans(std::vector<Operation>& all);

} // namespace bench
