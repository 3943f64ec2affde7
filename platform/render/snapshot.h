// Pictures of the screen: what the running scene would show on a phone now, drawn in software
// into an RGBA picture of the window's size, for people and tests to look at a layout.
//
// What is drawn, every visible node in draw order (z, then order of addition; children below
// z 0 under their parent) with its full transform, cascaded opacity and colour:
// - sprites: their picture (the part set, flipped where set) stretched over their content size;
//   a missing or undecodable picture is a magenta square, cross-hatched, so it stands out;
// - colour layers: their colour at their opacity;
// - labels: their text in DejaVu Sans (bold where bold) through FreeType, laid out by the house
//   metric (see text_raster.h), with outline and shadow;
// - progress timers: the part of their sprite the percentage shows (bar or radial sweep);
// - clipping nodes and scroll views: their children only inside their rectangle;
// - skeletons: their box outlined, with the name of the animation on track 0 inside;
// - particle systems: a small yellow diamond where they emit (nothing is simulated).
// The window starts black, as a phone's screen behind the scene.
//
// Same scene, same bytes: colours are composed in whole numbers, pixels are sampled at their
// centres (nearest texel, no filtering), text is rendered without hinting, and the PNG carries
// no time stamp. Drawing reads the tree and changes nothing in it, and runs outside any frame.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace render {

struct Picture {
    int width = 0, height = 0;
    // RGBA8888, rows from the top; every pixel is opaque.
    std::vector<unsigned char> rgba;
    // One pixel as R, G, B, A with y counted up from the bottom as the window counts it; false
    // outside the picture.
    bool pixelAt(int x, int y, unsigned char out[4]) const;
};

// The running scene at the window's size, and the director's overlay layer on top when it does
// not hang inside the scene.
Picture drawScreen();
// `root` and what hangs below it, placed by its parents' transforms as in the scene, on a black
// picture of `width` x `height`.
Picture drawTree(engine::Node* root, int width, int height);
// Writes the picture as an RGB PNG (through a temporary file, so a crash leaves no half
// picture); false (and a log line) when it cannot be written.
bool savePng(const Picture& picture, const std::string& path);

}  // namespace render
