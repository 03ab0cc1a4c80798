/*
 * Draws UI draw lists with OpenGL, keeping one set of vertex and index buffers per list id between
 * frames. Drawing a list uploads its geometry only when its version has changed, then walks its
 * commands in order, switching program, blending, scissor and texture only where a command needs
 * it. The upload also notes which commands have anything visible, so that drawing can skip the
 * rest. Start must come before the first draw, and a regular sweep frees the buffers of lists that
 * are no longer drawn. Everything here needs the GL context to be current.
 */
#include "engine/render/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Engine::Detail {

// The three locations match the attribute setup in Upload.
const char* GlUiRenderer::VertexSource() {
    return R"(#version 330 core
layout(location = 0) in vec2 hx_Position;
layout(location = 1) in vec2 hx_Uv;
layout(location = 2) in vec4 hx_Color;
uniform mat4 hx_UiProjection;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = hx_Uv;
    v_Color = hx_Color;
    gl_Position = hx_UiProjection * vec4(hx_Position, 0.0, 1.0);
}
)";
}

// The vertex colour tints the texture, so opaque white shows it unchanged.
const char* GlUiRenderer::FragmentSource() {
    return R"(#version 330 core
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D hx_UiTexture;
out vec4 hx_FragColor;
void main() {
    hx_FragColor = texture(hx_UiTexture, v_Uv) * v_Color;
}
)";
}

// Samples nothing, so plain-colour commands draw without a texture lookup or bind.
const char* GlUiRenderer::SolidFragmentSource() {
    return R"(#version 330 core
in vec2 v_Uv;
in vec4 v_Color;
out vec4 hx_FragColor;
void main() {
    hx_FragColor = v_Color;
}
)";
}

GlUiRenderer::~GlUiRenderer() {
    for (auto& [id, b] : buffers_) {
        Delete(b);
    }
    for (GLuint p : {program_, solidProgram_}) {
        if (p != 0) {
            glDeleteProgram(p);
        }
    }
}

// Takes ownership of both programs, which the destructor deletes. Uniform locations differ between
// programs, so the projection's is looked up in each.
void GlUiRenderer::Start(GLuint program, GLuint solidProgram) {
    program_ = program;
    solidProgram_ = solidProgram;
    projection_ = glGetUniformLocation(program_, "hx_UiProjection");
    texture_ = glGetUniformLocation(program_, "hx_UiTexture");
    solidProjection_ = glGetUniformLocation(solidProgram_, "hx_UiProjection");
}

// Clearing the record afterwards keeps the freed names from being used again.
void GlUiRenderer::Delete(Buffers& b) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
    b = Buffers{};
}

// Leaves the list's vertex array bound, as Draw relies on when it issues its draw calls.
void GlUiRenderer::Upload(Buffers& b, const UiDrawList& list) {
    if (b.vao == 0) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        // The vertex array remembers this index buffer binding, so later uploads need not repeat
        // it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        // Reads four bytes starting at r and normalizes them, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    } else {
        glBindVertexArray(b.vao);
        // The array buffer binding is not part of the vertex array's state, so it has to be set
        // again before writing.
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    }
    const size_t vbytes = list.vertices.size() * sizeof(UiVertex);
    const size_t ibytes = list.indices.size() * sizeof(std::uint32_t);
    // Grow by doubling; otherwise write in place.
    if (vbytes > b.vertexCapacity) {
        // With a capacity of 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
        // Reallocating drops the old contents, which is fine because the whole list is written
        // next.
        b.vertexCapacity = std::max(vbytes, b.vertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertexCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (vbytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
    }
    if (ibytes > b.indexCapacity) {
        b.indexCapacity = std::max(ibytes, b.indexCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indexCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (ibytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());
    }
    // A command counts as visible once one of its vertices has an alpha above 0. The result is
    // kept until the next upload, so a change of alpha must come with a new list version.
    b.visible.assign(list.commands.size(), false);
    for (size_t c = 0; c < list.commands.size(); ++c) {
        const UiDrawCommand& cmd = list.commands[c];
        // Widening to size_t before adding avoids a 32-bit wrap, and the clamp keeps the scan
        // inside the list: start 24 and count 12 with 30 indices ends at 30.
        const size_t end = std::min<size_t>(list.indices.size(), size_t{cmd.indexStart} + cmd.indexCount);
        for (size_t i = cmd.indexStart; i < end && !b.visible[c]; ++i) {
            b.visible[c] = list.indices[i] < list.vertices.size() && list.vertices[list.indices[i]].a > 0;
        }
    }
    b.version = list.version;
}

// `lookup` is called with `context` for each textured command that is not skipped, and returns the
// GL texture or 0. On return blending, the depth test and depth writes are on, while face culling
// stays off.
void GlUiRenderer::Draw(const UiDrawList& list, int width, int height, std::uint64_t frame, TextureLookup lookup,
                        void* context) {
    if (program_ == 0 || list.commands.empty() || width <= 0 || height <= 0) {
        return;
    }
    // Creates an empty entry the first time an id is seen; lists sharing an id would overwrite
    // each other's buffers.
    Buffers& b = buffers_[list.id];
    b.lastFrame = frame;
    if (b.vao == 0 || b.version != list.version) {
        Upload(b, list);
    } else {
        glBindVertexArray(b.vao);
    }
    // Screen lists use pixels with the origin at the bottom left, the same convention as
    // glScissor.
    Matrix4 projection = list.worldSpace ? list.viewProjection
                                         : glm::ortho(0.0f, static_cast<float>(width), 0.0f,
                                                      static_cast<float>(height), -1.0f, 1.0f);
    // Uniforms belong to a program, so both get the projection now and the loop can switch with
    // glUseProgram alone.
    glUseProgram(solidProgram_);
    glUniformMatrix4fv(solidProjection_, 1, GL_FALSE, glm::value_ptr(projection));
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(texture_, 0);
    // These mirror the GL state set up here, and must change along with it or the loop would skip
    // a needed switch.
    GLuint current = program_;
    bool blending = true;
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is combined separately so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bool scissor = false;
    GLuint bound = 0;
    for (size_t c = 0; c < list.commands.size(); ++c) {
        const UiDrawCommand& cmd = list.commands[c];
        // Blending a colour of alpha 0 leaves colour and alpha below as they were.
        if (cmd.indexCount == 0 || (!cmd.opaque && c < b.visible.size() && !b.visible[c])) {
            // Opaque commands are kept even at alpha 0, since without blending they overwrite what
            // lies below.
            continue;
        }
        // Plain colour needs no texture; blending only where it can show.
        const bool solid = cmd.texture.IsEmpty() && !cmd.wantsTexture;
        GLuint tex = solid ? 0 : lookup(context, cmd);
        if (!solid && tex == 0) {
            // A texture that is wanted but not available hides the command instead of showing it
            // as plain colour.
            continue;
        }
        GLuint wanted = solid ? solidProgram_ : program_;
        if (wanted != current) {
            glUseProgram(wanted);
            current = wanted;
        }
        // Equal values mean the state is wrong for this command, such as an opaque one while
        // blending is on.
        if (cmd.opaque == blending) {
            blending = !cmd.opaque;
            if (blending) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
        }
        // Clip rectangles are in screen pixels, so they do not apply to world-space lists.
        if (cmd.clip.enabled && !list.worldSpace) {
            if (!scissor) {
                glEnable(GL_SCISSOR_TEST);
                scissor = true;
            }
            // Rounds outwards so partly covered pixels stay: x 10.4 with width 20.3 spans 10 to
            // 31. The size is held at 0 or more because glScissor rejects negative ones.
            auto x0 = static_cast<GLint>(std::floor(cmd.clip.x));
            auto y0 = static_cast<GLint>(std::floor(cmd.clip.y));
            auto x1 = static_cast<GLint>(std::ceil(cmd.clip.x + cmd.clip.width));
            auto y1 = static_cast<GLint>(std::ceil(cmd.clip.y + cmd.clip.height));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        if (!solid && tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound = tex;
        }
        // The offset is in bytes, so indexStart 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.indexStart) * sizeof(std::uint32_t)));
    }
    if (scissor) {
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_BLEND);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlUiRenderer::Sweep(std::uint64_t frame) {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // An entry last drawn in frame 100 survives frame 220 and goes at 221. Adding on the left
        // avoids an unsigned underflow in the first 120 frames.
        if (it->second.lastFrame + 120 < frame) {
            Delete(it->second);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine::Detail
