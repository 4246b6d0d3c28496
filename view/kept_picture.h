#pragma once

#include <GL/gl.h>

// A copy of part of the back buffer, kept in a texture of the current OpenGL
// context so that it can be put back in place far faster than it was drawn.
// The copy is exact: 8-bit colour channels go into an 8-bit texture, and the
// texture is put back texel for pixel, unfiltered.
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
    // when the area is larger than a texture may be; nothing is kept then.
    bool Capture(const Area& area);

    // Draws the captured picture over the viewport it was taken from. Needs
    // the viewport and the unit-square projection of the capture, and the
    // modelview identity. Leaves polygons filled and texturing off.
    void PutBack();

private:
    GLuint texture_ = 0;
    GLsizei textureWidth_ = 0;
    GLsizei textureHeight_ = 0;
    Area captured_;
};
