#pragma once
/// Draws UI draw lists with OpenGL (private to engine/render): one vertex and index buffer per
/// canvas, uploaded again only when the list's version changes; one draw call per command, with
/// its texture and scissor rect. Straight-alpha blending, no depth. A blended run whose every
/// vertex is fully transparent changes no pixel and is not drawn (a fade or transition image
/// waiting at alpha 0 over the whole screen would otherwise cost a full-screen blend a frame).
/// Buffers of canvases not drawn for a while are freed.

#include "engine/render/UiDrawList.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <unordered_map>
#include <vector>

namespace Engine::Detail {

class GlUiRenderer {
public:
    /// The GL texture for a command's texture (0: skip the command).
    using TextureLookup = GLuint (*)(void* context, const UiDrawCommand& command);

    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    static const char* VertexSource();
    static const char* FragmentSource();
    /// For plain-colour runs (no texture to sample).
    static const char* SolidFragmentSource();
    /// Takes the linked UI programs (textured, plain colour).
    void Start(GLuint program, GLuint solidProgram);
    /// Draws `list` into the bound framebuffer of `width` × `height` pixels.
    void Draw(const UiDrawList& list, int width, int height, std::uint64_t frame, TextureLookup lookup,
              void* context);
    /// Frees the buffers of canvases not drawn since `frame` − 120.
    void Sweep(std::uint64_t frame);

private:
    struct Buffers {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        std::uint64_t version = 0;
        size_t vertexCapacity = 0;
        size_t indexCapacity = 0;
        std::uint64_t lastFrame = 0;
        /// Per command of the uploaded list: whether any of its vertices has alpha above 0.
        std::vector<bool> visible;
    };
    void Upload(Buffers& b, const UiDrawList& list);
    static void Delete(Buffers& b);

    GLuint program_ = 0;
    GLuint solidProgram_ = 0;
    GLint projection_ = -1;
    GLint solidProjection_ = -1;
    GLint texture_ = -1;
    std::unordered_map<std::uint64_t, Buffers> buffers_;
};

} // namespace Engine::Detail
