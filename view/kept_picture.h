#pragma once

#include <GL/gl.h>

#include <vector>

// A copy of part of the back buffer, kept in a texture of the current OpenGL
// context so that it can be put back in place far faster than it was drawn.
// The copy is exact: the texture holds at least as many bits a colour channel
// as the surface (8 on most displays, 10 on a deep-colour one), and it is put
// back texel for pixel, unfiltered. Where no texture format can hold the
// surface's channels, or OpenGL reports an error while the texture is made or
// filled, nothing is kept and the caller draws without it.
//
// Everything here runs with the same context current each time. The texture
// belongs to that context and goes with it; it is not deleted here, because
// at destruction another context, or none, may be current.
class KeptPicture {
public:
    struct Area {
        GLint x = 0;
        GLint y = 0;
        GLsizei width = 0;
        GLsizei height = 0;
        bool operator==(const Area&) const = default;
    };

    // Copies `area` of the back buffer (the viewport) into the texture. False
    // when it cannot be kept exactly (see above); nothing is kept then.
    bool Capture(const Area& area);

    // Copies `regions` of the back buffer (window pixels inside the captured
    // area) into the texture again, after drawing changed them there. False
    // when OpenGL reports an error: the texture is then no longer the picture.
    bool Update(const std::vector<Area>& regions);

    // Draws the captured picture over the viewport it was taken from. Needs
    // the viewport and the unit-square projection of the capture, and the
    // modelview identity. Draws with the depth state it finds, so the caller
    // turns the depth test off for the picture to cover whatever is there and
    // leave the depth buffer alone. Leaves polygons filled and texturing off.
    void PutBack();

    // The same, only within `regions` (window pixels, inside the viewport).
    void PutBackWithin(const std::vector<Area>& regions);

private:
    // Makes sure the texture can hold a picture of width x height at the
    // surface's precision. False where it cannot.
    bool MakeRoomFor(GLsizei width, GLsizei height);

    // Draws the captured picture over each window-pixel rectangle.
    void Draw(const std::vector<Area>& regions);

    GLuint texture_ = 0;
    GLint textureBits_ = 0;  // the channel depth it was made for; 0 until it is good
    GLsizei textureWidth_ = 0;
    GLsizei textureHeight_ = 0;
    Area captured_;
};
