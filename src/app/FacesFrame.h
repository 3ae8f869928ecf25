// Application frame: the "Faces" frame that several dialogs carry: a hidden group box without
// caption (FRAMEONLY) marks the place, and the picture control (FIXEDBITMAP1) showing "Faces"
// is laid over it when the window is built. The group box stays hidden.
#pragma once

namespace corvanth::wcl {
class Window;
}

namespace corvanth::app {

// POSTINIT: gives the picture the origin and size of the group box.
void placeFacesPicture(wcl::Window& window);
// AXIT: destroys the picture control when the window has one.
void destroyFacesPicture(wcl::Window& window);

} // namespace corvanth::app
