#pragma once
#include "imageio/GLBMP.h"

namespace quillane {

// Gives every fully transparent pixel of an RGBA picture the colour of the nearest pixel that is
// not (nearest in steps to any of the eight neighbours; ties go to the first found), leaving every
// alpha as it was. A picture whose clear pixels keep the black they were made with darkens its
// own edges wherever a texture filter or a mipmap level mixes a visible pixel with a clear one:
// the mix takes the clear pixel's black with half the weight. With the neighbour's colour there,
// the mix has the visible colour and only the alpha falls off. Pictures without alpha, and
// pictures with nothing visible, are left as they are.
void FillClearPixelColours(TGLBMP& picture);

}  // namespace quillane
