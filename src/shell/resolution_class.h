#pragma once

namespace tavora::shell {

// The screen-resolution class (1 to 12, no class 10) that screens lay
// themselves out by, chosen from the horizontal twips per pixel and the screen
// width in twips; any pair outside the known table gives class 1.
int resolutionClassOf(int twipsPerPixel, int screenWidthTwips);

}  // namespace tavora::shell
