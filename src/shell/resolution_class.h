#pragma once

namespace tavora::shell {

// The screen-resolution class (1 to 12, no class 10) that screens lay
// themselves out by, chosen from the horizontal twips per pixel and the screen
// width in twips: the class of the widest known width at that twips per pixel
// that the screen still holds, so a wider screen than the table knows takes
// the widest class.  A screen narrower than every known width, or a twips per
// pixel the table does not know, gives class 1.
int resolutionClassOf(int twipsPerPixel, int screenWidthTwips);

}  // namespace tavora::shell
